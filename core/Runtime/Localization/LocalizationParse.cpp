// The composite texts of LocalizationMgr: JSON objects naming a type ("typ") and its members.
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/Runtime/Localization/LocalizationMgr.h"
#include "host/base/FormatError.h"
#include "host/base/Json.h"
#include "host/base/Utf8.h"

namespace Qor::Localization {

namespace {

using Json = nlohmann::json;
using Parse = LocalizationMgr::LocalizationParse;

// Any reason a composite text cannot be made: the source text is shown instead.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Read on each Parse call, both for the JSON depth limit and for the level check in ParseLC, so a
// change applies from the next text on.
int g_maxNesting = 16;

const Json& Member(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) throw Failure(std::string("no member ") + name);
    return *it;
}

// A numeric text must be a number from end to end: from_chars skips no leading blanks and stops at
// the first foreign character, so "1.5x" is refused by the end check. It also ignores the process
// locale, so the decimal sign is a point.
double NumberOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        double d = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec != std::errc() || end != text.data() + text.size()) throw Failure("not a number");
        return d;
    }
    throw Failure("not a number");
}

// Integers by value, reals rounded to the nearest (halves to even), numeric texts parsed.
template <typename T>
T IntegerOf(const Json& value) {
    // is_number_integer is also true for unsigned values, hence the second test; those go on to
    // the rounding path below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) throw Failure("out of range");
        return static_cast<T>(v);
    }
    // Whole-number texts are read directly, without a detour through double, which keeps the low
    // digits of large 64-bit values. A text such as "2.5" stops at the point, falls through to
    // NumberOf and rounds to 2.
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        T v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size()) return v;
    }
    const double d = std::nearbyint(NumberOf(value));
    // Written as a negated pair because every comparison with NaN is false: NaN lands in the throw
    // instead of reaching the cast.
    if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) && d <= static_cast<double>(std::numeric_limits<T>::max())))
        throw Failure("out of range");
    return static_cast<T>(d);
}

// Failure is known only in this file, so outside callers of the public Format functions meet a
// negative precision as a std::runtime_error. With precision 0 the result has no decimal point,
// which FormatFloatByLanguage allows for.
std::string Fixed(double value, int precision) {
    if (precision < 0) throw Failure("negative precision");
    char buffer[400];
    // The largest doubles have 309 digits before the point, so a big precision can exceed the
    // buffer; to_chars then reports an error and does not write past the end.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (ec != std::errc()) throw Failure("number too long");
    return std::string(buffer, end);
}

// Per language code, the digit count from which a unit word applies. The divisor follows from the
// key as 10^(key - 1): key 5 stands for 10^4, key 4 for 10^3. FormatIntUnitByLanguage relies on
// the ascending order of the inner map.
const std::map<std::string, std::map<int, std::string>>& UnitTables() {
    static const std::map<std::string, std::map<int, std::string>> tables = [] {
        std::map<std::string, std::map<int, std::string>> t;
        t["cn"] = {{5, "万"}, {9, "亿"}, {12, "兆"}};
        t["jp"] = {{5, "万"}, {9, "億"}, {12, "兆"}};
        t["kr"] = {{5, "만"}, {9, "억"}, {12, "조"}};
        t["en"] = {{4, "K"}, {7, "M"}, {10, "B"}, {13, "T"}};
        t["de"] = {{4, "Tsd."}, {7, "Mio."}, {10, "Md."}, {13, "Bio."}};
        t["ru"] = {{4, "тыс"}, {7, "млн"}, {10, "млрд"}, {13, "трлн"}};
        for (const char* code : {"fr", "sp", "po", "vi", "tr"}) t[code] = {{4, "K"}, {7, "M"}, {10, "Md"}, {13, "B"}};
        return t;
    }();
    return tables;
}

// Declared ahead because ParseLC and ParseAt call each other, one level deeper each time.
std::string ParseAt(const Json& object, int depth);

// Looks up the format text by key, turns each argument into text through ParseAt and inserts the
// results. Without "args" the table text is returned as it stands, with no formatting pass, so its
// braces remain; an empty list does go through AppendFormat.
std::string ParseLC(const Json& object, int depth) {
    const Json& txt = Member(object, "txt");
    if (!txt.is_string()) throw Failure("txt is not a text");
    const std::string format = LocalizationMgr::Get(txt.get_ref<const std::string&>());
    const auto args = object.find("args");
    if (args == object.end()) return format;
    if (!args->is_array()) throw Failure("args is not a list");
    // The outermost object is level 1, so with a limit of 16 a text on level 15 may still have
    // arguments and one on level 16 may not, even if its list is empty.
    if (depth >= g_maxNesting) throw Failure("composite text nested too deep");
    std::vector<std::string> texts;
    for (const Json& element : *args) {
        if (!element.is_object()) throw Failure("argument is not an object");
        const auto typ = element.find("typ");
        // One argument without a usable type empties the whole text, not just its own place. This
        // is a normal return, so Parse gives "" here and not the source text.
        if (typ == element.end() || !typ->is_string() || typ->get_ref<const std::string&>().empty()) return std::string();
        texts.push_back(ParseAt(element, depth + 1));
    }
    std::vector<Host::FormatArg> list;
    // Made only once texts has stopped growing: growth moves the strings, and an argument
    // referring to one of them would be left dangling.
    for (const std::string& t : texts) list.push_back(Host::FormatDetail::MakeArg(t));
    std::string out;
    try {
        Host::AppendFormat(out, *Host::Culture::Current(), format, list);
    } catch (const Host::FormatError& e) {
        throw Failure(e.what());
    }
    return out;
}

// Serves both "plain" and "var". A missing or non-text "txt" gives "" where the other handlers
// throw. The unnamed depth parameter is there for the common handler signature; only ParseLC
// nests.
std::string ParsePlain(const Json& object, int) {
    const auto txt = object.find("txt");
    return txt != object.end() && txt->is_string() ? txt->get<std::string>() : std::string();
}

std::string ParseInt(const Json& object, int) {
    return Parse::FormatIntegerByLangguage(LocalizationMgr::CurrentLanguage(), IntegerOf<std::int64_t>(Member(object, "val")));
}

std::string ParseFloat(const Json& object, int) {
    const auto precision = IntegerOf<std::int16_t>(Member(object, "precision"));
    if (precision < 1) throw Failure("precision below 1");
    // The value is narrowed to float, which holds about seven significant digits: 16777217 is
    // shown as 16,777,216 plus the decimals.
    return Parse::FormatFloatByLanguage(LocalizationMgr::CurrentLanguage(), static_cast<float>(NumberOf(Member(object, "val"))),
                                        precision);
}

std::string ParsePercent(const Json& object, int) {
    return Parse::FormatPercentByLanguage(LocalizationMgr::CurrentLanguage(),
                                          static_cast<float>(NumberOf(Member(object, "val"))),
                                          IntegerOf<std::int16_t>(Member(object, "precision")));
}

// A language without unit words becomes a Failure, so the source text is shown.
std::string ParseIntUnit(const Json& object, int) {
    try {
        return Parse::FormatIntUnitByLanguage(LocalizationMgr::CurrentLanguage(), IntegerOf<std::int64_t>(Member(object, "val")),
                                              IntegerOf<std::int32_t>(Member(object, "precision")));
    } catch (const std::invalid_argument& e) {
        throw Failure(e.what());
    }
}

// A text value is passed through unread, numeric or not. Reals take the shortest form that reads
// back to the same double, such as 2.5, which fits the buffer.
std::string ParseIntNoComma(const Json& object, int) {
    const Json& val = Member(object, "val");
    if (val.is_string()) return val.get<std::string>();
    if (val.is_number_integer()) return std::to_string(val.get<std::int64_t>());
    if (val.is_number()) {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, val.get<double>());
        return std::string(buffer, end);
    }
    throw Failure("val is not a number");
}

std::string ParseFloatNoComma(const Json& object, int) {
    // "val" counts ten-thousandths: 12345 with precision 2 becomes 1.2345 and then "1.23".
    const double value = static_cast<double>(IntegerOf<std::int64_t>(Member(object, "val"))) / 10000.0;
    return Fixed(value, IntegerOf<std::int32_t>(Member(object, "precision")));
}

// The handler for each "typ"; a new type needs an entry here, or ParseAt refuses it as unknown.
const std::unordered_map<std::string, Parse::ParseFunction>& ParseFunctions() {
    static const std::unordered_map<std::string, Parse::ParseFunction> functions{
        {"lc", ParseLC},           {"plain", ParsePlain},         {"int", ParseInt},
        {"var", ParsePlain},       {"float", ParseFloat},         {"percent", ParsePercent},
        {"int_unit", ParseIntUnit}, {"int_no_comma", ParseIntNoComma}, {"float_no_comma", ParseFloatNoComma}};
    return functions;
}

std::string ParseAt(const Json& object, int depth) {
    const Json& typ = Member(object, "typ");
    // An empty or non-text type gives "", while a missing one has already thrown in Member and
    // leads to the source text.
    if (!typ.is_string() || typ.get_ref<const std::string&>().empty()) return std::string();
    const auto it = ParseFunctions().find(typ.get<std::string>());
    if (it == ParseFunctions().end()) throw Failure("unknown type");
    return it->second(object, depth);
}

}  // namespace

int LocalizationMgr::LocalizationParse::MaxNesting() { return g_maxNesting; }
// The floor of 1 still lets a top-level object through, though without arguments.
void LocalizationMgr::LocalizationParse::SetMaxNesting(int depth) { g_maxNesting = std::max(1, depth); }

std::function<std::string(std::string_view)> LocalizationMgr::LocalizationParse::InitParseLanguage(std::string_view) {
    // The language argument is ignored: the handlers ask for the current language when the
    // returned function runs, so it stays valid after a language change.
    return [](std::string_view str) { return Parse(str); };
}

std::string LocalizationMgr::LocalizationParse::Parse(std::string_view str) {
    // Each level of nesting is an object in a list in an object.
    Host::JsonLimits limits;
    // Sixteen levels are 16 objects with 15 lists between them, 31 containers against a limit of
    // 34. A text one level too deep therefore still parses and is turned down by ParseLC.
    limits.maxDepth = static_cast<std::size_t>(g_maxNesting) * 2 + 2;
    limits.maxBytes = 1u << 20;
    const std::optional<Json> json = Host::ParseJson(str, nullptr, limits);
    // Ordinary texts leave here unchanged, so callers need not know whether a text is composite.
    if (!json || !json->is_object()) return std::string(str);
    try {
        return ParseAt(*json, 1);
    } catch (const std::exception&) {
        return std::string(str);
    }
}

// Groups digits from the left, giving the first group the remainder: "1234567" by 3 has 7 % 3 = 1,
// hence "1", "234", "567". The sign is taken off first, since counted as a digit it would turn
// "-123456" into "-,123,456".
std::string LocalizationMgr::LocalizationParse::FormatInteger(std::string_view num, int digit, std::string_view split) {
    std::string_view sign;
    if (num.starts_with('-')) {
        sign = num.substr(0, 1);
        num.remove_prefix(1);
    }
    std::string out(sign);
    // A step of 0 would divide by zero below and keep the loop from advancing.
    const std::size_t step = static_cast<std::size_t>(std::max(1, digit));
    // When the length divides evenly the first group is a full one; a remainder of 0 would put a
    // separator in front of the number.
    const std::size_t first = num.size() % step == 0 ? std::min(step, num.size()) : num.size() % step;
    out += num.substr(0, first);
    for (std::size_t at = first; at < num.size(); at += step) {
        out += split;
        out += num.substr(at, step);
    }
    return out;
}

std::string LocalizationMgr::LocalizationParse::FormatIntegerByLangguage(std::string_view language, std::int64_t num) {
    // Working on the text avoids negating the number, which would overflow for the smallest 64-bit
    // value. 1234567 becomes "123 4567" for "cn" and "1,234,567" otherwise.
    const std::string digits = std::to_string(num);
    return language == "cn" ? FormatInteger(digits, 4, " ") : FormatInteger(digits, 3, ",");
}

std::string LocalizationMgr::LocalizationParse::FormatFloatByLanguage(std::string_view language, float num,
                                                                     std::int16_t precision) {
    // Rounding comes before grouping, because it can add a digit: 999.96 with precision 1 is
    // "1000.0" and then "1,000.0".
    const std::string text = Fixed(static_cast<double>(num), precision);
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string grouped = language == "cn" ? FormatInteger(whole, 4, " ") : FormatInteger(whole, 3, ",");
    return dot == std::string::npos ? grouped : grouped + text.substr(dot);
}

std::string LocalizationMgr::LocalizationParse::FormatPercentByLanguage(std::string_view, float num,
                                                                       std::int16_t precision) {
    // Takes a fraction, not a percentage: 0.256 with precision 0 gives "26%". The digits are not
    // grouped.
    return Fixed(static_cast<double>(num * 100.0f), precision) + "%";
}

std::string LocalizationMgr::LocalizationParse::FormatIntUnitByLanguage(std::string_view language, std::int64_t num,
                                                                       std::int32_t precision) {
    int count = 0;
    float r = static_cast<float>(num);
    // Counts divisions by ten to find the magnitude: 25000 runs through 2500, 250, 25 and 2.5 to
    // 0.25, so count is 5. The body runs at least once, so 0 counts as 1.
    do {
        r /= 10.0f;
        ++count;
    } while (r > 1.0f);
    const auto table = UnitTables().find(std::string(language));
    // Thrown even for numbers too small to need a unit, as the table is looked up first.
    if (table == UnitTables().end()) throw std::invalid_argument("No unit words for " + std::string(language));
    const std::pair<const int, std::string>* unit = nullptr;
    // Keys ascend, so the last match is the largest fitting unit. For count 5 "en" picks key 4,
    // "cn" key 5.
    for (const auto& entry : table->second)
        if (entry.first <= count) unit = &entry;
    if (!unit) return Fixed(static_cast<double>(num), precision);
    // Divides the original number, not r, which has gathered float errors. 25000 with precision 1
    // gives "25.0 K" for "en" and "2.5 万" for "cn".
    const double v = static_cast<double>(num) / std::pow(10.0, unit->first - 1);
    return Fixed(v, precision) + " " + unit->second;
}

std::string LocalizationMgr::LocalizationParse::Reverse(std::string_view original) {
    // Reversing UTF-8 bytes would break multi-byte characters; in UTF-16 a character of a single
    // unit stays whole.
    std::u16string units = Host::Utf8::ToUtf16(original);
    std::reverse(units.begin(), units.end());
    return Host::Utf8::FromUtf16(units);
}

}  // namespace Qor::Localization
