/*
 * Keeps two independent server-synchronised clocks, a general one and an "anti" one, each as a
 * pair: the server's seconds and the local uptime at which they arrived. An update stores the
 * pair, and a read adds the uptime elapsed since then, so later changes to the device's wall clock
 * do not shift the result. Until a valid update arrives, or when there is no running host, reads
 * give the local UTC time instead. Both clocks share the same reading, parsing and storing
 * helpers, which differ only in the log texts handed to them.
 */
#include "services/Runtime/Auth/VynGameTime.h"

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

// Zero seconds mean "never synchronised": Store accepts nothing below 1, so Read can use that
// bound to detect an unset clock.
struct Clocks {
    explicit Clocks(Host::EngineContext& /*engine*/) {}
    std::int64_t _serverTimestampSec = 0;
    std::int64_t _updateUpTimeMillSec = 0;
    std::int64_t antiServerTimeStampSec = 0;
    std::int64_t antiUpdateUpTimeMillSec = 0;
};
Host::EngineLocal<Clocks> g_clocks;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// The texts of one of the two clocks.
struct ClockTexts {
    const char* fallback;
    // Formatted by its own call, so its placeholders start again at {0}.
    const char* fallbackTail;
    // When null, Read logs nothing on its normal path and only the fallback leaves a line.
    const char* computed;  // none for the anti-addiction clock
    const char* textInvalid;
    const char* textException;
    const char* secInvalid;
    const char* updated;
};
// The initialisers are matched by position, so their order must follow the fields of ClockTexts,
// and the placeholders the argument order in Read and Store.
constexpr ClockTexts kGeneral{
    "Return vyn game time with local time.uptime={0} updateUpTimeMillSec={1}",
    " serverTimestampSec={0} localTime={1}",
    "Return vyn game time with calculate.uptime={0} updateUpTimeMillSec={1} serverTimestampSec={2}",
    "Fail update game time while sec text invalid. ",
    "Exception update game time.e=",
    "Fail update game time while sec invalid. ",
    "Update game time: {0} serverTimestampSec={1} updateUpTimeMillSec={2}",
};
constexpr ClockTexts kAnti{
    "Return vyn game ANTI time with local time.uptime={0} antiUpdateUpTimeMillSec={1}",
    " antiServerTimeStampSec={0} localTime={1}",
    nullptr,
    "Fail update game ANTI time while sec text invalid. ",
    "Exception update game ANTI time.e=",
    "Fail update game ANTI time while sec invalid. ",
    "Update game ANTI time: {0} serverAntiTimestampSec={1} antiUpdateUpTimeMillSec={2}",
};

std::int64_t Read(std::int64_t serverSec, std::int64_t updateUptime, const ClockTexts& texts) {
    const std::int64_t uptime = VynGameTime::GetSystemUptime();
    // An uptime below the stored one means the counter restarted since the update; the difference
    // would be negative and pull the time backwards, so the pair is not used.
    if (uptime < updateUptime || serverSec < 1) {
        const std::int64_t local = VynGameTime::LocalTime();
        Log(Host::Format(texts.fallback, uptime, updateUptime) + Host::Format(texts.fallbackTail, serverSec, local));
        return local;
    }
    if (texts.computed) Log(Host::Format(texts.computed, uptime, updateUptime, serverSec));
    // Uptime counts milliseconds and the division drops the partial second: 1000 s stored at
    // uptime 5000 and read at 7999 gives 1000 + 2999 / 1000 = 1002.
    return serverSec + (uptime - updateUptime) / 1000;
}

// The seconds of a text, or none (logged) for a blank, non-positive or non-integer one.
std::optional<std::int64_t> SecondsOf(const std::string& text, const ClockTexts& texts) {
    std::int64_t sec = 0;
    if (Host::TextUtil::IsNullOrWhiteSpace(text)) {
        Log(texts.textInvalid + text);
        return std::nullopt;
    }
    if (!Utils::TryParseInt64(text, sec)) {
        Log(texts.textException + std::string("the text is not an integer number of seconds ") + text);
        return std::nullopt;
    }
    if (sec <= 0) {
        Log(texts.textInvalid + text);
        return std::nullopt;
    }
    return sec;
}

// Stores the pair; false (logged) for seconds below 1.
bool Store(std::int64_t sec, std::int64_t& serverSec, std::int64_t& updateUptime, const ClockTexts& texts) {
    // Repeats the lower bound of SecondsOf because the numeric overloads can be called directly,
    // without any text being parsed.
    if (sec < 1) {
        Log(texts.secInvalid + std::to_string(sec));
        return false;
    }
    // Both references point into the host's Clocks and must change together; a rejected value
    // returns earlier and leaves the previous pair working.
    updateUptime = VynGameTime::GetSystemUptime();
    Log(Host::Format(texts.updated, VynGameTime::LocalTime(), sec, updateUptime));
    serverSec = sec;
    return true;
}

}  // namespace

std::int64_t VynGameTime::Time() {
    const Clocks* clocks = g_clocks.Get();
    return clocks ? Read(clocks->_serverTimestampSec, clocks->_updateUpTimeMillSec, kGeneral) : LocalTime();
}

std::int64_t VynGameTime::AntiTime() {
    const Clocks* clocks = g_clocks.Get();
    return clocks ? Read(clocks->antiServerTimeStampSec, clocks->antiUpdateUpTimeMillSec, kAnti) : LocalTime();
}

std::int64_t VynGameTime::LocalTime() {
    return TicksToUtcTimestamp(Host::DateTime::UtcNow());
}

void VynGameTime::UpdateTime(const std::string& secText) {
    if (const auto sec = SecondsOf(secText, kGeneral)) UpdateTime(*sec);
}

// The event is fired only after the pair is stored, so a listener calling Time() already gets the
// new value; a rejected update fires nothing.
void VynGameTime::UpdateTime(std::int64_t sec) {
    Clocks* clocks = g_clocks.Get();
    if (!clocks || !Store(sec, clocks->_serverTimestampSec, clocks->_updateUpTimeMillSec, kGeneral)) return;
    if (V3SDKManager* hub = V3SDKManager::Instance())
        hub->FireEvent(V3SDKManager::V3EventType::VynGameTimeUpdated, {Host::Any(sec)});
}

void VynGameTime::UpdateAntiTime(const std::string& secText) {
    if (const auto sec = SecondsOf(secText, kAnti)) UpdateAntiTime(*sec);
}

// Unlike the general clock, a successful update here raises no event.
void VynGameTime::UpdateAntiTime(std::int64_t sec) {
    if (Clocks* clocks = g_clocks.Get())
        Store(sec, clocks->antiServerTimeStampSec, clocks->antiUpdateUpTimeMillSec, kAnti);
}

std::int64_t VynGameTime::GetSystemUptime() {
    return static_cast<std::int64_t>(Host::Clock::TickCount());
}

std::int64_t VynGameTime::TicksToUtcTimestamp(const Host::DateTime& time) {
    const Host::DateTime utc = time.Kind() == Host::DateTimeKind::Utc ? time : time.ToUniversalTime();
    // Whole seconds, truncated toward zero: 1.5 s after the epoch gives 1.
    return (utc.Ticks() - Host::DateTime::UnixEpochTicks) / Host::TimeSpan::TicksPerSecond;
}

std::int64_t VynGameTime::TicksToUtcTimestampMilliseconds(const Host::DateTime& time) {
    return (time.Ticks() - Host::DateTime::UnixEpochTicks) / Host::TimeSpan::TicksPerMillisecond;
}

// The checked conversions: a count beyond the calendar throws std::out_of_range before any
// multiplication could overflow.
Host::DateTime VynGameTime::UnixTimestampToDateTime(std::int64_t seconds) {
    return Host::DateTime::FromUnixTimeSeconds(seconds);
}

Host::DateTime VynGameTime::UnixTimestampMillisecondsToDateTime(std::int64_t milliseconds) {
    return Host::DateTime::FromUnixTimeMilliseconds(milliseconds);
}

}  // namespace Vyn
