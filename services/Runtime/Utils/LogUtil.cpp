#include "services/Runtime/Utils/LogUtil.h"

#include <atomic>
#include <exception>

#include "host/engine/Engine.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogRun.h"

namespace Vyn::Utils {

namespace {
// The switches are read on every call from any thread, so they are plain flags; the running
// host's log state turns them off when it goes, and only a host's log state turns them on.
std::atomic<bool> g_enableInternalLog{false};
std::atomic<bool> g_enableCollectLog{false};
LogUtil g_logger;

constexpr const char* kDebugClass = "com.vyn.sdk.debug.Debug";
constexpr const char* kDebugListener = "com.vyn.sdk.debug.IDebugListener";

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information: return "Information";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Exception: return "Exception";
        case LogLevel::None: return "None";
        default: return "All";
    }
}

// No logging operation lets a failure out to its caller: a line that cannot be written is lost.
template <typename F>
void Quietly(F&& write) {
    try {
        write();
    } catch (...) {
    }
}

void SetSwitch(std::atomic<bool>& flag, bool enable) {
    // Turning a switch on needs the host whose end turns it off again.
    if (enable && !Detail::TheLogRun().Get()) return;
    flag.store(enable, std::memory_order_relaxed);
}
}  // namespace

namespace Detail {
LogRun::LogRun() {
    if (Host::Engine* engine = Host::Engine::Current()) pool = &engine->pool();
}

void LogRun::OnHostQuit() {
    std::shared_ptr<LogCache> last;
    {
        std::lock_guard lock(cacheMutex);
        last = cache;
    }
    // The last flush (the quit relay's) ends first, with the switches it was started under.
    if (last) last->Detach();
    g_enableInternalLog = false;
    g_enableCollectLog = false;
}

RunShared<LogRun>& TheLogRun() {
    // Never destroyed: a host that ends after the statics still finds it.
    static auto* run = new RunShared<LogRun>();
    return *run;
}
}  // namespace Detail

LogUtil* LogUtil::I() {
    return g_enableInternalLog.load(std::memory_order_relaxed) || g_enableCollectLog.load(std::memory_order_relaxed)
               ? &g_logger
               : nullptr;
}

void LogUtil::Collect(LogLevel level, std::string_view message) {
    if (!GetCollectLogEnable()) return;
    if (auto cache = LogCache::Instance()) cache->WriteLog(GetLogString(level, Tag, message));
}

void LogUtil::Log(std::string_view message, std::string_view tag) {
    Quietly([&] {
        if (GetInternalLogEnable()) Host::Log::Info(std::string(Tag) + std::string(tag) + ": " + std::string(message));
        Collect(LogLevel::Information, message);
    });
}

void LogUtil::LogWarning(std::string_view message) {
    Quietly([&] {
        if (GetInternalLogEnable()) Host::Log::Warning(message);
        Collect(LogLevel::Warning, message);
    });
}

void LogUtil::LogError(std::string_view message) {
    Quietly([&] {
        if (GetInternalLogEnable()) Host::Log::Warning(message);
        Collect(LogLevel::Error, message);
    });
}

void LogUtil::LogSocket(std::string_view message) {
    Quietly([&] {
        if (GetInternalLogEnable()) Host::Log::Info(std::string(Tag) + SocketTag + ": " + std::string(message));
    });
}

void LogUtil::SetInternalLogEnable(bool enable) {
    SetSwitch(g_enableInternalLog, enable);
    Host::Log::Info(enable ? "[sdkvyn] enable sdkvyn log" : "[sdkvyn] disable sdkvyn log");
}

void LogUtil::SetCollectLogEnable(bool enable) {
    SetSwitch(g_enableCollectLog, enable);
    Host::Log::Info(enable ? "[sdkvyn] enable sdkvyn collect log" : "[sdkvyn] disable sdkvyn collect log");
}

bool LogUtil::GetInternalLogEnable() {
    return g_enableInternalLog.load(std::memory_order_relaxed);
}

bool LogUtil::GetCollectLogEnable() {
    return g_enableCollectLog.load(std::memory_order_relaxed);
}

std::string LogUtil::GetLogString(LogLevel level, std::string_view tag, std::string_view content) {
    std::string line = "[UTC " + UtcNow().ToString("yyyy-MM-dd HH:mm:ss.fff") + "] [" + LevelName(level) + "] " +
                       std::string(tag) + " " + std::string(content) + "\n";
    if (level != LogLevel::Error) return line;
    // Starting at this call, so that the first two frames are the logger's own.
    const std::string trace = Host::CaptureStackTrace(0, kStackFrames);
    int frames = 0;
    for (std::string_view rest = trace; !rest.empty() && frames < kStackFrames; ++frames) {
        const auto end = rest.find('\n');
        line += " -at ";
        line += rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return line;
}

void LogUtil::AddNativeLog() {
    try {
        auto listener = std::make_shared<Platform::Android::JavaProxy>(kDebugListener);
        listener->On("onLog", [](const std::vector<Platform::Android::Value>& args) -> Platform::Android::Value {
            const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
            if (LogUtil* log = I()) log->Log(text ? *text : std::string());
            return {};
        });
        Platform::Android::JavaClass(kDebugClass).CallStatic("setDebugListener", Platform::Android::ProxyRef(listener));
    } catch (...) {
        // The Android side's lines are a bonus; without its debug class the log works as before.
    }
}

Host::DateTime LogUtil::UtcNow() {
    if (auto run = Detail::TheLogRun().Live())
        if (auto clock = run->clock.load(); clock && *clock) return (*clock)();
    return Host::DateTime::UtcNow();
}

void LogUtil::SetUtcClock(std::function<Host::DateTime()> clock) {
    auto run = Detail::TheLogRun().Get();
    if (!run) return;
    run->clock.store(clock ? std::make_shared<const Detail::LogRun::Clock>(std::move(clock)) : nullptr);
}

}  // namespace Vyn::Utils
