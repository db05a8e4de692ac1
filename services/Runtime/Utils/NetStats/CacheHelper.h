// Vyn::Utils::NetStats::CacheHelper: the queue of measured requests and the writer of this run's
// statistics file: records gather in memory and are appended twenty at a time, at most one write
// at a time and one a second, on the pool. Put and the queries: any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/base/ThreadPool.h"
#include "services/Runtime/Utils/NetStats/RequestData.h"

namespace Vyn::Utils::NetStats {

class CacheHelper : public std::enable_shared_from_this<CacheHelper> {
public:
    static constexpr int AllowMaxCollectCount = 10000;
    static constexpr int MaxMemoryCacheCount = 20;
    // Paths whose requests are never recorded (the uploads of logs and files).
    static const std::vector<std::string>& BlackApiList();

    // `startMillis` names this run's file in `folder`; writes go to `pool` (none: no writes).
    CacheHelper(std::int64_t startMillis, std::string folder, Host::ThreadPool* pool);

    const std::string& CurProcessStatsFileName() const { return fileName_; }
    const std::string& Folder() const { return folder_; }

    // Records one finished request; a full queue starts a write on the pool.
    void Put(const std::string& url, const std::optional<std::string>& method, const std::string& serviceName,
             std::int64_t reqMillis, std::int32_t httpCode, const std::optional<std::string>& result);
    // Whether the path ends with one of BlackApiList.
    static bool CheckBlackList(const std::string& path);
    // Appends up to twenty queued records to the run's file, on the calling thread; does nothing
    // while another write runs or within a second of the last one.
    void WriteToFileIfNeed();
    // The run's file; makes the folder when missing.
    std::string GetCacheFilePath();
    // The app went to the background: writes what is queued (at most twenty), on the pool.
    void OnBackgroundChanged();

    int CurCollectCount() const { return curCollectCount_.load(); }
    std::size_t QueuedCount();
    // Writes started on the pool and not yet ended.
    int WritesInFlight() const { return writesInFlight_.load(); }

private:
    void StartWrite();

    std::string fileName_;
    std::string folder_;
    Host::ThreadPool* pool_;
    std::atomic<int> curCollectCount_{0};
    std::atomic<int> isWriting_{0};
    std::atomic<int> writesInFlight_{0};
    // On the host's real-time clock (Host::Time); none before the first write. Guarded by isWriting_.
    std::optional<std::int64_t> lastWriteTime_;
    std::mutex queueMutex_;
    std::deque<RequestData> cacheDatas_;
};

}  // namespace Vyn::Utils::NetStats
