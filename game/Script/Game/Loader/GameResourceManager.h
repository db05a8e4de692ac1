// GameResourceManager: the game's one front for assets by path. It picks the loader of the load
// source (the packaged resources folder, or the packaged read-only folder across frames; a remote
// server has none) and keeps loaded assets in a cache keyed by the path as written, whatever the
// type. A path cached as one type and asked as another gives none and loads nothing. Paths that
// would leave their folder (absolute, or with a ".." part) are refused with an error line.
// Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/IResourceLoader.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"

class GameResourceManager : public Qor::SingletonMonoBehaviour<GameResourceManager> {
public:
    using LoadType = Brask::GameEnum::ResourceLoadType;

    GameResourceManager();
    ~GameResourceManager() override;

    // Registers the two loaders, replacing earlier ones (done when the component is created).
    void InitializeLoaders();

    template <typename T>
    std::shared_ptr<T> Load(std::string_view path, LoadType loadType = LoadType::ResourcesFolder,
                            bool useCache = true) {
        return std::static_pointer_cast<T>(Load(path, AssetType::Of<T>(), loadType, useCache));
    }
    // `callback` (may be empty) gets the asset or none: at once for a cache hit or a missing loader.
    template <typename T>
    void LoadAsync(std::string_view path, std::function<void(std::shared_ptr<T>)> callback,
                   LoadType loadType = LoadType::ResourcesFolder, bool useCache = true) {
        IResourceLoader::Callback untyped;
        if (callback)
            untyped = [callback = std::move(callback)](std::shared_ptr<Host::Asset> asset) {
                callback(std::static_pointer_cast<T>(std::move(asset)));
            };
        LoadAsync(path, AssetType::Of<T>(), std::move(untyped), loadType, useCache);
    }

    // The untyped forms: the asset answered is always of `type` (or none).
    std::shared_ptr<Host::Asset> Load(std::string_view path, const AssetType& type, LoadType loadType, bool useCache);
    void LoadAsync(std::string_view path, const AssetType& type, IResourceLoader::Callback callback, LoadType loadType,
                   bool useCache);

    // Drops one cached asset and releases it.
    void Unload(std::string_view path);
    // Releases every cached asset, empties the cache and releases what nothing references.
    void ClearCache();

    // Whether `path` is cached (for tests).
    bool IsCached(std::string_view path) const { return resourceCache_.contains(path); }

protected:
    void Awake() override;

private:
    std::map<LoadType, std::unique_ptr<IResourceLoader>> loaders_;
    std::map<std::string, std::shared_ptr<Host::Asset>, std::less<>> resourceCache_;
};
