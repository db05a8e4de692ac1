// Number texts of Qor::Common: grouping, language units, the magnitude ladder, byte sizes,
// ordinals and offline durations.
#include "core/Runtime/Common/CommonNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "host/base/Format.h"
#include "host/base/Regex.h"
#include "host/base/Rounding.h"

namespace Qor::Common {

namespace {

using Localization::LocalizationMgr;

// "N<digits>" without touching the heap.
struct NumberFormat {
    // Room for the letter and up to seven digits.
    char text[8] = {'N'};
    std::size_t size = 1;
    explicit NumberFormat(int digits) {
        const auto r = std::to_chars(text + 1, text + sizeof text, digits);
        size = static_cast<std::size_t>(r.ptr - text);
    }
    // The view points into this object, so the NumberFormat must outlive its use.
    std::string_view View() const { return {text, size}; }
};

// Characters of the plain decimal text, a minus sign included.
int DecimalLength(std::int64_t num) {
    int len = num < 0 ? 2 : 1;
    // Negating in unsigned arithmetic gives even the most negative value a magnitude, where signed
    // negation would overflow.
    std::uint64_t rest = num < 0 ? 0 - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
    while (rest >= 10) {
        rest /= 10;
        ++len;
    }
    return len;
}

// A double as a 64-bit integer, truncated; out-of-range values saturate instead of being undefined.
std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // As a double this literal rounds to 2^63, one above the largest integer, so equality must
    // saturate too.
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Null for a language without an entry. The pointer stays valid because the table is static and
// never changes.
const std::vector<IntUnitMapingInfo>* UnitsOf(const std::string& language) {
    const auto& map = IntUnitMaping();
    const auto it = map.find(language);
    return it == map.end() ? nullptr : &it->second;
}

const std::vector<IntUnitMapingInfo>& EnglishUnits() {
    static const auto* units = UnitsOf("en");
    return *units;
}

// `val` in the largest of `units` it reaches (the current language's, chosen by FormatNumber).
std::string ParseIntUnit(const std::vector<IntUnitMapingInfo>& units, std::int64_t val, int precision, bool roundUp) {
    const int len = DecimalLength(val);
    const IntUnitMapingInfo* unit = nullptr;
    // Relies on units being sorted by ascending digit: the last one that still fits wins. 1234567
    // has 7 digits, so the English table passes K and stops at M.
    for (const IntUnitMapingInfo& u : units) {
        if (u.digit > len) break;
        unit = &u;
    }
    if (!unit) return std::to_string(val);

    // For 1234567 and M (digit 7) this divides by 10^6, giving 1.234567, shown as "1.2M" at
    // precision 1 where the culture uses a decimal point.
    const double q = static_cast<double>(val) / std::pow(10.0, unit->digit - 1);
    std::string out;
    if (q >= 1000) {
        // Above the last unit the whole quotient is shown, ungrouped; int64 / 10^(digit-1) fits 32 bits.
        out = std::to_string(static_cast<std::int32_t>(q));
    } else {
        const auto culture = Host::Culture::Current();
        double shown = q;
        // Despite its name, roundUp rounds to the nearest value with halves away from zero: at one
        // decimal 1.27 becomes 1.3, but 1.24 becomes 1.2. Without it, both are cut to 1.2.
        if (roundUp) {
            shown = Host::Round(q, std::clamp(precision, 0, 15), Host::MidpointRounding::AwayFromZero);
        } else {
            // Truncated in floating point: the same digits as through a 32-bit integer, without its
            // overflow at large precisions.
            const double scale = std::pow(10.0, precision);
            shown = std::trunc(q * scale) / scale;
        }
        // The format asks for exactly precision decimals, so a whole quotient keeps its zeros, as
        // in 2.0.
        const NumberFormat format(precision);
        Host::AppendDouble(out, shown, format.View(), *culture);
    }
    out += unit->desc;
    return out;
}

}  // namespace

// Holds 5 + 5 * 26 = 135 entries. The largest finite double has index 102, so FormatNumber's
// lookup cannot run past the end.
const std::vector<std::string>& NumSpecification() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t{"", "K", "M", "B", "T"};
        for (char first = 'A'; first <= 'E'; ++first)
            for (char second = 'A'; second <= 'Z'; ++second) t.push_back(std::string{first, second});
        return t;
    }();
    return table;
}

// Each list must stay sorted by ascending digit: ParseIntUnit stops at the first unit that is too
// large, and FormatNumber takes the front one as the smallest.
const std::unordered_map<std::string, std::vector<IntUnitMapingInfo>>& IntUnitMaping() {
    static const auto table = [] {
        const std::vector<IntUnitMapingInfo> western{{4, "K"}, {7, "M"}, {10, "B"}, {13, "T"}};
        const std::vector<IntUnitMapingInfo> romance{{4, "K"}, {7, "M"}, {10, "Md"}, {13, "B"}};
        std::unordered_map<std::string, std::vector<IntUnitMapingInfo>> t{
            {"cn", {{5, "万"}, {9, "亿"}, {12, "兆"}}},
            {"zh", {{5, "萬"}, {9, "億"}, {12, "兆"}}},
            {"jp", {{5, "万"}, {9, "億"}, {12, "兆"}}},
            {"kr", {{5, "만"}, {9, "억"}, {12, "조"}}},
        };
        for (const char* code : {"en", "de", "ru"}) t.emplace(code, western);
        for (const char* code : {"fr", "sp", "po", "vi", "tr"}) t.emplace(code, romance);
        return t;
    }();
    return table;
}

const std::vector<std::string>& SizeSuffixes() {
    static const std::vector<std::string> table{"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    return table;
}

std::string FormatNumberThousands(std::int32_t num) {
    return FormatNumberThousands(static_cast<std::int64_t>(num));
}

std::string FormatNumberThousands(std::int64_t num) {
    std::string out = Host::ToString(num, "N0", *Host::Culture::Current());
    // Applied to the finished text, so it has an effect only where the culture groups with commas.
    if (LocalizationMgr::CurrentLanguage() == "sp") std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

std::string FormatNumberThousandsWithTxt(std::string_view txt) {
    static const Host::Regex digits("\\d+");
    // Each run is parsed as a number, so leading zeros vanish: "0012345" comes back as 12345
    // regrouped. Text between the runs is kept.
    return digits.Replace(txt, [](const Host::RegexMatch& m) {
        std::int64_t value = 0;
        const std::string& run = m.Value();
        const auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
        if (ec == std::errc::result_out_of_range) throw std::out_of_range("Value was too large for an Int64: " + run);
        if (ec != std::errc() || ptr != run.data() + run.size())
            throw Host::FormatError("Not a decimal number: " + run);
        return FormatNumberThousands(value);
    });
}

std::string FormatNumber(std::int32_t num, int precision) {
    // The 32-bit form has no rounding choice; shortened values are cut.
    return FormatNumber(static_cast<std::int64_t>(num), precision, false);
}

std::string FormatNumber(std::int64_t num, int precision, bool roundUp) {
    const std::vector<IntUnitMapingInfo>* units = UnitsOf(LocalizationMgr::CurrentLanguage());
    // An unlisted language falls back to the English units, with a warning if the logger exists.
    if (!units) {
        if (const D* d = D::I()) DExtensions::Warning(*d, "本地化中没有设置对应语言，将默认映射到en", "FormatNumber");
        units = &EnglishUnits();
    }
    if (units->empty() || units->front().digit <= 0) return std::to_string(num);
    // Numbers too short for the smallest unit are grouped instead. With "cn", whose first unit
    // needs 5 digits, 9999 stays grouped while 12345 becomes 1.2 of that unit.
    if (DecimalLength(num) < units->front().digit) return FormatNumberThousands(num);
    return ParseIntUnit(*units, num, precision, roundUp);
}

std::string FormatNumber(double num, double threshold) {
    // NaN fails this comparison and is caught by the next check, whose negated form is true for
    // NaN. Negative infinity passes here and saturates in TruncateToInt64.
    if (num <= threshold) return FormatNumberThousands(TruncateToInt64(num));
    if (!(num >= 1) || std::isinf(num))
        throw ArgumentOutOfRangeException("num", "a value on the magnitude ladder must be finite and at least 1");
    // The index is the power of 1000: 1.5e15 has a logarithm of about 15.18, a third of which
    // floors to 5, the entry "AA".
    const int index = static_cast<int>(std::floor(std::log10(num) / 3));
    const double divisor = std::pow(1000.0, index);
    // Scaling by 100 before the cut keeps two decimals without rounding up: 999999 gives 99999.9,
    // then 999.99 K, never 1000 K.
    double scaled = num * 100 / divisor;
    if (std::isinf(scaled)) scaled = num / divisor * 100;  // the very largest doubles
    const double value = std::trunc(scaled) / 100;
    std::string out;
    Host::AppendDouble(out, value, "G15", *Host::Culture::Current());
    out += ' ';
    out += NumSpecification()[static_cast<std::size_t>(index)];
    return out;
}

std::string FormatNumberWithSep(std::int64_t num, std::int64_t sepNum) {
    // sepNum itself is still grouped; shortening starts just above it.
    return num > sepNum ? FormatNumber(num, 1, false) : FormatNumberThousands(num);
}

std::string ToSizeSuffix(std::int64_t v, int decimalPlaces) {
    if (decimalPlaces < 0) throw ArgumentOutOfRangeException("decimalPlaces", "must not be negative");
    // The magnitude is taken unsigned, so the most negative value has one too.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    double value = static_cast<double>(magnitude);
    std::size_t unit = 0;
    const int roundDigits = std::min(decimalPlaces, 15);
    // Moves on once the rounded value would need four digits, though the step is 1024: 1000 bytes
    // become 0.98, shown as 1.0 KB at one decimal. Testing the rounded value keeps a number just
    // under 1000 from being displayed as 1000. The last suffix ends the loop.
    while (unit + 1 < SizeSuffixes().size() && Host::Round(value, roundDigits) >= 1000) {
        value /= 1024;
        ++unit;
    }
    std::string out = v < 0 ? "-" : "";
    const NumberFormat format(decimalPlaces);
    Host::AppendDouble(out, value, format.View(), *Host::Culture::Current());
    out += ' ';
    out += SizeSuffixes()[unit];
    return out;
}

std::string_view GetPositionSuffix(int rank) {
    if (rank <= 0) return "";
    // 11 to 13 take "th" in every hundred, so 111 is "th" while 21 is "st".
    if (const int tens = rank % 100; tens >= 11 && tens <= 13) return "th";
    switch (rank % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

std::string FormatOfflineTime(std::int64_t time, const std::vector<std::string>& localKey) {
    struct Bracket {
        std::int64_t below;
        std::int64_t unit;
    };
    static constexpr Bracket brackets[] = {{60, 1}, {3600, 60}, {86400, 3600}, {2592000, 86400}, {31104000, 2592000}};
    // entry counts along with the brackets and ends as the index into localKey. 7200 passes 60 and
    // 3600, so entry is 3, the unit is 3600 and the count is 2. If no bracket matches, entry
    // reaches 6 and the initial unit, 360 days, applies.
    std::size_t entry = 1;
    std::int64_t unit = 31104000;
    for (const Bracket& b : brackets) {
        if (time < b.below) {
            unit = b.unit;
            break;
        }
        ++entry;
    }
    // Integer division drops the remainder: 119 seconds count as 1 minute.
    const std::int64_t count = time / unit;
    return LocalizationMgr::Format(localKey.at(entry), count);
}

int DisplayKeyFromOfflineTime(std::int64_t time) {
    // The limits are one day, three days and seven days in seconds; exactly 604800 already gets
    // the last key.
    if (time < 86400) return 15110353;
    if (time < 259200) return 15110354;
    if (time <= 604799) return 15110355;
    return 15110356;
}

}  // namespace Qor::Common
