#include "host/base/Log.h"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "host/base/RunSetting.h"
#include "host/base/Threads.h"
#include "host/base/TypeName.h"

namespace Host {

namespace {
// The console's settings; a run may set its own. Made on first use: lines may come from other
// files' static initialisers.
RunSetting<bool>& Console() {
    static RunSetting<bool> console{true};
    return console;
}
RunSetting<LogType>& ConsoleLevelSetting() {
    static RunSetting<LogType> level{LogType::Log};
    return level;
}
std::mutex g_consoleMutex;

Log::Received& MainEvent() {
    static Log::Received e;
    return e;
}
Log::Received& ThreadedEvent() {
    static Log::Received e;
    return e;
}

// A handler that logs from inside a handler would recurse forever; such lines go to the console only.
thread_local int t_depth = 0;

// The line handed to listeners, kept per thread so that a warm thread logs without allocating.
// Once the thread's buffers are destroyed (it is ending), lines use buffers of their own.
thread_local bool t_lineGone = false;
struct LineBuffers {
    std::string message, stack;
    ~LineBuffers() { t_lineGone = true; }
};
thread_local LineBuffers t_line;
constexpr std::size_t kKeptLineCapacity = 16 * 1024;

// 0 for the most severe lines (errors, asserts, exceptions), 1 for warnings, 2 for info lines.
int Severity(LogType type) {
    switch (type) {
        case LogType::Warning: return 1;
        case LogType::Log: return 2;
        default: return 0;
    }
}

// printf's precision that prints all of `text` (up to its first NUL, as a C string would).
int Precision(std::string_view text) {
    return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    if (Console().Get() && Severity(type) <= Severity(ConsoleLevelSetting().Get())) {
        std::lock_guard lock(g_consoleMutex);
        FILE* out = type == LogType::Log ? stdout : stderr;
        if (type == LogType::Log)
            std::fprintf(out, "%.*s\n", Precision(message), message.data());
        else
            std::fprintf(out, "%s: %.*s\n", LogTypeName(type), Precision(message), message.data());
        if (!stackTrace.empty()) std::fprintf(out, "%.*s\n", Precision(stackTrace), stackTrace.data());
        std::fflush(out);
    }
    if (t_depth > 0) return;
    ++t_depth;
    // Only a thread's outermost line gets here, so its kept buffers are free.
    std::string spareMessage, spareStack;
    std::string& msg = t_lineGone ? spareMessage : t_line.message;
    std::string& stack = t_lineGone ? spareStack : t_line.stack;
    msg.assign(message);
    stack.assign(stackTrace);
    try {
        if (Threads::IsMainThread()) MainEvent().Raise(msg, stack, type);
        ThreadedEvent().Raise(msg, stack, type);
    } catch (...) {
        // A listener's failure must not take the logging caller down with it.
    }
    // A rare long line does not stay with the thread.
    if (msg.capacity() > kKeptLineCapacity) std::string().swap(msg);
    if (stack.capacity() > kKeptLineCapacity) std::string().swap(stack);
    --t_depth;
}

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assert(std::string_view m) { Write(LogType::Assert, m); }

void Log::Exception(const std::exception& e) {
    Exception(TypeNameOf(typeid(e)), e.what(), {});
}

void Log::Exception(std::string_view typeName, std::string_view message, std::string_view stackTrace) {
    std::string line(typeName);
    line += ": ";
    line += message;
    Write(LogType::Exception, line, stackTrace);
}

Log::Received& Log::MessageReceived() { return MainEvent(); }
Log::Received& Log::MessageReceivedThreaded() { return ThreadedEvent(); }

void Log::SetConsoleEnabled(bool enabled) { Console().Set(enabled); }
bool Log::ConsoleEnabled() { return Console().Get(); }
void Log::SetConsoleLevel(LogType least) { ConsoleLevelSetting().Set(least); }
LogType Log::ConsoleLevel() { return ConsoleLevelSetting().Get(); }

void Log::ResetListeners() {
    MainEvent().Clear();
    ThreadedEvent().Clear();
}

std::string CaptureStackTrace(int skipFrames, int maxFrames) {
    void* frames[64];
    const int want = std::min(64, skipFrames + maxFrames + 1);
    const int n = backtrace(frames, want);
    char** symbols = backtrace_symbols(frames, n);
    if (!symbols) return {};
    std::string out;
    for (int i = skipFrames + 1; i < n; ++i) {
        std::string s = symbols[i];
        // "binary(mangled+0x12) [0x...]": show the demangled function where there is one.
        const auto open = s.find('(');
        const auto plus = s.find('+', open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1)
            s = Demangle(s.substr(open + 1, plus - open - 1).c_str());
        out += s;
        out += '\n';
    }
    std::free(symbols);
    return out;
}

}  // namespace Host
