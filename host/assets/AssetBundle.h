// Host::AssetBundle: a bundle file (host/assets/BundleFormat.h) loaded into the running host: its
// assets by name and type, their sub-assets, and for a streamed-scene bundle its scenes, which
// the scene manager loads by path while the bundle is loaded. One bundle of a name is loaded at a
// time. Assets are read when first asked for and kept until the bundle is unloaded; they are
// host objects, so a Ref to one reads as none once it is destroyed. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/Asset.h"
#include "host/assets/AssetBundleCreateRequest.h"
#include "host/assets/AssetBundleRequest.h"
#include "host/assets/BundleArchive.h"
#include "host/base/Hash128.h"
#include "host/reflect/TypeRegistry.h"

namespace Host {

class AssetBundle : public Object, public std::enable_shared_from_this<AssetBundle> {
public:
    ~AssetBundle() override;

    // Loading. None and one error line when the file is not a readable bundle (naming the file
    // and the entry) or a bundle of its name is loaded already; nothing is kept then, so a later
    // load may try again. The asynchronous forms read and check the file on a worker and complete
    // on a later frame (or when their bundle is asked for); they need a running host.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::string bytes);
    // The cached version (url, hash) of the bundle cache (Caching), read from its data file on a
    // worker and marked used; none and an error line when the cache does not hold that version.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromCacheAsync(std::string url, Hash128 hash);

    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    // Unloads every loaded bundle (see Unload).
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    // A scene a loaded streamed-scene bundle holds, by its path or its file name without
    // extension: its path, its name and a read of its file's bytes (none and an error line when
    // the entry is damaged or the bundle has been unloaded since).
    struct Scene {
        std::string path;
        std::string name;
        std::string source;  // the bundle file and the scene, for error lines
        std::function<std::optional<std::string>()> read;
    };
    static std::optional<Scene> FindScene(std::string_view pathOrName);
    // The asset a loaded bundle holds under `name` (see LoadAsset), from the first bundle that has it.
    static std::shared_ptr<Asset> FindLoadedAsset(std::string_view name);

    bool isStreamedSceneAssetBundle() const;
    // Names are matched as written or ignoring ASCII case, by the asset's path or by its file
    // name without extension.
    bool Contains(std::string_view name) const;
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;

    // The asset `name` of `type` (any type when null): the asset itself when it is of the type,
    // else its first sub-asset that is. None for an unknown name, a streamed-scene bundle or an
    // unloaded bundle; none and an error line when its entry is damaged.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, const TypeInfo* type = nullptr);
    template <typename T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, TypeRegistry::Of<T>()));
    }
    // The asset and its sub-assets (a texture and the sprites cut from it), those of `type` only.
    std::vector<std::shared_ptr<Asset>> LoadAssetWithSubAssets(std::string_view name, const TypeInfo* type = nullptr);
    // Every asset and sub-asset of `type`, in the bundle's order.
    std::vector<std::shared_ptr<Asset>> LoadAllAssets(const TypeInfo* type = nullptr);

    // The same loads, the entries read on a worker; the request completes on a later frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, const TypeInfo* type = nullptr);
    std::shared_ptr<AssetBundleRequest> LoadAssetWithSubAssetsAsync(std::string_view name,
                                                                    const TypeInfo* type = nullptr);
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(const TypeInfo* type = nullptr);

    // What builds a font asset from its file's bytes (`label` names the bundle and entry). The UI's
    // font (host/ui), which lies above the bundles, sets it; without one a font asset is not built.
    using FontReader = std::function<std::shared_ptr<Asset>(std::string bytes, const std::string& label)>;
    static void SetFontReader(FontReader reader);

    // Unloads the bundle: its name is free for a new load and nothing more loads from it. With
    // `unloadAllLoadedObjects` the assets loaded from it are destroyed too; without, they stay in
    // use for whoever holds them.
    void Unload(bool unloadAllLoadedObjects);

private:
    struct Slot;
    struct Opened;
    class References;
    AssetBundle();
    using Opener = std::function<std::unique_ptr<BundleArchive>(std::string& error)>;
    static std::shared_ptr<AssetBundle> LoadNow(const Opener& open);
    static std::shared_ptr<AssetBundleCreateRequest> LoadLater(Opener open);
    static std::shared_ptr<Opened> Prepare(std::unique_ptr<BundleArchive> archive);
    static std::shared_ptr<AssetBundle> Register(Opened& prepared, const std::string& error);
    std::optional<std::size_t> Find(std::string_view name) const;
    std::vector<std::size_t> Pick(std::optional<std::size_t> main, const TypeInfo* type, bool all) const;
    std::shared_ptr<Asset> Get(std::size_t slot);
    // The asset (or its sub-asset `sub`) a reference names: in this bundle, else in another loaded one.
    std::shared_ptr<Asset> Resolve(std::string_view name, const std::string* sub);
    std::shared_ptr<Asset> ResolveHere(std::string_view name, const std::string* sub);
    std::shared_ptr<Asset> Build(std::size_t slot, std::string bytes);
    std::shared_ptr<Asset> BuildSlot(std::size_t slot, std::string bytes);
    std::shared_ptr<AssetBundleRequest> LoadAsync(std::vector<std::size_t> slots);

    std::shared_ptr<Opened> data_;
    bool unloaded_ = false;
};

}  // namespace Host
