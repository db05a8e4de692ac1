/*
 * Implements the plain, non-template calls of the loading entry point, which hand nearly all their
 * work to AssetManager. A typed load runs from LoadResource through LoadAsset here to a counted
 * handle, whose asset is then turned into the requested type. Sprites take a longer path that
 * looks for an atlas first and ends in a shared fallback. The start-up flag and the test override
 * live per running host, while the fallback sprite and the two events are function statics shared
 * by the whole process. Init has to finish before Initialized answers true.
 */
#include "resources/Runtime/ResourceMgr.h"

#include "common/Runtime/Settings/SerializedUtils.h"
#include "host/assets/TextAsset.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "resources/Runtime/Asset/MultipleSprite.h"
#include "resources/Runtime/AssetRef.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"

namespace Qor {

using ResourceManagement::AssetManager;

// Registered beside the loaders: whoever holds asset references loads through them, so the
// registration is always part of the program when a reference is read.
const Host::TypeRegistration ResourceManagement::AssetRef::reflection_ =
    Host::RegisterType<ResourceManagement::AssetRef>("Qor.ResourceManagement.AssetRef")
        .Field("assetPath", &ResourceManagement::AssetRef::assetPath)
        .Field("assetID", &ResourceManagement::AssetRef::assetID)
        .BeforeSave(&ResourceManagement::AssetRef::OnBeforeSerialize)
        .AfterLoad(&ResourceManagement::AssetRef::OnAfterDeserialize);
// Dynamic initialisation follows the order of definition within a source file, so AssetRef is
// registered by the time it is named as the base here.
const Host::TypeRegistration ResourceManagement::TextureRef::reflection_ =
    Host::RegisterType<ResourceManagement::TextureRef>("Qor.ResourceManagement.TextureRef")
        .Base<ResourceManagement::AssetRef>();

namespace {
// Whether the resource system started on the running host.
struct Started {
    explicit Started(Host::EngineContext& /*engine*/) {}
    bool m_Initialized = false;
    // Empty means no override, and LoadType then answers RemoteBundle.
    std::optional<ResourceManagement::AssetType> loadTypeForTesting;
};
Host::EngineLocal<Started> g_started;
}  // namespace

// An override of LocalAsset gives LocalAsset; with no host state or no override the answer is
// RemoteBundle.
ResourceManagement::AssetType ResourceMgr::LoadType() {
    const Started* started = g_started.Peek();
    return started && started->loadTypeForTesting ? *started->loadTypeForTesting
                                                  : ResourceManagement::AssetType::RemoteBundle;
}

void ResourceMgr::SetLoadTypeForTesting(std::optional<ResourceManagement::AssetType> type) {
    if (Started* started = g_started.Get()) started->loadTypeForTesting = type;
}

bool ResourceMgr::Initialized() {
    const Started* started = g_started.Peek();
    return started && started->m_Initialized;
}

// The flag is lowered before the first await, so while a repeated Init is running Initialized
// reads false again.
Host::Task<> ResourceMgr::Init() {
    if (Started* started = g_started.Get()) started->m_Initialized = false;
    auto initialize = AssetManager::Initialize();
    co_await initialize;
    Settings::SerializedUtils::SetSerializedLoader([](const std::string& path) -> std::shared_ptr<Host::DataAsset> {
        // Checking the manifest first lets absent settings come back as null without a load being
        // tried.
        if (!Exists(path, false)) return nullptr;
        auto settings = LoadResource<Host::DataAsset>(path);
        // The handle lives as long as the settings object.
        BindAsset(settings, path);
        return settings;
    });
    // Looked up afresh, because the pointer taken before the await need not be valid after the
    // suspension.
    if (Started* started = g_started.Get()) started->m_Initialized = true;
}

Host::Task<> ResourceMgr::PullManifest(std::vector<ResourceManagement::UpdateType> updateTypes) {
    auto pull = AssetManager::PullManifest(std::move(updateTypes));
    co_await pull;
}

Host::Task<> ResourceMgr::UpdateChanges(IAssetMgrImpl::DownloadProgress onDownloading, std::function<void()> onFinished,
                                        IAssetMgrImpl::DownloadError error) {
    auto update = AssetManager::UpdateChanges(std::move(onDownloading), std::move(onFinished), std::move(error));
    co_await update;
}

// Loads synchronously (asyncMode false) and accepts a cached handle. A missing handle and one
// whose asset is no longer alive both give null, so callers need only one check.
std::shared_ptr<Host::Asset> ResourceMgr::LoadAsset(std::string_view path, std::type_index type) {
    const auto handle = AssetManager::LoadAsset(path, type, nullptr, false, true);
    return handle && Host::IsAlive(handle->asset.get()) ? handle->asset : nullptr;
}

std::shared_ptr<Host::Sprite> ResourceMgr::DefaultSprite() {
    static std::shared_ptr<Host::Sprite> sprite;
    // A sprite can outlive its texture, so both are tested. The order matters: texture() is
    // reached only once the sprite is known to be alive.
    if (!Host::IsAlive(sprite.get()) || !Host::IsAlive(sprite->texture().get()))
        sprite = Host::Sprite::Create(Host::Texture2D::whiteTexture());
    return sprite;
}

// Reports in bound the path whose handle took the reference, which is what an owner must be bound
// to. Without a bundle, bound is left as passed in, so the owner form of LoadSprite finds it empty
// and binds nothing.
std::shared_ptr<Host::Sprite> ResourceMgr::LoadSpriteBound(std::string_view path, std::string& bound) {
    std::shared_ptr<Host::Sprite> sprite;
    const ResourceManagement::SpriteInfo* info = nullptr;
    if (!ResourceManagement::BundleManager::GetBundleName(path)) {
        Host::Log::Error("bundleName is Null " + std::string(path));
    } else if (ResourceManagement::BundleManager::IsAtlasSprite(path, info)) {
        // The atlas's handle holds the sprite; the sprite's own path has none.
        bound = info->atlasPath;
        // Copied out before the load, so the name does not depend on what info points to while the
        // sheet is loading.
        const std::string spriteName = info->spriteName;
        const auto sheet = LoadResource<ResourceManagement::MultipleSprite>(bound);
        if (sheet) sprite = sheet->GetSprite(spriteName);
    } else {
        bound = path;
        sprite = LoadResource<Host::Sprite>(path);
    }
    // One fallback covers every branch: no bundle, a missing sheet, a name not in the sheet, or a
    // failed direct load.
    return Host::IsAlive(sprite.get()) ? sprite : DefaultSprite();
}

std::shared_ptr<Host::Sprite> ResourceMgr::LoadSprite(std::string_view path) {
    std::string bound;
    // The bound path is dropped, so no owner takes over the reference of this load.
    return LoadSpriteBound(path, bound);
}

Host::GameObject* ResourceMgr::LoadGameObject(std::string_view path) {
    Host::GameObject* instance = LoadResource<Host::GameObject>(path);
    // The instance is its own owner, so the reference taken by the load is released by a sweep
    // after the instance has been destroyed.
    BindAsset(instance, path);
    return instance;
}

bool ResourceMgr::Exists(std::string_view path, bool localExist) {
    return !path.empty() && AssetManager::Exists(path, localExist);
}

void ResourceMgr::Unload(Host::GameObject* gameObject) {
    Host::World* world = Host::World::Current();
    if (!Host::IsAlive(gameObject) || !world) return;
    // Destruction waits for the end of the frame, so deactivating first takes the object out of
    // play at once. The overload with a delay skips this and leaves the object as it is until the
    // delay has passed.
    gameObject->SetActive(false);
    world->Destroy(gameObject);
}

void ResourceMgr::Unload(Host::GameObject* gameObject, float delay) {
    Host::World* world = Host::World::Current();
    if (Host::IsAlive(gameObject) && world) world->Destroy(gameObject, delay);
}

void ResourceMgr::Unload(std::string_view assetName) { AssetManager::Unload(assetName); }

void ResourceMgr::Collect() { AssetManager::Collect(); }

Host::Task<ResourceMgr::Handle> ResourceMgr::LoadSceneAsync(std::string path, Host::LoadSceneMode mode) {
    auto load = AssetManager::LoadSceneAsync(std::move(path), mode);
    co_return co_await load;
}

void ResourceMgr::LoadSceneAsync(std::string path, Host::LoadSceneMode mode, std::function<void()> onComplete) {
    auto load = AssetManager::LoadSceneAsync(std::move(path), mode);
    // An empty callback is not attached, since calling an empty std::function throws.
    if (onComplete) load.OnCompleted(std::move(onComplete));
}

Host::Task<> ResourceMgr::UnloadSceneAsync(std::string path) {
    auto unload = AssetManager::UnloadSceneAsync(std::move(path));
    co_await unload;
}

void ResourceMgr::UnloadScene(std::string path) { AssetManager::UnloadScene(std::move(path)); }

std::optional<std::string> ResourceMgr::RootPath() { return AssetManager::AssetRootPath(); }

void ResourceMgr::SetRootPath(std::optional<std::string> value) {
    // None and an empty string are different values here: going from none to "" passes this test
    // and raises the event, though both are logged as an empty path.
    if (value == RootPath()) return;
    Host::Log::Info("Set resource root path: " + value.value_or(""));
    AssetManager::SetAssetRootPath(value);
    // Raised after the new value is stored, so a listener that asks for RootPath does not see the
    // old one.
    if (!RootPathChanged().Empty()) RootPathChanged().Raise(value);
}

SharedEvent<const std::optional<std::string>&>& ResourceMgr::RootPathChanged() {
    // Built on first use, which C++ makes safe even when two threads subscribe at the same time.
    static SharedEvent<const std::optional<std::string>&> event;
    return event;
}

ResourceMgr::AssetDownloadedEvent& ResourceMgr::AssetDownloaded() {
    static AssetDownloadedEvent event;
    return event;
}

void ResourceMgr::TraceAssetDownload(const std::string& url, float speed, std::uint64_t size) {
    if (!AssetDownloaded().Empty()) AssetDownloaded().Raise(url, speed, size);
}

}  // namespace Qor
