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

    const std::string& CurProcessStatsFileName() const { return _fileName; }
    const std::string& Folder() const { return _folder; }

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

    int CurCollectCount() const { return _curCollectCount.load(); }
    std::size_t QueuedCount();
    // Writes started on the pool and not yet ended.
    int WritesInFlight() const { return _writesInFlight.load(); }

private:
    void StartWrite();

    std::string _fileName;
    std::string _folder;
    Host::ThreadPool* _pool;
    std::atomic<int> _curCollectCount{0};
    std::atomic<int> _isWriting{0};
    std::atomic<int> _writesInFlight{0};
    // On the host's real-time clock (Host::Time); none before the first write. Guarded by _isWriting.
    std::optional<std::int64_t> _lastWriteTime;
    std::mutex _queueMutex;
    std::deque<RequestData> _cacheDatas;
};

}  // namespace Vyn::Utils::NetStats
