#include "services/Runtime/Utils/LogUtil.h"

#include <atomic>
#include <cstdint>
#include <exception>

#include "host/engine/Engine.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogMask.h"
#include "services/Runtime/Utils/LogRun.h"

namespace Vyn::Utils {

namespace {
// Process-wide: the switches are read on every call from any thread, so they are plain flags; the
// running host's log state turns them off when it goes, and only a host's log state turns them on.
std::atomic<bool> g_enableInternalLog{false};
std::atomic<bool> g_enableCollectLog{false};
// Process-wide: it holds nothing; I() hands it out while a switch is on.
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
    if (enable && !Detail::MakeRun()) return;
    flag.store(enable, std::memory_order_relaxed);
}

// Process-wide: moves on whenever a host's log state is made or ends, so that threads look for the
// current one.
std::atomic<std::uint64_t> g_runGeneration{1};

// "yyyy-MM-dd HH:mm:ss.fff", written by hand: it stands in every file line.
void AppendStamp(std::string& out, Host::DateTime t) {
    struct Field {
        int value;
        int digits;
        char after;
    };
    const Field fields[] = {{t.Year(), 4, '-'},   {t.Month(), 2, '-'},  {t.Day(), 2, ' '},         {t.Hour(), 2, ':'},
                            {t.Minute(), 2, ':'}, {t.Second(), 2, '.'}, {t.Millisecond(), 3, '\0'}};
    for (const Field& f : fields) {
        char digits[4];
        int value = f.value;
        for (int i = f.digits - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
        out.append(digits, static_cast<std::size_t>(f.digits));
        if (f.after) out += f.after;
    }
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
    g_runGeneration.fetch_add(1);
}

std::shared_ptr<LogRun> MakeRun() {
    const auto before = TheLogRun().Live();
    auto run = TheLogRun().Get();
    // Published by Get: the threads that look again now find it.
    if (run != before) g_runGeneration.fetch_add(1);
    return run;
}

LogRun* CurrentRun() {
    // Process-wide, per thread: the log state this thread found last, and when; looked up again
    // once the generation moves.
    thread_local std::shared_ptr<LogRun> held;
    thread_local std::uint64_t heldGeneration = 0;
    const std::uint64_t generation = g_runGeneration.load(std::memory_order_acquire);
    if (generation != heldGeneration) {
        held = TheLogRun().Live();
        heldGeneration = generation;
    }
    return held.get();
}

LogCache& CacheOf(LogRun& run) {
    if (LogCache* cache = run.cacheRaw.load(std::memory_order_acquire)) return *cache;
    std::lock_guard lock(run.cacheMutex);
    if (!run.cache) {
        run.cache = std::make_shared<LogCache>(run.pool, LogUtil::UtcNow());
        run.cacheRaw.store(run.cache.get(), std::memory_order_release);
    }
    return *run.cache;
}

RunShared<LogRun>& TheLogRun() {
    // Process-wide, never destroyed: only the key of each host's value; a host that ends after the
    // statics still finds it.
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
    if (Detail::LogRun* run = Detail::CurrentRun()) Detail::CacheOf(*run).WriteLog(GetLogString(level, Tag, message));
}

void LogUtil::Log(std::string_view given, std::string_view tag) {
    Quietly([&] {
        const std::string message = RedactText(given);
        if (GetInternalLogEnable()) Host::Log::Info(std::string(Tag) + std::string(tag) + ": " + std::string(message));
        Collect(LogLevel::Information, message);
    });
}

void LogUtil::LogWarning(std::string_view given) {
    Quietly([&] {
        const std::string message = RedactText(given);
        if (GetInternalLogEnable()) Host::Log::Warning(message);
        Collect(LogLevel::Warning, message);
    });
}

void LogUtil::LogError(std::string_view given) {
    Quietly([&] {
        const std::string message = RedactText(given);
        if (GetInternalLogEnable()) Host::Log::Warning(message);
        Collect(LogLevel::Error, message);
    });
}

void LogUtil::LogSocket(std::string_view given) {
    Quietly([&] {
        const std::string message = RedactText(given);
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
    std::string line;
    line.reserve(48 + tag.size() + content.size());
    line += "[UTC ";
    AppendStamp(line, UtcNow());
    line += "] [";
    line += LevelName(level);
    line += "] ";
    line += tag;
    line += ' ';
    line += content;
    line += '\n';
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
    if (Detail::LogRun* run = Detail::CurrentRun(); run && run->hasClock.load(std::memory_order_acquire))
        if (auto clock = run->clock.Load(); clock && *clock) return (*clock)();
    return Host::DateTime::UtcNow();
}

void LogUtil::SetUtcClock(std::function<Host::DateTime()> clock) {
    auto run = Detail::MakeRun();
    if (!run) return;
    const bool given = static_cast<bool>(clock);
    run->clock.Store(given ? std::make_shared<const Detail::LogRun::Clock>(std::move(clock)) : nullptr);
    run->hasClock.store(given, std::memory_order_release);
}

}  // namespace Vyn::Utils
