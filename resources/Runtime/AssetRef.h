// Qor::ResourceManagement::AssetRef: a stored reference to an asset by its project path, for the
// loaders of Qor::ResourceMgr. Stored as {"assetPath": "..."}. Main thread.
#pragma once

#include <string>

#include "host/reflect/TypeRegistration.h"

namespace Qor::ResourceManagement {

struct AssetRef {
    // The asset's path ("" for none).
    std::string assetPath;

    HOST_REFLECTED;
};

}  // namespace Qor::ResourceManagement
