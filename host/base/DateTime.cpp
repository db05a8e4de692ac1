#include "host/base/DateTime.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "host/base/AsciiText.h"
#include "host/base/Clock.h"
#include "host/base/FormatError.h"

namespace Host {

namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbreviations[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::int64_t DaysBeforeYear(int year) {
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw std::out_of_range("DateTime: year or month out of range");
    if (day < 1 || day > DateTime::DaysInMonth(year, month)) throw std::out_of_range("DateTime: day out of range");
    const int* toMonth = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return (DaysBeforeYear(year) + toMonth[month - 1] + day - 1) * kTicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::out_of_range("DateTime: time of day out of range");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

struct Ymd {
    int year;
    int month;
    int day;
    int dayOfYear;  // 0-based
};

Ymd Split(std::int64_t ticks) {
    std::int64_t n = ticks / kTicksPerDay;
    const std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    const std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    Ymd r{};
    r.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    r.dayOfYear = static_cast<int>(n);
    const int* toMonth = DateTime::IsLeapYear(r.year) ? kDaysToMonth366 : kDaysToMonth365;
    int m = 1;
    while (n >= toMonth[m]) ++m;
    r.month = m;
    r.day = static_cast<int>(n - toMonth[m - 1] + 1);
    return r;
}

std::int64_t CheckedTicks(long double ticks) {
    if (!(ticks >= 0 && ticks <= static_cast<long double>(DateTime::MaxTicks)))
        throw std::out_of_range("DateTime: the result is outside the calendar");
    return static_cast<std::int64_t>(ticks);
}

// Seconds east of UTC of the local zone at the UTC instant `unixSeconds`.
long LocalOffsetSeconds(std::int64_t unixSeconds) {
    // localtime_r takes a lock and reads the zone's rules, and every log line asks for the local
    // time: each thread keeps the offset of the second it asked last, for as long as the zone that
    // tzset last read is the same one.
    struct Last {
        bool valid = false;
        std::int64_t second = 0;
        long offset = 0;
        const char* names[2] = {nullptr, nullptr};
        long zone = 0;
        int dst = 0;
        bool Same(std::int64_t s) const {
            return valid && second == s && names[0] == tzname[0] && names[1] == tzname[1] && zone == timezone &&
                   dst == daylight;
        }
    };
    thread_local Last last;
    if (last.Same(unixSeconds)) return last.offset;
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    last = Last{true, unixSeconds, local.tm_gmtoff, {tzname[0], tzname[1]}, timezone, daylight};
    return local.tm_gmtoff;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

void AppendPadded(std::string& out, std::int64_t value, int width) {
    const std::string digits = std::to_string(value);
    for (int k = static_cast<int>(digits.size()); k < width; ++k) out += '0';
    out += digits;
}

void AppendOffset(std::string& out, std::int64_t offsetTicks, int letters) {
    out += offsetTicks < 0 ? '-' : '+';
    const std::int64_t minutes = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
    AppendPadded(out, minutes / 60, letters >= 2 ? 2 : 1);
    if (letters >= 3) {
        out += ':';
        AppendPadded(out, minutes % 60, 2);
    }
}

// Invariant patterns of the one-letter formats.
std::string_view StandardPattern(char letter) {
    switch (letter) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M': return "MMMM dd";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y': return "yyyy MMMM";
        default: return {};
    }
}

[[noreturn]] void BadFormat(std::string_view format, std::string_view why) {
    throw FormatError("Invalid date-time format (" + std::string(why) + "): \"" + std::string(format) + "\"");
}

std::string_view Expand(std::string_view format) {
    if (format.empty()) return StandardPattern('G');
    if (format.size() == 1) {
        const std::string_view pattern = StandardPattern(format[0]);
        if (pattern.empty()) BadFormat(format, "unknown standard format");
        return pattern;
    }
    return format;
}

// One piece of a custom format: a run of one pattern letter, or literal text.
struct Token {
    char letter = 0;  // 0 for a literal
    int count = 0;
    std::string_view literal;
};

constexpr std::string_view kPatternLetters = "dfFghHKmMstyz";

// Calls `visit(token)` for each piece of `format`.
template <typename Visit>
void Tokenize(std::string_view format, Visit visit) {
    for (std::size_t i = 0; i < format.size();) {
        char ch = format[i];
        if (ch == '\'' || ch == '"') {
            const std::size_t end = format.find(ch, i + 1);
            if (end == std::string_view::npos) BadFormat(format, "unterminated quote");
            visit(Token{0, 0, format.substr(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (ch == '\\') {
            if (i + 1 >= format.size()) BadFormat(format, "'\\' at the end");
            visit(Token{0, 0, format.substr(i + 1, 1)});
            i += 2;
            continue;
        }
        if (ch == '%') {
            // "%d": one letter read as a custom pattern on its own.
            if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat(format, "'%' without a pattern");
            ++i;
            ch = format[i];
            if (kPatternLetters.find(ch) == std::string_view::npos) {
                visit(Token{0, 0, format.substr(i, 1)});
            } else {
                visit(Token{ch, 1, {}});
            }
            ++i;
            continue;
        }
        if (kPatternLetters.find(ch) != std::string_view::npos) {
            std::size_t end = i;
            while (end < format.size() && format[end] == ch) ++end;
            visit(Token{ch, static_cast<int>(end - i), {}});
            i = end;
            continue;
        }
        visit(Token{0, 0, format.substr(i, 1)});
        ++i;
    }
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind_(kind) {}

DateTime DateTime::UtcNow() {
    return DateTime(UnixEpochTicks + Detail::UtcUnixTicks(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    if (milliseconds < -UnixEpochTicks / TimeSpan::TicksPerMillisecond ||
        milliseconds > (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond)
        throw std::out_of_range("DateTime: Unix milliseconds out of range");
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    if (seconds < -UnixEpochTicks / TimeSpan::TicksPerSecond ||
        seconds > (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond)
        throw std::out_of_range("DateTime: Unix seconds out of range");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    return FloorDiv(UtcTicks() - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    return FloorDiv(UtcTicks() - UnixEpochTicks, TimeSpan::TicksPerSecond);
}

std::int64_t DateTime::UtcTicks() const {
    return kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
}

TimeSpan DateTime::LocalOffset(DateTime utc) {
    return TimeSpan(LocalOffsetSeconds(FloorDiv(utc.ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond)) *
                    TimeSpan::TicksPerSecond);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const std::int64_t local = ticks_ + LocalOffset(*this).Ticks();
    return DateTime(local < 0 ? 0 : (local > MaxTicks ? MaxTicks : local), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset at the wall-clock time read as UTC, corrected once by the offset at the result.
    std::int64_t utc = ticks_ - LocalOffset(DateTime(ticks_)).Ticks();
    utc = utc < 0 ? 0 : (utc > MaxTicks ? MaxTicks : utc);
    const std::int64_t offset = LocalOffset(DateTime(utc)).Ticks();
    utc = ticks_ - offset;
    return DateTime(utc < 0 ? 0 : (utc > MaxTicks ? MaxTicks : utc), DateTimeKind::Utc);
}

int DateTime::Year() const {
    return Split(ticks_).year;
}
int DateTime::Month() const {
    return Split(ticks_).month;
}
int DateTime::Day() const {
    return Split(ticks_).day;
}
int DateTime::DayOfYear() const {
    return Split(ticks_).dayOfYear + 1;
}
Host::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Host::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    if (ticks > MaxTicks - ticks_ || ticks < -ticks_)
        throw std::out_of_range("DateTime: the result is outside the calendar");
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double value) const {
    if (std::isnan(value)) throw std::out_of_range("DateTime: NaN");
    return DateTime(CheckedTicks(static_cast<long double>(ticks_) +
                                 std::roundl(static_cast<long double>(value) * TimeSpan::TicksPerMillisecond)),
                    kind_);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddMilliseconds(value * 1000.0);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddMilliseconds(value * 60000.0);
}
DateTime DateTime::AddHours(double value) const {
    return AddMilliseconds(value * 3600000.0);
}
DateTime DateTime::AddDays(double value) const {
    return AddMilliseconds(value * 86400000.0);
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) throw std::out_of_range("DateTime: months out of range");
    const Ymd d = Split(ticks_);
    const int total = d.year * 12 + (d.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    if (year < 1 || year > 9999) throw std::out_of_range("DateTime: the result is outside the calendar");
    const int days = DaysInMonth(year, month);
    return DateTime(DateToTicks(year, month, d.day > days ? days : d.day) + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) throw std::out_of_range("DateTime: years out of range");
    return AddMonths(years * 12);
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("DateTime: month out of range");
    const int* toMonth = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return toMonth[month] - toMonth[month - 1];
}

std::string DateTime::ToString(std::string_view format) const {
    const std::string_view pattern = Expand(format);
    const Ymd d = Split(ticks_);
    const int hour = Hour();
    const std::int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
    const int minute = Minute();
    const int second = Second();
    const int weekday = static_cast<int>(DayOfWeek());
    const auto localOffset = [this]() { return LocalOffset(ToUniversalTime()).Ticks(); };
    std::string out;
    Tokenize(pattern, [&](const Token& t) {
        const int n = t.count;
        switch (t.letter) {
            case 0: out += t.literal; break;
            case 'd':
                if (n <= 2) {
                    AppendPadded(out, d.day, n);
                } else {
                    out += (n == 3 ? kDayAbbreviations : kDayNames)[weekday];
                }
                break;
            case 'M':
                if (n <= 2) {
                    AppendPadded(out, d.month, n);
                } else {
                    out += (n == 3 ? kMonthAbbreviations : kMonthNames)[d.month - 1];
                }
                break;
            case 'y':
                if (n <= 2) {
                    AppendPadded(out, d.year % 100, n);
                } else {
                    AppendPadded(out, d.year, n);
                }
                break;
            case 'h': AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1); break;
            case 'H': AppendPadded(out, hour, n >= 2 ? 2 : 1); break;
            case 'm': AppendPadded(out, minute, n >= 2 ? 2 : 1); break;
            case 's': AppendPadded(out, second, n >= 2 ? 2 : 1); break;
            case 'f':
            case 'F': {
                if (n > 7) BadFormat(format, "more than seven fraction digits");
                std::string digits = std::to_string(fraction + TimeSpan::TicksPerSecond).substr(1, n);
                if (t.letter == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // No digits left: the point before them goes too.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM"); break;
            case 'g': out += "A.D."; break;
            case 'K':
                if (kind_ == DateTimeKind::Utc) out += 'Z';
                if (kind_ == DateTimeKind::Local) AppendOffset(out, localOffset(), 3);
                break;
            // The local zone's offset whatever the kind, as the runtime we mirror writes it: a Utc
            // value gives the offset the local zone had at that instant, not "+00".
            case 'z': AppendOffset(out, localOffset(), n); break;
            default: break;
        }
    });
    return out;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& result) {
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0, dayOfWeek = -1, pm = -1;
    std::int64_t fraction = 0;
    bool twelveHour = false;
    std::size_t pos = 0;
    bool ok = true;

    // Exactly `minDigits` to `maxDigits` ASCII digits. A format may ask for more digits than an int
    // holds ("yyyyyyyyyyyy"); such a value stops growing past any valid one and fails the range checks.
    const auto digits = [&](int minDigits, int maxDigits, int& value) {
        constexpr int kCeiling = 1000000000;
        int count = 0;
        value = 0;
        while (count < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value >= kCeiling / 10 ? kCeiling : value * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        return count >= minDigits;
    };
    // The first of `names` that the text continues with, ignoring ASCII case.
    const auto name = [&](const char* const* names, int count, int& index) {
        for (int k = 0; k < count; ++k) {
            const std::string_view candidate = names[k];
            if (EqualsIgnoreAsciiCase(text.substr(pos, candidate.size()), candidate)) {
                index = k;
                pos += candidate.size();
                return true;
            }
        }
        return false;
    };
    try {
        Tokenize(Expand(format), [&](const Token& t) {
            if (!ok) return;
            const int n = t.count;
            int v = 0;
            switch (t.letter) {
                case 0:
                    ok = text.substr(pos, t.literal.size()) == t.literal;
                    pos += t.literal.size();
                    break;
                case 'd':
                    if (n <= 2) {
                        ok = digits(n, 2, day);
                    } else {
                        ok = name(n == 3 ? kDayAbbreviations : kDayNames, 7, dayOfWeek);
                    }
                    break;
                case 'M':
                    if (n <= 2) {
                        ok = digits(n, 2, month);
                    } else {
                        ok = name(n == 3 ? kMonthAbbreviations : kMonthNames, 12, v);
                        month = v + 1;
                    }
                    break;
                case 'y':
                    if (n <= 2) {
                        ok = digits(n, 2, v);
                        // Two-digit years: 00-49 are 20xx, 50-99 are 19xx.
                        year = v < 50 ? 2000 + v : 1900 + v;
                    } else {
                        const int width = n < 4 ? 4 : n;
                        ok = digits(width, width, year);
                    }
                    break;
                case 'h':
                    twelveHour = true;
                    ok = digits(n >= 2 ? 2 : 1, 2, hour);
                    break;
                case 'H': ok = digits(n >= 2 ? 2 : 1, 2, hour); break;
                case 'm': ok = digits(n >= 2 ? 2 : 1, 2, minute); break;
                case 's': ok = digits(n >= 2 ? 2 : 1, 2, second); break;
                case 'f':
                case 'F': {
                    if (n > 7) {
                        ok = false;
                        break;
                    }
                    const std::size_t start = pos;
                    ok = digits(t.letter == 'f' ? n : 0, n, v);
                    for (auto k = pos - start; k < 7; ++k) v *= 10;
                    fraction = v;
                    break;
                }
                case 't': {
                    static constexpr const char* kLong[2] = {"AM", "PM"};
                    static constexpr const char* kShort[2] = {"A", "P"};
                    ok = name(n == 1 ? kShort : kLong, 2, pm);
                    break;
                }
                case 'g': {
                    static constexpr const char* kEra[1] = {"A.D."};
                    ok = name(kEra, 1, v);
                    break;
                }
                default: ok = false; break;  // offsets are not read back
            }
        });
    } catch (const FormatError&) {
        return false;
    }
    if (!ok || pos != text.size()) return false;

    if (twelveHour && pm >= 0) {
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + (pm == 1 ? 12 : 0);
    } else if (pm >= 0 && ((pm == 1) != (hour >= 12))) {
        return false;  // "13 AM"
    }
    if (year < 0 && month < 0 && day < 0) {
        const DateTime today = Today();
        year = today.Year();
        month = today.Month();
        day = today.Day();
    }
    if (year < 0) year = Today().Year();
    if (month < 0) month = 1;
    if (day < 0) day = 1;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return false;
    const DateTime parsed(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0) + fraction);
    if (dayOfWeek >= 0 && static_cast<int>(parsed.DayOfWeek()) != dayOfWeek) return false;
    result = parsed;
    return true;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
    DateTime result;
    if (!TryParseExact(text, format, result)) {
        throw FormatError("String \"" + std::string(text) + "\" was not recognized as a date-time of format \"" +
                          std::string(format) + "\"");
    }
    return result;
}

void FormatValue(std::string& out, const DateTime& value, std::string_view format, const Culture&) {
    out += value.ToString(format);
}

}  // namespace Host
