// Time stamps of Qor::Common.
#include "core/Runtime/Common/CommonTime.h"

#include "host/base/NumberParse.h"

namespace Qor::Common {

// --- Time stamps ----------------------------------------------------------------------------

std::int64_t GetUtcTime() {
    return static_cast<std::int64_t>((Host::DateTime::UtcNow() - UTC_1970()).TotalMilliseconds());
}

std::int64_t GetUtcTimestamp() {
    return TicksToUTCTimestamp(Host::DateTime::UtcNow().Ticks());
}

std::int64_t GetLocalTimestamp() {
    // The local wall clock is counted as if it were UTC, so the result differs from
    // GetUtcTimestamp by the zone's offset.
    return TicksToUTCTimestamp(Host::DateTime::Now().Ticks());
}

std::int64_t ToUTCTimestamp(Host::DateTime dateTime) {
    return (dateTime - UTC_1970()).Ticks() / Host::TimeSpan::TicksPerMillisecond;
}

// The argument is a tick count, whatever its name. Integer division rounds toward zero, so a
// moment less than a millisecond before or after the epoch gives 0.
std::int64_t TicksToUTCTimestamp(std::int64_t seconds) {
    return (seconds - UTC_1970_TICK) / Host::TimeSpan::TicksPerMillisecond;
}

std::int64_t TotalSeconds(Host::DateTime dateTime) {
    return (dateTime - UTC_1970()).Ticks() / Host::TimeSpan::TicksPerSecond;
}

std::string GetFormatUTCTime() {
    return Host::DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss.ffffff");
}

Host::DateTime ConvertUnixTimeStampToDateTime(std::string_view strTimestamp) {
    const auto ms = Host::Parse<std::int64_t>(strTimestamp);
    // SpecifyKind only relabels the date: "0" gives midnight of 1970-01-01 marked Local in any
    // time zone.
    return Host::DateTime::SpecifyKind(UTC_1970().AddMilliseconds(static_cast<double>(ms)), Host::DateTimeKind::Local);
}

// Takes seconds, so a value from GetUtcTimestamp must be divided by 1000 first.
Host::DateTime ConvertUtcTimeStampToDateTime(std::int64_t timestamp) {
    return UTC_1970().AddSeconds(static_cast<double>(timestamp));
}

Host::DateTime UnixTimestampToDateTime(std::int64_t timestamp) {
    return Host::DateTime::UnixEpoch().AddSeconds(static_cast<double>(timestamp));
}

}  // namespace Qor::Common
