// The files the resource system keeps, under kill -9: the bundle cache (each version's data and
// record, downloaded through its partial file), plain resumable downloads, the saved list of
// bundle sources, the cached bundle manifests, the host's downloads to a file and the logo
// bundle's copy, and the web-asset cache. Each child runs a host of its own with a content server, and writes
// through the system's own paths; after each kill the parent reads the files as a start reads them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "host/assets/BundleCache.h"
#include "host/base/Hash128.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "host/engine/Engine.h"
#include "host/net/WebRequest.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/KillHarness.h"
#include "host/testing/TempFolder.h"
#include "host/testing/services/ContentServer.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/Bundle/Crc32.h"
#include "resources/Runtime/Download/BundleWebRequest.h"
#include "resources/Runtime/Download/DownloadTask.h"
#include "resources/Runtime/Streaming/BundleDownloader.h"
#include "resources/Runtime/WebAssets/WebAssetsCaching.h"
#include "resources/tests/KillTestFiles.h"

namespace {

using namespace Qor::ResourceManagement;
namespace fs = std::filesystem;
using Testing::CheckNoTemporaries;
using Testing::HashOf;

// What version k of a download holds: its number, then bytes that depend on it, long enough for
// kills to land inside the transfer.
std::string Content(std::uint64_t k) {
    std::string bytes = "version " + std::to_string(k) + "\n";
    bytes.resize((192u << 10) + (k % 7) * (32u << 10));
    std::uint32_t x = static_cast<std::uint32_t>(k) * 2654435761u + 1;
    for (std::size_t i = 16; i < bytes.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

std::optional<std::uint64_t> VersionOf(const std::string& hash) {
    if (!Host::Hash128::IsHashText(hash)) return std::nullopt;
    return std::stoull(hash.substr(16), nullptr, 16);
}

Host::EngineOptions Options(const std::string& dir) {
    Host::EngineOptions o;
    o.persistentFolder = dir + "/persistent";
    o.cacheFolder = dir + "/cache";
    o.virtualClock = true;
    return o;
}

bool StepUntil(Host::Engine& engine, const std::function<bool()>& done) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > bound) return false;
        engine.Step();
    }
    return true;
}

// A host and a content server of the child's own, made at its first save (a forked child has
// none of its parent's threads).
struct ChildWorld {
    explicit ChildWorld(const std::string& dir)
        : engine(Options(dir)), server(dir + "/served"), cache(dir + "/cache/BundleCache") {
        Host::Log::SetConsoleEnabled(false);
        Host::Caching::Reset(cache);
        CacheWatcher::Release();
        fs::create_directories(dir + "/served");
        if (!server.Start()) throw std::runtime_error("the content server did not start");
        AssetManager::SetAssetRootPath(server.Url(""));
    }
    // Serves version k at /<folder>/<hash of k>.
    std::string Serve(const std::string& folder, std::uint64_t k) {
        const std::string path = "/" + folder + "/" + HashOf(k);
        if (!fs::exists(server.Folder() + path) && !Host::WriteFileAtomically(server.Folder() + path, Content(k)))
            throw std::runtime_error("cannot serve version " + std::to_string(k));
        return server.Url(path);
    }
    Host::Engine engine;
    Host::Testing::Services::ContentServer server;
    std::string cache;
};

ChildWorld& World(const std::string& dir) {
    static std::unique_ptr<ChildWorld> world;
    if (!world) world = std::make_unique<ChildWorld>(dir);
    return *world;
}

// What a version's files hold: the whole download or a piece of it at its start.
void CheckDownloaded(const std::string& path, std::uint64_t k, bool partial) {
    const auto bytes = Host::ReadWholeFile(path);
    if (!bytes) throw std::runtime_error(path + " cannot be read");
    const std::string whole = Content(k);
    if (partial ? whole.compare(0, bytes->size(), *bytes) != 0 || bytes->size() > whole.size() : *bytes != whole)
        throw std::runtime_error(path + (partial ? " is not the start of its download" : " is not whole"));
}

// The version a file holds whole, none when there is no file; throws for a file that is not whole.
std::optional<std::uint64_t> WholeVersion(const std::string& path) {
    if (!fs::exists(path)) return std::nullopt;
    const auto bytes = Host::ReadWholeFile(path);
    if (!bytes || !bytes->starts_with("version ")) throw std::runtime_error(path + " is not whole");
    const std::uint64_t k = std::stoull(bytes->substr(8));
    CheckDownloaded(path, k, false);
    return k;
}

// State n: bundle version n downloaded into the cache and registered (its CRC checked), after the
// version before is asked for again, as a start asks for what it still needs (resuming a partial
// file a kill left). Versions three behind are deleted, as expiry would.
Host::Testing::KillTarget BundleCacheTarget(const std::string& dir) {
    const std::string cache = dir + "/cache/BundleCache";
    return {
        "bundle cache",
        [dir](std::uint64_t n) {
            ChildWorld& w = World(dir);
            for (const std::uint64_t k : {n - 1, n}) {
                if (k == 0) continue;
                const std::string url = w.Serve("b", k);
                const std::string bytes = Content(k);
                const auto crc = Crc32::Compute({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
                auto request = WebRequestAssetBundle::GetAssetBundle(url, HashOf(k), crc, false);
                request->SendWebRequest();
                if (!StepUntil(w.engine, [&] { return request->IsDone(); }))
                    throw std::runtime_error("version " + std::to_string(k) + " did not finish");
                if (!Host::Caching::IsVersionCached(url, Host::Hash128::Parse(HashOf(k))))
                    throw std::runtime_error("version " + std::to_string(k) + " is not cached");
            }
            if (n > 3) {
                std::error_code ec;
                fs::remove_all(fs::path(w.cache) / HashOf(n - 3), ec);
            }
        },
        [cache]() -> std::optional<std::uint64_t> {
            // The start: the cache's clean-up, then each version by the downloads' rules: data
            // without its record is registered, a partial file is resumed, and a record whose data
            // is gone (a deletion killed half way) is no cached version: it is downloaded again.
            Host::Caching::Reset(cache);
            std::optional<std::uint64_t> newest;
            std::error_code ec;
            for (const auto& name : fs::directory_iterator(cache, ec))
                for (const auto& version : fs::directory_iterator(name.path(), ec)) {
                    const auto k = VersionOf(version.path().filename().string());
                    if (!k) throw std::runtime_error("a strange folder " + version.path().string());
                    CheckNoTemporaries(version.path());
                    const fs::path data = version.path() / Host::Caching::kDataFile;
                    const fs::path info = version.path() / Host::Caching::kInfoFile;
                    const std::string partial = DownloadUtil::GetTmpPath(data.string());
                    if (fs::exists(partial)) CheckDownloaded(partial, *k, true);
                    if (fs::exists(info)) {
                        std::int64_t used = 0;
                        const auto text = Host::ReadWholeFile(info.string());
                        if (!text || !Host::Caching::ReadInfoTime(*text, &used))
                            throw std::runtime_error("the record " + info.string() + " is not whole");
                    }
                    if (!fs::exists(data)) continue;
                    CheckDownloaded(data.string(), *k, false);
                    newest = std::max(newest.value_or(0), *k);
                }
            return newest;
        },
    };
}

// State n: version n downloaded whole (after the one before is asked for again), through the
// shared resumable download.
Host::Testing::KillTarget DownloadsTarget(const std::string& dir) {
    const std::string folder = dir + "/persistent/Downloads";
    return {
        "partial downloads",
        [dir, folder](std::uint64_t n) {
            ChildWorld& w = World(dir);
            for (const std::uint64_t k : {n - 1, n}) {
                if (k == 0) continue;
                const std::string path = folder + "/" + HashOf(k);
                if (fs::exists(path)) continue;
                auto ref = DownloadTask::Get(w.Serve("d", k), path);
                ref->Run();
                if (!StepUntil(w.engine, [&] { return ref->IsDone(); }) || ref->Result().Code != ErrorCode::Success)
                    throw std::runtime_error("version " + std::to_string(k) + " was not downloaded");
            }
            std::error_code ec;
            if (n > 3) fs::remove(folder + "/" + HashOf(n - 3), ec);
        },
        [folder]() -> std::optional<std::uint64_t> {
            std::optional<std::uint64_t> newest;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                std::string name = entry.path().filename().string();
                const bool partial = name.ends_with("_tmp");
                if (partial) name.resize(name.size() - 4);
                const auto k = VersionOf(name);
                if (!k) throw std::runtime_error("a strange file " + entry.path().string());
                CheckDownloaded(entry.path().string(), *k, partial);
                if (!partial) newest = std::max(newest.value_or(0), *k);
            }
            return newest;
        },
    };
}

// State n: version n fetched over the file through the host's download to a file (its ".part"
// moved into place once whole), as the video and web downloads fetch theirs. A kill leaves the
// file whole or as it was, and at most the start of a download in the ".part", which the next
// download of the file writes over.
Host::Testing::KillTarget WebDownloadTarget(const std::string& dir) {
    const std::string path = dir + "/persistent/web/download.bin";
    return {
        "web request download and its .part",
        [dir, path](std::uint64_t n) {
            ChildWorld& w = World(dir);
            fs::create_directories(fs::path(path).parent_path());
            auto request = Host::WebRequest::GetToFile(w.Serve("w", n), path);
            request->Send();
            if (!StepUntil(w.engine, [&] { return request->IsDone(); }) || !request->Error().empty())
                throw std::runtime_error("version " + std::to_string(n) + " was not downloaded");
        },
        [path]() -> std::optional<std::uint64_t> {
            if (fs::exists(path + ".part")) {
                const auto part = Host::ReadWholeFile(path + ".part");
                if (!part || (part->size() >= 16 && !part->starts_with("version ")))
                    throw std::runtime_error("the .part is no start of a download");
            }
            return WholeVersion(path);
        },
    };
}

// State n: version n of the logo bundle received and copied to the persistent folder, as its
// download does. Each copy removes what an interrupted one left: at most one temporary is ever
// beside it.
Host::Testing::KillTarget LogoCopyTarget(const std::string& dir) {
    const std::string copy = dir + "/persistent/" + BundleUtility::LogoLoadingPrefabName();
    return {
        "logo bundle copy",
        [dir](std::uint64_t n) {
            World(dir);
            const std::string received = dir + "/received/logo";
            if (!Host::WriteFileAtomically(received, Content(n))) throw std::runtime_error("cannot receive the logo");
            BundleDownloader::PreprocessSpecialBundle(BundleUtility::LogoLoadingPrefabName(), received);
        },
        [dir, copy]() -> std::optional<std::uint64_t> {
            int temporaries = 0;
            for (const auto& entry : fs::directory_iterator(dir + "/persistent"))
                temporaries +=
                    Host::IsAtomicTemporary(entry.path().filename().string(), BundleUtility::LogoLoadingPrefabName());
            if (temporaries > 1) throw std::runtime_error(std::to_string(temporaries) + " temporaries of the copy");
            return WholeVersion(copy);
        },
    };
}

// The version the bytes hold whole; throws for bytes that are no whole version.
std::uint64_t WholeVersionOf(const std::string& bytes, const std::string& what) {
    if (!bytes.starts_with("version ")) throw std::runtime_error(what + " is not whole");
    const std::uint64_t k = std::stoull(bytes.substr(8));
    if (bytes != Content(k)) throw std::runtime_error(what + " is not whole");
    return k;
}

// State n: version "v<n>" of two web assets written to the web-asset cache, then its record file
// saved, as a load and the app's quit do. A start reads the record file and serves each recorded
// URL from its cache file; a file newer than its record (a kill before the record was saved) is
// fetched again once asked for at the newer version.
Host::Testing::KillTarget WebAssetCacheTarget(const std::string& dir) {
    static const std::vector<std::string> urls{"http://web.test/notice.txt", "http://web.test/banner.png"};
    return {
        "web asset cache",
        [dir](std::uint64_t n) {
            World(dir);
            static bool started = false;
            if (!started) {
                auto start = Qor::WebAssetsCaching::Initialize();
                start.MoveNext();
                started = true;
            }
            for (const auto& url : urls) Qor::WebAssetsCaching::WriteCache(url, "v" + std::to_string(n), Content(n));
            Qor::WebAssetsCaching::WaitForWrites();
            Qor::WebAssetsCaching::SaveManifest();
        },
        [dir]() -> std::optional<std::uint64_t> {
            Host::Engine engine(Options(dir));
            auto start = Qor::WebAssetsCaching::Initialize();
            start.MoveNext();
            CheckNoTemporaries(Qor::WebAssetsCaching::CachingPath());
            // The cache files first, in the order written, then the records.
            std::vector<std::uint64_t> held;
            for (const auto& url : urls) {
                const auto bytes = Qor::WebAssetsCaching::LoadFromCache(url);
                held.push_back(bytes ? WholeVersionOf(std::string(bytes->begin(), bytes->end()), url) : 0);
            }
            Qor::WebAssetsCachingManifest records;
            if (const auto bytes = Host::ReadWholeFile(Qor::WebAssetsCaching::CachingPath() + "/" +
                                                       Qor::WebAssetsCaching::ManifestName))
                records.Read({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
            for (const auto& url : urls) {
                std::uint64_t version = 0;
                for (const auto& record : records.assetCaches)
                    if (record.url == url) {
                        if (!record.version.starts_with("v")) throw std::runtime_error("a strange record " + url);
                        version = std::stoull(record.version.substr(1));
                    }
                if (version != 0 && !Qor::WebAssetsCaching::IsVersionCached(url, "v" + std::to_string(version)))
                    throw std::runtime_error("the start did not take the record of " + url);
                held.push_back(version);
            }
            return Host::Testing::StateOfOrderedWrites(held, "web asset cache entry ");
        },
        dir + "/persistent/WebAssets/" + Qor::WebAssetsCaching::ManifestName,
    };
}

// The manifest of version k: one bundle record whose hash is k's.
std::string ManifestOf(std::uint64_t k) {
    BundleDatas datas;
    auto data = std::make_shared<BundleData>();
    data->bundleName = "b" + std::to_string(k % 5);
    data->bundleHash = HashOf(k);
    datas.Datas.Add(data->bundleName, data);
    const auto bytes = BundleDatas::Encode(datas);
    return std::string(bytes.begin(), bytes.end());
}

// State n: the manifest of the source "hotfix" at version n pulled from the content server into
// the manifest cache, as an update pulls it; versions three behind are deleted, as the clean-up
// after an update deletes them.
Host::Testing::KillTarget ManifestCacheTarget(const std::string& dir) {
    const fs::path folder = dir + "/persistent/ManifestCache/hotfix";
    return {
        "cached bundle manifests",
        [dir](std::uint64_t n) {
            ChildWorld& w = World(dir);
            const std::string served = w.server.Folder() + "/android/manifest/hotfix/" + std::to_string(n);
            if (!Host::WriteFileAtomically(served, ManifestOf(n))) throw std::runtime_error("cannot serve");
            auto pull = BundleManifestDownloader::Get("hotfix", std::to_string(n));
            if (!StepUntil(w.engine, [&] { return pull.IsCompleted(); }) || !pull.Result())
                throw std::runtime_error("version " + std::to_string(n) + " was not pulled");
            if (n > 3) BundleManifestDownloader::Delete("hotfix", std::to_string(n - 3));
        },
        [dir, folder]() -> std::optional<std::uint64_t> {
            // The start (its clean-up runs as the saved list is read), then each cached version as
            // the manifest pull reads it; nothing asks the server.
            Host::Engine engine(Options(dir));
            auto start = BundleSourceMgr::Init();
            if (!StepUntil(engine, [&] { return start.IsCompleted(); })) throw std::runtime_error("the start hung");
            CheckNoTemporaries(folder);
            std::optional<std::uint64_t> newest;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                const std::string version = entry.path().filename().string();
                if (!BundleManifestDownloader::IsDecimalVersion(version))
                    throw std::runtime_error("a strange file " + entry.path().string());
                auto pull = BundleManifestDownloader::Get("hotfix", version);
                if (!StepUntil(engine, [&] { return pull.IsCompleted(); })) throw std::runtime_error("the pull hung");
                const auto manifest = pull.Result();
                const std::uint64_t k = std::stoull(version);
                if (!manifest || !manifest->GetBundleData("b" + std::to_string(k % 5)) ||
                    manifest->GetBundleData("b" + std::to_string(k % 5))->bundleHash != HashOf(k))
                    throw std::runtime_error("the cached manifest " + version + " does not load whole");
                newest = std::max(newest.value_or(0), k);
            }
            BundleManifestDownloader::Dispose();
            return newest;
        },
    };
}

// State n: the saved list of bundle sources holds the source "hotfix" at version n, saved as an
// update saves it.
Host::Testing::KillTarget SourceListTarget(const std::string& dir) {
    return {
        "saved bundle source list",
        [dir](std::uint64_t n) {
            ChildWorld& w = World(dir);
            auto list = std::make_shared<BundleSourceManifest>();
            auto source = std::make_shared<BundleSource>();
            source->name = "hotfix";
            source->version = std::to_string(n);
            source->update_type = UpdateType::UpdateInLogo;
            list->sources.push_back(source);
            BundleSourceMgr::SetRemote(list);
            auto save = BundleSourceMgr::SaveRemoteSourceManifestToCache();
            if (!StepUntil(w.engine, [&] { return save.IsCompleted(); }))
                throw std::runtime_error("the list was not saved");
        },
        [dir]() -> std::optional<std::uint64_t> {
            // Read as a start reads it, file or none, on a host of its own that is gone before the
            // next child is forked.
            Host::Engine engine(Options(dir));
            const fs::path folder = dir + "/persistent/ManifestCache";
            bool existed = false;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                const std::string name = entry.path().filename().string();
                existed = existed || (name.starts_with("sourceManifest_") && !Host::IsAtomicTemporary(name));
            }
            auto read = BundleSourceMgr::Init();
            if (!StepUntil(engine, [&] { return read.IsCompleted(); })) throw std::runtime_error("the read hung");
            CheckNoTemporaries(folder);
            const auto cached = BundleSourceMgr::Cached();
            if (!existed) return std::nullopt;
            const auto source = cached ? cached->Get("hotfix") : nullptr;
            if (!source) throw std::runtime_error("the saved list does not load");
            return std::stoull(source->version);
        },
    };
}

TEST(ResourceFilesKillTest, TheResourceFilesKilledMidWriteHoldOneWholeEarlierState) {
    Host::Testing::TempFolder folder{"resource-kill"};
    const std::string& dir = folder.path();
    Host::Log::SetConsoleEnabled(false);
    // Manifests are served by platform; the kind is a process-wide setting, put back at the end.
    const Host::PlatformKind kind = Host::Platform::Kind();
    Host::Platform::SetKind(Host::PlatformKind::Android);
    const auto report = Host::Testing::RunKills(
        {BundleCacheTarget(dir), DownloadsTarget(dir), SourceListTarget(dir), ManifestCacheTarget(dir),
         WebDownloadTarget(dir), LogoCopyTarget(dir), WebAssetCacheTarget(dir)},
        // A state is up to two downloads and a synced save: the children live long enough to finish some.
        {.kills = 200, .minLife = std::chrono::milliseconds(5), .maxLife = std::chrono::milliseconds(100)});
    Host::Platform::SetKind(kind);
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 200);
    ASSERT_EQ(report.midSaveOf.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_GT(report.midSaveOf[i], 0) << i;
        EXPECT_GT(report.lastRead[i], 20u) << i;
    }
}

}  // namespace
