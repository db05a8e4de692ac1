/*
 * Resolves asset and scene paths to shared, reference-counted handles held in one table on the
 * running host, and disposes the handles nobody references. A load goes through LoadOrMake, which
 * tries the remembered paths, then the table, then asks the back end for a new handle. Releases
 * just lower a count; the proxy's frame step later sweeps the table, marks the surviving handles
 * and sweeps the bundles. Remembered paths point straight into the table, so they must be
 * forgotten before entries leave it. Coroutines fetch the host state again after a wait, because
 * it may be gone by then.
 */
#include "resources/Runtime/AssetManager.h"

#include <set>
#include <stdexcept>

#include "host/assets/Memory.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/routine/TaskWaits.h"
#include "resources/Runtime/Bundle/Bundle.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/ResourceSettings.h"
#include "resources/Runtime/SpriteAtlasLoader.h"

namespace Qor::ResourceManagement {

namespace {
// The manager's state on the running host.
struct ManagerState {
    explicit ManagerState(Host::EngineContext& /*engine*/) {}
    std::optional<std::string> root;
    // Keyed by each handle's own assetPath with letter case ignored. The table's shared_ptr keeps
    // a handle alive even at zero references, until a sweep or an explicit unload removes it.
    AssetManager::Table assets;
    // Scene paths whose unload is in progress; LoadSceneAsync waits while its path is here. The
    // transparent comparer allows lookups by string_view, and letter case counts, unlike in
    // `assets`.
    std::set<std::string, std::less<>> unloadingScenes;
    std::unique_ptr<IAssetMgrImpl> impl;
    Host::Ref<AssetMgrProxy> proxy;
    AssetManager::GenericLoadHook genericLoad;
    // Paths as asked (exact spelling) to their entries in `assets`, so that a path asked before
    // skips the manifest's lookups. Valid while no entry leaves the table (ForgetAsked) and the
    // mapping from paths to asset paths stands: the manifests' change count and the address group
    // they were remembered under.
    NameMap<const std::shared_ptr<Asset>*> asked{NameComparison::Ordinal};
    // The starting values need not match the manifest: a first mismatch just clears an empty map.
    std::uint64_t askedChanges = 0;
    std::string askedGroup;
};
Host::EngineLocal<ManagerState> g_state;

// More paths than any game asks for in one mapping: past it the remembered ones start over.
constexpr std::size_t kMaxAsked = 1u << 16;

// The entry remembered for `path`; none, and nothing remembered any more, when the mapping changed.
const std::shared_ptr<Asset>* Remembered(ManagerState& s, std::string_view path) {
    const std::uint64_t changes = BundleManifest::MappingChanges();
    const std::string& group = BundleManifest::AddressGroup();
    // For example, with paths remembered at change count 3 and a merge raising it to 4, the next
    // call clears them, adopts 4 and returns null, so the caller takes the full lookup and
    // remembers the path again.
    if (s.askedChanges != changes || s.askedGroup != group) {
        s.asked.Clear();
        s.askedChanges = changes;
        s.askedGroup = group;
        return nullptr;
    }
    // Find gives the address of the stored value, which is itself a pointer to the table's
    // element, hence the two levels.
    const std::shared_ptr<Asset>* const* entry = s.asked.Find(path);
    return entry ? *entry : nullptr;
}

// Relies on Remembered having run earlier in the same load, since that call stamps the mapping the
// new pointer belongs to.
void Remember(ManagerState& s, std::string_view path, const std::shared_ptr<Asset>& entry) {
    // With 65536 paths remembered, the next one empties the map and becomes its sole entry. This
    // costs only repeated lookups, as the handles stay in the table.
    if (s.asked.size() >= kMaxAsked) s.asked.Clear();
    // Stores the address, so `entry` must be the shared_ptr inside the table and not a local copy.
    // An unordered_map keeps its elements in place when it rehashes, so later insertions do not
    // disturb the pointer.
    s.asked.Set(path, &entry);
}

// Before entries leave the table (or it moves): the remembered ones would point into them.
void ForgetAsked() {
    if (ManagerState* s = g_state.Peek(); s && !s->asked.empty()) s->asked.Clear();
}

const AssetManager::Table& NoAssets() {
    static const AssetManager::Table none;
    return none;
}

// The polling condition for waits: MoveNext returns true while the handle still has work to do.
bool StepEnded(const std::shared_ptr<Asset>& handle) { return !handle->MoveNext(); }
}  // namespace

// ---- AssetMgrImpl_AB ----

// Each awaited task is named first: the compiler mishandles temporaries inside co_await.
Host::Task<> AssetMgrImpl_AB::Initialize() {
    auto initialize = BundleManager::Initialize();
    co_await initialize;
}

Host::Task<> AssetMgrImpl_AB::UsePackageManifest() {
    auto use = BundleManager::UsePackageManifest();
    co_await use;
}

Host::Task<> AssetMgrImpl_AB::PullManifest(std::vector<UpdateType> updateTypes) {
    auto pull = BundleManager::PullAndMergeBundleManifest(std::move(updateTypes));
    co_await pull;
}

std::int64_t AssetMgrImpl_AB::GetChangedSize() { return BundleManager::GetChangedBundleSize(); }

Host::Task<> AssetMgrImpl_AB::UpdateChanges(DownloadProgress onProgress, std::function<void()> onFinished,
                                            DownloadError onError) {
    auto upgrade = BundleManager::UpgradeChangedBundles(std::move(onProgress), std::move(onFinished), std::move(onError));
    co_await upgrade;
    // Expired cache files are cleared after the upgrade has ended; if the awaited upgrade throws,
    // this step is not reached.
    auto clear = BundleSourceMgr::ClearExpiredCacheFiles();
    co_await clear;
}

bool AssetMgrImpl_AB::Exists(std::string_view path, bool localExist) {
    const BundleName* record = BundleManager::GetBundleName(path);
    if (!record) return false;
    if (!localExist) return true;
    return BundleManager::IsBundleInPackOrCached(record->bundleName, BundleManager::GetBundleHash(record->bundleName));
}

std::shared_ptr<Asset> AssetMgrImpl_AB::CreateAsset(std::string_view path, std::type_index type, bool async) {
    // An owned copy, because the key is later moved into the handle. Both manifest lookups below
    // have to come before that move.
    std::string key(BundleManager::GetAssetPath(path));
    const BundleName* record = BundleManager::GetBundleName(key);
    const SpriteInfo* sprite = BundleManager::GetSpriteInfo(key);
    if (sprite && !sprite->spriteName.empty() && type == typeid(Host::Texture2D)) type = typeid(Host::Sprite);
    // A path without a bundle record still gets a handle, with no bundle name; CreateSceneAsset
    // throws in that case instead.
    std::optional<std::string> bundle;
    if (record) bundle = record->bundleName;
    std::shared_ptr<Asset> handle;
    if (async)
        handle = std::make_shared<PackageAssetAsync>(std::move(key), std::move(bundle), type);
    else
        handle = std::make_shared<PackageAsset>(std::move(key), std::move(bundle), type);
    // SweepAssets does nothing until this flag is set, so a new handle must raise it to be
    // considered for collection later.
    AssetCollectUtility::AssetModified = true;
    return handle;
}

std::shared_ptr<Asset> AssetMgrImpl_AB::CreateSceneAsset(std::string_view path, Host::LoadSceneMode mode) {
    std::string key(BundleManager::GetAssetPath(path));
    const BundleName* record = BundleManager::GetBundleName(key);
    // Thrown before a handle exists, so LoadOrMake stores nothing and a later call for the path
    // tries again.
    if (!record) throw std::runtime_error("No bundle holds the scene " + key);
    auto handle = std::make_shared<ScenePackageAssetAsync>(std::move(key), record->bundleName, mode);
    AssetCollectUtility::AssetModified = true;
    return handle;
}

// ---- AssetMgrProxy ----

Host::Event<>& AssetMgrProxy::OnUpdate() {
    static Host::Event<> event;
    return event;
}

void AssetMgrProxy::Update() { Step(false); }

void AssetMgrProxy::UpdateImmediate() {
    // Both lines are needed to force the sweep: without the flag SweepAssets returns at once, and
    // a timer preset to 2.0 reaches the interval whatever non-negative frame time is added.
    AssetCollectUtility::AssetModified = true;
    m_MarkSweepTimer = MarkSweepInterval;
    Step(true);
}

// The handles leave the table together with the object that sweeps them.
void AssetMgrProxy::OnDestroy() { AssetManager::DeInitialize(); }

// The order matters: listeners and the facade's owner check run first, so a reference they release
// already counts in this step's sweep.
void AssetMgrProxy::Step(bool immediate) {
    const float delta = Host::Time::DeltaTime();
    if (!OnUpdate().Empty()) OnUpdate().Raise();
    if (immediate)
        ResourceMgr::UpdateImmediate();
    else
        ResourceMgr::Update();
    // Bundles are marked and swept only after a handle sweep that met no loading handle. Each
    // remaining handle marks first, then the bundle manager sweeps.
    if (SweepAssets(delta)) {
        if (const auto* table = AssetManager::MutableTable())
            for (const auto& [key, handle] : *table) handle->GCMark();
        BundleManager::Sweep();
        // Cleared only here, so when a loading handle holds back the bundle sweep the flag stays
        // set and the whole pass is tried again after another interval.
        AssetCollectUtility::AssetModified = false;
    }
    m_CollectTimer += delta;
    if (m_CollectTimer > CollectInterval) {
        m_CollectTimer = 0.0f;
        // The slice is 50,000,000 ns, a budget of 50 ms.
        Host::Memory::CollectIncremental(CollectSliceNanoseconds);
    }
}

// Take a loading handle, a done one with one reference and a done one with none: the last is
// disposed, the other two stay, and the result is false, so bundles wait for a later pass.
bool AssetMgrProxy::SweepAssets(float delta) {
    if (!AssetCollectUtility::AssetModified) return false;
    // Time counts only while something has changed. A timer at 1.5 plus a frame of 0.5 gives 2.0,
    // which is enough to sweep.
    m_MarkSweepTimer += delta;
    if (m_MarkSweepTimer < MarkSweepInterval) return false;
    m_MarkSweepTimer = 0.0f;
    AssetManager::Table* table = AssetManager::MutableTable();
    if (!table) return false;
    bool loading = false;
    for (auto it = table->begin(); it != table->end();) {
        Asset& handle = *it->second;
        // Tested before the reference count, so a handle that is still loading is kept even when
        // nobody references it any more.
        if (!handle.isDone()) {
            loading = true;
            ++it;
        } else if (handle.references > 0) {
            ++it;
        } else {
            // Kept alive over the disposal: erasing drops the table's hold.
            ForgetAsked();
            const auto held = it->second;
            held->Dispose();
            // erase returns the next element, so the loop must not advance again. The iterator
            // holds only as long as disposal neither inserts into nor erases from this table.
            it = table->erase(it);
        }
    }
    return !loading;
}

// ---- AssetManager ----

Host::Event<const std::string&>& AssetManager::GenericOnLoaded() {
    static Host::Event<const std::string&> event;
    return event;
}

void AssetManager::SetGenericLoad(GenericLoadHook hook) {
    if (ManagerState* s = g_state.Get()) s->genericLoad = std::move(hook);
}

const AssetManager::GenericLoadHook& AssetManager::GenericLoad() {
    // The result is a reference, so the empty hook must outlive the call.
    static const GenericLoadHook none;
    const ManagerState* s = g_state.Peek();
    return s ? s->genericLoad : none;
}

SharedEvent<const std::vector<UpdateType>&>& AssetManager::ManifestPulled() {
    static SharedEvent<const std::vector<UpdateType>&> event;
    return event;
}

std::optional<std::string> AssetManager::AssetRootPath() {
    // A root set at run time wins even if it is an empty string; only an unset one falls through
    // to the settings.
    if (const ManagerState* s = g_state.Peek(); s && s->root) return s->root;
    if (const auto settings = ResourceSettings::Get()) return settings->assetRootPath;
    return std::nullopt;
}

void AssetManager::SetAssetRootPath(std::optional<std::string> root) {
    if (ManagerState* s = g_state.Get()) s->root = std::move(root);
}

AssetManager::Table* AssetManager::MutableTable() {
    ManagerState* s = g_state.Peek();
    return s ? &s->assets : nullptr;
}

IAssetMgrImpl* AssetManager::AssetMgrImpl() {
    ManagerState* s = g_state.Get();
    if (!s) return nullptr;
    // Made on first use and then kept for the host's state, so callers share one back end.
    if (!s->impl) s->impl = std::make_unique<AssetMgrImpl_AB>();
    return s->impl.get();
}

AssetMgrProxy* AssetManager::Proxy() {
    ManagerState* s = g_state.Get();
    Host::World* world = Host::World::Current();
    if (!s || !world) return nullptr;
    // A live proxy is reused; after its object was destroyed, the code below builds a new one.
    if (AssetMgrProxy* live = s->proxy.Get()) return live;
    Host::GameObject* go = world->CreateGameObject("Assets");
    // Keeps the object through scene changes; its destruction would empty the table through
    // OnDestroy.
    world->DontDestroyOnLoad(go);
    AssetMgrProxy* proxy = go->AddComponent<AssetMgrProxy>();
    s->proxy = proxy;
    return proxy;
}

Host::Task<> AssetManager::Initialize() {
    Proxy();
    PathManager::Initialize();
    SpriteAtlasLoader::Init();
    IAssetMgrImpl* impl = AssetMgrImpl();
    if (!impl) throw std::logic_error("The asset manager needs a running host");
    auto initialize = impl->Initialize();
    co_await initialize;
}

void AssetManager::DeInitialize() {
    // Must come before the clear, which frees the elements the remembered pointers refer to.
    // Handles that callers still hold live on outside the table.
    ForgetAsked();
    if (Table* table = MutableTable()) table->clear();
}

Host::Task<> AssetManager::UsePackageManifest() {
    IAssetMgrImpl* impl = AssetMgrImpl();
    if (!impl) throw std::logic_error("The asset manager needs a running host");
    auto use = impl->UsePackageManifest();
    co_await use;
}

Host::Task<> AssetManager::PullManifest(std::vector<UpdateType> updateTypes) {
    IAssetMgrImpl* impl = AssetMgrImpl();
    if (!impl) throw std::logic_error("The asset manager needs a running host");
    // Passed as a copy, since the list is needed again for the event after the pull.
    auto pull = impl->PullManifest(updateTypes);
    co_await pull;
    if (!ManifestPulled().Empty()) ManifestPulled().Raise(updateTypes);
}

Host::Task<> AssetManager::UpdateChanges(IAssetMgrImpl::DownloadProgress onProgress, std::function<void()> onFinished,
                                         IAssetMgrImpl::DownloadError onError) {
    const auto remote = BundleSourceMgr::Remote();
    if (!remote) throw std::logic_error("The server's bundle source list is not set");
    auto pull = remote->PullManifest(UpdateType::UpdateInLogo);
    co_await pull;
    // Changed bundles are unloaded once the server's list is known and before their new files are
    // downloaded.
    BundleManager::UnloadChangedBundles();
    IAssetMgrImpl* impl = AssetMgrImpl();
    if (!impl) throw std::logic_error("The asset manager needs a running host");
    auto update = impl->UpdateChanges(std::move(onProgress), std::move(onFinished), std::move(onError));
    co_await update;
    // Saved last: if the download throws, the new list is not written to the cache by this call.
    auto save = BundleSourceMgr::SaveRemoteSourceManifestToCache(true);
    co_await save;
}

std::int64_t AssetManager::GetChangedSize() {
    IAssetMgrImpl* impl = AssetMgrImpl();
    return impl ? impl->GetChangedSize() : 0;
}

bool AssetManager::Exists(std::string_view path, bool localExist) {
    IAssetMgrImpl* impl = AssetMgrImpl();
    return impl && impl->Exists(path, localExist);
}

namespace {
// The table's handle of the path with one more reference, or the one `make` gives, initialised
// and stored first.
template <typename Make>
std::shared_ptr<Asset> LoadOrMake(std::string_view path, const Make& make) {
    ManagerState* s = g_state.Get();
    if (!s) return nullptr;
    // The quick path: no normalising and no table search, but the reference is still added.
    if (const std::shared_ptr<Asset>* entry = Remembered(*s, path)) {
        (*entry)->Load();
        return *entry;
    }
    const std::string_view key = BundleManager::GetAssetPath(path);
    // A hit returns the existing handle as it is. The type, async flag or scene mode of this
    // request is ignored, because `make` does not run.
    if (const auto it = s->assets.find(key); it != s->assets.end()) {
        Remember(*s, path, it->second);
        it->second->Load();
        return it->second;
    }
    // A table with handles needs the proxy's frame step to sweep it, so the proxy is ensured
    // before the first one is stored.
    AssetManager::Proxy();
    auto handle = make(*s, key);
    // Initialised before it is stored: if this or `make` throws, the table is unchanged.
    handle->Initialize();
    // The key is the handle's own assetPath. If an entry is already there, its value is replaced
    // in place, so addresses remembered for it stay valid. Remember is then given the stored
    // element, not the local `handle`.
    const auto stored = s->assets.insert_or_assign(handle->assetPath, handle).first;
    Remember(*s, path, stored->second);
    handle->Load();
    return handle;
}
}  // namespace

std::shared_ptr<Asset> AssetManager::LoadAsset(std::string_view path, std::type_index type, bool async) {
    return LoadOrMake(path, [&](ManagerState& s, std::string_view key) {
        // Not null here, because LoadOrMake has already returned when there is no host state.
        IAssetMgrImpl* impl = AssetMgrImpl();
        const bool exists = impl->Exists(path, true);
        // The hook sees the path as the caller spelled it, while the back end receives the
        // normalised key.
        if (s.genericLoad) s.genericLoad(std::string(path), type, async, exists ? 1 : 0);
        return impl->CreateAsset(key, type, async);
    });
}

std::shared_ptr<Asset> AssetManager::LoadAsset(std::string_view path, std::type_index type, OnLoaded onLoaded,
                                               bool asyncMode, bool returnOnCacheHit) {
    auto handle = LoadAsset(path, type, asyncMode);
    if (!handle) return nullptr;
    // With asyncMode and returnOnCacheHit both true, a handle that is already done takes the
    // direct way below and one still loading takes the task. Without asyncMode the direct way is
    // always taken.
    if (asyncMode && (!returnOnCacheHit || !handle->isDone())) {
        WaitForAssetLoaded(handle, std::move(onLoaded)).Forget();
        return handle;
    }
    handle->WaitForComplete();
    if (onLoaded) onLoaded(handle);
    if (!GenericOnLoaded().Empty()) GenericOnLoaded().Raise(handle->assetPath);
    return handle;
}

// Takes the handle by value, so it stays alive across the wait even if the caller drops it or the
// table lets it go.
Host::Task<> AssetManager::WaitForAssetLoaded(std::shared_ptr<Asset> handle, OnLoaded overAction) {
    // Asked once up front, so a handle that has already ended goes straight to the callback
    // without a wait.
    if (handle->MoveNext()) {
        auto ended = Host::WaitUntilAsync([handle] { return StepEnded(handle); });
        co_await ended;
    }
    if (overAction) overAction(handle);
    if (!GenericOnLoaded().Empty()) GenericOnLoaded().Raise(handle->assetPath);
}

std::shared_ptr<Asset> AssetManager::LoadSceneAsset(std::string_view path, Host::LoadSceneMode mode) {
    // Passes the path as given, since CreateSceneAsset normalises it itself.
    return LoadOrMake(path, [&](ManagerState&, std::string_view) { return AssetMgrImpl()->CreateSceneAsset(path, mode); });
}

bool AssetManager::IsUnloadingScene(std::string_view scenePath) {
    const ManagerState* s = g_state.Peek();
    return s && s->unloadingScenes.contains(scenePath);
}

Host::Task<std::shared_ptr<Asset>> AssetManager::LoadSceneAsync(std::string path, Host::LoadSceneMode mode) {
    // Checked again every frame. Loading earlier would take a reference on the very entry the
    // running unload is about to release.
    while (IsUnloadingScene(path)) {
        auto frame = Host::NextFrame();
        co_await frame;
    }
    auto handle = LoadSceneAsset(path, mode);
    // LoadSceneAsset returns null only without a host, as a missing bundle record has already
    // thrown.
    if (!handle) throw std::logic_error("The asset manager needs a running host");
    if (handle->MoveNext()) {
        auto ended = Host::WaitUntilAsync([handle] { return StepEnded(handle); });
        co_await ended;
    }
    co_return handle;
}

namespace {
// The scene's unload awaited, its path kept in the unloading set meanwhile.
Host::Task<> UnloadLoadedScene(Host::Scene* scene, std::string path) {
    ManagerState* s = g_state.Get();
    // Registered before the unload starts, so a load asked for during the wait sees it.
    if (s) s->unloadingScenes.insert(path);
    try {
        auto op = Host::SceneManager::UnloadSceneAsync(scene);
        if (op) {
            auto unloaded = Host::WaitForAsync(op);
            co_await unloaded;
        }
    } catch (...) {
        // The state is fetched again because the host may have ended during the wait. The path
        // must be removed on failure too, or LoadSceneAsync would keep waiting for it.
        if ((s = g_state.Peek())) s->unloadingScenes.erase(path);
        throw;
    }
    if ((s = g_state.Peek())) s->unloadingScenes.erase(path);
    // No wait lies between removing the path and the end of Collect, so on the main thread a
    // waiting load cannot slip in before the reference is released. Collect then disposes the
    // handle if that was its last reference, and the memory passes follow with the hold gone.
    AssetManager::Unload(path);
    AssetManager::Collect();
    Host::Memory::Collect();
    auto unused = Host::Memory::UnloadUnusedAssets();
    if (unused) {
        auto unloaded = Host::WaitForAsync(unused);
        co_await unloaded;
    }
}

Host::Scene* LoadedScene(std::string_view path) {
    // A scene that is known but not yet loaded counts as none.
    Host::Scene* scene = Host::SceneManager::GetSceneByPath(path);
    return scene && scene->isLoaded() ? scene : nullptr;
}
}  // namespace

Host::Task<> AssetManager::UnloadSceneAsync(std::string scenePath) {
    Host::Scene* scene = LoadedScene(scenePath);
    if (!scene) {
        // Balances the reference taken by the load, although there is no scene to unload.
        Unload(scenePath);
        co_return;
    }
    auto unload = UnloadLoadedScene(scene, std::move(scenePath));
    co_await unload;
}

// Starts the unload and returns at once; callers that need to know when it ends use
// UnloadSceneAsync.
void AssetManager::UnloadScene(std::string scenePath) { UnloadSceneAsync(std::move(scenePath)).Forget(); }

Host::Task<> AssetManager::WaitForUnloadScene(std::string scenePath) {
    Host::Scene* scene = LoadedScene(scenePath);
    if (!scene) co_return;
    auto unload = UnloadLoadedScene(scene, std::move(scenePath));
    co_await unload;
}

// The scene is found by name but its handle by path, hence the two arguments. This routine does
// not enter the path in the unloading set, so LoadSceneAsync does not wait for it.
Host::Routine AssetManager::WaitForUnloadScene(std::string sceneName, std::string resourcePath) {
    Host::Scene* scene = Host::SceneManager::GetSceneByName(sceneName);
    if (!scene) co_return;
    if (auto op = Host::SceneManager::UnloadSceneAsync(scene)) co_yield op;
    Unload(resourcePath);
    Collect();
    Host::Memory::Collect();
    if (auto unused = Host::Memory::UnloadUnusedAssets()) co_yield unused;
}

void AssetManager::FixShader(Host::GameObject* gameObject) {
    if (!Host::IsAlive(gameObject)) return;
    for (Host::Renderer* renderer : gameObject->GetComponentsInChildren<Host::Renderer>(true)) {
        // Renderers on inactive children are skipped, but those on the object itself are handled
        // even while it is inactive.
        if (renderer->gameObject() != gameObject && !renderer->gameObject()->activeInHierarchy()) continue;
        for (const auto& material : renderer->sharedMaterials())
            // The host knows a shader by its name: the lookup gives the one of the material's name.
            if (Host::IsAlive(material.get())) material->SetShaderName(std::string(material->shaderName()));
    }
}

std::shared_ptr<Asset> AssetManager::FindAsset(std::string_view name) {
    const std::string_view key = BundleManager::GetAssetPath(name);
    const Table* table = MutableTable();
    // An empty key is answered with null without searching the table.
    if (key.empty() || !table) return nullptr;
    const auto it = table->find(key);
    return it == table->end() ? nullptr : it->second;
}

void AssetManager::Unload(Asset& handle) { handle.Unload(); }

void AssetManager::Unload(std::string_view name) {
    // Releases one reference and leaves the entry in the table for the sweep; an unknown name does
    // nothing.
    if (const auto handle = FindAsset(name)) handle->Unload();
}

void AssetManager::UnloadAll() {
    Table* table = MutableTable();
    if (!table) return;
    ForgetAsked();
    // The handles are moved out first, so code reached from Dispose finds an empty table and
    // cannot disturb the loop. The clear makes the moved-from table definitely empty, which the
    // move alone does not promise.
    Table all = std::move(*table);
    table->clear();
    for (const auto& [key, handle] : all) handle->Dispose();
}

// Goes by the manifest's current assignment and disposes matching handles whatever their reference
// count or loading state. Entries without a bundle record stay.
void AssetManager::RemoveBundleAssets(std::string_view bundleName) {
    Table* table = MutableTable();
    if (!table) return;
    for (auto it = table->begin(); it != table->end();) {
        const BundleName* record = BundleManager::GetBundleName(it->first);
        if (record && record->bundleName == bundleName) {
            ForgetAsked();
            const auto held = it->second;
            held->Dispose();
            it = table->erase(it);
        } else {
            ++it;
        }
    }
}

void AssetManager::Collect() {
    if (AssetMgrProxy* proxy = Proxy()) proxy->UpdateImmediate();
}

// Returns the live table, not a copy, so a load or unload while iterating over it can invalidate
// the iteration.
const AssetManager::Table& AssetManager::AllAssets() {
    const Table* table = MutableTable();
    return table ? *table : NoAssets();
}

std::size_t AssetManager::AssetCount() { return AllAssets().size(); }

// Also counts unreferenced handles that are still loading, so the number can be higher than what
// the next sweep removes.
std::size_t AssetManager::UnusedAssetCount() {
    std::size_t unused = 0;
    for (const auto& [key, handle] : AllAssets())
        if (handle->references < 1) ++unused;
    return unused;
}

}  // namespace Qor::ResourceManagement
