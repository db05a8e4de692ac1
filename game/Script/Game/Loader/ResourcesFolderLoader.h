// ResourcesFolderLoader: assets from the packaged resources folder (Host::Resources), by path
// without extension. Main thread.
#pragma once

#include "game/Script/Game/Interface/IResourceLoader.h"

class ResourcesFolderLoader : public IResourceLoader {
public:
    std::shared_ptr<Host::Asset> Load(std::string_view path, const AssetType& type) override;
    // Completes on the next frame; the callback gets none for a missing asset or one of another type.
    void LoadAsync(std::string_view path, const AssetType& type, Callback callback) override;
};
