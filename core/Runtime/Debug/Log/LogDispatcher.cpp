#include "core/Runtime/Debug/Log/LogDispatcher.h"

#include "host/base/Format.h"
#include "host/base/Threads.h"
#include "host/engine/Engine.h"
#include "host/loop/Application.h"

namespace Qor {

std::shared_ptr<LogFileWriter> LogDispatcher::m_LogWriter;
std::mutex LogDispatcher::s_WriterMutex;
bool LogDispatcher::m_Initialized = false;
Host::ListenerId LogDispatcher::s_MainListener = 0;
Host::ListenerId LogDispatcher::s_ThreadedListener = 0;

void LogDispatcher::Init() {
    if (m_Initialized) return;
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) return;
    auto writer = std::make_shared<LogFileWriter>(engine->pool());
    {
        std::lock_guard lock(s_WriterMutex);
        m_LogWriter = writer;
    }
    writer->Start();
    s_MainListener = Host::Log::MessageReceived().Add(&OnLogMessageReceived);
    s_ThreadedListener = Host::Log::MessageReceivedThreaded().Add(&OnLogMessageReceivedThreaded);
    // Once per host: a later Init on the same host finds it already there.
    Host::Application::Quitting().RemoveAll(&m_Initialized);
    Host::Application::Quitting().Add(&m_Initialized, &DeInit);
    m_Initialized = true;
}

void LogDispatcher::DeInit() {
    if (!m_Initialized) return;
    m_Initialized = false;
    Host::Log::MessageReceived().Remove(s_MainListener);
    Host::Log::MessageReceivedThreaded().Remove(s_ThreadedListener);
    std::shared_ptr<LogFileWriter> writer;
    {
        std::lock_guard lock(s_WriterMutex);
        writer.swap(m_LogWriter);
    }
    if (writer) writer->Release();
}

std::string LogDispatcher::LogFilePath() {
    std::lock_guard lock(s_WriterMutex);
    return m_LogWriter ? m_LogWriter->FilePath() : std::string();
}

void LogDispatcher::OnLogMessageReceived(const std::string& message, const std::string& stackTrace,
                                         Host::LogType type) {
    // Raised for the host's main thread only.
    LogFormat(message, stackTrace, type);
}

void LogDispatcher::OnLogMessageReceivedThreaded(const std::string& message, const std::string& stackTrace,
                                                 Host::LogType type) {
    // Main-thread lines arrive through both events; the other handler writes those.
    if (!Host::Threads::IsMainThread()) LogFormat(message, stackTrace, type);
}

std::string LogDispatcher::Record(const std::string& message, const std::string& stackTrace, Host::LogType type,
                                  Host::DateTime received) {
    return Host::Format("[{0}][{1:yyyy-MM-dd HH:mm:ss:fff}]{2}\n{3}", Host::LogTypeName(type), received, message,
                        stackTrace);
}

void LogDispatcher::LogFormat(const std::string& message, const std::string& stackTrace, Host::LogType type) {
    std::shared_ptr<LogFileWriter> writer;
    {
        std::lock_guard lock(s_WriterMutex);
        writer = m_LogWriter;
    }
    if (writer) writer->Write(Record(message, stackTrace, type, Host::DateTime::Now()));
}

}  // namespace Qor
