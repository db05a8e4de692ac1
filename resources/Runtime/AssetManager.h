// Qor::ResourceManagement::AssetManager: the asset manager's process-wide hooks. Here: the
// after-load callback, raised with an asset's path each time a load completes, and the root of
// remote bundles and manifests. Main thread.
#pragma once

#include <optional>
#include <string>

#include "host/base/Event.h"

namespace Qor::ResourceManagement {

class AssetManager {
public:
    // Listeners subscribe under an owner key; nothing listens by default.
    static Host::Event<const std::string&>& GenericOnLoaded();

    // The root set at run time on the running host, else the resource settings' assetRootPath;
    // none when neither is there (no settings asset). Setting it needs a running host.
    static std::optional<std::string> AssetRootPath();
    // None goes back to the settings' root.
    static void SetAssetRootPath(std::optional<std::string> root);
};

}  // namespace Qor::ResourceManagement
