// Qor::Common time stamps: milliseconds (and seconds) since 1970-01-01 00:00:00, truncated, and
// the dates they stand for. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/base/DateTime.h"

namespace Qor::Common {

// --- Time stamps (milliseconds since 1970-01-01 00:00:00, truncated) --------------------
inline constexpr std::int64_t UTC_1970_TICK = 621355968000000000;
inline Host::DateTime UTC_1970() {
    return Host::DateTime(UTC_1970_TICK);
}
std::int64_t GetUtcTime();
std::int64_t GetUtcTimestamp();
std::int64_t GetLocalTimestamp();
// The kind of `dateTime` is ignored.
std::int64_t ToUTCTimestamp(Host::DateTime dateTime);
std::int64_t TicksToUTCTimestamp(std::int64_t seconds);
std::int64_t TotalSeconds(Host::DateTime dateTime);
// "yyyy-MM-dd HH:mm:ss.ffffff" of now, UTC.
std::string GetFormatUTCTime();
// The epoch plus milliseconds as local wall time, no offset applied; not a number throws
// Host::FormatError.
Host::DateTime ConvertUnixTimeStampToDateTime(std::string_view strTimestamp);
// The epoch plus seconds: kind unspecified / kind UTC.
Host::DateTime ConvertUtcTimeStampToDateTime(std::int64_t timestamp);
Host::DateTime UnixTimestampToDateTime(std::int64_t timestamp);

}  // namespace Qor::Common
