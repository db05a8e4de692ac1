#include "services/Runtime/Utils/LogCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "host/base/CaughtException.h"
#include "host/base/Gzip.h"
#include "host/base/Log.h"
#include "host/routine/PoolTask.h"
#include "host/storage/Folders.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Utils/LogRun.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Utils {

namespace fs = std::filesystem;

namespace {
// The file name's date: the eight characters behind "log_".
constexpr std::size_t kDateAt = 4;
constexpr std::size_t kDateLength = 8;

std::shared_future<void> Ready() {
    std::promise<void> done;
    done.set_value();
    return done.get_future().share();
}

std::string DayName(Host::DateTime date) {
    const Host::DateTime utc = date.Kind() == Host::DateTimeKind::Local ? date.ToUniversalTime() : date;
    return utc.ToString("yyyyMMdd");
}

// What the cache reports where its own log may be the failing part.
void ToStandardOutput(const std::string& line) {
    Host::Log::Info(line);
}
}  // namespace

std::shared_ptr<LogCache> LogCache::Instance() {
    auto run = Detail::MakeRun();
    if (!run) return nullptr;
    Detail::CacheOf(*run);
    std::lock_guard lock(run->cacheMutex);
    return run->cache;
}

std::shared_ptr<LogCache> LogCache::Existing() {
    auto run = Detail::TheLogRun().Live();
    if (!run) return nullptr;
    std::lock_guard lock(run->cacheMutex);
    return run->cache;
}

LogCache::LogCache(Host::ThreadPool* pool, Host::DateTime utcNow)
    : cachePath(GetCachePath(utcNow)), pool(pool), cacheBuffer(MAX_CACHE_SIZE), lastFlushTime(utcNow) {
    CheckExpiredLog(utcNow);
}

LogCache::~LogCache() = default;

void LogCache::CheckExpiredLog(Host::DateTime now) {
    const fs::path folder = LogFolder();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        return;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().generic_string();
        const std::string name = it->path().filename().string();
        std::string failure;
        Host::DateTime day;
        if (name.size() < kDateAt + kDateLength)
            failure = "the file name is too short to hold a date";
        else if (!Host::DateTime::TryParseExact(name.substr(kDateAt, kDateLength), "yyyyMMdd", day))
            failure = "\"" + name.substr(kDateAt, kDateLength) + "\" is not a date";
        else if ((now - day).TotalDays() > maxDay) {
            std::error_code removed;
            if (!fs::remove(it->path(), removed) && removed) failure = removed.message();
        }
        if (!failure.empty()) ToStandardOutput("CheckExpiredLog remove cache failed,path is " + path + ": " + failure);
    }
}

void LogCache::WriteLog(std::string_view line) {
    {
        std::lock_guard lock(mutex);
        if (waiting.empty() && cacheSize + line.size() <= MAX_CACHE_SIZE) {
            std::memcpy(cacheBuffer.data() + cacheSize, line.data(), line.size());
            cacheSize += line.size();
            return;
        }
        // Waits behind the flush, as long as the lines already waiting leave room for it.
        if (line.size() <= MAX_CACHE_SIZE && waitingBytes + line.size() <= MAX_CACHE_SIZE) {
            waiting.emplace_back(line);
            waitingBytes += line.size();
        }
    }
    Flush();
}

void LogCache::TakeWaiting() {
    while (!waiting.empty()) {
        const std::string& line = waiting.front();
        if (cacheSize + line.size() <= MAX_CACHE_SIZE) {
            std::memcpy(cacheBuffer.data() + cacheSize, line.data(), line.size());
            cacheSize += line.size();
        }
        waitingBytes -= line.size();
        waiting.pop_front();
    }
}

std::shared_future<void> LogCache::Flush() {
    std::unique_lock lock(mutex);
    if (isFlushing) return Ready();
    isFlushing = true;
    Host::ThreadPool* writer = pool;
    auto done = std::make_shared<std::promise<void>>();
    flushing = done->get_future().share();
    std::shared_future<void> result = flushing;
    lock.unlock();
    auto self = shared_from_this();
    const bool posted = writer && writer->Post([self, done] {
        try {
            self->FlushNow();
        } catch (...) {
            self->FlushFailed(Host::CaughtException::Current().message);
        }
        done->set_value();
    });
    if (!posted) {
        lock.lock();
        isFlushing = false;
        TakeWaiting();
        lock.unlock();
        done->set_value();
    }
    return result;
}

void LogCache::FlushNow() {
    auto finish = [this](bool stamp) {
        std::lock_guard lock(mutex);
        if (stamp) lastFlushTime = LogUtil::UtcNow();
        isFlushing = false;
        TakeWaiting();
    };
    if (!LogUtil::GetCollectLogEnable()) return finish(false);
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex);
        count = cacheSize;
    }
    if (count == 0) return finish(true);

    std::FILE* file = std::fopen(cachePath.c_str(), "ab");
    if (!file) {
        ToStandardOutput("Write cache file failed: " + std::string(std::strerror(errno)) + ": " + cachePath);
        return finish(true);
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length >= 0 && static_cast<std::int64_t>(length) + static_cast<std::int64_t>(count) > MAX_FILE_CACHE_SIZE) {
        std::fclose(file);
        LogUtil::SetCollectLogEnable(false);
        if (LogUtil* log = LogUtil::I()) log->Log("Log cache file size is too large, not write now.");
        return finish(false);
    }
    // The bytes below `count` stay as they are while other threads append behind them.
    const bool written =
        length >= 0 && std::fwrite(cacheBuffer.data(), 1, count, file) == count && std::fflush(file) == 0;
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        ToStandardOutput("Write cache file failed: " + std::string(std::strerror(error)) + ": " + cachePath);
        return finish(true);
    }
    {
        std::lock_guard lock(mutex);
        std::memmove(cacheBuffer.data(), cacheBuffer.data() + count, cacheSize - count);
        cacheSize -= count;
    }
    finish(true);
}

void LogCache::FlushFailed(const std::string& message) {
    ToStandardOutput("Write cache file failed: " + message);
    std::lock_guard lock(mutex);
    lastFlushTime = LogUtil::UtcNow();
    isFlushing = false;
    TakeWaiting();
}

void LogCache::FlushIfNeeded() {
    if (!LogUtil::GetCollectLogEnable()) return;
    bool due = false;
    {
        std::lock_guard lock(mutex);
        due =
            (LogUtil::UtcNow() - lastFlushTime).TotalSeconds() > maxAutoFlushSeconds || cacheSize > MAX_CACHE_SIZE - 1;
    }
    if (due) Flush();
}

std::string LogCache::LogFolder() {
    return Host::Folders::Persistent() + "/vyn/log";
}

std::string LogCache::GetCachePath(Host::DateTime date) {
    return LogFolder() + "/log_" + DayName(date) + ".log";
}

std::string LogCache::GetCacheZipPath(Host::DateTime date) {
    return LogFolder() + "/log_" + DayName(date) + ".zip";
}

std::vector<std::uint8_t> LogCache::GetCacheLogData(Host::DateTime date) const {
    std::ifstream in(GetCachePath(date), std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    return bytes;
}

bool LogCache::DeleteCacheLog(Host::DateTime date) const {
    std::error_code ec;
    fs::remove(GetCacheZipPath(date), ec);
    return !ec;
}

void LogCache::ClearAllLog() {
    const std::string folder = LogFolder();
    std::error_code ec;
    if (!fs::exists(folder, ec)) return;
    fs::remove_all(folder, ec);
    if (ec)
        if (LogUtil* log = LogUtil::I())
            log->Log("ClearAllLog remove cache failed,path is " + folder + ": " + ec.message());
}

Host::Task<std::string> LogCache::CompressLog(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        Host::TaskCompletionSource<std::string> none;
        none.TrySetResult(std::string());
        return none.Task();
    }
    const fs::path day(path);
    return CompressFile(path, (day.parent_path() / day.stem()).generic_string() + ".zip");
}

Host::Task<std::string> LogCache::CompressFile(const std::string& input, const std::string& output) {
    return Host::RunOnPool([input, output] {
        std::string error;
        if (!Host::Gzip::CompressFile(input, output, &error)) throw std::runtime_error(error);
        return output;
    });
}

namespace {
std::vector<std::string> UploadedIds() {
    std::vector<std::string> ids;
    const std::string stored = Host::Preferences::GetString(LogCache::CACHE_UPLOAD_TAG_KEY, "");
    std::string_view rest = stored;
    for (;;) {
        const auto comma = rest.find(',');
        ids.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}
}  // namespace

void LogCache::TagUploadTask(const std::string& id) {
    std::vector<std::string> ids = UploadedIds();
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.push_back(id);
    std::string joined;
    for (std::size_t i = 0; i < ids.size(); ++i) joined += (i ? "," : "") + ids[i];
    Host::Preferences::SetString(CACHE_UPLOAD_TAG_KEY, joined);
    Host::Preferences::Save();
}

bool LogCache::GetIsUploaded(const std::string& id) {
    const std::vector<std::string> ids = UploadedIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::size_t LogCache::CacheSize() const {
    std::lock_guard lock(mutex);
    return cacheSize;
}

Host::DateTime LogCache::LastFlushTime() const {
    std::lock_guard lock(mutex);
    return lastFlushTime;
}

bool LogCache::IsFlushing() const {
    std::lock_guard lock(mutex);
    return isFlushing;
}

void LogCache::WaitForFlush() {
    std::shared_future<void> pending;
    {
        std::lock_guard lock(mutex);
        if (!isFlushing) return;
        pending = flushing;
    }
    if (pending.valid()) pending.wait();
}

void LogCache::Detach() {
    {
        std::lock_guard lock(mutex);
        pool = nullptr;
    }
    WaitForFlush();
}

}  // namespace Vyn::Utils
