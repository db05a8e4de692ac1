#include "core/Runtime/Debug/Log/LogDispatcher.h"

#include <memory>

#include "host/base/Format.h"
#include "host/base/Threads.h"
#include "host/engine/Engine.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {
// One host's log file and the subscriptions that fill it; released when the host quits.
struct DispatchRun {
    explicit DispatchRun(Host::EngineContext&) {}
    ~DispatchRun() { Release(); }

    void Release() {
        if (!m_LogWriter) return;
        Host::Log::MessageReceived().Remove(s_MainListener);
        Host::Log::MessageReceivedThreaded().Remove(s_ThreadedListener);
        std::shared_ptr<LogFileWriter> writer = std::move(m_LogWriter);
        writer->Release();
    }

    // Set from Init to DeInit, also when the file could not be opened.
    std::shared_ptr<LogFileWriter> m_LogWriter;
    Host::ListenerId s_MainListener = 0, s_ThreadedListener = 0;
};
Host::EngineLocal<DispatchRun> g_run;
}  // namespace

void LogDispatcher::Init() {
    Host::Engine* engine = Host::Engine::Current();
    DispatchRun* run = g_run.Get();
    // Once per host: a later Init on the same host finds it already there.
    if (!engine || !run || run->m_LogWriter) return;
    auto writer = std::make_shared<LogFileWriter>(engine->pool());
    run->m_LogWriter = writer;
    writer->Start();
    run->s_MainListener = Host::Log::MessageReceived().Add(
        [writer](const std::string& message, const std::string& stackTrace, Host::LogType type) {
            OnLogMessageReceived(*writer, message, stackTrace, type);
        });
    run->s_ThreadedListener = Host::Log::MessageReceivedThreaded().Add(
        [writer](const std::string& message, const std::string& stackTrace, Host::LogType type) {
            OnLogMessageReceivedThreaded(*writer, message, stackTrace, type);
        });
}

void LogDispatcher::DeInit() {
    if (DispatchRun* run = g_run.Peek()) run->Release();
}

std::string LogDispatcher::LogFilePath() {
    const DispatchRun* run = g_run.Peek();
    return run && run->m_LogWriter ? run->m_LogWriter->FilePath() : std::string();
}

void LogDispatcher::OnLogMessageReceived(LogFileWriter& writer, const std::string& message,
                                         const std::string& stackTrace, Host::LogType type) {
    // Raised for the host's main thread only.
    LogFormat(writer, message, stackTrace, type);
}

void LogDispatcher::OnLogMessageReceivedThreaded(LogFileWriter& writer, const std::string& message,
                                                 const std::string& stackTrace, Host::LogType type) {
    // Main-thread lines arrive through both events; the other handler writes those.
    if (!Host::Threads::IsMainThread()) LogFormat(writer, message, stackTrace, type);
}

std::string LogDispatcher::Record(const std::string& message, const std::string& stackTrace, Host::LogType type,
                                  Host::DateTime received) {
    return Host::Format("[{0}][{1:yyyy-MM-dd HH:mm:ss:fff}]{2}\n{3}", Host::LogTypeName(type), received, message,
                        stackTrace);
}

void LogDispatcher::LogFormat(LogFileWriter& writer, const std::string& message, const std::string& stackTrace,
                              Host::LogType type) {
    writer.Write(Record(message, stackTrace, type, Host::DateTime::Now()));
}

}  // namespace Qor
