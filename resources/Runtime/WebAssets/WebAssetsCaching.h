// Qor::WebAssetsCaching: the cache of web assets, a flat folder "<persistent>/WebAssets" with one
// file per URL (named by the SHA-256 of the URL, so that no two URLs share a file and no URL names a
// path) and the record file "WebAssetsManifest" of which version of which URL is stored: a count,
// then per record the URL and the version (7-bit length, UTF-8), a 64-bit cache time and a 32-bit
// expiration, little-endian. Files are read and written on the framework's threads; every file is
// written to a temporary name and renamed, and the record list is guarded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/routine/Routine.h"

namespace Host {
class Texture2D;
}

namespace Qor {

struct WebAssetCache {
    std::string url;
    std::string version;
    std::int64_t cacheTime = 0;
    std::int32_t expiration = 0;
};

class WebAssetsCachingManifest {
public:
    std::vector<WebAssetCache> assetCaches;

    bool IsVersionCached(std::string_view url, std::string_view version) const;
    // The URL's first record takes the version, else a new record is appended.
    void WriteCache(const std::string& url, const std::string& version);
    // Empty bytes: "[WebAssetsManifest] Illegal bytes input." and nothing changes. A short file keeps
    // the records read before it ended, with "[WebAssetsManifest] Failed to read manifest: …".
    void Read(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> Write() const;
};

class WebAssetsCaching {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr const char* ManifestName = "WebAssetsManifest";

    static std::string CachingPath();
    // The URL's cache file.
    static std::string CacheFilePath(std::string_view url);

    // A new record list, filled from the record file when there is one; ends one frame later.
    static Host::Routine Initialize();
    static bool IsVersionCached(std::string_view url, std::string_view version);
    // On a framework thread: the file, then the record. Empty url or version, or no bytes:
    // "[WebAssetsCaching] Illegal arguments." and nothing is written.
    static void WriteCache(const std::string& url, const std::string& version, const std::optional<Bytes>& bytes);
    static void WriteCache(const std::string& url, const std::string& version, const std::string& text);
    // On a framework thread; `onLoad` runs on the main thread with the bytes, or none when the file
    // is missing or unreadable.
    static void LoadFromCache(const std::string& url, std::function<void(std::optional<Bytes>)> onLoad);
    static std::optional<Bytes> LoadFromCache(const std::string& url);
    // LoadFromCache, then on the main thread the bytes decoded into a new texture marked
    // non-readable (null when the file cannot be read).
    static void LoadTexture(const std::string& url, std::function<void(std::shared_ptr<Host::Texture2D>)> onLoad);
    // On a framework thread, and `onLoad` runs there too.
    static void LoadText(const std::string& url, std::function<void(std::optional<std::string>)> onLoad);
    static void SaveManifest();
    static void WriteManifest(const WebAssetsCachingManifest& manifest);
    // Every file of the folder (the record file too); the records in memory stay.
    static void ClearCache();
    // Every record's file, whatever the expiration; the records go.
    static void ClearCache(int expiration);
    static void ClearCache(const std::string& url);

    // Waits until the writes started so far have ended (tests, and the app's quit).
    static void WaitForWrites();
};

}  // namespace Qor
