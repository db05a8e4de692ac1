#include "core/Runtime/Debug/Log/LogDispatcher.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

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

namespace {
// Writes `value` as `width` digits (the year has four in every date a DateTime holds).
char* Digits(char* at, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
    return at + width;
}
}  // namespace

std::string LogDispatcher::Record(const std::string& message, const std::string& stackTrace, Host::LogType type,
                                  Host::DateTime received) {
    // Written piece by piece into one string of the right size: this runs for every line logged.
    char stamp[] = "][yyyy-MM-dd HH:mm:ss:fff]";
    // The date changes once a day: each thread keeps the last one it wrote.
    thread_local std::int64_t lastDay = -1;
    thread_local char date[10];
    const std::int64_t day = received.Ticks() / Host::TimeSpan::TicksPerDay;
    if (day != lastDay) {
        char* d = Digits(date, received.Year(), 4) + 1;
        d = Digits(d, received.Month(), 2) + 1;
        Digits(d, received.Day(), 2);
        date[4] = date[7] = '-';
        lastDay = day;
    }
    std::memcpy(stamp + 2, date, sizeof date);
    char* at = stamp + 2 + sizeof date + 1;
    at = Digits(at, received.Hour(), 2) + 1;
    at = Digits(at, received.Minute(), 2) + 1;
    at = Digits(at, received.Second(), 2) + 1;
    Digits(at, received.Millisecond(), 3);
    const std::string_view name = Host::LogTypeName(type);
    const std::string_view time(stamp, sizeof stamp - 1);
    std::string record;
    record.reserve(1 + name.size() + time.size() + message.size() + 1 + stackTrace.size());
    record += '[';
    record += name;
    record += time;
    record += message;
    record += '\n';
    record += stackTrace;
    return record;
}

void LogDispatcher::LogFormat(LogFileWriter& writer, const std::string& message, const std::string& stackTrace,
                              Host::LogType type) {
    writer.Write(Record(message, stackTrace, type, Host::DateTime::Now()));
}

}  // namespace Qor
