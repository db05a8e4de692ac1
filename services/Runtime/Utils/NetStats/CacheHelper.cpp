/*
 * Collects records of finished requests in memory and appends them in batches to one file per run.
 * Put filters, counts and queues a record and, once the queue is full, has StartWrite post
 * WriteToFileIfNeed to the pool; going to the background posts the same write for a partly filled
 * queue. The queue has its own mutex, while the _isWriting flag admits one writer and protects the
 * time of the last write. The object must be owned by a shared_ptr, since a posted write holds a
 * reference to it.
 */
#include "services/Runtime/Utils/NetStats/CacheHelper.h"

#include <cstdio>
#include <filesystem>

#include "host/base/Format.h"
#include "host/base/Threads.h"
#include "host/loop/Time.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Utils::NetStats {

namespace {
constexpr const char* kTag = "HttpStats";

void Log(const std::string& line) {
    if (LogUtil* log = LogUtil::I()) log->Log(line, kTag);
}
}  // namespace

const std::vector<std::string>& CacheHelper::BlackApiList() {
    static const std::vector<std::string> list = {"/sdklog/upload", "/sdklog/batchupload", "/upload", "/upload/new"};
    return list;
}

CacheHelper::CacheHelper(std::int64_t startMillis, std::string folder, Host::ThreadPool* pool)
    : _fileName(std::to_string(startMillis)), _folder(std::move(folder)), _pool(pool) {}

bool CacheHelper::CheckBlackList(const std::string& path) {
    // Compares the end of the path, so "/v1/upload" is refused while "/upload/2" is recorded.
    for (const std::string& api : BlackApiList())
        if (path.size() >= api.size() && path.compare(path.size() - api.size(), api.size(), api) == 0) return true;
    return false;
}

void CacheHelper::Put(const std::string& url, const std::optional<std::string>& method, const std::string& serviceName,
                      std::int64_t reqMillis, std::int32_t httpCode, const std::optional<std::string>& result) {
    try {
        auto data = RequestData::Create(url, method, serviceName, reqMillis, httpCode, result);
        if (!data) return;
        if (CheckBlackList(*data->Path)) {
            Log("hit blackApiList , request api path=" + *data->Path);
            return;
        }
        // The 10000th record is still taken and the 10001st is dropped. Requests refused by the
        // list above do not use up this allowance.
        if (_curCollectCount.fetch_add(1) + 1 > AllowMaxCollectCount) {
            Log("current collect count has over max count.");
            return;
        }
        // The text is made before the record is moved into the queue, as the record's contents are
        // gone afterwards.
        const std::string text = data->ToString();
        std::size_t queued = 0;
        {
            std::lock_guard lock(_queueMutex);
            _cacheDatas.push_back(std::move(*data));
            queued = _cacheDatas.size();
        }
        Log(Host::Format("cached Data={0}, thread={1}", text, Host::Threads::CurrentId()));
        // Holds for the 20th record and for each later one until a write has drained the queue, so
        // a write turned away by the one-second rule is tried again by the next Put.
        if (queued >= static_cast<std::size_t>(MaxMemoryCacheCount)) StartWrite();
    } catch (const std::exception& e) {
        Log(Host::Format("Put = {0}", e.what()));
    }
}

void CacheHelper::StartWrite() {
    if (!_pool) return;
    // Counted before posting, because the pool may finish the task before Post returns; a refused
    // post takes the count back.
    ++_writesInFlight;
    const bool posted = _pool->Post([self = shared_from_this()] {
        self->WriteToFileIfNeed();
        --self->_writesInFlight;
    });
    if (!posted) --_writesInFlight;
}

void CacheHelper::OnBackgroundChanged() {
    Log(Host::Format("onBackgroundChanged,thread={0}", Host::Threads::CurrentId()));
    StartWrite();
}

std::size_t CacheHelper::QueuedCount() {
    std::lock_guard lock(_queueMutex);
    return _cacheDatas.size();
}

std::string CacheHelper::GetCacheFilePath() {
    std::error_code ec;
    if (!std::filesystem::exists(_folder, ec)) std::filesystem::create_directories(_folder, ec);
    return _folder + "/" + _fileName;
}

void CacheHelper::WriteToFileIfNeed() {
    {
        std::lock_guard lock(_queueMutex);
        if (_cacheDatas.empty()) return;
    }
    int idle = 0;
    // A second writer leaves at once instead of waiting; the records stay queued for a later
    // write.
    if (!_isWriting.compare_exchange_strong(idle, 1)) return;
    const std::int64_t now = Host::Time::RealtimeMilliseconds();
    // After a write at 5000 ms, a try at 5999 is turned away and one at 6000 goes through. The
    // flag must be given back on this early return, or no later write could start.
    if (_lastWriteTime && now - *_lastWriteTime < 1000) {
        _isWriting.exchange(0);
        return;
    }
    try {
        // Set before the file is touched, so a failed attempt also starts the one-second pause.
        _lastWriteTime = now;
        const std::string path = GetCacheFilePath();
        Log("WriteToFileIfNeed, start = " + path);
        std::vector<RequestData> taken;
        {
            // The lock covers just the move out of the queue, so Put is not held up by the
            // formatting and file access below.
            std::lock_guard lock(_queueMutex);
            while (!_cacheDatas.empty() && taken.size() < static_cast<std::size_t>(MaxMemoryCacheCount)) {
                taken.push_back(std::move(_cacheDatas.front()));
                _cacheDatas.pop_front();
            }
        }
        std::string lines;
        for (const RequestData& data : taken) lines += data.ToJson() + "\n";
        std::FILE* file = std::fopen(path.c_str(), "ab");
        if (!file) throw std::runtime_error("cannot open " + path);
        const bool written = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
        // Buffered data may reach the disk only at the flush or close, so a full disk can show up
        // here after fwrite has succeeded.
        const bool flushed = std::fflush(file) == 0;
        const bool closed = std::fclose(file) == 0;
        if (!written || !flushed || !closed) throw std::runtime_error("cannot write " + path);
        Log("WriteToFileIfNeed, finish = " + path);
    } catch (const std::exception& e) {
        Log(Host::Format("WriteToFileIfNeed failed = {0}", e.what()));
    }
    // Placed after the catch so that a failed write releases the flag too.
    _isWriting.exchange(0);
}

}  // namespace Vyn::Utils::NetStats
