/*
 * Answers asset requests by path, first from a cache and then from the loader registered for the
 * asked source. Awake registers the loaders, so a request that misses the cache before then finds
 * none. The immediate and the callback form take the same steps: cache, path check, choice of
 * loader, type test, store. Unload and ClearCache undo the storing.
 */
#include "game/Script/Game/Loader/GameResourceManager.h"

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Loader/LoadPath.h"
#include "game/Script/Game/Loader/LoaderPatchNumbers.h"
#include "game/Script/Game/Loader/ResourcesFolderLoader.h"
#include "game/Script/Game/Loader/StreamingAssetsLoader.h"
#include "host/reflect/TypeRegistration.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {

// Placed in scene files; it has no stored fields.
const Host::TypeRegistration kGameResourceManager =
    Host::RegisterType<GameResourceManager>("GameResourceManager").Base<Host::Behaviour>();

// True means refuse, and the error line is already written.
bool Refused(std::string_view path) {
    if (Brask::IsContainedLoadPath(path)) return false;
    Qor::D::Error("资源路径不安全，拒绝加载: {0}", std::string(path));
    return true;
}

}  // namespace

GameResourceManager::GameResourceManager() = default;
GameResourceManager::~GameResourceManager() = default;

void GameResourceManager::Awake() {
    InitializeLoaders();
}

void GameResourceManager::InitializeLoaders() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameResourceManager_InitializeLoaders);
    loaders_[LoadType::ResourcesFolder] = std::make_unique<ResourcesFolderLoader>();
    // The loader is handed this manager, which also owns it through loaders_.
    loaders_[LoadType::StreamingAssets] = std::make_unique<StreamingAssetsLoader>(this);
}

std::shared_ptr<Host::Asset> GameResourceManager::Load(std::string_view path, const AssetType& type, LoadType loadType,
                                                       bool useCache) {
    BRASK_PATCH_HOOK(PatchNo::GameResourceManager_Load, std::shared_ptr<Host::Asset>, path, type.name, loadType,
                     useCache);
    // The key is the path alone, not the source: "ui/logo" cached from one source also answers a
    // request naming the other. A hit skips the path check, since only paths that passed it are
    // ever stored.
    if (useCache) {
        if (auto hit = resourceCache_.find(path); hit != resourceCache_.end())
            return type.Holds(hit->second.get()) ? hit->second : nullptr;
    }
    if (Refused(path)) return nullptr;
    auto loader = loaders_.find(loadType);
    if (loader == loaders_.end()) {
        Qor::D::Error("未找到加载器: {0}", loadType);
        return nullptr;
    }
    std::shared_ptr<Host::Asset> asset = loader->second->Load(path, type);
    // The templates in the header cast the answer statically, so nothing of another type may get
    // past this test.
    if (!type.Holds(asset.get())) return nullptr;
    // Failures are not stored, so the next request tries the loader again.
    if (useCache) resourceCache_.insert_or_assign(std::string(path), asset);
    return asset;
}

// Each early exit still calls a non-empty callback, before this method returns.
void GameResourceManager::LoadAsync(std::string_view path, const AssetType& type, IResourceLoader::Callback callback,
                                    LoadType loadType, bool useCache) {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameResourceManager_LoadAsync, path, type.name, loadType, useCache);
    if (useCache) {
        if (auto hit = resourceCache_.find(path); hit != resourceCache_.end()) {
            if (callback) callback(type.Holds(hit->second.get()) ? hit->second : nullptr);
            return;
        }
    }
    if (Refused(path)) {
        if (callback) callback(nullptr);
        return;
    }
    auto loader = loaders_.find(loadType);
    if (loader == loaders_.end()) {
        Qor::D::Error("未找到加载器: {0}", loadType);
        if (callback) callback(nullptr);
        return;
    }
    // The manager may be gone when the loader answers. The reference is tested before the cache is
    // written, and the callback runs either way.
    Host::Ref<GameResourceManager> self = this;
    // `path` is only a view and may not last until the answer, so the completion keeps a copy.
    std::string key(path);
    loader->second->LoadAsync(
        path, type, [self, key, type, useCache, callback = std::move(callback)](std::shared_ptr<Host::Asset> asset) {
            if (!type.Holds(asset.get())) asset = nullptr;
            // Overlapping loads of one path are not joined: each asks the loader, and the last to
            // finish holds the cache entry.
            if (asset && useCache && self) self->resourceCache_.insert_or_assign(key, asset);
            if (callback) callback(std::move(asset));
        });
}

void GameResourceManager::Unload(std::string_view path) {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameResourceManager_Unload, path);
    auto found = resourceCache_.find(path);
    if (found == resourceCache_.end()) return;
    // Moved out first, so the asset outlives its cache entry until it has been released.
    std::shared_ptr<Host::Asset> asset = std::move(found->second);
    resourceCache_.erase(found);
    Host::Resources::UnloadAsset(asset.get());
}

void GameResourceManager::ClearCache() {
    BRASK_PATCH_HOOK_VOID(PatchNo::GameResourceManager_ClearCache);
    for (const auto& [path, asset] : resourceCache_) Host::Resources::UnloadAsset(asset.get());
    // Emptied before UnloadAll, so that the cache's own references no longer hold the assets.
    resourceCache_.clear();
    // The host's cache lets go of every asset: those still held elsewhere live on with their holders.
    Host::Resources::UnloadAll();
}
