/*
 * Holds the running engine's bundle manifest and its map of open bundles, and drives loading,
 * unloading and upgrading from them. A lookup goes from an addressable name to an asset path, to
 * the owning bundle's name, to that bundle's record. At start-up the packaged manifests are read
 * and the cached ones merged over them; remote ones are merged in later by
 * PullAndMergeBundleManifest. The upgrade compares remote records with the packaged hashes and the
 * cache, then downloads what is missing one bundle after another. State() is null when no host
 * runs, so code that uses it checks first.
 */
#include "resources/Runtime/Bundle/BundleManager.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Utils/ListPool.h"
#include "common/Runtime/Utils/StringBuilderCache.h"
#include "host/assets/BundleCache.h"
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Hash128.h"
#include "host/base/Text.h"
#include "host/device/Reachability.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/routine/TaskWaits.h"
#include "host/routine/WhenAll.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/Bundle.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/Download/BundleWebRequest.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/ResourceSettings.h"

namespace Qor::ResourceManagement {

namespace {

using BundleMap = NameMap<std::shared_ptr<Bundle>>;

// The manifest pointer is non-null from construction and SetManifest keeps it so, which is why the
// code below dereferences it without a check.
struct ManagerState {
    explicit ManagerState(Host::EngineContext&) {}
    std::shared_ptr<BundleManifest> manifest = std::make_shared<BundleManifest>();
    // Bundle name to hash, as the package ships them. ReadLocalBundleManifests refills it; later
    // merges into the manifest leave it alone, so it still tells what the package itself holds.
    std::unordered_map<std::string, std::string> localBundles;
    // The names given to Load since the last root load, the root's own included. A name stays
    // after its load has finished, until the next root load or Reset.
    std::unordered_set<std::string> chain;
    // Bundles still loading are in here too. Load adds an entry; Sweep and the unload methods take
    // it out.
    BundleMap bundles;
    bool dynamicBundleInitialized = false;
};

Host::EngineLocal<ManagerState> g_state;

// The running host's state; none when no host runs.
ManagerState* State() {
    return g_state.Get();
}

// A null pointer that lives as long as the program, so Manifest() can return a reference even when
// no host runs.
const std::shared_ptr<BundleManifest>& NoManifest() {
    static const std::shared_ptr<BundleManifest> none;
    return none;
}

// Takes a bundle name, not an addressable name. The result shares ownership, so the record
// outlives a manifest swap for as long as the caller holds it.
std::shared_ptr<BundleData> Record(std::string_view bundleName) {
    const ManagerState* state = State();
    return state ? state->manifest->GetBundleData(bundleName) : nullptr;
}

const std::vector<std::string>& NoNames() {
    static const std::vector<std::string> none;
    return none;
}

// The manifest maps assets to bundles and not the reverse, so this walks the whole asset table on
// each call. Avoid calling it once per bundle in a loop. The name comparison ignores case.
template <typename Add>
void ForEachBundleAsset(std::string_view bundleName, const Add& add) {
    const ManagerState* state = State();
    if (!state) return;
    for (const auto& [path, owner] : state->manifest->Names())
        if (Host::TextUtil::Equals(owner.bundleName, bundleName, Host::TextUtil::StringComparison::OrdinalIgnoreCase))
            add(path);
}

using ManifestPtr = std::shared_ptr<BundleManifest>;
using SourcePtr = std::shared_ptr<BundleSource>;

void Tagged(const std::string& text, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, text, member);
}

const std::shared_ptr<BundleSourceManifest>& RemoteOrThrow() {
    const auto& remote = BundleSourceMgr::Remote();
    if (!remote) throw std::runtime_error("The remote bundle source manifest is not set");
    return remote;
}

// Merges the manifests in ascending version, so the highest version wins every conflict.
void MergeInVersionOrder(BundleManifest& target, std::vector<ManifestPtr>& manifests) {
    // The sort reads through the pointers, so callers must drop null entries first. Being stable,
    // it keeps manifests of equal version in their given order, and the later one is merged last.
    std::stable_sort(manifests.begin(), manifests.end(),
                     [](const ManifestPtr& a, const ManifestPtr& b) { return a->Version() < b->Version(); });
    for (const auto& manifest : manifests) target.Merge(manifest.get());
}

}  // namespace

bool BundleManager::IsDynamicBundleInitialized() {
    const ManagerState* state = State();
    return state && state->dynamicBundleInitialized;
}

const std::shared_ptr<BundleManifest>& BundleManager::Manifest() {
    const ManagerState* state = State();
    return state ? state->manifest : NoManifest();
}

void BundleManager::SetManifest(std::shared_ptr<BundleManifest> manifest) {
    if (ManagerState* state = State()) {
        // A null argument becomes an empty manifest, which keeps the pointer non-null. The change
        // is announced after the new manifest is in place.
        state->manifest = manifest ? std::move(manifest) : std::make_shared<BundleManifest>();
        BundleManifest::NoteMappingChange();
    }
}

const std::unordered_map<std::string, std::string>& BundleManager::LocalBundles() {
    static const std::unordered_map<std::string, std::string> none;
    const ManagerState* state = State();
    return state ? state->localBundles : none;
}

// --- Lookups ---

const BundleManager::DataMap& BundleManager::Datas() {
    static const DataMap none;
    const ManagerState* state = State();
    return state ? state->manifest->Datas() : none;
}

// With no host the name comes back unchanged, as a view of the caller's own text, so it must not
// outlive that text.
std::string_view BundleManager::GetAssetPath(std::string_view addressableName) {
    ManagerState* state = State();
    return state ? state->manifest->GetAssetPath(addressableName) : addressableName;
}

// Resolves the address to an asset path first, since the manifest's table of owning bundles is
// keyed by asset path.
const BundleName* BundleManager::GetBundleName(std::string_view addressableName) {
    ManagerState* state = State();
    return state ? state->manifest->GetBundleName(GetAssetPath(addressableName)) : nullptr;
}

const SpriteInfo* BundleManager::GetSpriteInfo(std::string_view addressableName) {
    ManagerState* state = State();
    return state ? state->manifest->GetSpriteInfo(GetAssetPath(addressableName)) : nullptr;
}

// The sprite record is handed out even when the result is false: a sprite that has a record but no
// atlas gives a non-null pointer and false.
bool BundleManager::IsAtlasSprite(std::string_view addressableName, const SpriteInfo*& spriteInfo) {
    spriteInfo = GetSpriteInfo(addressableName);
    return spriteInfo && !spriteInfo->atlasPath.empty();
}

std::shared_ptr<BundleData> BundleManager::GetBundleData(std::string_view addressableName) {
    const BundleName* owner = GetBundleName(addressableName);
    return owner ? Record(owner->bundleName) : nullptr;
}

const std::vector<std::string>& BundleManager::GetBundleGroups(std::string_view addressableName) {
    const auto data = GetBundleData(addressableName);
    return data ? data->Groups() : NoNames();
}

std::string_view BundleManager::GetAtlasPath(std::string_view atlasName) {
    const ManagerState* state = State();
    return state ? state->manifest->GetAtlasPath(atlasName) : std::string_view();
}

std::string BundleManager::GetBundleHash(std::string_view bundleName) {
    const auto data = Record(bundleName);
    return data ? data->bundleHash : std::string();
}

// An unknown bundle gives a default-constructed hash, so the result alone does not tell whether
// there is a record.
Host::Hash128 BundleManager::GetHash128(std::string_view bundleName) {
    const auto data = Record(bundleName);
    return data ? data->bundleHash128() : Host::Hash128();
}

std::uint32_t BundleManager::GetCrc32(std::string_view bundleName) {
    const auto data = Record(bundleName);
    return data ? data->bundleCrc : 0;
}

// In bytes. An unknown bundle gives 0, the same as a record whose size was not filled in.
std::int64_t BundleManager::GetBundleSize(std::string_view bundleName) {
    const auto data = Record(bundleName);
    return data ? data->bundleSize : 0;
}

const std::vector<std::string>& BundleManager::GetBundleDependencies(std::string_view bundleName) {
    // The record is shared with the manifest, which outlives the caller's use of the list.
    const auto data = Record(bundleName);
    return data ? data->bundleDependencies : NoNames();
}

// Reads the flag in the current manifest's record, whereas IsBundleInPack compares a hash with
// what the package shipped. Load picks the bundle class by this one.
bool BundleManager::IsInternalBundle(std::string_view bundleName) {
    const auto data = Record(bundleName);
    return data && data->bundleInPack;
}

void BundleManager::GetBundleAssets(std::string_view bundleName, std::vector<std::string>& assets) {
    ForEachBundleAsset(bundleName, [&](const std::string& path) { assets.push_back(path); });
}

// An empty filter accepts every asset, which makes this the same as the form without one.
void BundleManager::GetBundleAssets(std::string_view bundleName, std::vector<std::string>& assets,
                                    const std::function<bool(const std::string&)>& filter) {
    ForEachBundleAsset(bundleName, [&](const std::string& path) {
        if (!filter || filter(path)) assets.push_back(path);
    });
}

// Adds to what the set already holds; paths found there before are kept once.
void BundleManager::GetBundleAssets(std::string_view bundleName, std::set<std::string>& assets) {
    ForEachBundleAsset(bundleName, [&](const std::string& path) { assets.insert(path); });
}

// Turns "UI/Main.prefab" into "assets.UI.Main.prefab.ab" and "Assets/UI/Main.prefab" into
// "Assets.UI.Main.prefab.ab". The prefix test ignores case, but the letters themselves are kept as
// given.
std::string BundleManager::ConvertEditorPathToBundleName(std::string_view editorPath) {
    const auto sb = StringBuilderCache::Acquire(256);
    if (!Host::TextUtil::StartsWith(editorPath, "assets", Host::TextUtil::StringComparison::OrdinalIgnoreCase))
        sb->append("assets.");
    for (char c : editorPath) sb->push_back(c == '/' ? '.' : c);
    sb->append(".ab");
    // Copies the text out and hands the builder back to the cache, so it must not be touched after
    // this.
    return StringBuilderCache::GetContentAndRelease(sb);
}

std::shared_ptr<Bundle> BundleManager::FindBundle(std::string_view bundleName) {
    const ManagerState* state = State();
    if (!state) return nullptr;
    const auto* found = state->bundles.Find(bundleName);
    return found ? *found : nullptr;
}

bool BundleManager::IsInDependenciesLoadingChain(std::string_view bundleName) {
    const ManagerState* state = State();
    return state && state->chain.contains(std::string(bundleName));
}

// The hash must match too: if the package ships a bundle with hash A and the manifest now asks for
// hash B, this is false for B although the name is packaged. Both texts are compared exactly, case
// included.
bool BundleManager::IsBundleInPack(std::string_view bundleName, std::string_view hash) {
    const auto& local = LocalBundles();
    const auto it = local.find(std::string(bundleName));
    return it != local.end() && it->second == hash;
}

// The cache half goes by hash alone; the bundle name matters just to the package half.
bool BundleManager::IsBundleInPackOrCached(std::string_view bundleName, std::string_view hash) {
    return IsBundleInPack(bundleName, hash) || CacheWatcher::IsVersionCached(hash);
}

// An empty map gives true, since nothing is missing. A null record gives false.
bool BundleManager::IsAllBundlesInPackOrCached(const DataMap& bundles) {
    for (const auto& [name, data] : bundles)
        if (!data || !IsBundleInPackOrCached(name, data->bundleHash)) return false;
    return true;
}

bool BundleManager::IsAllBundlesInPackOrCached(const BundleManifest* manifest) {
    return manifest && IsAllBundlesInPackOrCached(manifest->Datas());
}

// A source whose manifests have not been read, or which has none, is not complete. That differs
// from a manifest that was read and lists no bundles, which passes.
bool BundleManager::IsAllBundlesInPackOrCached(const BundleSource* source) {
    if (!source || !source->manifests || source->manifests->empty()) return false;
    for (const auto& manifest : *source->manifests)
        if (!IsAllBundlesInPackOrCached(manifest.get())) return false;
    return true;
}

const std::string& BundleManager::UsingVariant() {
    return BundleManifest::AddressGroup();
}

void BundleManager::SetUsingVariant(std::string variant) {
    // Setting the variant already in use does nothing, so repeated calls are cheap.
    if (BundleManifest::AddressGroup() == variant) return;
    BundleManifest::AddressGroup() = std::move(variant);
    ConstructVariantAddressableNames(BundleManifest::AddressGroup());
}

void BundleManager::ConstructVariantAddressableNames(const std::string& /*variant*/) {}

// --- Loading and unloading ---

std::shared_ptr<Bundle> BundleManager::LoadBundle(std::string_view bundleName, bool isRoot) {
    return Load(bundleName, isRoot, false);
}

std::shared_ptr<Bundle> BundleManager::LoadBundleAsync(std::string_view bundleName, bool isRoot) {
    return Load(bundleName, isRoot, true);
}

// Both public loads end here. The bundle is looked up by name first, so asking twice for one name
// gives the same object, whichever of the two forms opened it.
std::shared_ptr<Bundle> BundleManager::Load(std::string_view bundleName, bool isRoot, bool async) {
    ManagerState* state = State();
    if (!state) return nullptr;
    // A root load begins a new chain; loads made with isRoot false add to the current one, which
    // is what IsInDependenciesLoadingChain looks at.
    if (isRoot) state->chain.clear();
    state->chain.emplace(bundleName);
    std::shared_ptr<Bundle> bundle;
    if (const auto* found = state->bundles.Find(bundleName)) {
        bundle = *found;
        // A synchronous caller expects a finished bundle, so one still loading from an earlier
        // asynchronous request is waited for here.
        if (!async && !bundle->isDone()) bundle->WaitForComplete();
    } else {
        // Two choices give four classes: packaged or not, and asynchronous or not. The class is
        // fixed when the entry is made; a later request of the other kind reuses it.
        const bool internal = IsInternalBundle(bundleName);
        const std::string name(bundleName);
        if (async)
            bundle = internal ? std::shared_ptr<Bundle>(std::make_shared<BundleInternalAsync>(name))
                              : std::make_shared<BundleAsync>(name);
        else
            bundle = internal ? std::shared_ptr<Bundle>(std::make_shared<BundleInternal>(name))
                              : std::make_shared<Bundle>(name);
        // In the map before it loads, so a dependency leading back to it finds it.
        state->bundles.Add(name, bundle);
        bundle->Initialize();
    }
    // Runs on each request, also for a bundle already in the map, while Initialize runs once, when
    // the entry is made.
    bundle->Load();
    return bundle;
}

void BundleManager::UnloadAssetBundle(std::string_view bundleName) {
    ManagerState* state = State();
    if (!state) return;
    const auto* found = state->bundles.Find(bundleName);
    if (!found) return;
    // A copy of the pointer, because the one found belongs to the map; it keeps the bundle alive
    // through its disposal and the removal.
    const std::shared_ptr<Bundle> bundle = *found;
    // Passes false where Sweep passes true; it is the flag UnloadAllBundles calls
    // unloadAllLoadedObjects.
    bundle->Dispose(false);
    state->bundles.Remove(bundleName);
}

void BundleManager::UnloadAllBundles(bool unloadAllLoadedObjects) {
    ManagerState* state = State();
    if (!state) return;
    // The map is emptied before the first disposal, so a call back into the manager finds no
    // half-disposed bundle and cannot change the map being walked.
    BundleMap bundles = std::move(state->bundles);
    // A moved-from map is not sure to be empty, so it is given a fresh value.
    state->bundles = BundleMap();
    for (const auto& [name, bundle] : bundles) bundle->Dispose(unloadAllLoadedObjects);
}

void BundleManager::UnloadUnusedBundles() {
    AssetManager::Collect();
}

// Works in two rounds. A finished bundle marked alive survives and loses its mark; unless
// something marks it again before the next sweep, that sweep disposes it.
void BundleManager::Sweep() {
    ManagerState* state = State();
    if (!state) return;
    using Pool = Utility::ListPool<std::shared_ptr<Bundle>>;
    Pool::List* released = nullptr;
    for (const auto& [name, bundle] : state->bundles) {
        // A bundle still loading is passed over, and its mark is left as it is.
        if (!bundle->isDone()) continue;
        if (bundle->markAlive()) {
            bundle->SetmarkAlive(false);
            continue;
        }
        // The list is borrowed from the pool at the first hit, so a sweep that releases nothing
        // costs no list.
        if (!released) released = Pool::Get();
        // Collected first and removed afterwards, since taking entries out during the walk would
        // disturb it. The list also holds each bundle alive while its name is used for the
        // removal.
        released->push_back(bundle);
    }
    if (!released) return;
    for (const auto& bundle : *released) {
        bundle->Dispose(true);
        state->bundles.Remove(bundle->name());
    }
    Pool::Release(released);
}

const NameMap<std::shared_ptr<Bundle>>& BundleManager::Bundles() {
    static const BundleMap none;
    const ManagerState* state = State();
    return state ? state->bundles : none;
}

// --- Manifests ---

Host::Task<> BundleManager::Initialize() {
    auto watch = CacheWatcher::Start(false);
    // Start-up does not wait for the cache watcher; its task is left to finish by itself.
    watch.Forget();
    SetCacheExpirationDelay();
    Reset();
    auto sources = BundleSourceMgr::Init();
    // Must finish before the manifests are read, because those reads walk the local and cached
    // source lists and take a missing list as empty.
    co_await sources;
    auto use = UseCachedManifest();
    co_await use;
}

void BundleManager::SetCacheExpirationDelay() {
    // A failure is logged and goes no further, so missing settings do not stop start-up; the cache
    // then keeps the delay it had.
    try {
        const auto settings = ResourceSettings::Get();
        if (!settings) throw std::runtime_error("The resource settings are missing");
        // Days to seconds: 30 gives 2592000. The widening comes before the multiplication, as from
        // 24856 days on the product no longer fits in 32 signed bits.
        Host::Caching::SetExpirationDelay(static_cast<std::int64_t>(settings->cacheExpirationDelay) * 86400);
    } catch (...) {
        D::Error("SetCacheExpirationDelay failed: " + Host::CaughtException::Of(std::current_exception()).message);
    }
}

// Leaves the cached manifests out, so what was in effect is replaced by the packaged state alone.
Host::Task<> BundleManager::UsePackageManifest() {
    auto read = ReadLocalBundleManifests();
    ManifestPtr manifest = co_await read;
    SetManifest(std::move(manifest));
}

Host::Task<> BundleManager::UseCachedManifest() {
    auto local = ReadLocalBundleManifests();
    auto cached = ReadCachedBundleManifests();
    ManifestPtr merged = co_await local;
    ManifestPtr saved = co_await cached;
    // The saved manifest goes over the packaged one, not the other way round. Lookups go on using
    // the old manifest until the next line swaps in the finished result.
    merged->Merge(saved.get());
    SetManifest(std::move(merged));
}

Host::Task<ManifestPtr> BundleManager::ReadLocalBundleManifests() {
    std::vector<Host::Task<ManifestPtr>> pulls;
    if (const auto& local = BundleSourceMgr::Local())
        for (const auto& source : local->sources)
            if (source && source->autoLoad) pulls.push_back(PullBundleManifest(source->name, ""));
    auto all = Host::WhenAll(std::move(pulls));
    const std::vector<ManifestPtr> results = co_await all;
    auto manifest = std::make_shared<BundleManifest>();
    // Merged in the order the results come, with no sorting by version as MergeBundleManifest
    // does.
    for (const auto& result : results) manifest->Merge(result.get());
    // The state is looked up after the wait, not before it, because the host may have stopped in
    // between.
    if (ManagerState* state = State()) {
        // Cleared first, so a bundle the package no longer lists does not keep counting as
        // packaged.
        state->localBundles.clear();
        for (const auto& [name, data] : manifest->Datas())
            if (data) state->localBundles[name] = data->bundleHash;
    }
    co_return manifest;
}

Host::Task<ManifestPtr> BundleManager::ReadCachedBundleManifests() {
    std::vector<Host::Task<>> pulls;
    std::vector<SourcePtr> kept;
    if (const auto& cached = BundleSourceMgr::Cached()) {
        for (const auto& source : cached->sources) {
            // On-demand sources are left out here, so their bundles are not in the start-up
            // manifest unless the package lists them.
            if (!source || source->update_type == UpdateType::UpdateOnDemand) continue;
            pulls.push_back(source->PullBundleManifest());
            // The pulls give no value themselves; the merge below reads the manifests from the
            // sources, so the sources are kept for it.
            kept.push_back(source);
        }
    }
    auto all = Host::WhenAll(std::move(pulls));
    co_await all;
    auto manifest = std::make_shared<BundleManifest>();
    MergeBundleManifest(manifest.get(), kept);
    co_return manifest;
}

// Changes the current manifest object in place, so whoever holds the pointer from Manifest() sees
// the result. SetManifest swaps the object instead.
void BundleManager::MergeBundleManifest(const BundleManifest* manifest) {
    if (ManagerState* state = State()) state->manifest->Merge(manifest);
}

void BundleManager::MergeBundleManifest(const std::vector<SourcePtr>& sources) {
    if (ManagerState* state = State()) MergeBundleManifest(state->manifest.get(), sources);
}

void BundleManager::MergeBundleManifest(BundleManifest* target, const std::vector<SourcePtr>& sources) {
    if (!target || sources.empty()) return;
    using Pool = Utility::ListPool<ManifestPtr>;
    Pool::List* manifests = Pool::Get();
    // Manifests of all the sources go into one list, so version order holds across sources: an old
    // manifest of the last source cannot override a newer one of the first.
    for (const auto& source : sources)
        if (source && source->manifests)
            for (const auto& manifest : *source->manifests)
                if (manifest) manifests->push_back(manifest);
    MergeInVersionOrder(*target, *manifests);
    Pool::Release(manifests);
}

Host::Task<> BundleManager::PullAndMergeBundleManifest(std::vector<UpdateType> updateTypes) {
    // A copy of the shared pointer, not a reference, so this source list stays alive across the
    // wait even if the source manager gets another one meanwhile.
    const auto remote = RemoteOrThrow();
    std::vector<Host::Task<>> pulls;
    for (const UpdateType type : updateTypes) pulls.push_back(remote->PullManifest(type));
    auto all = Host::WhenAll(std::move(pulls));
    co_await all;
    const auto& cached = BundleSourceMgr::Cached();
    std::vector<SourcePtr> chosen;
    for (const auto& source : remote->sources) {
        if (!source || std::find(updateTypes.begin(), updateTypes.end(), source->update_type) == updateTypes.end())
            continue;
        const bool startUp =
            source->update_type == UpdateType::UpdateInLogo || source->update_type == UpdateType::UpdateInGame;
        // Sources of the two start-up types must have all their bundles at hand before their
        // manifest takes effect, or lookups would point at bundles that are not there. Sources of
        // the other types are taken at once.
        if (!startUp || IsAllBundlesInPackOrCached(source.get())) {
            chosen.push_back(source);
            continue;
        }
        // Until its bundles have arrived, the last complete saved version stays in effect.
        const auto saved = cached ? cached->Get(source->name) : nullptr;
        // The saved version must have the same update type and be complete as well. If not, the
        // source adds nothing and the records already in the manifest stay.
        if (saved && saved->update_type == source->update_type && IsAllBundlesInPackOrCached(saved.get()))
            chosen.push_back(saved);
    }
    MergeBundleManifest(chosen);
}

// Takes its strings by value, since a coroutine may outlive the caller's own. The result can be
// null, which the form taking a map of versions allows for.
Host::Task<ManifestPtr> BundleManager::PullBundleManifest(std::string sourceName, std::string version) {
    const auto request = BundleManifestRequest::Get(std::move(sourceName), std::move(version));
    auto operation = request->Send();
    auto wait = Host::WaitForAsync(operation);
    co_await wait;
    co_return request->data();
}

Host::Task<ManifestPtr> BundleManager::PullBundleManifest(std::map<std::string, std::string> versions) {
    std::vector<Host::Task<ManifestPtr>> pulls;
    for (const auto& [source, version] : versions) pulls.push_back(PullBundleManifest(source, version));
    auto all = Host::WhenAll(std::move(pulls));
    std::vector<ManifestPtr> results = co_await all;
    // Must come before the merge, whose sort dereferences each pointer.
    std::erase(results, nullptr);
    auto manifest = std::make_shared<BundleManifest>();
    MergeInVersionOrder(*manifest, results);
    co_return manifest;
}

// --- Changed bundles and the upgrade ---

void BundleManager::GetRemoteBundleDatas(DataMap& target, UpdateType updateType,
                                         const std::function<bool(const BundleData&)>& predicate) {
    // Throws when the remote manifest is not set, and so do the methods built on GetChangedList.
    for (const auto& source : RemoteOrThrow()->sources) {
        if (!source || source->update_type != updateType || !source->manifests) continue;
        for (const auto& manifest : *source->manifests) {
            if (!manifest) continue;
            // Set replaces an earlier record of the same name, so a bundle listed by several
            // manifests appears once, with the last accepted record.
            for (const auto& [name, data] : manifest->Datas())
                if (data && (!predicate || predicate(*data))) target.Set(name, data);
        }
    }
}

// Looks at the UpdateInLogo sources alone. If the package has a bundle at hash A and the remote
// record says B, the bundle is listed unless B is cached. Null records were filtered out, so
// callers may dereference each entry.
BundleManager::DataMap BundleManager::GetChangedList() {
    DataMap changed;
    GetRemoteBundleDatas(changed, UpdateType::UpdateInLogo, [](const BundleData& data) {
        return !IsBundleInPackOrCached(data.bundleName, data.bundleHash);
    });
    return changed;
}

// Builds the whole list anew on each call, as GetChangedBundleSize does; a caller needing both
// figures does better to keep the list.
int BundleManager::ChangedCount() {
    return static_cast<int>(GetChangedList().size());
}

std::int64_t BundleManager::GetChangedBundleSize() {
    std::int64_t size = 0;
    for (const auto& [name, data] : GetChangedList()) size += data->bundleSize;
    return size;
}

void BundleManager::UnloadChangedBundles() {
    const DataMap changed = GetChangedList();
    ManagerState* state = State();
    if (!state) return;
    // Walks the list of changes and not the open bundles, so removing an open bundle is harmless
    // to the loop. The next load of that name makes a new object.
    for (const auto& [name, data] : changed) {
        const auto* found = state->bundles.Find(name);
        if (!found) continue;
        const std::shared_ptr<Bundle> bundle = *found;
        bundle->Dispose(false);
        state->bundles.Remove(name);
    }
}

Host::Task<> BundleManager::UpgradeChangedBundles(DownloadProgress onProgress, std::function<void()> onFinished,
                                                  DownloadError onError) {
    DataMap changed = GetChangedList();
    if (!changed.empty()) {
        std::int64_t size = 0;
        for (const auto& [name, data] : changed) size += data->bundleSize;
        Tagged(Host::Format("[BundleManager] {0} bundles need update, total size: {1}MB",
                            static_cast<int>(changed.size()), static_cast<float>(size) / 1024.0f / 1024.0f),
               "UpgradeChangedBundles");
        // The list is moved away, so it must not be read after this line.
        auto upgrade = UpgradeBundles(std::move(changed), std::move(onProgress), std::move(onError));
        co_await upgrade;
    }
    // Runs also when nothing had to be updated, and when some bundle used up its attempts, since
    // UpgradeBundles returns no result. It means the run is over; errors go through onError.
    if (onFinished) onFinished();
}

Host::Task<> BundleManager::UpgradeBundles(DataMap bundles, DownloadProgress onProgress, DownloadError onError) {
    std::int64_t total = 0;
    for (const auto& [name, data] : bundles) total += data->bundleSize;
    // Shared, because the handler is copied into each download and the copies must add to the same
    // figures.
    auto progress = std::make_shared<NameMap<float>>();
    const float started = Host::Time::RealtimeSinceStartup();
    // The list and onProgress are captured by reference. That holds because both live in this
    // coroutine's frame and each download is awaited here, so no handler copy is called after they
    // are gone.
    const Handler handler = [progress, &bundles, total, &onProgress](const std::string& name, float value, bool) {
        const auto* data = bundles.Find(name);
        const float size = data && *data ? static_cast<float>((*data)->bundleSize) : 0.0f;
        // Stores the bundle's bytes so far, overwriting the last figure, so a retry does not count
        // twice. With bundles of 100 and 300 bytes, the first done and the second at 0.5, the sum
        // is 100 + 150 = 250 of 400. A negative progress counts as 0.
        progress->Set(name, std::max(value, 0.0f) * size);
        if (!onProgress) return;
        float received = 0.0f;
        for (const auto& [bundle, bytes] : *progress) received += bytes;
        onProgress(received, static_cast<float>(total));
    };
    for (const auto& [name, data] : bundles) {
        // When the attempts run out the loop goes on to the next bundle and throws nothing.
        for (int attempt = 0; attempt < MaxDownloadTryCount; ++attempt) {
            auto download = UpgradeBundle(data, handler, onError);
            if (co_await download) {
                auto extract = ExtractBundleAsync(data);
                RetrieveResult extracted = co_await extract;
                // Leaves the attempts for this bundle. A download whose extraction failed does not
                // get here and is tried again from the start.
                if (extracted.Code == ErrorCode::Success) break;
                if (onError) {
                    auto reported = onError(std::move(extracted));
                    co_await reported;
                }
            }
            // Reached after a failed download and after a failed extraction. Waiting for a network
            // first keeps time spent offline from using up the attempts.
            auto reachable = Host::WaitUntilAsync(
                [] { return Host::Reachability::Current() != Host::NetworkReachability::NotReachable; });
            co_await reachable;
        }
    }
    Tagged(Host::Format("[Bundles] Upgrade Assets UseTime: {0} s", Host::Time::RealtimeSinceStartup() - started),
           "UpgradeBundles");
}

// One attempt: true just when the request succeeded. The arguments are taken by value because the
// coroutine still uses them after it has been suspended.
Host::Task<bool> BundleManager::UpgradeBundle(std::shared_ptr<BundleData> data, Handler handler,
                                              DownloadError onError) {
    if (!data) co_return false;
    const std::string url = BundleUtility::GetBundleUrl(data->bundleName, data->bundleHash);
    const auto request =
        WebRequestAssetBundle::GetAssetBundle(url, data->bundleHash, data->bundleCrc, false, data->bundleSize);
    bool raised = false;
    try {
        request->SendWebRequest();
    } catch (...) {
        // A flag carries the failure out of the handler, because co_await is not allowed inside a
        // catch block and the error report below has to wait.
        raised = true;
    }
    // Polls once a frame; a send that threw skips the loop, as its request might not report itself
    // done.
    while (!raised && !request->IsDone()) {
        if (handler) handler(data->bundleName, request->Progress(), false);
        auto frame = Host::EndOfFrame();
        co_await frame;
    }
    const bool succeeded = !raised && request->Result.Code == ErrorCode::Success;
    if (succeeded) {
        ResourceMgr::TraceAssetDownload(request->Url, request->SpeedAvg(), request->Size());
        // The last poll may have been below 1, so the full size is reported once more for the
        // total to come out right.
        if (handler) handler(data->bundleName, 1.0f, true);
    } else {
        D::Error("[Logo] Failed to download bundle: " + data->bundleName + ", hash: " + data->bundleHash +
                 ", error: " + request->Result.Error);
        if (onError) {
            auto reported = onError(request->Result);
            co_await reported;
        }
    }
    // Comes last, because the log, the trace and the error report above still read from the
    // request.
    request->Dispose();
    co_return succeeded;
}

Host::Task<RetrieveResult> BundleManager::ExtractBundleAsync(std::shared_ptr<BundleData> data) {
    // A bundle without streamed assets has nothing to extract and counts as a success.
    if (!data->isStreamedAssets) co_return RetrieveResult::success();
    std::exception_ptr failure;
    bool extracted = false;
    try {
        auto extract = ResourceMgr::ExtractBundleAsync(data->bundleName, true, false);
        extracted = co_await extract;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A full disk keeps its own code, so that onError can tell it from other failures, which
        // are given as IOException.
        const ErrorCode code = HResult::ToErrorCode(HResult::Of(failure)) == ErrorCode::DiskFull
                                   ? ErrorCode::DiskFull
                                   : ErrorCode::IOException;
        co_return RetrieveResult{data->bundleName, Host::CaughtException::Of(failure).message, code};
    }
    // An extraction that did not finish is a failed attempt: the bundle is tried again.
    if (!extracted)
        co_return RetrieveResult{data->bundleName, "Failed to extract bundle: " + data->bundleName,
                                 ErrorCode::IOException};
    co_return RetrieveResult::success();
}

void BundleManager::Reset() {
    // Clears the loading chain alone; the manifest, the open bundles and the packaged hashes stay.
    if (ManagerState* state = State()) state->chain = {};
}

}  // namespace Qor::ResourceManagement
