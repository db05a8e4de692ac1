// Qor::ResourceMgr: the framework's entry for loading assets by project path. Every load goes
// through the asset manager's counted handles (resources/Runtime/AssetManager.h) and keeps one
// reference, which the caller releases (Unload) or hands to an owner object: the owner tables
// release what an owner holds once it is gone, at the next sweep every 5.0 s (scene objects,
// components and assets: once destroyed; plain shared objects: once expired), or at once through
// a holder child "AssetBinding". Init starts the resource system and installs the project
// settings loader. Loads come at once, with a callback or as a task (typed loads, UI images that
// take only their latest request, sprite sheets, templates instantiated across frames, web
// assets). Also the root of remote bundles, the download and root events, the sprite fallback and
// the extraction of a downloaded bundle's text assets. Main thread, except that the events may be
// subscribed to from any thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/IO/Stream.h"
#include "common/Runtime/Settings/TextAssetExStream.h"
#include "common/Runtime/Utils/WeakRef.h"
#include "host/assets/Template.h"
#include "host/base/EnumNames.h"
#include "host/base/TypeName.h"
#include "host/object/GameObject.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/routine/Task.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Image.h"
#include "resources/Runtime/Asset/MultipleSprite.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/SharedEvent.h"

namespace Host {
class Material;
}

namespace Qor {

class WebAsset;
class WebAssetText;
class WebAssetTexture;

namespace ResourceManagement {
enum class AssetType : std::int32_t { LocalAsset = 0, LocalBundle = 1, RemoteBundle = 2 };
HOST_ENUM_NAMES(AssetType, LocalAsset, LocalBundle, RemoteBundle);
}

class ResourceMgr {
public:
    using Handle = std::shared_ptr<ResourceManagement::Asset>;
    static constexpr float UpdateInterval = 5.0f;
    // What a typed load of T gives: a scene object asked for is a new instance (owned by the
    // world), anything else the shared asset.
    template <typename T>
    using LoadResult = std::conditional_t<std::is_same_v<T, Host::GameObject>, Host::GameObject*, std::shared_ptr<T>>;

    // --- Start-up ---
    // Starts the asset manager (the "Assets" object, the bundle manager), then installs the project
    // settings loader. A failure completes the task with it: Initialized stays false and no loader
    // is installed.
    static Host::Task<> Init();
    static bool Initialized();
    static Host::Task<> PullManifest(std::vector<ResourceManagement::UpdateType> updateTypes);
    static Host::Task<> UpdateChanges(IAssetMgrImpl::DownloadProgress onDownloading, std::function<void()> onFinished,
                                      IAssetMgrImpl::DownloadError error);

    // --- Typed loads ---
    // The asset of type T at `path`, keeping one reference of its handle: null when it is missing
    // or of another type, except that a texture asked where the asset is a sprite gives the
    // sprite's texture and a template asked as a scene object gives a new instance of it. An empty
    // path is an error line.
    template <typename T>
    static LoadResult<T> LoadResource(std::string_view path);
    // LoadResource, then the path bound to the owner.
    template <typename T, typename Owner>
    static LoadResult<T> Load(const Owner& owner, std::string_view path) {
        auto asset = LoadResource<T>(path);
        BindAsset(owner, path);
        return asset;
    }

    // The sprite at `path` (through its atlas when the manifest packs it into one), else the
    // default sprite; never null. The owner form binds the path loaded (the atlas's for an atlas
    // sprite).
    static std::shared_ptr<Host::Sprite> LoadSprite(std::string_view path);
    template <typename Owner>
    static std::shared_ptr<Host::Sprite> LoadSprite(const Owner& owner, std::string_view path) {
        std::string bound;
        auto sprite = LoadSpriteBound(path, bound);
        if (!bound.empty()) BindAsset(owner, bound);
        return sprite;
    }
    // A sprite over the whole built-in white texture, pivot in the centre; the same object until it
    // is destroyed.
    static std::shared_ptr<Host::Sprite> DefaultSprite();
    // A new instance of the template at `path`, bound to the path; null when there is none.
    static Host::GameObject* LoadGameObject(std::string_view path);
    // False for an empty path; else whether the manifest maps the path to a bundle (and, with
    // localExist, that bundle is in the app package or the bundle cache).
    static bool Exists(std::string_view path, bool localExist = false);

    // --- Typed loads with callbacks and tasks, images, sheets, textures and templates ---
    // Every load below takes one reference of its handle, as LoadResource does. Callbacks and
    // tasks run on the main thread; a template asked as a scene object is instantiated through
    // the instantiation step (spread over frames with framing) and the instance is the result.
    template <typename T>
    using Callback = std::function<void(LoadResult<T>)>;
    using SpriteCallback = Callback<Host::Sprite>;
    // (asset path, sprite) of a UI image load.
    using ImageCallback = std::function<void(const std::string&, const std::shared_ptr<Host::Sprite>&)>;
    // (sheet path, sprite name, sprite).
    using SheetCallback = std::function<void(const std::string&, const std::string&, const std::shared_ptr<Host::Sprite>&)>;
    // (asset path, instance).
    using GameObjectCallback = std::function<void(const std::string&, Host::GameObject*)>;

    // The asset manager's load of the path as T, with its callback of the handle.
    template <typename T>
    static Handle LoadAsset(std::string_view path, ResourceManagement::AssetManager::OnLoaded onLoaded,
                            bool asyncMode = true, bool returnOnCacheHit = false) {
        return ResourceManagement::AssetManager::LoadAsset(path, typeid(RequestOf<T>), std::move(onLoaded), asyncMode,
                                                           returnOnCacheHit);
    }
    // The handle at once (null for an empty path, with an error line, and onOver never runs);
    // onOver gets the result when the load ends, null when it failed.
    template <typename T>
    static Handle LoadResourceAsync(std::string_view path, Callback<T> onOver, bool framing = true);
    // The same awaited; null for an empty path.
    template <typename T, std::same_as<bool> Framing = bool>
    static Host::Task<LoadResult<T>> LoadResourceAsync(std::string path, Framing framing = true);
    // LoadResourceAsync with framing, then the handle bound to the owner.
    template <typename T, typename Owner>
    static Handle LoadAsync(const Owner& owner, std::string_view path, Callback<T> onOver) {
        auto handle = LoadResourceAsync<T>(path, std::move(onOver), true);
        BindAsset(owner, handle);
        return handle;
    }
    // Waits for the handle's result. alwaysInvoke: onLoaded gets it whatever it is; otherwise only
    // a live result reaches onLoaded and a failure is the line "Failed to load <T>: <path>".
    template <typename T>
    static Host::Task<LoadResult<T>> WaitForAssetLoaded(std::string assetPath, Handle handle, Callback<T> onLoaded,
                                                        bool framing = true, bool alwaysInvoke = true);
    // The handle's result by the result rule, once it is done; onLoaded gets it, null included
    // (for a template the instantiation step calls it with the instance).
    template <typename T>
    static Host::Task<LoadResult<T>> WaitForAssetLoadedImpl(Handle handle, Callback<T> onLoaded, bool framing = true);

    // The sprite at the path to the callback once loaded (at once unless asyncMode; at once for a
    // done handle with cacheImmediately), without atlas lookup or fallback; a failure is a line
    // and no callback.
    static void LoadSprite(std::string_view path, SpriteCallback callback, bool asyncMode = true,
                           bool cacheImmediately = true);
    template <typename Owner>
    static void LoadSprite(const Owner& owner, std::string_view path, SpriteCallback callback, bool asyncMode = true,
                           bool cacheImmediately = true) {
        LoadSprite(path, std::move(callback), asyncMode, cacheImmediately);
        BindAsset(owner, path);
    }
    // Shows the sprite at the path on the image once it is loaded, unless a later LoadImage of
    // the same image asked for another path meanwhile.
    static void LoadImage(Host::Image* image, std::string_view path, bool asyncMode = true, bool cacheImmediately = true);
    template <typename Owner>
    static void LoadImage(const Owner& owner, Host::Image* image, std::string_view path, bool asyncMode = true,
                          bool cacheImmediately = true) {
        if (!CanLoadImage(image, path)) return;
        StartImageLoad(image, path, asyncMode, cacheImmediately);
        BindAsset(owner, path);
    }
    // The handle's sprite, shown on the image (and given to onLoaded) while the image's latest
    // request is this path.
    static Host::Task<std::shared_ptr<Host::Sprite>> WaitForSpriteLoaded(Host::Ref<Host::Image> image, std::string path,
                                                                         Handle handle, ImageCallback onLoaded,
                                                                         bool framing = true, bool alwaysInvoke = false);

    // The sheet's sprite of that name; null when the sheet or the sprite is missing.
    static std::shared_ptr<Host::Sprite> LoadSpriteFromSpriteSheet(std::string_view path, std::string_view subSpriteName);
    template <typename Owner>
    static std::shared_ptr<Host::Sprite> LoadSpriteFromSpriteSheet(const Owner& owner, std::string_view path,
                                                                   std::string_view subSpriteName) {
        return SheetSprite(Load<ResourceManagement::MultipleSprite>(owner, path), subSpriteName);
    }
    static Handle LoadSpriteFromSpriteSheetAsync(std::string_view path, std::string_view subSpriteName,
                                                 SheetCallback onOver);
    template <typename Owner>
    static Handle LoadSpriteFromSpriteSheetAsync(const Owner& owner, std::string_view path,
                                                 std::string_view subSpriteName, SheetCallback onOver) {
        return LoadAsync<ResourceManagement::MultipleSprite>(owner, path,
                                                              SheetDone(path, subSpriteName, std::move(onOver)));
    }
    static Host::Task<std::shared_ptr<Host::Sprite>> LoadSpriteFromSpriteSheetAsync(std::string path,
                                                                                    std::string subSpriteName);

    static std::shared_ptr<Host::Texture2D> LoadTexture(std::string_view path);
    template <typename Owner>
    static std::shared_ptr<Host::Texture2D> LoadTexture(const Owner& owner, std::string_view path) {
        return Load<Host::Texture2D>(owner, path);
    }
    static Host::Task<std::shared_ptr<Host::Texture2D>> LoadTextureAsync(std::string path);
    static std::shared_ptr<Host::Material> LoadMaterial(std::string_view path);

    // The handle at once; onOver gets (path, instance bound to the path), or (path, null) when the
    // load failed. An empty path is an error line, null, and no callback.
    static Handle LoadGameObjectAsync(std::string_view path, GameObjectCallback onOver, bool framing = true);
    template <std::same_as<bool> Framing = bool>
    static Host::Task<Host::GameObject*> LoadGameObjectAsync(std::string path, Framing framing = true) {
        return AwaitGameObject(std::move(path), framing);
    }
    static Host::Task<Host::GameObject*> WaitForGameObjectLoaded(std::string path, Handle handle,
                                                                 GameObjectCallback onLoaded, bool framing = true);

    // Web assets by URL: the asset at once; the callback (when set) gets its bytes, texture or
    // text once it has loaded. Need the web asset manager's Initialize to have run.
    static std::shared_ptr<WebAsset> LoadWebAssetBytes(
        const std::string& url, const std::string& version,
        std::function<void(const std::optional<std::vector<std::uint8_t>>&)> onLoaded);
    static std::shared_ptr<WebAssetTexture> LoadWebTexture(
        const std::string& url, const std::string& version,
        std::function<void(const std::shared_ptr<Host::Texture2D>&)> onLoad);
    static std::shared_ptr<WebAssetText> LoadWebText(const std::string& url, const std::string& version,
                                                     std::function<void(const std::string&)> onLoad);

    // An alive material takes the shader of its shader's name again; anything else is left alone.
    static void FixAssetInEditor(Host::Object* asset);

    // --- Unloading ---
    // A missing or destroyed object is ignored; otherwise it is deactivated, then destroyed at the
    // end of the frame.
    static void Unload(Host::GameObject* gameObject);
    static void Unload(Host::GameObject* gameObject, float delay);
    // One reference less of the handle under the normalised name, if any.
    static void Unload(std::string_view assetName);
    static void Collect();

    // --- Scenes ---
    static Host::Task<Handle> LoadSceneAsync(std::string path, Host::LoadSceneMode mode);
    static void LoadSceneAsync(std::string path, Host::LoadSceneMode mode, std::function<void()> onComplete);
    static Host::Task<> UnloadSceneAsync(std::string path);
    static void UnloadScene(std::string path);

    // --- Text assets ---
    // A read-only stream over the text asset's bytes, without a copy, or null (with an error line;
    // the load's reference is given back). The stream keeps the asset's reference; disposing it
    // marks the asset unloadable and releases that one reference.
    static std::unique_ptr<Misc::TextAssetExStream> LoadTextUnmanagedStream(std::string_view assetPath);
    static Host::Task<std::unique_ptr<Misc::TextAssetExStream>> LoadTextUnmanagedStreamAsync(std::string assetPath);
    // onLoaded is not called after a failure line.
    static void LoadTextUnmanagedStreamAsync(std::string_view assetPath,
                                             std::function<void(std::unique_ptr<Misc::TextAssetExStream>)> onLoaded);
    // The extracted copy when there is one (no load), else the asset's stream at its start after
    // the copy was written (through "<copy>.tmp"). A failed write reaches the caller.
    static std::unique_ptr<Stream> LoadTextUnmanagedStreamFromCache(std::string_view assetPath);
    // None when there is no stream.
    static std::optional<std::vector<std::uint8_t>> LoadTextBytes(std::string_view assetPath);
    // Empty when there is no stream.
    static std::vector<std::uint8_t> LoadTextBytesFromCache(std::string_view assetPath);
    // UTF-8 (or UTF-16 by its byte-order mark); "" when there is no stream.
    static std::string LoadText(std::string_view assetPath);

    // --- Extraction ---
    // "<persistent>/extract".
    static std::string ExtractDirectory();
    // "<extract>/<path without projectRoot and extension>/<bundle hash><extension>", or
    // "<extract>/<path>" without a hash; "" for a path that holds "..", "\\" or NUL, or is absolute.
    static std::string GetExtractPath(std::string_view assetPath);
    // Removes the target file, or the older copies of the same asset beside it, or makes its folder.
    static std::string EnsureExtractPath(std::string_view assetPath, std::string target);
    // Copies the text asset to the target (its extract path when empty), through "<target>.tmp".
    // False when it failed (logged), when the target is outside the extract folder, or, with
    // localExistsOnly, when the asset's bundle is not on the device (nothing is loaded then).
    static bool Extract(std::string_view assetPath, std::string target, bool localExistsOnly);
    // The same across frames, the copy on the pool; a failed copy is false with safe, else the
    // task fails with it.
    static Host::Task<bool> ExtractAsync(std::string assetPath, std::string target, bool safe);
    // Every asset of the bundle, one after the other ("x.bytes" as "x" when isStreamed); true at
    // once while the same bundle's extraction runs.
    static Host::Task<bool> ExtractBundleAsync(std::string bundleName, bool isStreamed, bool safe);
    static bool IsExtracting(std::string_view bundleName);
    static void AddToExtracting(std::string_view bundleName);
    static void RemoveExtracting(std::string_view bundleName);
    // Replaces the bundle extraction on the running host (tests of its callers); none restores it.
    using BundleExtraction = std::function<Host::Task<bool>(const std::string& bundleName)>;
    static void SetBundleExtractionForTesting(BundleExtraction extraction);

    // --- Owners ---
    // A binding never adds a reference: it takes over the one of the load before it.
    static void BindAsset(Host::Object* owner, std::string_view assetName, bool byScript = false);
    static void BindAsset(Host::Object* owner, const Handle& handle, bool byScript = false);
    // A shared owner: an engine object (an asset) goes to the engine-object table, anything else
    // is watched through a weak reference.
    template <typename T, typename Key>
    static void BindAsset(const std::shared_ptr<T>& owner, const Key& asset, bool byScript = false) {
        if constexpr (std::is_base_of_v<Host::Object, T>) {
            BindAsset(static_cast<Host::Object*>(owner.get()), asset, byScript);
        } else if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
            if (owner) BindWeakRefAsset(owner, ResourceManagement::AssetManager::FindAsset(asset));
        } else {
            BindWeakRefAsset(owner, asset);
        }
    }
    static void BindAsset(std::nullptr_t, std::string_view, bool = false) {}
    // Through the first "AssetBinding" child of a scene object (made when there is none); false
    // for any other object.
    static bool BindAssetByScript(Host::Object* object, const Handle& handle);
    static void BindWeakRefAsset(const std::shared_ptr<void>& owner, const Handle& handle);
    // The plain object kept under `name`, made when asked; null for an empty name.
    static std::shared_ptr<void> GetOwner(std::string_view name, bool createIfNotExist);
    // Releases the named owner's assets and forgets the name.
    static void DestroyOwner(std::string_view name);
    static void UnloadAssets(const Host::Object* owner);
    static void UnloadAssets(const std::shared_ptr<void>& owner);
    static void UnloadWeakRefAssets(WeakRef<void>* weakRef);
    // True once every 5.0 s of frame time gathered while anything is bound.
    static bool NeedUpdate();
    // The owner sweep, on its interval (Update) or at once.
    static void Update();
    static void UpdateImmediate();
    static void TraverseAssets();
    static void TraverseWeakRefAssets();

    // --- Roots, events and properties ---
    static std::optional<std::string> RootPath();
    // The same value does nothing; a new one is logged, stored and raised.
    static void SetRootPath(std::optional<std::string> value);
    static SharedEvent<const std::optional<std::string>&>& RootPathChanged();
    using AssetDownloadedEvent = SharedEvent<const std::string&, float, std::uint64_t>;
    static AssetDownloadedEvent& AssetDownloaded();
    // The asset manager's.
    static SharedEvent<const std::vector<ResourceManagement::UpdateType>&>& ManifestPulled() {
        return ResourceManagement::AssetManager::ManifestPulled();
    }
    // Raises AssetDownloaded when it has listeners.
    static void TraceAssetDownload(const std::string& url, float speed, std::uint64_t size);
    // RemoteBundle whatever was written to it (tests of its readers may replace it on the running
    // host; none restores it).
    static ResourceManagement::AssetType LoadType();
    static void SetLoadType(ResourceManagement::AssetType /*ignored*/) {}
    static void SetLoadTypeForTesting(std::optional<ResourceManagement::AssetType> type);
    static std::size_t AssetCount() { return ResourceManagement::AssetManager::AssetCount(); }
    static std::size_t UnusedAssetCount() { return ResourceManagement::AssetManager::UnusedAssetCount(); }
    static const ResourceManagement::AssetManager::Table& AllAssets() {
        return ResourceManagement::AssetManager::AllAssets();
    }
    // The address group path lookups use (the bundle manager's).
    static const std::string& UsingVariant();
    static void SetUsingVariant(std::string variant);
    // The resource settings' assetPathCaseSensitive; false without settings.
    static bool CaseSensitive();
    // Drops the in-memory manifest cache, so that the next pull reads again.
    static void Refresh();
    static const ResourceManagement::AssetManager::GenericLoadHook& GenericLoad() {
        return ResourceManagement::AssetManager::GenericLoad();
    }
    static void SetGenericLoad(ResourceManagement::AssetManager::GenericLoadHook hook) {
        ResourceManagement::AssetManager::SetGenericLoad(std::move(hook));
    }
    static Host::Event<const std::string&>& GenericOnLoaded() {
        return ResourceManagement::AssetManager::GenericOnLoaded();
    }
    // The per-frame steps the "Assets" object runs first.
    static Host::Event<>& OnUpdate() { return ResourceManagement::AssetMgrProxy::OnUpdate(); }

private:
    // The handle's asset as T by the result rule.
    static std::shared_ptr<Host::Asset> LoadAsset(std::string_view path, std::type_index type);
    static std::shared_ptr<Host::Sprite> LoadSpriteBound(std::string_view path, std::string& bound);

    // The type a handle of a typed load is asked for: the template behind a scene object.
    template <typename T>
    using RequestOf = std::conditional_t<std::is_same_v<T, Host::GameObject>, Host::Template, T>;
    // The asset as T by the result rule: a sprite's texture for a texture, a new instance of a
    // template for a scene object, null for a dead asset or any other type.
    template <typename T>
    static LoadResult<T> ResultOf(const std::shared_ptr<Host::Asset>& asset);
    // Until the handle has ended (at once for a done, disposed or missing one).
    static Host::Task<> WaitForHandle(Handle handle);
    // The instantiation step of the typed loads: the instance of the template, given to onOver
    // too; framing lets it wait for a later frame within the per-frame budget.
    static Host::Task<Host::GameObject*> InstantiateAsync(std::shared_ptr<Host::Template> original,
                                                          Callback<Host::GameObject> onOver, bool framing, int priority);
    static bool CanLoadImage(const Host::Image* image, std::string_view path);
    static void StartImageLoad(Host::Image* image, std::string_view path, bool asyncMode, bool cacheImmediately);
    static std::shared_ptr<Host::Sprite> SheetSprite(const std::shared_ptr<ResourceManagement::MultipleSprite>& sheet,
                                                     std::string_view subSpriteName);
    static Callback<ResourceManagement::MultipleSprite> SheetDone(std::string_view path, std::string_view subSpriteName,
                                                                   SheetCallback onOver);
    static Host::Task<Host::GameObject*> AwaitGameObject(std::string path, bool framing);
};

template <typename T>
ResourceMgr::LoadResult<T> ResourceMgr::LoadResource(std::string_view path) {
    if (path.empty()) {
        D::Error("Failed to load " + Host::TypeNameOf<T>() + ", empty path");
        return nullptr;
    }
    return ResultOf<T>(LoadAsset(path, typeid(RequestOf<T>)));
}

}  // namespace Qor

#include "resources/Runtime/ResourceMgrTypedLoads.h"
