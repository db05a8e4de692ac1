// Vyn::Utils::LogUtil: the services client's one logger. The console switch sends lines to the
// engine log; the collection switch formats them as UTC-stamped file lines for the log file cache.
// Every line is masked first (credentials, phone numbers, e-mail addresses; Network::Http::RedactText).
// I() is null while both switches are off, so callers test it and build no text. Any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/DateTime.h"
#include "host/base/EnumNames.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/routine/Task.h"

namespace Vyn::Utils {

// Levels of a file line; only Information, Warning and Error are written.
enum class LogLevel { All = 0, Information = 1, Warning = 2, Error = 3, Exception = 4, None = 5 };
HOST_ENUM_NAMES(LogLevel, All, Information, Warning, Error, Exception, None);

// One day's log file the server asks for ("enable_upload_logcache"): a served id is never served
// again; the date is the UTC day as "yyyyMMdd"; the file goes to the address with a PUT.
struct UploadLogCacheData {
    std::string ID;
    std::string Date;
    std::string UploadURL;
};

class LogUtil {
public:
    static constexpr const char* Tag = "[sdkvyn]";
    static constexpr const char* SocketTag = "[socket]";
    // Error lines carry at most this many stack frames.
    static constexpr int kStackFrames = 10;

    // The logger while either switch is on, otherwise null.
    static LogUtil* I();

    // Console: "[sdkvyn]" + tag + ": " + message. Collection: an Information file line.
    void Log(std::string_view message, std::string_view tag = {});
    // The console's formatted info line of `format` (composite "{0}" form) and the arguments, when
    // the format is not blank and there is an argument; no switch is tested and no file line written.
    template <typename... Args>
    void LogFormat(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) > 0)
            if (!Host::TextUtil::IsNullOrWhiteSpace(format)) Host::Log::Info(Host::Format(format, args...));
    }
    // Console: the message as a warning. Collection: a Warning file line.
    void LogWarning(std::string_view message);
    // Console: the message as a warning. Collection: an Error file line with the stack frames.
    void LogError(std::string_view message);
    // Console only: "[sdkvyn][socket]: " + message.
    void LogSocket(std::string_view message);
    void Assert(bool) {}
    void Assert(bool, std::string_view) {}

    // Set a switch and write "[sdkvyn] enable ..." or "[sdkvyn] disable ..." to the console. The
    // switches belong to the running host: they start off with each host and go off when it quits.
    static void SetInternalLogEnable(bool enable);
    static void SetCollectLogEnable(bool enable);
    static bool GetInternalLogEnable();
    static bool GetCollectLogEnable();

    // "[UTC yyyy-MM-dd HH:mm:ss.fff] [Level] tag content\n", and for Error up to ten " -at <frame>"
    // after it, without a newline after the last.
    static std::string GetLogString(LogLevel level, std::string_view tag, std::string_view content);

    // Registers a listener with the Android debug class; its lines come back through Log. Any
    // failure is swallowed.
    static void AddNativeLog();

    // Main thread. Serves the items one after another, each wholly before the next, and the lists
    // in the order they came; returns at once. A failure that escapes an item (a date that is not
    // eight digits) drops the rest of its list with "上传本地缓存日志文件发生异常。".
    static void UploadLogCache(std::vector<UploadLogCacheData> list);
    // One item: skipped when served already; today's buffered lines flushed first; the day's gzip
    // copy made unless one is left from an earlier try, sent, and on success the id tagged and the
    // copy deleted. No day file: nothing, the id untagged.
    static Host::Task<> UploadLogCache(UploadLogCacheData data);
    // Sends the file with a PUT of its length, streamed, to `url` (certificates checked, no
    // redirect followed); true when the answer is a success status.
    static Host::Task<bool> UploadToOssAsync(std::string url, std::string filePath);

    // The UTC time file lines and the cache go by: the running host's clock when one was set, else
    // the system's.
    static Host::DateTime UtcNow();
    // Main thread: the running host's UTC clock (tests; null restores the system's). The function
    // is called from any thread.
    static void SetUtcClock(std::function<Host::DateTime()> clock);

private:
    void Collect(LogLevel level, std::string_view message);
};

}  // namespace Vyn::Utils
