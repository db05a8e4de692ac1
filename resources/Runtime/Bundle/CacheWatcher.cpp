/*
 * Keeps an in-memory index of the bundle hashes found in the cache folder, so that many lookups
 * need no disk access. Start scans the folder once, while marks made during the scan collect in a
 * second pair of sets that is merged in at the end. All state is behind one mutex, which is
 * released before waits, host cache calls and file checks. Without a usable index, lookups fall
 * back to the host cache or the disk.
 */
#include "resources/Runtime/Bundle/CacheWatcher.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/assets/BundleCache.h"
#include "host/base/CancellationToken.h"
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Hash128.h"
#include "host/base/OperationCanceled.h"
#include "host/device/PlatformKind.h"
#include "host/loop/Application.h"
#include "host/loop/EngineContext.h"
#include "host/routine/PoolTask.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/Preferences.h"

namespace Qor::ResourceManagement {

namespace fs = std::filesystem;

namespace {

using HashSet = std::unordered_set<std::string>;

// A scan can put one hash in both sets, when its folder holds a complete and a partial file;
// marking a hash moves it from one to the other.
struct Sets {
    HashSet cached;
    HashSet downloading;
};

// While valid is true, main is set, and the lookups dereference it on that ground. Ready without
// valid means start-up is over but there is no index.
struct WatcherState {
    std::mutex mutex;
    bool ready = false;
    bool valid = false;
    std::string cachePath;
    // Present while a scan runs, so that Stop has something to cancel.
    std::optional<Host::CancellationSource> token;
    std::optional<Sets> main;
    // Receives marks while the scan runs, because main is not yet valid then.
    std::optional<Sets> temp;
    bool quitHooked = false;
};

WatcherState& W() {
    static WatcherState state;
    return state;
}

bool Holds(const HashSet& set, std::string_view hash) {
    return set.find(std::string(hash)) != set.end();
}

// The hash is the name of the data file's folder.
std::string FolderName(std::string_view path) {
    // Example: in "c/ab/ab/__data" the last separator is at 7 and the one before at 4, so the
    // result is the two characters from 5, "ab". A path without a named folder gives "".
    const auto last = path.find_last_of("/\\");
    if (last == std::string_view::npos || last == 0) return {};
    const auto before = path.find_last_of("/\\", last - 1);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    return std::string(path.substr(start, last - start));
}

// Every "__data*" file under the cache folder: complete ("__data") or partial.
Sets Collect(const std::string& cachePath, const Host::CancellationToken& token) {
    Sets found;
    std::error_code ec;
    // A cache folder that does not exist yet is an empty index, not a failed scan.
    if (!fs::is_directory(cachePath, ec)) return found;
    fs::recursive_directory_iterator it(cachePath, ec), end;
    if (ec) throw std::runtime_error("Cannot read " + cachePath + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw std::runtime_error("Cannot read " + cachePath + ": " + ec.message());
        // Checked for each entry, so Stop can end a long walk early.
        if (token.IsCancellationRequested()) throw Host::OperationCanceled();
        const std::string name = it->path().filename().string();
        if (name.rfind("__data", 0) != 0 || !it->is_regular_file(ec)) continue;
        const std::string path = it->path().string();
        const std::string hash = FolderName(path);
        if (hash.empty()) continue;
        (name == "__data" ? found.cached : found.downloading).insert(hash);
    }
    return found;
}

// Asks the host's own cache, with the hash serving as both name and parsed version.
bool HostHas(std::string_view hash) {
    return Host::Caching::IsVersionCached(hash, Host::Hash128::Parse(hash));
}

// Returns true once the scan's findings are in main. Failure and cancellation both give false
// rather than an exception, so Init can always finish its state.
Host::Task<bool> InitFromCache(Host::CancellationToken token) {
    try {
        auto cache = Host::Caching::CurrentCacheForWriting();
        if (!(cache.valid && cache.ready)) {
            // The cache is fetched again after the wait, because the earlier copy still holds the
            // old flags.
            auto cacheReady = Host::WaitUntilAsync([] { return Host::Caching::CurrentCacheForWriting().ready; }, token);
            co_await cacheReady;
            cache = Host::Caching::CurrentCacheForWriting();
        }
        // A cache the host could not set up never becomes valid: the watcher works without sets.
        if (!cache.valid) throw std::runtime_error("the bundle cache " + cache.path + " cannot be used");

        const int sync = Host::Preferences::GetInt(CacheWatcher::kCollectSyncKey, 0);
        const auto started = std::chrono::steady_clock::now();
        std::string path;
        {
            std::lock_guard lock(W().mutex);
            path = W().cachePath;
        }
        Sets found;
        // A stored value of 1 scans on the calling thread, which is then blocked for the whole
        // walk; any other value uses the pool.
        if (sync == 1)
            found = Collect(path, token);
        else {
            // Named first: temporaries inside an awaited expression are not safe with this compiler.
            auto collect = Host::RunOnPool([path, token] { return Collect(path, token); });
            found = co_await collect;
        }
        // Catches a cancellation that came after the walk's last check, before the result is
        // merged.
        if (token.IsCancellationRequested()) throw Host::OperationCanceled();
        {
            std::lock_guard lock(W().mutex);
            // Release may have dropped the sets while the scan was running.
            if (W().main) {
                W().main->cached.merge(found.cached);
                W().main->downloading.merge(found.downloading);
            }
        }
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        if (D* d = D::I())
            DExtensions::Log(*d, Host::Format("CacheWatcher InitFromCache took {0} ms", static_cast<std::int64_t>(took)),
                             "InitFromCache");
        co_return true;
    } catch (...) {
        // A scan cut short because its host is going (the watcher is released on quit) is no
        // failure to report; a Stop while the host runs is.
        const Host::EngineContext* engine = Host::EngineContext::Current();
        const bool hostGoing = !engine || engine->IsShutDown();
        if (!(hostGoing && Host::IsOperationCanceled(std::current_exception()))) {
            const auto caught = Host::CaughtException::Of(std::current_exception(), Host::WithStackTrace{});
            D::Error("[CacheWatcher] InitFromCache failed: " + caught.message + "\n" + caught.stackTrace);
        }
        co_return false;
    }
}

Host::Task<> Init() {
    Host::CancellationToken token;
    {
        std::lock_guard lock(W().mutex);
        // Once ready, a further Start does not scan again until Release clears the flag.
        if (W().ready) co_return;
        W().main.emplace();
        W().temp.emplace();
        W().token.emplace();
        token = W().token->Token();
        // The flag keeps repeated starts from adding the handler twice; the state's address is the
        // key by which Release removes it.
        if (!W().quitHooked) {
            W().quitHooked = true;
            Host::Application::Quitting().Add(&W(), [] { CacheWatcher::Release(); });
        }
    }
    // The lock's block has ended by now. Holding it across the wait would block marks and lookups
    // for the whole scan.
    auto scan = InitFromCache(token);
    const bool ok = co_await scan;
    std::lock_guard lock(W().mutex);
    if (ok && W().main && W().temp) {
        // Adds what was marked while the folder was being walked, since the scan may have passed
        // those folders already.
        for (const auto& hash : W().temp->cached) W().main->cached.insert(hash);
        for (const auto& hash : W().temp->downloading) W().main->downloading.insert(hash);
    } else if (W().main) {
        // After a failure main is emptied and valid stays false, so nobody relies on a partial
        // index.
        W().main->cached.clear();
        W().main->downloading.clear();
    }
    // From here marks go to main if it is valid; otherwise there is no set for them and they are
    // ignored.
    W().temp.reset();
    W().ready = true;
    W().valid = ok && W().main.has_value();
    W().token.reset();
}

}  // namespace

Host::Task<> CacheWatcher::Start(bool /*initFromCacheSync*/) {
    {
        std::lock_guard lock(W().mutex);
        // Stored before the scan, which reads it, and also needed by GetCacheFilePath when no
        // index is built.
        W().cachePath = Host::Caching::CurrentCacheForWriting().path;
        // On iPhone no scan is made: the watcher is ready at once but not valid, so version
        // lookups go straight to the host cache.
        if (Host::Platform::Kind() == Host::PlatformKind::IPhone) {
            W().ready = true;
            W().valid = false;
            co_return;
        }
    }
    auto init = Init();
    co_await init;
}

// Cancels a running scan, which then finishes as a failed one; without a scan this does nothing.
void CacheWatcher::Stop() {
    std::lock_guard lock(W().mutex);
    if (W().token) W().token->Cancel();
    W().token.reset();
}

void CacheWatcher::Release() {
    // Called before the lock is taken, because Stop locks the same mutex and std::mutex is not
    // recursive.
    Stop();
    std::lock_guard lock(W().mutex);
    W().main.reset();
    W().temp.reset();
    W().ready = false;
    W().valid = false;
    if (W().quitHooked) {
        Host::Application::Quitting().RemoveAll(&W());
        W().quitHooked = false;
    }
}

bool CacheWatcher::Ready() {
    std::lock_guard lock(W().mutex);
    return W().ready;
}

bool CacheWatcher::Valid() {
    std::lock_guard lock(W().mutex);
    return W().valid;
}

bool CacheWatcher::IsVersionCached(std::string_view hash) {
    {
        std::lock_guard lock(W().mutex);
        // The index can only rule a hash out. When it holds the hash, or is not valid, the host
        // has the last word.
        if (W().valid && !Holds(W().main->cached, hash)) return false;
    }
    return HostHas(hash);
}

// A false result with dataExists true means the file is on disk but the host does not count the
// version as cached.
bool CacheWatcher::IsVersionCached(std::string_view cacheFilePath, std::string& hash, bool& dataExists) {
    if (cacheFilePath.empty()) throw std::invalid_argument("Invalid cache file path");
    hash = FolderName(cacheFilePath);
    dataExists = false;
    bool valid;
    {
        std::lock_guard lock(W().mutex);
        // The flag is copied so that the host and disk calls below run without the lock.
        valid = W().valid;
        if (valid && !Holds(W().main->cached, hash)) return false;
    }
    if (!valid) {
        dataExists = HostHas(hash);
        return dataExists;
    }
    if (HostHas(hash)) {
        dataExists = true;
        return true;
    }
    std::error_code ec;
    dataExists = fs::exists(std::string(cacheFilePath), ec);
    if (!dataExists) {
        std::lock_guard lock(W().mutex);
        // The file has gone, so its entry is removed and the next lookup stops at the index. Main
        // is tested again because Release may have run since the first lock.
        if (W().main) W().main->cached.erase(hash);
    }
    return false;
}

bool CacheWatcher::Exists(std::string_view hash) {
    {
        std::lock_guard lock(W().mutex);
        if (W().valid) return Holds(W().main->cached, hash);
    }
    std::error_code ec;
    return fs::exists(GetCacheFilePath(hash), ec);
}

bool CacheWatcher::Contains(std::string_view hash) {
    std::lock_guard lock(W().mutex);
    // Without an index, absence cannot be shown, so the answer is true; false means the hash is in
    // neither set.
    if (!W().valid) return true;
    return Holds(W().main->downloading, hash) || Holds(W().main->cached, hash);
}

void CacheWatcher::MarkCached(std::string_view hash) {
    std::lock_guard lock(W().mutex);
    // Picks the live index, or the collecting sets during a scan. With neither, the mark is
    // dropped.
    Sets* sets = W().valid ? &*W().main : W().temp ? &*W().temp : nullptr;
    if (!sets) return;
    sets->cached.insert(std::string(hash));
    sets->downloading.erase(std::string(hash));
}

void CacheWatcher::MarkDownloading(std::string_view hash) {
    std::lock_guard lock(W().mutex);
    Sets* sets = W().valid ? &*W().main : W().temp ? &*W().temp : nullptr;
    if (!sets) return;
    sets->downloading.insert(std::string(hash));
    // The hash leaves the cached set, so version lookups report it as missing until MarkCached
    // moves it back.
    sets->cached.erase(std::string(hash));
}

std::string CacheWatcher::GetCacheFilePath(std::string_view hash) {
    std::string path;
    {
        std::lock_guard lock(W().mutex);
        path = W().cachePath;
    }
    const std::string h(hash);
    // The hash names two nested folders. Example: path "c" and hash "ab" give "c/ab/ab/__data",
    // from which FolderName gets "ab" back.
    return path + "/" + h + "/" + h + "/__data";
}

}  // namespace Qor::ResourceManagement
