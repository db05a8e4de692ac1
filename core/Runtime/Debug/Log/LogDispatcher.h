// Qor::LogDispatcher: copies every engine log line, from every thread, into this run's log file.
// Init once on the main thread early at start-up; the writer belongs to that host and is released
// by itself when the app quits. The handlers run on the logging threads; the rest on the main thread.
#pragma once

#include <string>

#include "core/Runtime/Debug/Log/LogFileWriter.h"
#include "host/base/Log.h"

namespace Qor {

class LogDispatcher {
public:
    // Needs a running host (its thread pool writes the file); does nothing without one.
    static void Init();
    static void DeInit();
    // This run's log file, "" before Init or when it could not be opened.
    static std::string LogFilePath();

    // "[<type>][yyyy-MM-dd HH:mm:ss:fff]<message>\n<stack trace>" for the local time `received`.
    static std::string Record(const std::string& message, const std::string& stackTrace, Host::LogType type,
                              Host::DateTime received);

private:
    // The handlers hold the writer: a line being queued keeps it alive through DeInit.
    static void OnLogMessageReceived(LogFileWriter& writer, const std::string& message, const std::string& stackTrace,
                                     Host::LogType type);
    static void OnLogMessageReceivedThreaded(LogFileWriter& writer, const std::string& message,
                                             const std::string& stackTrace, Host::LogType type);
    static void LogFormat(LogFileWriter& writer, const std::string& message, const std::string& stackTrace,
                          Host::LogType type);
};

}  // namespace Qor
