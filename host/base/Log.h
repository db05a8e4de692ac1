// Host::Log: the engine log. Info, warning, error, assert and exception lines from any thread; a
// listener event raised on the main thread for main-thread lines and one raised on the logging
// thread for every line; an optional console sink.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "host/base/EnumNames.h"
#include "host/base/Event.h"

namespace Host {

// In the engine's order; the names are what log files print.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
HOST_ENUM_NAMES(LogType, Error, Assert, Warning, Log, Exception);

const char* LogTypeName(LogType type);

class Log {
public:
    // (message, stack trace, type)
    using Received = Event<const std::string&, const std::string&, LogType>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Assert(std::string_view message);
    // "<Type>: <what>" with the stack trace the exception carries (may be empty).
    static void Exception(const std::exception& e);
    static void Exception(std::string_view typeName, std::string_view message, std::string_view stackTrace = {});
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Raised on the main thread, for lines logged on the main thread.
    static Received& MessageReceived();
    // Raised on the logging thread, for every line.
    static Received& MessageReceivedThreaded();

    // Console output (stdout for Log lines, stderr for the rest). On by default. The console's two
    // settings are per run (Host::RunSetting): set while a host runs, they go with it.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
    // The least severe lines the console shows: Error shows errors, asserts and exceptions,
    // Warning adds warnings, Log adds info lines (the default). Listeners get every line.
    static void SetConsoleLevel(LogType least);
    static LogType ConsoleLevel();

    // Drops every listener; the host does this when it shuts down.
    static void ResetListeners();
};

// A short stack trace of the calling thread (function names, innermost first), "" when unavailable.
std::string CaptureStackTrace(int skipFrames = 1, int maxFrames = 10);

}  // namespace Host
