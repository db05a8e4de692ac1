// Qor::ResourceManagement::AssetManager: the table of asset handles of the running host, one per
// normalised project path (letter case ignored), shared and counted. It makes handles through its
// back end (AssetMgrImpl_AB, over the bundle manager), loads and unloads scenes as handles, fronts
// the manifest pull and the download of changed bundles, and owns the persistent "Assets" object
// whose AssetMgrProxy does the per-frame work: the registered per-frame steps, the facade's owner
// check, the handle sweep every 2.0 s while something changed, then the bundle mark and sweep, and
// an incremental memory collection every 60 s. Also the after-load event and the remote root of
// bundles and manifests. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/base/Event.h"
#include "host/object/Component.h"
#include "host/routine/Routine.h"
#include "host/routine/Task.h"
#include "host/scene/SceneManager.h"
#include "resources/Runtime/Asset/Asset.h"
#include "resources/Runtime/Bundle/NameMap.h"
#include "resources/Runtime/Download/RetrieveResult.h"
#include "resources/Runtime/SharedEvent.h"

namespace Host {
class GameObject;
}

namespace Qor {

namespace ResourceManagement {
enum class UpdateType : std::int32_t;
}

// The asset manager's back end.
class IAssetMgrImpl {
public:
    using DownloadProgress = std::function<void(float, float)>;
    using DownloadError = std::function<Host::Task<>(ResourceManagement::RetrieveResult)>;

    virtual ~IAssetMgrImpl() = default;
    virtual Host::Task<> Initialize() = 0;
    virtual Host::Task<> UsePackageManifest() = 0;
    virtual Host::Task<> PullManifest(std::vector<ResourceManagement::UpdateType> updateTypes) = 0;
    virtual std::int64_t GetChangedSize() = 0;
    virtual Host::Task<> UpdateChanges(DownloadProgress onProgress, std::function<void()> onFinished,
                                       DownloadError onError) = 0;
    virtual bool Exists(std::string_view path, bool localExist) = 0;
    virtual std::shared_ptr<ResourceManagement::Asset> CreateAsset(std::string_view path, std::type_index type,
                                                                   bool async) = 0;
    virtual std::shared_ptr<ResourceManagement::Asset> CreateSceneAsset(std::string_view path,
                                                                        Host::LoadSceneMode mode) = 0;
};

namespace ResourceManagement {

// The back end over the bundle manager and the store of bundle sources.
class AssetMgrImpl_AB : public IAssetMgrImpl {
public:
    Host::Task<> Initialize() override;
    Host::Task<> UsePackageManifest() override;
    Host::Task<> PullManifest(std::vector<UpdateType> updateTypes) override;
    std::int64_t GetChangedSize() override;
    Host::Task<> UpdateChanges(DownloadProgress onProgress, std::function<void()> onFinished,
                               DownloadError onError) override;
    // Whether the manifest has a bundle for the path and, with localExist, whether that bundle is
    // in the app package or the bundle cache.
    bool Exists(std::string_view path, bool localExist) override;
    // A texture asked of a path the manifest lists as an atlas sprite is made as a sprite request.
    std::shared_ptr<Asset> CreateAsset(std::string_view path, std::type_index type, bool async) override;
    // Throws std::runtime_error for a path without a bundle record.
    std::shared_ptr<Asset> CreateSceneAsset(std::string_view path, Host::LoadSceneMode mode) override;
};

// The component of the persistent "Assets" object.
class AssetMgrProxy : public Host::Behaviour {
public:
    static constexpr float MarkSweepInterval = 2.0f;
    static constexpr float CollectInterval = 60.0f;
    static constexpr std::int64_t CollectSliceNanoseconds = 50'000'000;

    // Run first in every frame step, on every host.
    static Host::Event<>& OnUpdate();

    // The frame step at once, with the owner check run now and the handle sweep due.
    void UpdateImmediate();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Step(bool immediate);
    // Disposes the done, unreferenced handles; true when no handle was still loading.
    bool SweepAssets(float delta);

    float m_MarkSweepTimer = 0.0f;
    float m_CollectTimer = 0.0f;
};

class AssetManager {
public:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return Detail::HashName(key, NameComparison::OrdinalIgnoreCase);
        }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            return Detail::NamesEqual(a, b, NameComparison::OrdinalIgnoreCase);
        }
    };
    using Table = std::unordered_map<std::string, std::shared_ptr<Asset>, KeyHash, KeyEqual>;
    using OnLoaded = std::function<void(const std::shared_ptr<Asset>&)>;
    // (path as given, type, async, 1 when its bundle is in the app package or the bundle cache).
    using GenericLoadHook = std::function<void(const std::string&, std::type_index, bool, int)>;

    // Listeners subscribe under an owner key; raised with a handle's path when a load completes.
    static Host::Event<const std::string&>& GenericOnLoaded();
    // Called once for every new handle, before it is made; none by default. Per host.
    static void SetGenericLoad(GenericLoadHook hook);
    // The hook set on the running host; none without one.
    static const GenericLoadHook& GenericLoad();
    // Raised after each completed manifest pull with the update types pulled.
    static SharedEvent<const std::vector<UpdateType>&>& ManifestPulled();

    // The root set at run time on the running host, else the resource settings' assetRootPath;
    // none when neither is there (no settings asset). Setting it needs a running host.
    static std::optional<std::string> AssetRootPath();
    // None goes back to the settings' root.
    static void SetAssetRootPath(std::optional<std::string> root);

    // The proxy, the path table of the asset sources, then the back end's start-up.
    static Host::Task<> Initialize();
    // Empties the table without disposing the handles.
    static void DeInitialize();
    static Host::Task<> UsePackageManifest();
    static Host::Task<> PullManifest(std::vector<UpdateType> updateTypes);
    // The server's source list pulled for the start-up sources and the changed bundles unloaded,
    // the download, then the server's source list saved. Fails without the server's source list.
    static Host::Task<> UpdateChanges(IAssetMgrImpl::DownloadProgress onProgress, std::function<void()> onFinished,
                                      IAssetMgrImpl::DownloadError onError);
    static std::int64_t GetChangedSize();
    static bool Exists(std::string_view path, bool localExist);

    // The path's handle with one more reference; made and initialised when the table has none.
    // Null without a running host.
    static std::shared_ptr<Asset> LoadAsset(std::string_view path, std::type_index type, bool async);
    // The same with a completion callback: across frames it is called once the handle's step ends
    // (returnOnCacheHit: at once for a handle already done); otherwise the handle is forced to
    // completion and the callback runs before this returns. GenericOnLoaded follows the callback.
    static std::shared_ptr<Asset> LoadAsset(std::string_view path, std::type_index type, OnLoaded onLoaded,
                                            bool asyncMode, bool returnOnCacheHit = false);
    template <typename T>
    static std::shared_ptr<Asset> LoadAsset(std::string_view path, OnLoaded onLoaded, bool asyncMode,
                                            bool returnOnCacheHit = false) {
        return LoadAsset(path, typeid(T), std::move(onLoaded), asyncMode, returnOnCacheHit);
    }
    static Host::Task<> WaitForAssetLoaded(std::shared_ptr<Asset> handle, OnLoaded overAction);

    // Throws std::runtime_error for a scene path without a bundle record (nothing is stored).
    static std::shared_ptr<Asset> LoadSceneAsset(std::string_view path, Host::LoadSceneMode mode);
    // Waits for a running unload of the path first; completes with the handle once it is done.
    static Host::Task<std::shared_ptr<Asset>> LoadSceneAsync(std::string path, Host::LoadSceneMode mode);
    // Unloads the loaded scene, releases one reference of its path and collects; a scene that is
    // not loaded only releases the reference.
    static Host::Task<> UnloadSceneAsync(std::string scenePath);
    static void UnloadScene(std::string scenePath);
    // As UnloadSceneAsync, but nothing at all when the scene is not loaded.
    static Host::Task<> WaitForUnloadScene(std::string scenePath);
    // The same as a routine for a loaded scene found by name: its unload yielded, then one
    // reference of resourcePath released, Collect, a full collection and the unload of unused
    // assets yielded; ends at once when no such scene is loaded.
    static Host::Routine WaitForUnloadScene(std::string sceneName, std::string resourcePath);

    // Gives the materials of the object's renderers, and those of its active children, the shader
    // of their shader's name again; none is ignored.
    static void FixShader(Host::GameObject* gameObject);

    // The table's handle of the normalised name, adding no reference; null when none.
    static std::shared_ptr<Asset> FindAsset(std::string_view name);
    static void Unload(Asset& handle);
    static void Unload(std::string_view name);
    // Disposes every handle and empties the table.
    static void UnloadAll();
    // Disposes and removes every handle the manifest assigns to the bundle (names compared exactly).
    static void RemoveBundleAssets(std::string_view bundleName);

    // The proxy's immediate step: unreferenced handles go at once.
    static void Collect();
    // The proxy; a new "Assets" object when it has none (or it was destroyed). Null without a host.
    static AssetMgrProxy* Proxy();
    static IAssetMgrImpl* AssetMgrImpl();
    // Empty without a running host.
    static const Table& AllAssets();
    static std::size_t AssetCount();
    static std::size_t UnusedAssetCount();
    static bool IsUnloadingScene(std::string_view scenePath);

private:
    friend class AssetMgrProxy;
    static Table* MutableTable();
};

}  // namespace ResourceManagement
}  // namespace Qor
