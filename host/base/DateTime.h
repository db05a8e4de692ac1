// Host::DateTime: a calendar time in 100-ns ticks since 0001-01-01 with a kind (UTC, local,
// unspecified), for time stamps, log-file names and dates in texts: Unix time, the system's time zone,
// custom format strings and strict parsing of the same. A plain value; any thread.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/base/Culture.h"
#include "host/base/EnumNames.h"
#include "host/base/TimeSpan.h"

namespace Host {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
HOST_ENUM_NAMES(DateTimeKind, Unspecified, Utc, Local);
enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };
HOST_ENUM_NAMES(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000;

    constexpr DateTime() = default;
    // Components outside their ranges (or ticks outside 0..MaxTicks) throw std::out_of_range.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime UtcNow();
    static DateTime Now();    // local wall-clock time, kind Local
    static DateTime Today();  // Now() at midnight

    // Kind Utc.
    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);
    // Of the UTC instant: a Local value is converted first; Utc and Unspecified are taken as UTC.
    // Rounded down to whole milliseconds / seconds.
    std::int64_t ToUnixTimeMilliseconds() const;
    std::int64_t ToUnixTimeSeconds() const;

    // Local converts to UTC, Unspecified is taken as local (and the reverse for ToLocalTime).
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }
    // The local time zone's offset from UTC at the UTC instant `utc`.
    static TimeSpan LocalOffset(DateTime utc);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    Host::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;

    // Each keeps the kind; a result outside the calendar throws std::out_of_range. The fractional
    // forms round to the nearest tick.
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clamped to the length of the resulting month (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // Differences and comparisons look at the ticks only, not the kinds.
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return AddTicks(-value.Ticks()); }
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    static bool IsLeapYear(int year);
    // Throws std::out_of_range for a month outside 1-12.
    static int DaysInMonth(int year, int month);

    // Invariant text by a custom format ("yyyy-MM-dd HH:mm:ss.fff") or a one-letter standard one ("G",
    // "o", "s", "u", ...); "" is "G" ("MM/dd/yyyy HH:mm:ss"). A malformed format throws Host::FormatError.
    std::string ToString(std::string_view format = {}) const;

    // The whole text must have the format's form, with valid fields; the result's kind is
    // Unspecified. Without a date in the format the date is today's; without a year, this year's.
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& result);
    // As TryParseExact; a mismatch throws Host::FormatError naming text and format.
    static DateTime ParseExact(std::string_view text, std::string_view format);

private:
    // The ticks of the UTC instant, Unspecified taken as UTC.
    std::int64_t UtcTicks() const;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

void FormatValue(std::string& out, const DateTime& value, std::string_view format, const Culture& culture);

}  // namespace Host
