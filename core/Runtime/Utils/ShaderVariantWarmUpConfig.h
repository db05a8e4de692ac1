// Qor::ResourceManagement::ShaderVariantWarmUpConfig: the project setting that lists the groups of
// shader-variant collections to warm up (packaged as "ShaderVariantWarmUpConfig"); warm-up does
// nothing unless `enable` is set. Main thread.
#pragma once

#include <vector>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "core/Runtime/Utils/ShaderVariantGroup.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor::ResourceManagement {

class ShaderVariantWarmUpConfig : public Settings::QorProjectSetting<ShaderVariantWarmUpConfig> {
public:
    std::vector<ShaderVariantGroup> Groups;
    bool enable = false;

    ShaderVariantWarmUpConfig();
    ~ShaderVariantWarmUpConfig() override;

private:
    HOST_REFLECTED;
};

}  // namespace Qor::ResourceManagement
