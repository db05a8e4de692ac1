/*
 * Keeps downloaded bytes on disk and, in memory, a list of which version of a URL is stored. A
 * write goes from WriteCache through OnWriterThread to WriteFile, which puts the file in place and
 * then its record; reads find the file by the URL's hash and do not look at the list. One
 * process-wide state holds the list, the write numbers and the count of running writes, under a
 * mutex that WriteFile does not hold during disk work. The list is saved by SaveManifest and not
 * with each write, so call WaitForWrites before it.
 */
#include "resources/Runtime/WebAssets/WebAssetsCaching.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/IO/BinaryData.h"
#include "common/Runtime/Utils/ThreadMgr.h"
#include "host/base/CaughtException.h"
#include "host/base/Digest.h"
#include "host/render/ImageConversion.h"
#include "host/render/Texture.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"

namespace Qor {

namespace fs = std::filesystem;

namespace {

// The largest cache file or record file read back.
constexpr std::size_t kMaxFileBytes = 256u << 20;

// Lock order is fileMutex, then mutex, as in WriteFile; the other way round could deadlock.
// Besides the list, mutex guards pendingWrites and both number maps.
struct CachingState {
    std::mutex mutex;  // the record list
    std::optional<WebAssetsCachingManifest> manifest;
    std::mutex fileMutex;  // no two writes of a file overlap
    std::condition_variable writesDone;
    int pendingWrites = 0;
    // Per URL, the number of the latest write asked for and of the latest one done: writes run on
    // threads of their own, so an older one that comes late must not replace a newer file and record.
    std::unordered_map<std::string, std::uint64_t> asked;
    std::unordered_map<std::string, std::uint64_t> done;
};

CachingState& C() {
    static CachingState state;
    return state;
}

// Call it from a catch block: it reports the exception being handled.
void LogCaught(std::string_view prefix) {
    const auto caught = Host::CaughtException::Current();
    D::Error(std::string(prefix) + caught.message + "\r\n" + caught.stackTrace);
}

std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Runs `work` on a framework thread (inline when none can start), counted for WaitForWrites.
void OnWriterThread(std::function<void()> work) {
    {
        std::lock_guard lock(C().mutex);
        // Counted before the thread starts, so a WaitForWrites called right after this sees the
        // write even if its thread has not run yet.
        ++C().pendingWrites;
    }
    auto run = [work = std::move(work)] {
        // An exception has to end here: past this point it would keep the count from falling, and
        // WaitForWrites would not return.
        try {
            work();
        } catch (...) {
            LogCaught("[WebAssetsCaching] Failed to write the cache: ");
        }
        std::lock_guard lock(C().mutex);
        --C().pendingWrites;
        C().writesDone.notify_all();
    };
    // A result of 0 means that no thread started. The work then runs on the caller, which must not
    // hold either mutex.
    if (ThreadMgr::OpenThread([run](std::stop_token) { run(); }) == 0) run();
}

std::uint64_t NextWrite(const std::string& url) {
    std::lock_guard lock(C().mutex);
    // Numbers start at 1 for a URL, since a new map entry is 0. WriteCache takes one while it
    // builds its lambda, on the caller's thread, so the numbers follow the order of the calls and
    // not that of the threads.
    return ++C().asked[url];
}

void WriteFile(const std::string& url, const std::string& version, std::span<const std::uint8_t> bytes,
               std::uint64_t number) {
    // Held to the end, so that the check, the file and the record of one write do not mix with
    // another's.
    std::lock_guard fileLock(C().fileMutex);
    {
        std::lock_guard lock(C().mutex);
        // Take writes 1 and 2 of one URL: if 2 ends first, done is 2, and write 1 finds 2 > 1 and
        // leaves the newer file alone.
        if (C().done[url] > number) return;
    }
    {
        std::string error;
        const std::string path = WebAssetsCaching::CacheFilePath(url);
        if (!Host::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                       &error))
            throw std::runtime_error("Cannot write " + path + ": " + error);
    }
    // Reached only when the file is in place; after a failed write the record keeps its old
    // version and done its old number.
    std::lock_guard lock(C().mutex);
    if (!C().manifest) C().manifest.emplace();
    C().manifest->WriteCache(url, version);
    C().done[url] = number;
}

}  // namespace

// ---- the record list ----

bool WebAssetsCachingManifest::IsVersionCached(std::string_view url, std::string_view version) const {
    for (const auto& record : assetCaches)
        if (record.url == url && record.version == version) return true;
    return false;
}

void WebAssetsCachingManifest::WriteCache(const std::string& url, const std::string& version) {
    for (auto& record : assetCaches) {
        if (record.url != url) continue;
        record.version = version;
        return;
    }
    assetCaches.push_back(WebAssetCache{url, version, 0, 0});
}

void WebAssetsCachingManifest::Read(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        D::Error("[WebAssetsManifest] Illegal bytes input.");
        return;
    }
    try {
        BinaryReader r(bytes);
        // Read before the clear: if even the count cannot be read, the earlier records stay. A
        // count of 0 or below leaves an empty list.
        const std::int32_t count = r.ReadInt32();
        assetCaches.clear();
        for (std::int32_t i = 0; i < count; ++i) {
            WebAssetCache record;
            record.url = r.ReadString();
            record.version = r.ReadString();
            record.cacheTime = r.ReadInt64();
            record.expiration = r.ReadInt32();
            assetCaches.push_back(std::move(record));
        }
    } catch (...) {
        LogCaught("[WebAssetsManifest] Failed to read manifest: ");
    }
}

std::vector<std::uint8_t> WebAssetsCachingManifest::Write() const {
    BinaryWriter w;
    w.Write(static_cast<std::int32_t>(assetCaches.size()));
    for (const auto& record : assetCaches) {
        w.Write(std::string_view(record.url));
        w.Write(std::string_view(record.version));
        w.Write(record.cacheTime);
        w.Write(record.expiration);
    }
    return w.Release();
}

// ---- the cache ----

std::string WebAssetsCaching::CachingPath() {
    return Host::Folders::Persistent() + "/WebAssets";
}

std::string WebAssetsCaching::CacheFilePath(std::string_view url) {
    return CachingPath() + "/" + Host::Digest::Sha256Hex(url);
}

Host::Routine WebAssetsCaching::Initialize() {
    WebAssetsCachingManifest manifest;
    const std::string path = CachingPath() + "/" + ManifestName;
    // Cache files and the record file whose writes were killed left their temporaries.
    Host::RemoveStaleTemporariesIn(CachingPath());
    std::error_code ec;
    if (fs::exists(path, ec)) {
        const auto bytes = Host::ReadWholeFile(path, kMaxFileBytes);
        // An unreadable file becomes an empty span, which Read reports, and the new list stays
        // empty.
        manifest.Read(bytes ? AsBytes(*bytes) : std::span<const std::uint8_t>());
    }
    {
        // The file was read without the lock; the finished list goes in as a whole, so a lookup on
        // another thread does not meet a half-filled one.
        std::lock_guard lock(C().mutex);
        C().manifest = std::move(manifest);
    }
    co_yield nullptr;
}

bool WebAssetsCaching::IsVersionCached(std::string_view url, std::string_view version) {
    std::lock_guard lock(C().mutex);
    return C().manifest && C().manifest->IsVersionCached(url, version);
}

void WebAssetsCaching::WriteCache(const std::string& url, const std::string& version,
                                  const std::optional<Bytes>& bytes) {
    if (url.empty() || version.empty() || !bytes) {
        D::Error("[WebAssetsCaching] Illegal arguments.");
        return;
    }
    // The bytes are copied into the lambda, because the caller's data may change or go before the
    // thread runs.
    OnWriterThread([url, version, data = *bytes, number = NextWrite(url)] { WriteFile(url, version, data, number); });
}

void WebAssetsCaching::WriteCache(const std::string& url, const std::string& version, const std::string& text) {
    // AsBytes gives a view, and the text it points into is the lambda's own copy, which outlives
    // the WriteFile call.
    OnWriterThread([url, version, text, number = NextWrite(url)] { WriteFile(url, version, AsBytes(text), number); });
}

std::optional<WebAssetsCaching::Bytes> WebAssetsCaching::LoadFromCache(const std::string& url) {
    const auto text = Host::ReadWholeFile(CacheFilePath(url), kMaxFileBytes);
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
}

void WebAssetsCaching::LoadFromCache(const std::string& url, std::function<void(std::optional<Bytes>)> onLoad) {
    auto read = [url, onLoad](std::stop_token) {
        std::optional<Bytes> bytes;
        try {
            // This picks the one-argument overload, which reads on the current thread. An
            // exception leaves bytes empty, so onLoad still gets its call.
            bytes = LoadFromCache(url);
        } catch (...) {
            LogCaught("[WebAssetsCaching] Failed to read the cache: ");
        }
        if (onLoad) ThreadMgr::RunInMainThread([onLoad, bytes = std::move(bytes)]() mutable { onLoad(std::move(bytes)); });
    };
    // Without a thread the read runs here and blocks the caller, but onLoad still goes through
    // RunInMainThread.
    if (ThreadMgr::OpenThread(read) == 0) read({});
}

void WebAssetsCaching::LoadTexture(const std::string& url,
                                   std::function<void(std::shared_ptr<Host::Texture2D>)> onLoad) {
    LoadFromCache(url, [onLoad](std::optional<Bytes> bytes) {
        std::shared_ptr<Host::Texture2D> texture;
        if (bytes) {
            texture = std::make_shared<Host::Texture2D>(2, 2);
            Host::ImageConversion::LoadImage(*texture, *bytes, /*markNonReadable=*/true);
        }
        if (onLoad) onLoad(std::move(texture));
    });
}

void WebAssetsCaching::LoadText(const std::string& url, std::function<void(std::optional<std::string>)> onLoad) {
    auto read = [url, onLoad](std::stop_token) {
        std::optional<std::string> text;
        try {
            text = Host::ReadWholeFile(CacheFilePath(url), kMaxFileBytes);
        } catch (...) {
            LogCaught("[WebAssetsCaching] Failed to read the cache: ");
        }
        if (onLoad) onLoad(std::move(text));
    };
    if (ThreadMgr::OpenThread(read) == 0) read({});
}

void WebAssetsCaching::SaveManifest() {
    std::optional<WebAssetsCachingManifest> copy;
    {
        std::lock_guard lock(C().mutex);
        // The copy lets the lock go before the disk work, so lookups do not wait for it.
        copy = C().manifest;
    }
    if (copy) WriteManifest(*copy);
}

void WebAssetsCaching::WriteManifest(const WebAssetsCachingManifest& manifest) {
    const auto bytes = manifest.Write();
    std::string error;
    const std::string path = CachingPath() + "/" + ManifestName;
    if (!Host::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                   &error))
        D::Error("[WebAssetsCaching] Cannot save " + path + ": " + error);
}

void WebAssetsCaching::ClearCache() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(CachingPath(), ec))
        if (entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
    // A second pass, since the first takes regular files only. An empty folder is removed; one
    // with content makes remove return false and ends in the throw.
    for (const auto& entry : fs::directory_iterator(CachingPath(), ec))
        if (entry.is_directory(ec) && !fs::remove(entry.path(), ec))
            throw std::runtime_error("The folder " + entry.path().string() + " is not empty");
}

void WebAssetsCaching::ClearCache(int /*expiration*/) {
    std::lock_guard lock(C().mutex);
    if (!C().manifest) return;
    std::error_code ec;
    // A file that cannot be removed is passed over; its record still goes, so the URL counts as
    // not cached.
    for (const auto& record : C().manifest->assetCaches) fs::remove(CacheFilePath(record.url), ec);
    C().manifest->assetCaches.clear();
}

void WebAssetsCaching::ClearCache(const std::string& /*url*/) {}

void WebAssetsCaching::WaitForWrites() {
    std::unique_lock lock(C().mutex);
    C().writesDone.wait(lock, [] { return C().pendingWrites == 0; });
}

}  // namespace Qor
