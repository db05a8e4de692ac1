// Qor::ResourceManagement::BundleManager: the owner of the merged bundle manifest and of the loaded
// bundles of the running host. It answers every manifest question (which bundle holds an asset
// path; a bundle's hash, checksum, dependencies and groups; whether a bundle is in the app package
// or the bundle cache), loads bundles with their dependencies, counts their holders and unloads
// them, on request or by the sweep after the asset handles' mark phase. The state belongs to the
// running host. Main thread, except IsBundleInPack, which only reads the packaged bundles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resources/Runtime/Bundle/NameMap.h"

namespace Host {
class Hash128;
}

namespace Qor::ResourceManagement {

class Bundle;
class BundleData;
class BundleManifest;
class BundleSource;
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
    // Keeps every bundle that is loading or marked (clearing its mark); disposes the others,
    // destroying what was loaded from them. Allocates nothing when nothing is released.
    static void Sweep();
    // The loaded bundles, in load order.
    static const NameMap<std::shared_ptr<Bundle>>& Bundles();

private:
    static std::shared_ptr<Bundle> Load(std::string_view bundleName, bool isRoot, bool async);
    // A new loading chain; the bundle map is kept.
    static void Reset();
    static void ConstructVariantAddressableNames(const std::string& variant);
};

}  // namespace Qor::ResourceManagement
