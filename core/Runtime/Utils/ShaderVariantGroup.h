// Qor::ResourceManagement::ShaderVariantGroup: a named list of shader-variant collections, warmed
// up together and in list order.
#pragma once

#include <string>
#include <vector>

#include "core/Runtime/Utils/ShaderVariant.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor::ResourceManagement {

struct ShaderVariantGroup {
    std::string GroupName;
    std::vector<ShaderVariant> ShaderVariants;

    HOST_REFLECTED;
};

}  // namespace Qor::ResourceManagement
