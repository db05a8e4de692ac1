#include "core/Runtime/Utils/ShaderVariantWarmUpConfig.h"

namespace Qor::ResourceManagement {

// The records are registered with the setting that stores them: they are only ever read as part of it.
const Host::TypeRegistration ShaderVariant::reflection_ =
    Host::RegisterType<ShaderVariant>("Qor.ResourceManagement.ShaderVariant")
        .Field("Quality", &ShaderVariant::Quality)
        .Field("Variant", &ShaderVariant::Variant);

const Host::TypeRegistration ShaderVariantGroup::reflection_ =
    Host::RegisterType<ShaderVariantGroup>("Qor.ResourceManagement.ShaderVariantGroup")
        .Field("GroupName", &ShaderVariantGroup::GroupName)
        .Field("ShaderVariants", &ShaderVariantGroup::ShaderVariants);

const Host::TypeRegistration ShaderVariantWarmUpConfig::reflection_ =
    Host::RegisterType<ShaderVariantWarmUpConfig>("Qor.ResourceManagement.ShaderVariantWarmUpConfig")
        .Base<Host::DataAsset>()
        .Field("Groups", &ShaderVariantWarmUpConfig::Groups)
        .Field("enable", &ShaderVariantWarmUpConfig::enable);

ShaderVariantWarmUpConfig::ShaderVariantWarmUpConfig() = default;
ShaderVariantWarmUpConfig::~ShaderVariantWarmUpConfig() = default;

}  // namespace Qor::ResourceManagement
