// Qor::ResourceManagement::BundleManager: the owner of the merged bundle manifest and of the loaded
// bundles of the running host. It builds the merged manifest from the packaged and the saved
// manifests, merges the server's in, and brings the start-up bundles missing on the device into
// the bundle cache. It answers every manifest question (which bundle holds an asset
// path; a bundle's hash, checksum, dependencies and groups; whether a bundle is in the app package
// or the bundle cache), loads bundles with their dependencies, counts their holders and unloads
// them, on request or by the sweep after the asset handles' mark phase. The state belongs to the
// running host. Main thread, except IsBundleInPack, which only reads the packaged bundles.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/routine/Task.h"
#include "resources/Runtime/Bundle/NameMap.h"
#include "resources/Runtime/Download/RetrieveResult.h"

namespace Host {
class Hash128;
}

namespace Qor::ResourceManagement {

class Bundle;
class BundleData;
class BundleManifest;
class BundleSource;
enum class UpdateType : std::int32_t;
struct BundleName;
struct SpriteInfo;

class BundleManager {
public:
    static constexpr int MaxDownloadTryCount = 5;
    using DataMap = NameMap<std::shared_ptr<BundleData>>;

    static bool IsDynamicBundleInitialized();

    // The merged manifest: an empty one until the manifests are read; never none while a host runs.
    static const std::shared_ptr<BundleManifest>& Manifest();
    static void SetManifest(std::shared_ptr<BundleManifest> manifest);
    // The app package's bundles with their hashes (exact names).
    static const std::unordered_map<std::string, std::string>& LocalBundles();

    // --- Lookups ---
    static const DataMap& Datas();
    static std::string_view GetAssetPath(std::string_view addressableName);
    static const BundleName* GetBundleName(std::string_view addressableName);
    static const SpriteInfo* GetSpriteInfo(std::string_view addressableName);
    static bool IsAtlasSprite(std::string_view addressableName, const SpriteInfo*& spriteInfo);
    static std::shared_ptr<BundleData> GetBundleData(std::string_view addressableName);
    static const std::vector<std::string>& GetBundleGroups(std::string_view addressableName);
    static std::string_view GetAtlasPath(std::string_view atlasName);
    // "" when the manifest does not know the bundle.
    static std::string GetBundleHash(std::string_view bundleName);
    static Host::Hash128 GetHash128(std::string_view bundleName);
    static std::uint32_t GetCrc32(std::string_view bundleName);
    // The bundle's size in the manifest, 0 when unknown.
    static std::int64_t GetBundleSize(std::string_view bundleName);
    static const std::vector<std::string>& GetBundleDependencies(std::string_view bundleName);
    static bool IsInternalBundle(std::string_view bundleName);
    // Appends the asset paths of the bundle (its name in any letter case), in the manifest's order.
    static void GetBundleAssets(std::string_view bundleName, std::vector<std::string>& assets);
    static void GetBundleAssets(std::string_view bundleName, std::vector<std::string>& assets,
                                const std::function<bool(const std::string&)>& filter);
    static void GetBundleAssets(std::string_view bundleName, std::set<std::string>& assets);
    // "assets." unless the path starts with "assets" in any letter case, the path with '/' as '.',
    // then ".ab".
    static std::string ConvertEditorPathToBundleName(std::string_view editorPath);
    static std::shared_ptr<Bundle> FindBundle(std::string_view bundleName);
    static bool IsInDependenciesLoadingChain(std::string_view bundleName);
    static bool IsBundleInPack(std::string_view bundleName, std::string_view hash);
    static bool IsBundleInPackOrCached(std::string_view bundleName, std::string_view hash);
    static bool IsAllBundlesInPackOrCached(const DataMap& bundles);
    static bool IsAllBundlesInPackOrCached(const BundleManifest* manifest);
    static bool IsAllBundlesInPackOrCached(const BundleSource* source);
    static const std::string& UsingVariant();
    static void SetUsingVariant(std::string variant);

    // --- Loading and unloading ---
    static std::shared_ptr<Bundle> LoadBundle(std::string_view bundleName, bool isRoot);
    static std::shared_ptr<Bundle> LoadBundleAsync(std::string_view bundleName, bool isRoot);
    static void UnloadAssetBundle(std::string_view bundleName);
    static void UnloadAllBundles(bool unloadAllLoadedObjects);
    // The asset manager's collection at once: handles without references go and, when none is
    // still loading, the bundles no handle marks.
    static void UnloadUnusedBundles();
    // Keeps every bundle that is loading or marked (clearing its mark); disposes the others,
    // destroying what was loaded from them. Allocates nothing when nothing is released.
    static void Sweep();
    // The loaded bundles, in load order.
    static const NameMap<std::shared_ptr<Bundle>>& Bundles();

    // --- Manifests and the upgrade ---
    // (received bytes, total bytes).
    using DownloadProgress = std::function<void(float, float)>;
    // Awaited before the upgrade goes on.
    using DownloadError = std::function<Host::Task<>(RetrieveResult)>;

    // Starts the cache watcher, sets the cache's expiration delay, a new loading chain, reads the
    // source lists, then merges the saved manifests over the packaged ones.
    static Host::Task<> Initialize();
    // The packaged manifests alone become the merged manifest.
    static Host::Task<> UsePackageManifest();
    static Host::Task<> UseCachedManifest();
    // Pulls the server's manifests of these update types and merges in the chosen sources: a
    // start-up source whose bundles are not all on the device stays at its saved version. Fails
    // when the server's source list is not set.
    static Host::Task<> PullAndMergeBundleManifest(std::vector<UpdateType> updateTypes);
    // Null when the pull failed (logged there).
    static Host::Task<std::shared_ptr<BundleManifest>> PullBundleManifest(std::string sourceName, std::string version);
    // Every pair's manifest merged in ascending version into a new manifest.
    static Host::Task<std::shared_ptr<BundleManifest>> PullBundleManifest(std::map<std::string, std::string> versions);
    // Sets target[name] for every record of the server's pulled manifests of that update type that
    // the predicate (when given) accepts. Throws when the server's source list is not set.
    static void GetRemoteBundleDatas(DataMap& target, UpdateType updateType,
                                     const std::function<bool(const BundleData&)>& predicate);
    // The start-up bundles neither in the app package nor in the bundle cache, computed anew.
    static int ChangedCount();
    static std::int64_t GetChangedBundleSize();
    static void UnloadChangedBundles();
    // Downloads the changed bundles into the bundle cache, one after the other, each with up to
    // MaxDownloadTryCount attempts; the finished callback is called also when nothing changed.
    static Host::Task<> UpgradeChangedBundles(DownloadProgress onProgress, std::function<void()> onFinished,
                                              DownloadError onError);

private:
    using Handler = std::function<void(const std::string&, float, bool)>;
    static Host::Task<std::shared_ptr<BundleManifest>> ReadLocalBundleManifests();
    static Host::Task<std::shared_ptr<BundleManifest>> ReadCachedBundleManifests();
    static void MergeBundleManifest(const BundleManifest* manifest);
    static void MergeBundleManifest(const std::vector<std::shared_ptr<BundleSource>>& sources);
    static void MergeBundleManifest(BundleManifest* target, const std::vector<std::shared_ptr<BundleSource>>& sources);
    static void SetCacheExpirationDelay();
    static DataMap GetChangedList();
    static Host::Task<> UpgradeBundles(DataMap bundles, DownloadProgress onProgress, DownloadError onError);
    static Host::Task<bool> UpgradeBundle(std::shared_ptr<BundleData> data, Handler handler, DownloadError onError);
    static Host::Task<RetrieveResult> ExtractBundleAsync(std::shared_ptr<BundleData> data);

    static std::shared_ptr<Bundle> Load(std::string_view bundleName, bool isRoot, bool async);
    // A new loading chain; the bundle map is kept.
    static void Reset();
    static void ConstructVariantAddressableNames(const std::string& variant);
};

}  // namespace Qor::ResourceManagement
