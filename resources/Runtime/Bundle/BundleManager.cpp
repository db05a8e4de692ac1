#include "resources/Runtime/Bundle/BundleManager.h"

#include <unordered_set>

#include "common/Runtime/Utils/ListPool.h"
#include "common/Runtime/Utils/StringBuilderCache.h"
#include "host/base/Hash128.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "resources/Runtime/Bundle/Bundle.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"

namespace Qor::ResourceManagement {

namespace {

using BundleMap = NameMap<std::shared_ptr<Bundle>>;

struct ManagerState {
    explicit ManagerState(Host::EngineContext&) {}
    std::shared_ptr<BundleManifest> manifest = std::make_shared<BundleManifest>();
    std::unordered_map<std::string, std::string> localBundles;
    std::unordered_set<std::string> chain;
    BundleMap bundles;
    bool dynamicBundleInitialized = false;
};

Host::EngineLocal<ManagerState> g_state;

// The running host's state; none when no host runs.
ManagerState* State() {
    return g_state.Get();
}

const std::shared_ptr<BundleManifest>& NoManifest() {
    static const std::shared_ptr<BundleManifest> none;
    return none;
}

std::shared_ptr<BundleData> Record(std::string_view bundleName) {
    const ManagerState* state = State();
    return state ? state->manifest->GetBundleData(bundleName) : nullptr;
}

const std::vector<std::string>& NoNames() {
    static const std::vector<std::string> none;
    return none;
}

template <typename Add>
void ForEachBundleAsset(std::string_view bundleName, const Add& add) {
    const ManagerState* state = State();
    if (!state) return;
    for (const auto& [path, owner] : state->manifest->Names())
        if (Host::Text::Equals(owner.bundleName, bundleName, Host::Text::StringComparison::OrdinalIgnoreCase))
            add(path);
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
    if (ManagerState* state = State())
        state->manifest = manifest ? std::move(manifest) : std::make_shared<BundleManifest>();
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

std::string_view BundleManager::GetAssetPath(std::string_view addressableName) {
    ManagerState* state = State();
    return state ? state->manifest->GetAssetPath(addressableName) : addressableName;
}

const BundleName* BundleManager::GetBundleName(std::string_view addressableName) {
    ManagerState* state = State();
    return state ? state->manifest->GetBundleName(GetAssetPath(addressableName)) : nullptr;
}

const SpriteInfo* BundleManager::GetSpriteInfo(std::string_view addressableName) {
    ManagerState* state = State();
    return state ? state->manifest->GetSpriteInfo(GetAssetPath(addressableName)) : nullptr;
}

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

Host::Hash128 BundleManager::GetHash128(std::string_view bundleName) {
    const auto data = Record(bundleName);
    return data ? data->bundleHash128() : Host::Hash128();
}

std::uint32_t BundleManager::GetCrc32(std::string_view bundleName) {
    const auto data = Record(bundleName);
    return data ? data->bundleCrc : 0;
}

const std::vector<std::string>& BundleManager::GetBundleDependencies(std::string_view bundleName) {
    // The record is shared with the manifest, which outlives the caller's use of the list.
    const auto data = Record(bundleName);
    return data ? data->bundleDependencies : NoNames();
}

bool BundleManager::IsInternalBundle(std::string_view bundleName) {
    const auto data = Record(bundleName);
    return data && data->bundleInPack;
}

void BundleManager::GetBundleAssets(std::string_view bundleName, std::vector<std::string>& assets) {
    ForEachBundleAsset(bundleName, [&](const std::string& path) { assets.push_back(path); });
}

void BundleManager::GetBundleAssets(std::string_view bundleName, std::vector<std::string>& assets,
                                    const std::function<bool(const std::string&)>& filter) {
    ForEachBundleAsset(bundleName, [&](const std::string& path) {
        if (!filter || filter(path)) assets.push_back(path);
    });
}

void BundleManager::GetBundleAssets(std::string_view bundleName, std::set<std::string>& assets) {
    ForEachBundleAsset(bundleName, [&](const std::string& path) { assets.insert(path); });
}

std::string BundleManager::ConvertEditorPathToBundleName(std::string_view editorPath) {
    const auto sb = StringBuilderCache::Acquire(256);
    if (!Host::Text::StartsWith(editorPath, "assets", Host::Text::StringComparison::OrdinalIgnoreCase))
        sb->append("assets.");
    for (char c : editorPath) sb->push_back(c == '/' ? '.' : c);
    sb->append(".ab");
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

bool BundleManager::IsBundleInPack(std::string_view bundleName, std::string_view hash) {
    const auto& local = LocalBundles();
    const auto it = local.find(std::string(bundleName));
    return it != local.end() && it->second == hash;
}

bool BundleManager::IsBundleInPackOrCached(std::string_view bundleName, std::string_view hash) {
    return IsBundleInPack(bundleName, hash) || CacheWatcher::IsVersionCached(hash);
}

bool BundleManager::IsAllBundlesInPackOrCached(const DataMap& bundles) {
    for (const auto& [name, data] : bundles)
        if (!data || !IsBundleInPackOrCached(name, data->bundleHash)) return false;
    return true;
}

bool BundleManager::IsAllBundlesInPackOrCached(const BundleManifest* manifest) {
    return manifest && IsAllBundlesInPackOrCached(manifest->Datas());
}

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

std::shared_ptr<Bundle> BundleManager::Load(std::string_view bundleName, bool isRoot, bool async) {
    ManagerState* state = State();
    if (!state) return nullptr;
    if (isRoot) state->chain.clear();
    state->chain.emplace(bundleName);
    std::shared_ptr<Bundle> bundle;
    if (const auto* found = state->bundles.Find(bundleName)) {
        bundle = *found;
        if (!async && !bundle->isDone()) bundle->WaitForComplete();
    } else {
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
    bundle->Load();
    return bundle;
}

void BundleManager::UnloadAssetBundle(std::string_view bundleName) {
    ManagerState* state = State();
    if (!state) return;
    const auto* found = state->bundles.Find(bundleName);
    if (!found) return;
    const std::shared_ptr<Bundle> bundle = *found;
    bundle->Dispose(false);
    state->bundles.Remove(bundleName);
}

void BundleManager::UnloadAllBundles(bool unloadAllLoadedObjects) {
    ManagerState* state = State();
    if (!state) return;
    BundleMap bundles = std::move(state->bundles);
    state->bundles = BundleMap();
    for (const auto& [name, bundle] : bundles) bundle->Dispose(unloadAllLoadedObjects);
}

void BundleManager::Sweep() {
    ManagerState* state = State();
    if (!state) return;
    using Pool = Utility::ListPool<std::shared_ptr<Bundle>>;
    Pool::List* released = nullptr;
    for (const auto& [name, bundle] : state->bundles) {
        if (!bundle->isDone()) continue;
        if (bundle->markAlive()) {
            bundle->SetmarkAlive(false);
            continue;
        }
        if (!released) released = Pool::Get();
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

void BundleManager::Reset() {
    if (ManagerState* state = State()) state->chain = {};
}

}  // namespace Qor::ResourceManagement
