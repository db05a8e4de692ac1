/*
 * Builds, combines and prints durations held as one signed 64-bit tick count. Integer arithmetic
 * is done in 128 bits and narrowed by Checked, while floating-point input and scaling go through
 * FromUnits; both throw rather than wrap. ToString splits the magnitude into days, clock parts and
 * a fraction.
 */
#include "host/base/TimeSpan.h"

#include <cmath>
#include <stdexcept>

#include "host/base/FormatError.h"

namespace Host {

namespace {

TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan: the value is NaN");
    // std::round takes halves away from zero: 2.5 ticks become 3 and -2.5 become -3. Infinities
    // pass through to the range check below.
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // 2^63 is the first double beyond the tick range.
    if (!(ticks < 9223372036854775808.0 && ticks >= -9223372036854775808.0))
        throw std::overflow_error("TimeSpan: the value is too long");
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Narrows a 128-bit result back to ticks. The callers widen before they calculate, so the sum
// itself cannot overflow.
std::int64_t Checked(__int128 ticks) {
    if (ticks > INT64_MAX || ticks < INT64_MIN) throw std::overflow_error("TimeSpan: the value is too long");
    return static_cast<std::int64_t>(ticks);
}

// Expects v below 100; a larger value would give a first character that is not a digit.
void AppendTwo(std::string& out, unsigned v) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}

// Parts need not be in clock range and may differ in sign: 1 day and -1 hour give 23 hours. Only
// the total is checked.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(Checked(static_cast<__int128>(days) * TicksPerDay + static_cast<__int128>(hours) * TicksPerHour +
                     static_cast<__int128>(minutes) * TicksPerMinute + static_cast<__int128>(seconds) * TicksPerSecond +
                     static_cast<__int128>(milliseconds) * TicksPerMillisecond)) {}

TimeSpan TimeSpan::FromDays(double value) {
    return FromUnits(value, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double value) {
    return FromUnits(value, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return FromUnits(value, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return FromUnits(value, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return FromUnits(value, TicksPerMillisecond);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return TimeSpan(Checked(static_cast<__int128>(ticks_) + other.ticks_));
}
TimeSpan TimeSpan::operator-(TimeSpan other) const {
    return TimeSpan(Checked(static_cast<__int128>(ticks_) - other.ticks_));
}
TimeSpan TimeSpan::operator-() const {
    // Negating MinValue gives 2^63, one above the largest tick count, so it throws; Duration does
    // the same for that value.
    return TimeSpan(Checked(-static_cast<__int128>(ticks_)));
}
TimeSpan TimeSpan::Duration() const {
    return ticks_ < 0 ? -*this : *this;
}
TimeSpan TimeSpan::operator*(double factor) const {
    // The ticks pass through a double, so counts beyond 2^53 (about 28 years) can lose their
    // lowest digits, even with a factor of 1.
    return FromUnits(static_cast<double>(ticks_) * factor, 1);
}
TimeSpan TimeSpan::operator/(double divisor) const {
    // Dividing by zero gives an infinity, reported as overflow_error, or NaN for a zero span,
    // reported as invalid_argument.
    return FromUnits(static_cast<double>(ticks_) / divisor, 1);
}

std::string TimeSpan::ToString(std::string_view format) const {
    if (!(format.empty() || format == "c" || format == "t" || format == "T"))
        throw FormatError("Unsupported TimeSpan format: \"" + std::string(format) + "\"");
    std::string out;
    // The magnitude as unsigned, so that the smallest value has one too.
    const std::uint64_t magnitude =
        ticks_ < 0 ? ~static_cast<std::uint64_t>(ticks_) + 1 : static_cast<std::uint64_t>(ticks_);
    if (ticks_ < 0) out += '-';
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t rest = magnitude % TicksPerDay;
    // Days appear only when there are some: 90061 seconds print as "1.01:01:01", 3661 seconds as
    // "01:01:01".
    if (days > 0) {
        out += std::to_string(days);
        out += '.';
    }
    AppendTwo(out, static_cast<unsigned>(rest / TicksPerHour));
    out += ':';
    AppendTwo(out, static_cast<unsigned>(rest / TicksPerMinute % 60));
    out += ':';
    AppendTwo(out, static_cast<unsigned>(rest / TicksPerSecond % 60));
    if (const auto fraction = static_cast<unsigned>(rest % TicksPerSecond); fraction != 0) {
        // The added 10000000 keeps leading zeros: 1 ms is 10000 ticks, giving "10010000", and
        // skipping the first character leaves "0010000".
        const std::string digits = std::to_string(fraction + 10000000u);  // "1" and seven digits
        out += '.';
        out.append(digits, 1, 7);
    }
    return out;
}

// The culture is ignored, so the text is the same for all cultures.
void FormatValue(std::string& out, const TimeSpan& value, std::string_view format, const Culture&) {
    out += value.ToString(format);
}

}  // namespace Host
