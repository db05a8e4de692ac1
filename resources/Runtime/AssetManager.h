// Qor::ResourceManagement::AssetManager: the asset manager's process-wide hooks. Here: the
// after-load callback, raised with an asset's path each time a load completes. Main thread.
#pragma once

#include <string>

#include "host/base/Event.h"

namespace Qor::ResourceManagement {

class AssetManager {
public:
    // Listeners subscribe under an owner key; nothing listens by default.
    static Host::Event<const std::string&>& GenericOnLoaded();
};

}  // namespace Qor::ResourceManagement
