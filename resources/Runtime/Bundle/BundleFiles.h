// The bundle cache's paths (DownloadUtil), the asset-source registry (PathManager) and the file
// digests that check downloads (HashHelper). The path builders that share a builder run on the main
// thread; the digests and the cache-path forms that return new strings run anywhere.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/base/EnumNames.h"
#include "host/base/Hash128.h"

namespace Qor {
class TStringBuilder;
}

namespace Qor::ResourceManagement {

class DownloadUtil {
public:
    // <cache>/<URL file name without extension>/<hash>. The text forms take the hash only as 32
    // hexadecimal digits and give "" otherwise, so no text from a manifest can point a cache path
    // elsewhere.
    static std::string GetCacheFolder(std::string_view url, const Host::Hash128& hash);
    static std::string GetCacheFolder(std::string_view url, std::string_view hash);
    static std::shared_ptr<TStringBuilder> GetCacheFolderUnsafe(std::string_view url, std::string_view hash);
    // The folder + "/__data" for an "http" URL; the URL itself for any other.
    static std::string GetCacheFilePath(std::string_view url, const Host::Hash128& hash);
    static std::string GetCacheFilePath(std::string_view url, std::string_view hash);
    // Left empty for a URL that does not begin with "http".
    static std::shared_ptr<TStringBuilder> GetCacheFilePathUnsafe(std::string_view url, std::string_view hash);
    // The folder + "/__info" for an "http" URL; the URL itself for any other.
    static std::string GetCacheFileInfoPath(std::string_view url, std::string_view hash);
    static std::shared_ptr<TStringBuilder> GetCacheFileInfoPathUnsafe(std::string_view url, std::string_view hash);

    // Downloads (resources/Runtime/Download/DownloadUtil.cpp): the partial file beside a target
    // ("<path>_tmp") and its length (0 when there is none), the target's length or else the partial
    // file's, the folder of a target (made with every missing parent), bytes a second as kilobytes a
    // second truncated to two decimals, and the share of the `remainder` missing bytes that has
    // arrived (1 for no remainder).
    static std::string GetTmpPath(std::string_view localPath);
    static std::int64_t GetTempFileSize(std::string_view localPath);
    // The same through a pooled builder of capacity 256, which the caller gives back (main thread).
    static std::shared_ptr<TStringBuilder> GetTmpPathUnsafe(std::string_view localPath);
    static std::int64_t GetTempFileSizeUnsafe(std::string_view localPath);
    static std::int64_t GetDownloadedSize(std::string_view localPath);
    static void CheckDir(std::string_view filePath);
    static float RoundSpeedInKbs(double bytesPerSecond);
    static float GetProgress(double remainder, double downloaded, double total);
};

enum class AssetSource { Local = 0, RemoteMain = 1, RemoteDynamic = 2 };
HOST_ENUM_NAMES(AssetSource, Local, RemoteMain, RemoteDynamic);

class PathManager {
public:
    static constexpr const char* BundleSaveName = "AssetBundles";
    static constexpr const char* VideoSaveName = "Video";
    static constexpr const char* DynamicBundleSaveName = "DynamicLoadAssetBundles";
    static const char* LogoLoadingPrefabName() { return "LogoLoading.prefab.ab"; }

    static void Initialize();
    static void RegisterAssetSource(AssetSource source, std::string path);
    static std::string GetFullPath(AssetSource source, std::string_view relativePath);
    static std::string GetLocalFullPath(std::string_view relativePath);
    static std::string GetRemoteMainFullPath(std::string_view sourcePath, std::string_view relativePath);
    static std::string GetRemoteDynamicFullPath(std::string_view sourcePath, std::string_view relativePath);
};

class HashHelper {
public:
    // Lower-case hexadecimal; "" (with "Failed to calculate …, file not found: \"…\"") for a missing
    // file. A read error after the file was opened throws.
    static std::string GetMD5(const std::string& fileName);
    static std::string GetSHA1(const std::string& fileName);
    // 0 for a missing file, as for an empty one.
    static std::uint32_t GetCRC32(const std::string& fileName);
};

}  // namespace Qor::ResourceManagement
