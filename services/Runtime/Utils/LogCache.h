// Vyn::Utils::LogCache: the services client's log file cache. File lines gather in one 1 MiB
// buffer and are appended to the day file "vyn/log/log_yyyyMMdd.log" of the persistent folder by
// one pool task at a time, about once a minute; files older than five days go when the cache is
// made, and a day file stops growing at 50 MiB. One per running host, made on first use. Any thread.
#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/DateTime.h"
#include "host/base/ThreadPool.h"
#include "host/routine/Task.h"

namespace Vyn::Utils {

class LogCache : public std::enable_shared_from_this<LogCache> {
public:
    static constexpr std::size_t MAX_CACHE_SIZE = 1048576;
    static constexpr std::int64_t MAX_FILE_CACHE_SIZE = 52428800;
    static constexpr const char* CACHE_UPLOAD_TAG_KEY = "VYN_LOGCACHE_UPLOAD_TAG_KEY";
    static constexpr int maxDay = 5;
    static constexpr int maxAutoFlushSeconds = 60;

    // The running host's cache, made on first use (its expiry pass runs then); null when no host
    // runs. Other threads than the main one find it once the log switches have been set there.
    static std::shared_ptr<LogCache> Instance();
    // The running host's cache when it was made already; makes nothing.
    static std::shared_ptr<LogCache> Existing();

    // Made by Instance; writes through `pool` (none: flushes complete without writing).
    LogCache(Host::ThreadPool* pool, Host::DateTime utcNow);
    ~LogCache();
    LogCache(const LogCache&) = delete;
    LogCache& operator=(const LogCache&) = delete;

    // Appends the line's bytes behind the buffered ones. A line that does not fit starts a flush
    // and is appended once it has ended, when it fits then (otherwise dropped). Never waits.
    void WriteLog(std::string_view line);
    // Writes the buffered bytes to the day file on the pool; the future is ready when that is
    // done, or at once when a flush is running already or there is nothing to do.
    std::shared_future<void> Flush();
    // Starts a flush when collection is on and either 60 s have passed since the last one or the
    // buffer is full; does not wait.
    void FlushIfNeeded();

    // "<persistent>/vyn/log/log_yyyyMMdd.log" and ".zip" for the UTC date of `date`.
    static std::string GetCachePath(Host::DateTime date);
    static std::string GetCacheZipPath(Host::DateTime date);
    static std::string LogFolder();
    // All bytes of that date's day file; empty when it cannot be read.
    std::vector<std::uint8_t> GetCacheLogData(Host::DateTime date) const;
    // Deletes that date's ".zip" copy when there is one; false when the deletion failed.
    bool DeleteCacheLog(Host::DateTime date) const;
    // Deletes the log folder with its files.
    void ClearAllLog();

    // The copies sent on the server's request. Main thread.
    // When the day file at `path` exists: its gzip copy "<folder>/<name without extension>.zip",
    // made on the pool, and that path; otherwise "".
    static Host::Task<std::string> CompressLog(const std::string& path);
    // The gzip stream of `input` written over `output` on the pool (whole or not at all); yields
    // `output`, or fails with the reason.
    static Host::Task<std::string> CompressFile(const std::string& input, const std::string& output);
    // The served ids, in the preference store under CACHE_UPLOAD_TAG_KEY joined by "," (read from
    // an empty value as one empty id, which is written back with them): adds `id` when absent and
    // saves the store at once.
    static void TagUploadTask(const std::string& id);
    static bool GetIsUploaded(const std::string& id);

    // The day file this cache writes, fixed when it was made.
    const std::string& CachePath() const { return cachePath; }
    std::size_t CacheSize() const;
    Host::DateTime LastFlushTime() const;
    bool IsFlushing() const;
    // Waits for the flush in progress, if any (tests, and the host's end).
    void WaitForFlush();
    // The host is going: waits for the flush in progress; later flushes write nothing.
    void Detach();

private:
    void CheckExpiredLog(Host::DateTime now);
    void FlushNow();
    // What ends a flush that threw: its bytes stay for a later one.
    void FlushFailed(const std::string& message);
    // Under the lock: moves waiting lines behind the buffered bytes while they fit; drops the rest.
    void TakeWaiting();

    const std::string cachePath;
    mutable std::mutex mutex;  // the buffer, its count, the waiting lines, the flush state
    Host::ThreadPool* pool;    // guarded by mutex
    std::vector<std::uint8_t> cacheBuffer;
    std::size_t cacheSize = 0;
    // Lines that did not fit, in arrival order, for the end of the flush they started.
    std::deque<std::string> waiting;
    std::size_t waitingBytes = 0;
    Host::DateTime lastFlushTime;
    bool isFlushing = false;
    std::shared_future<void> flushing;
};

}  // namespace Vyn::Utils
