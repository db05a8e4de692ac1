// Qor::LogDispatcher: copies every engine log line, from every thread, into this run's log file.
// Init once on the main thread early at start-up; DeInit runs by itself when the app quits. The
// handlers run on the logging threads.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "core/Runtime/Debug/Log/LogFileWriter.h"
#include "host/base/Event.h"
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
    static void OnLogMessageReceived(const std::string& message, const std::string& stackTrace, Host::LogType type);
    static void OnLogMessageReceivedThreaded(const std::string& message, const std::string& stackTrace,
                                             Host::LogType type);
    static void LogFormat(const std::string& message, const std::string& stackTrace, Host::LogType type);

    // Shared with the logging threads: a line being queued keeps the writer alive through DeInit.
    static std::shared_ptr<LogFileWriter> m_LogWriter;
    static std::mutex s_WriterMutex;
    static bool m_Initialized;
    static Host::ListenerId s_MainListener, s_ThreadedListener;
};

}  // namespace Qor
