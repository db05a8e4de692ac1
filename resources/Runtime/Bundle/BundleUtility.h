// Qor::ResourceManagement::BundleUtility: the naming rules of resource management, the system's
// contract with the content server: where a bundle's content and a source's manifest lie on the
// server and in the manifest cache, where packaged bundles lie, the platform folder names, bundle
// names from asset paths, streamed-bundle, script-text and atlas names, and the name hash of the
// manifest's string table. The string-returning builders share one builder: main thread only;
// CalculateHash and the name rules that build no path run anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/device/PlatformKind.h"

namespace Qor {
class TStringBuilder;
}

namespace Qor::ResourceManagement {

class BundleUtility {
public:
    static constexpr const char* BundleSaveName = "AssetBundles";
    static constexpr const char* MainSourceName = "Main";
    static constexpr const char* VideoSaveName = "Video";
    static constexpr const char* DynamicBundleSaveName = "DynamicLoadAssetBundles";
    static constexpr const char* SourceManifest = "SourceManifest";
    static constexpr const char* StreamedAbExt = ".__streamed.ab";
    static constexpr const char* InstallTimeAssetPackName = "MainAssetPack";
    static constexpr const char* InstallTimeVideoPackName = "VideoAssetPack";
    static const char* LogoLoadingPrefabName() { return "LogoLoading.prefab.ab"; }

    // The persistent folder followed by "/ManifestCache" (of the running host).
    static std::string ManifestCache();

    // "android", "ios", "windows" (player and editor), "mac"; none for any other platform.
    static const char* GetPlatformName();
    static const char* GetPlatformForAssetBundles(Host::PlatformKind platform);

    // root/platform/content/h0h1/hash; "" (with "Bundle hash not found for bundle: …") when the hash
    // is empty. A null root is "AssetBundles". The one-argument forms take the merged manifest's hash.
    static std::string GetBundleUrl(std::string_view bundleName, std::string_view bundleHash);
    static std::string GetBundleUrl(std::string_view bundleName);
    // The same under the given root instead of the asset manager's.
    static std::string GetBundleUrl(const std::optional<std::string>& rootPath, std::string_view bundleName,
                                    std::string_view bundleHash);
    // The same in a pooled builder (give it back by disposing it).
    static std::shared_ptr<TStringBuilder> GetBundleUrlUnsafe(std::string_view bundleName, std::string_view bundleHash);
    static std::shared_ptr<TStringBuilder> GetBundleUrlUnsafe(std::string_view bundleName);

    // root/platform/manifest/name/version; "" when the root, the name or the version is missing.
    static std::string GetBundleManifestPath(std::string_view manifestName, std::string_view version);
    static std::string GetBundleManifestPath(const std::optional<std::string>& rootPath, std::string_view manifestName,
                                             std::string_view version);
    // ManifestCache()/name/version and ManifestCache()/name. No checks, nothing made.
    static std::string GetBundleManifestCachePath(std::string_view manifestName, std::string_view version);
    static std::string GetBundleManifestCachePath(std::string_view manifestName);

    // <packaged>/AssetBundles/path.
    static std::string GetInternalPath(std::string_view path);
    // [root/]AssetBundles/path (the root when remote).
    static std::string GetDataPath(std::string_view path, bool remote);
    // root/relativePath.
    static std::string GetRemoteUrl(std::string_view relativePath);

    static std::string ConvertToBundleName(std::string_view assetPath, bool merge = false,
                                           std::string_view mergeSuffix = {});
    static std::string GetStreamedBundleName(std::string_view bundleName);
    static bool IsStreamedAssetBundle(std::string_view bundleName);

    static std::string GetTextAssetExt(std::string_view path);
    static void FixTextAssetExt(std::string& path);
    static void TrimTextAssetExt(std::string& path);
    static bool HasTextAssetExt(std::string_view path);
    static bool ConvertToAtlasName(std::string_view atlasPath, std::string& atlasName);

    // Start 3, then per UTF-16 unit h = (h ^ c) * 16777619 (32-bit wrap); lowered (invariant) when
    // not case-sensitive.
    static std::int32_t CalculateHash(std::string_view text, bool caseSensitive);
};

}  // namespace Qor::ResourceManagement
