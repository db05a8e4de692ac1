// Qor::Common number texts: counts grouped or shortened with the player's language units, the
// magnitude ladder, byte sizes, ordinals and offline durations, in the current culture. Any thread;
// the tables are read-only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Qor::Common {

// One unit of a language: applies from `digit` decimal digits on, dividing by 10^(digit - 1).
struct IntUnitMapingInfo {
    int digit = 0;
    std::string desc;
};

// --- Number texts (current culture, current language) ---------------------------------
// Grouped by three ("7,654,321"); Spanish uses dots.
std::string FormatNumberThousands(std::int32_t num);
std::string FormatNumberThousands(std::int64_t num);
// Every run of digits in `txt` regrouped; a run beyond 64 bits throws std::out_of_range.
std::string FormatNumberThousandsWithTxt(std::string_view txt);
// Shortened with the language's unit ("12.3K", "23.4万"); short numbers stay grouped.
std::string FormatNumber(std::int64_t num, int precision = 1, bool roundUp = false);
std::string FormatNumber(std::int32_t num, int precision = 1);
// Above `threshold`, shortened on the K, M, B, T, AA ... EZ ladder ("1.5 AA"). A value below 1
// that passes the threshold, NaN or infinity throws ArgumentOutOfRangeException.
std::string FormatNumber(double num, double threshold = 100000.0);
std::string FormatNumberWithSep(std::int64_t num, std::int64_t sepNum = 1000000);
// "1.5 KB"; a negative `decimalPlaces` throws ArgumentOutOfRangeException.
std::string ToSizeSuffix(std::int64_t v, int decimalPlaces = 1);
// "st", "nd", "rd", "th"; empty for ranks below 1.
std::string_view GetPositionSuffix(int rank);
// The localized elapsed time: `localKey` holds one key per bracket (seconds, minutes, hours,
// days, months, years at 1 to 6; 0 unused). A missing entry throws std::out_of_range.
std::string FormatOfflineTime(std::int64_t time, const std::vector<std::string>& localKey);
int DisplayKeyFromOfflineTime(std::int64_t time);

// Index = power of 1000: "", "K", "M", "B", "T", then "AA" to "EZ".
const std::vector<std::string>& NumSpecification();
const std::unordered_map<std::string, std::vector<IntUnitMapingInfo>>& IntUnitMaping();
const std::vector<std::string>& SizeSuffixes();

}  // namespace Qor::Common
