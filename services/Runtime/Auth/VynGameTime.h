// Vyn::VynGameTime: the services clock. It takes the server's Unix time from service replies and
// moves it on with the device's uptime counter, so that a changed device clock does not move it;
// a general clock (authorize replies, the character heartbeat) and an anti-addiction clock of its
// own, and conversions between date-times and Unix seconds or milliseconds. Per running host;
// main thread.
#pragma once

#include <cstdint>
#include <string>

#include "host/base/DateTime.h"

namespace Vyn {

class VynGameTime {
public:
    // Unix seconds of the general clock: the server time of the last update plus the uptime since;
    // the device's UTC time before any update and after the counter wrapped below the stored one.
    static std::int64_t Time();
    // The anti-addiction clock, in the same way.
    static std::int64_t AntiTime();
    // The device clock now as UTC Unix seconds (all three forms give the same number).
    static std::int64_t LocalTime();
    static std::int64_t GetLocalTimestamp() { return LocalTime(); }
    static std::int64_t GetUtcTimestamp() { return LocalTime(); }

    // A decimal text of Unix seconds above 0 sets the general clock; anything else is logged and
    // changes nothing. A valid update fires VynGameTimeUpdated (12) with the seconds at the next
    // pump.
    static void UpdateTime(const std::string& secText);
    static void UpdateTime(std::int64_t sec);
    // The same for the anti-addiction clock; fires nothing.
    static void UpdateAntiTime(const std::string& secText);
    static void UpdateAntiTime(std::int64_t sec);

    // The uptime counter in milliseconds, read as a signed 32-bit value (it wraps after 24.9 days).
    static std::int64_t GetSystemUptime();

    // Whole seconds since 1970 of the date-time taken to UTC (Local and Unspecified are local).
    static std::int64_t TicksToUtcTimestamp(const Host::DateTime& time);
    // Whole milliseconds since 1970 of the date-time's own value, without a conversion to UTC.
    static std::int64_t TicksToUtcTimestampMilliseconds(const Host::DateTime& time);
    // 1970-01-01 UTC plus the seconds or milliseconds; a count beyond year 9999 (or before year 1)
    // throws std::out_of_range.
    static Host::DateTime UnixTimestampToDateTime(std::int64_t seconds);
    static Host::DateTime UnixTimestampMillisecondsToDateTime(std::int64_t milliseconds);
};

}  // namespace Vyn
