#include "core/Runtime/Utils/QualityConfig.h"

namespace Qor {

namespace {
const Host::TypeRegistration kVariantMap = QualityVariantMap::Register<QualityVariantMap>("Qor.QualityVariantMap");
}  // namespace

const Host::TypeRegistration QualityConfig::reflection_ = Host::RegisterType<QualityConfig>("Qor.QualityConfig")
                                                              .Base<Host::DataAsset>()
                                                              .Field("defaultVariant", &QualityConfig::defaultVariant)
                                                              .Field("VariantMap", &QualityConfig::VariantMap);

QualityConfig::QualityConfig() = default;
QualityConfig::~QualityConfig() = default;

}  // namespace Qor
