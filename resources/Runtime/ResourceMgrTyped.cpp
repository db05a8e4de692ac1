// The typed loads of the facade with callbacks and tasks, UI image loads, sprite sheets,
// textures, materials, templates across frames, web assets and the facade's properties.
#include <stdexcept>

#include "host/base/Log.h"
#include "host/render/Material.h"
#include "host/routine/TaskWaits.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/ImageLoadSessionManager.h"
#include "resources/Runtime/InstantiateMgr.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/ResourceSettings.h"
#include "resources/Runtime/WebAssets/WebAsset.h"

namespace Qor {

using ResourceManagement::ImageLoadSessionManager;
using ResourceManagement::MultipleSprite;

// ---- Waiting and instantiating ----

Host::Task<> ResourceMgr::WaitForHandle(Handle handle) {
    // A null handle or one that has already ended completes at once, without waiting.
    if (!handle || !handle->MoveNext()) co_return;
    // Polls MoveNext until it returns false. The lambda holds its own copy of the handle, which
    // keeps it alive for the wait.
    auto ended = Host::WaitUntilAsync([handle] { return !handle->MoveNext(); });
    co_await ended;
}

// Through the running host's instantiation queue, which spreads instantiations over frames when
// framing and its settings allow; at once without one.
Host::Task<Host::GameObject*> ResourceMgr::InstantiateAsync(std::shared_ptr<Host::Template> original,
                                                            Callback<Host::GameObject> onOver, bool framing,
                                                            int priority) {
    // When the original is no longer alive the result is null and `onOver` is not called.
    if (!Host::IsAlive(original.get())) co_return nullptr;
    if (InstantiateMgr* queue = InstantiateMgr::Instance()) {
        // The queue receives the callback along with the original, so `onOver` is moved away and
        // must not be called here as well; only the direct path below calls it.
        auto made = queue->Add(std::move(original), std::move(onOver), framing, priority);
        co_return co_await made;
    }
    Host::GameObject* instance = Host::Instantiate(*original);
    if (onOver) onOver(instance);
    co_return instance;
}

// ---- Sprites and UI images ----

void ResourceMgr::LoadSprite(std::string_view path, SpriteCallback callback, bool asyncMode, bool cacheImmediately) {
    // The load itself gets no callback. The task started next waits for the handle and delivers
    // the sprite; since nobody awaits it, it takes its own string copy of the path.
    auto handle = LoadAsset<Host::Sprite>(path, nullptr, asyncMode, cacheImmediately);
    WaitForAssetLoaded<Host::Sprite>(std::string(path), std::move(handle), std::move(callback), true, false).Forget();
}

// The gate before an image load: each refusal is logged, and it must pass before StartImageLoad
// records anything for the image.
bool ResourceMgr::CanLoadImage(const Host::Image* image, std::string_view path) {
    if (!Host::IsAlive(image)) {
        Host::Log::Error("Null target image.");
        return false;
    }
    if (path.empty()) {
        Host::Log::Error("[LoadImage]: Asset path is null or empty.");
        return false;
    }
    return true;
}

void ResourceMgr::StartImageLoad(Host::Image* image, std::string_view path, bool asyncMode, bool cacheImmediately) {
    // The session must name the new path before the load begins, because WaitForSpriteLoaded
    // checks against it on arrival. If an image is asked for "a" and then "b", a late "a" no
    // longer matches and leaves the image alone.
    ImageLoadSessionManager::UpdateLoadingSession(image, path);
    auto handle = LoadAsset<Host::Sprite>(path, nullptr, asyncMode, cacheImmediately);
    WaitForSpriteLoaded(image, std::string(path), std::move(handle), nullptr, true, false).Forget();
}

void ResourceMgr::LoadImage(Host::Image* image, std::string_view path, bool asyncMode, bool cacheImmediately) {
    if (CanLoadImage(image, path)) StartImageLoad(image, path, asyncMode, cacheImmediately);
}

// Holds the image through a Ref instead of a pointer, because it may be destroyed while the sprite
// loads. `alwaysInvoke` decides what a failed load does: without it the failure is logged and
// nothing else happens, with it the null sprite travels on to the image and the callback.
Host::Task<std::shared_ptr<Host::Sprite>> ResourceMgr::WaitForSpriteLoaded(Host::Ref<Host::Image> image, std::string path,
                                                                           Handle handle, ImageCallback onLoaded,
                                                                           bool framing, bool alwaysInvoke) {
    auto loaded = WaitForAssetLoadedImpl<Host::Sprite>(std::move(handle), nullptr, framing);
    std::shared_ptr<Host::Sprite> sprite = co_await loaded;
    if (!sprite && !alwaysInvoke) {
        Host::Log::Error("Failed to load Sprite: " + path);
        co_return nullptr;
    }
    // Resolved only after the wait. If the image is gone, the caller still gets the sprite, but
    // the callback is not run.
    Host::Image* target = image.Get();
    if (!target) {
        Host::Log::Error("Null target image. when LoadAsset :" + path);
        co_return sprite;
    }
    // A later request for the same image wins; this one is dropped without a word.
    if (ImageLoadSessionManager::ValidateLoadingSession(target, path)) {
        target->SetSprite(sprite);
        if (onLoaded) onLoaded(path, sprite);
    }
    co_return sprite;
}

// ---- Sprite sheets ----

std::shared_ptr<Host::Sprite> ResourceMgr::SheetSprite(const std::shared_ptr<MultipleSprite>& sheet,
                                                       std::string_view subSpriteName) {
    // A sheet that failed to load gives a null sprite, so the callers here need no check of their
    // own.
    return sheet ? sheet->GetSprite(subSpriteName) : nullptr;
}

// Turns a callback for one sprite into one for the whole sheet, which is what the loader delivers.
// No callback in means none out. The path and name are copied because the views may have expired
// when the sheet arrives.
ResourceMgr::Callback<MultipleSprite> ResourceMgr::SheetDone(std::string_view path, std::string_view subSpriteName,
                                                             SheetCallback onOver) {
    if (!onOver) return nullptr;
    return [path = std::string(path), name = std::string(subSpriteName),
            onOver = std::move(onOver)](const std::shared_ptr<MultipleSprite>& sheet) {
        onOver(path, name, SheetSprite(sheet, name));
    };
}

std::shared_ptr<Host::Sprite> ResourceMgr::LoadSpriteFromSpriteSheet(std::string_view path,
                                                                     std::string_view subSpriteName) {
    return SheetSprite(LoadResource<MultipleSprite>(path), subSpriteName);
}

ResourceMgr::Handle ResourceMgr::LoadSpriteFromSpriteSheetAsync(std::string_view path, std::string_view subSpriteName,
                                                                SheetCallback onOver) {
    // The returned handle belongs to the sheet; the single sprite is reached only through the
    // callback.
    return LoadResourceAsync<MultipleSprite>(path, SheetDone(path, subSpriteName, std::move(onOver)), true);
}

Host::Task<std::shared_ptr<Host::Sprite>> ResourceMgr::LoadSpriteFromSpriteSheetAsync(std::string path,
                                                                                      std::string subSpriteName) {
    // The path can be moved away, but the sprite name is needed after the wait and stays in the
    // coroutine frame.
    auto loaded = LoadResourceAsync<MultipleSprite>(std::move(path), true);
    const auto sheet = co_await loaded;
    co_return SheetSprite(sheet, subSpriteName);
}

// ---- Textures, materials and templates ----

std::shared_ptr<Host::Texture2D> ResourceMgr::LoadTexture(std::string_view path) {
    return LoadResource<Host::Texture2D>(path);
}

Host::Task<std::shared_ptr<Host::Texture2D>> ResourceMgr::LoadTextureAsync(std::string path) {
    auto loaded = LoadResourceAsync<Host::Texture2D>(std::move(path), true);
    co_return co_await loaded;
}

std::shared_ptr<Host::Material> ResourceMgr::LoadMaterial(std::string_view path) {
    return LoadResource<Host::Material>(path);
}

// Returns the handle of the load at once, while the finished instance arrives through `onOver`. An
// empty path gives a null handle and no callback.
ResourceMgr::Handle ResourceMgr::LoadGameObjectAsync(std::string_view path, GameObjectCallback onOver, bool framing) {
    if (path.empty()) {
        Host::Log::Error("Failed to load GameObject, empty asset path");
        return nullptr;
    }
    auto handle = LoadAsset<Host::GameObject>(path, nullptr, true, false);
    // The handle is copied into the waiting task, not moved, because it is also the return value.
    // The task runs on its own after Forget.
    WaitForGameObjectLoaded(std::string(path), handle, std::move(onOver), framing).Forget();
    return handle;
}

Host::Task<Host::GameObject*> ResourceMgr::AwaitGameObject(std::string path, bool framing) {
    // The path is copied into the load because BindAsset needs it again afterwards.
    auto loaded = LoadResourceAsync<Host::GameObject>(path, framing);
    Host::GameObject* instance = co_await loaded;
    BindAsset(instance, path);
    co_return instance;
}

Host::Task<Host::GameObject*> ResourceMgr::WaitForGameObjectLoaded(std::string path, Handle handle,
                                                                   GameObjectCallback onLoaded, bool framing) {
    // Binding sits inside the load's callback so that it comes before `onLoaded`: the user's code
    // receives an instance already tied to its asset path. The lambda owns copies of what it
    // needs, as it may run much later.
    auto loaded = WaitForAssetLoadedImpl<Host::GameObject>(
        std::move(handle),
        [path, onLoaded = std::move(onLoaded)](Host::GameObject* instance) {
            BindAsset(instance, path);
            if (onLoaded) onLoaded(path, instance);
        },
        framing);
    co_return co_await loaded;
}

// ---- Web assets ----

namespace {
// Throws instead of returning null, so the web loads below can use the result without a test. They
// must not be called before a host is running.
WebAssetManager& WebAssets() {
    WebAssetManager* manager = WebAssetManager::Instance();
    if (!manager) throw std::logic_error("Web assets need a running host");
    return *manager;
}
}  // namespace

// Adapts the caller's callback, which wants only the bytes, to the one that takes the whole asset.
// The bytes are optional, so the callback has to handle an asset without data. If no callback is
// given, `done` stays empty.
std::shared_ptr<WebAsset> ResourceMgr::LoadWebAssetBytes(
    const std::string& url, const std::string& version,
    std::function<void(const std::optional<std::vector<std::uint8_t>>&)> onLoaded) {
    WebAsset::Callback done;
    if (onLoaded)
        done = [onLoaded = std::move(onLoaded)](const std::shared_ptr<WebAsset>& asset) { onLoaded(asset->data); };
    return WebAssets().LoadAsset<WebAsset>(url, version, std::move(done));
}

std::shared_ptr<WebAssetTexture> ResourceMgr::LoadWebTexture(
    const std::string& url, const std::string& version, std::function<void(const std::shared_ptr<Host::Texture2D>&)> onLoad) {
    WebAsset::Callback done;
    if (onLoad)
        done = [onLoad = std::move(onLoad)](const std::shared_ptr<WebAsset>& asset) {
            // The static_cast is unchecked and relies on the load below asking for
            // WebAssetTexture; the two types must be changed together.
            onLoad(static_cast<const WebAssetTexture&>(*asset).texture);
        };
    return WebAssets().LoadAsset<WebAssetTexture>(url, version, std::move(done));
}

std::shared_ptr<WebAssetText> ResourceMgr::LoadWebText(const std::string& url, const std::string& version,
                                                       std::function<void(const std::string&)> onLoad) {
    WebAsset::Callback done;
    if (onLoad)
        done = [onLoad = std::move(onLoad)](const std::shared_ptr<WebAsset>& asset) {
            // As with textures, this cast holds only while the load below requests WebAssetText.
            onLoad(static_cast<const WebAssetText&>(*asset).text);
        };
    return WebAssets().LoadAsset<WebAssetText>(url, version, std::move(done));
}

// ---- Properties ----

const std::string& ResourceMgr::UsingVariant() { return ResourceManagement::BundleManager::UsingVariant(); }

void ResourceMgr::SetUsingVariant(std::string variant) {
    ResourceManagement::BundleManager::SetUsingVariant(std::move(variant));
}

// Without settings, paths count as case-insensitive.
bool ResourceMgr::CaseSensitive() {
    const auto settings = ResourceManagement::ResourceSettings::Get();
    return settings && settings->assetPathCaseSensitive;
}

// Refreshing consists of disposing the manifest downloader; no new download is started from here.
void ResourceMgr::Refresh() { ResourceManagement::BundleManifestDownloader::Dispose(); }

void ResourceMgr::FixAssetInEditor(Host::Object* asset) {
    auto* material = dynamic_cast<Host::Material*>(asset);
    // Also ends the call for null and for objects that are not materials, since the dynamic_cast
    // turns both into null.
    if (!Host::IsAlive(material)) return;
    // The host keeps shaders by name: looking the shader up again is taking its name again.
    std::string shader = material->shaderName();
    // The name was copied into a local string first, so the material is not handed a reference to
    // the very name it is about to replace.
    material->SetShaderName(std::move(shader));
}

}  // namespace Qor
