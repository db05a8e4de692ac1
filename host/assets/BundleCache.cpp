/*
 * Keeps one process-wide set of cache settings behind a mutex and works out, from a URL and a
 * hash, where a version lives on disk. The first call that needs the settings sets the cache up
 * under the lock and sweeps out expired versions in the same step, so other callers wait until the
 * sweep is done. After that the disk itself is the record: presence checks and use stamps look at
 * the files each time, and no list of versions is held in memory.
 */
#include "host/assets/BundleCache.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "host/base/Log.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"

namespace Host {

namespace fs = std::filesystem;

namespace {

struct CacheState {
    std::mutex mutex;
    bool set = false;
    Cache cache;
};

CacheState& State() {
    static CacheState state;
    return state;
}

// The last path segment of the URL, without query, fragment or extension.
std::string_view UrlFileStem(std::string_view url) {
    // The query goes first, so a slash or dot inside it is not taken for the path's:
    // "cdn/ui.menu.bundle?v=1/2" gives "ui.menu".
    const auto end = url.find_first_of("?#");
    if (end != std::string_view::npos) url = url.substr(0, end);
    const auto slash = url.find_last_of("/\\");
    if (slash != std::string_view::npos) url = url.substr(slash + 1);
    const auto dot = url.rfind('.');
    // A name that only starts with a dot, such as ".bundle", stays whole instead of becoming an
    // empty folder name.
    if (dot != std::string_view::npos && dot > 0) url = url.substr(0, dot);
    return url;
}

// Deletes the versions whose record says they were last used longer ago than the delay, and the
// name folders left empty. A version without a readable record is kept: it may be downloading.
// The temporaries of records whose write was killed go first (a write under way keeps its own).
void RemoveExpired(const Cache& cache) {
    const std::int64_t now = Caching::InfoTimestamp(DateTime::UtcNow());
    std::error_code ec;
    for (const auto& name : fs::directory_iterator(cache.path, ec)) {
        if (!name.is_directory(ec)) continue;
        for (const auto& version : fs::directory_iterator(name.path(), ec)) {
            if (!version.is_directory(ec)) continue;
            const std::string infoPath = (version.path() / Caching::kInfoFile).string();
            RemoveStaleTemporaries(infoPath);
            const auto info = ReadWholeFile(infoPath, 4096);
            std::int64_t used = 0;
            if (!info || !Caching::ReadInfoTime(*info, &used)) continue;
            // Record times are ten-second units and the delay is seconds: with the default of
            // 12960000, a version goes once it is more than 1296000 units old.
            if ((now - used) * 10 > cache.expirationDelay) {
                std::error_code removeError;
                fs::remove_all(version.path(), removeError);
                if (removeError)
                    Log::Warning("Cannot remove the expired bundle version " + version.path().string() + ": " +
                                 removeError.message());
            }
        }
        if (fs::is_empty(name.path(), ec)) fs::remove(name.path(), ec);
    }
}

// The caller holds the state's mutex. `set` is raised even when the folder proves unusable, so
// setup is not tried again until Reset.
void SetUp(CacheState& state, const std::string& path, std::int64_t delay) {
    state.cache = Cache{path, false, false, delay};
    state.set = true;
    std::error_code ec;
    fs::create_directories(path, ec);
    // An unusable folder is reported where the folder itself is prepared; the cache answers as
    // invalid and its users fall back to asking the disk.
    if (ec || !fs::is_directory(path, ec)) {
        state.cache.ready = true;
        return;
    }
    RemoveExpired(state.cache);
    state.cache.valid = true;
    state.cache.ready = true;
}

// Returns a copy, so callers read it without the lock and do not see later changes.
Cache Current() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.set) SetUp(state, Folders::TemporaryCache() + "/BundleCache", Caching::kDefaultExpirationDelay);
    return state.cache;
}

}  // namespace

Cache Caching::CurrentCacheForWriting() {
    return Current();
}

void Caching::Reset(const std::string& path, std::int64_t expirationDelaySeconds) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    SetUp(state, path, expirationDelaySeconds);
}

void Caching::SetExpirationDelay(std::int64_t seconds) {
    // Runs a pending first setup now, as it would otherwise overwrite the new delay later. It must
    // come before the lock below: Current takes the same non-recursive mutex.
    Current();
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.cache.expirationDelay = seconds;
}

void Caching::SetReadyForTesting(bool ready) {
    Current();
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.cache.ready = ready;
}

// Builds the path without touching the version's files. URLs that differ only in folder or query
// share one folder when the hash is the same.
std::string Caching::VersionFolder(std::string_view url, const Hash128& hash) {
    if (!hash.IsValid()) return {};
    const Cache cache = Current();
    std::string folder = cache.path;
    folder += '/';
    folder += UrlFileStem(url);
    folder += '/';
    folder += hash.ToString();
    return folder;
}

bool Caching::IsVersionCached(std::string_view url, const Hash128& hash) {
    const std::string folder = VersionFolder(url, hash);
    if (folder.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(folder + "/" + kDataFile, ec) && fs::is_regular_file(folder + "/" + kInfoFile, ec);
}

bool Caching::MarkAsUsed(std::string_view url, const Hash128& hash) {
    // Without this check a record could be written for a version that has no data file.
    if (!IsVersionCached(url, hash)) return false;
    return WriteFileAtomically(VersionFolder(url, hash) + "/" + kInfoFile, InfoText(DateTime::UtcNow()));
}

std::int64_t Caching::InfoTimestamp(DateTime utc) {
    return (utc.Ticks() - DateTime::UnixEpochTicks) / 100000000;
}

std::string Caching::InfoText(DateTime utc) {
    return "-1\n" + std::to_string(InfoTimestamp(utc)) + "\n1\n" + kDataFile + "\n";
}

bool Caching::ReadInfoTime(std::string_view text, std::int64_t* tenSecondUnits) {
    const auto first = text.find('\n');
    if (first == std::string_view::npos) return false;
    const auto second = text.find('\n', first + 1);
    if (second == std::string_view::npos) return false;
    const std::string_view digits = text.substr(first + 1, second - first - 1);
    // At most 18 digits keep the value below 10^18, so the sum in the loop cannot overflow 64
    // bits.
    if (digits.empty() || digits.size() > 18) return false;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    *tenSecondUnits = value;
    return true;
}

}  // namespace Host
