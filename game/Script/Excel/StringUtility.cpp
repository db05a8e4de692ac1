/*
 * Parses cell texts into numbers, flags, vectors, colours, lists and lists of lists, and adds some
 * text helpers. The parsers are layered: Split and Trim at the bottom, then the scalar parsers,
 * then vectors and colours, then ParseArray and ParseArray2D. Upper layers call the public
 * functions beneath them, so a patch of StringToInt also changes StringToVector2Int and
 * StringToIntArray. Bad input yields a fallback value rather than an error result; an optional
 * list is none only for empty text. No state is kept here, but StringToFloat depends on the
 * current culture.
 */
#include "game/Script/Excel/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Script/Excel/ExcelPatchNumbers.h"
#include "host/base/Culture.h"
#include "host/base/Log.h"
#include "host/base/NumberParse.h"
#include "host/base/Regex.h"
#include "host/base/Utf8.h"
#include "host/effects/Random.h"

using namespace Brask::HotFix;

namespace {

// Compares against six ASCII characters by hand, so the result does not depend on the C locale and
// no byte of a multi-byte UTF-8 character matches.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The parts of a vector or colour text; none when it has fewer than `needed`.
std::optional<std::vector<std::string_view>> Components(std::string_view text, char separator, std::size_t needed) {
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> parts = StringUtility::Split(text, separator);
    if (parts.size() < needed) return std::nullopt;
    return parts;
}

// Each part gives one element, so positions are kept: "a,,b" split at a comma gives three texts,
// the middle one empty. A part that `parse` cannot read adds that parser's fallback instead of
// being dropped.
template <typename T, typename Parse>
std::optional<std::vector<T>> ParseArray(std::string_view text, char separator, Parse parse) {
    if (text.empty()) return std::nullopt;
    std::vector<T> values;
    for (std::string_view part : StringUtility::Split(text, separator)) values.push_back(parse(part));
    return values;
}

// Splits at `outer` and hands each part to `parseOne` with `inner`. An empty part still takes its
// place as a record: "a,b||c" with '|' and ',' gives {a, b}, a record whose array was never
// assigned, and {c}.
template <typename Record, typename ParseOne>
std::optional<std::vector<Record>> ParseArray2D(std::string_view text, char outer, char inner, ParseOne parseOne) {
    if (text.empty()) return std::nullopt;
    std::vector<Record> records;
    for (std::string_view part : StringUtility::Split(text, outer)) {
        Record& record = records.emplace_back();
        if (auto values = parseOne(part, inner)) record.array = std::move(*values);
    }
    return records;
}

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzo0123456789QWERTYUIOPASDFGHJKLZXCCVBMN";
static_assert(kAlphabet.size() == 64);

}  // namespace

// Empty parts count: "a,b," gives "a", "b" and "", and an empty text gives one empty part, which
// is why the list parsers test for empty text first. The parts are views into `text` and must not
// outlive its characters.
std::vector<std::string_view> StringUtility::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Returns a narrower view without copying. Full-width and no-break spaces are not stripped, as
// IsBlank does not know them.
std::string_view StringUtility::Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool StringUtility::ParseInt64(std::string_view text, std::int64_t& value) {
    return Host::TryParse(Trim(text), value);
}

// Parses into a 32-bit number and widens it only on success, so both integer parsers share one
// output type and a failure leaves `value` as it was.
bool StringUtility::ParseInt32(std::string_view text, std::int64_t& value) {
    std::int32_t v = 0;
    if (!Host::TryParse(Trim(text), v)) return false;
    value = v;
    return true;
}

void StringUtility::LogEnumParseError(std::string_view text) {
    Host::Log::Error("Requested value '" + std::string(text) + "' was not found.");
}

void StringUtility::LogEnumError(const std::string& typeName, std::string_view text) {
    Host::Log::Error("解析枚举错误 " + typeName + " : " + std::string(text));
}

// 0 is both a real value and the fallback, so a caller cannot see from the result that the text
// was bad.
int StringUtility::StringToInt(std::string_view text) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToInt, int, text);
    int value = 0;
    return Host::TryParse(Trim(text), value) ? value : 0;
}

std::uint8_t StringUtility::StringToByte(std::string_view text) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToByte, std::uint8_t, text);
    std::uint8_t value = 0;
    return Host::TryParse(Trim(text), value) ? value : 0;
}

float StringUtility::StringToFloat(std::string_view text) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToFloat, float, text);
    // The same cell text can give another number under another culture: "1,5" is 15 where the
    // comma groups digits and 1.5 where it is the decimal separator.
    const auto culture = Host::Culture::Current();
    // To the invariant form: group separators dropped, the culture's decimal separator a point.
    std::string invariant;
    std::string_view rest = Trim(text);
    if (rest.empty()) return 0.0f;
    // Only a sign at the very front is converted. A culture with U+2212 as its minus turns that
    // character into '-'; a plain '-' needs no conversion and is copied by the loop.
    if (rest.substr(0, culture->NegativeSign.size()) == culture->NegativeSign && culture->NegativeSign != "-") {
        invariant = "-";
        rest.remove_prefix(culture->NegativeSign.size());
    }
    bool seenDecimal = false;
    while (!rest.empty()) {
        // Separators are compared as whole strings because one may take several UTF-8 bytes, such
        // as a no-break space. Group separators are dropped wherever they stand before the decimal
        // sign: with ',' and '.', "1,234.5" becomes "1234.5".
        if (!seenDecimal && !culture->GroupSeparator.empty() &&
            rest.substr(0, culture->GroupSeparator.size()) == culture->GroupSeparator) {
            rest.remove_prefix(culture->GroupSeparator.size());
            continue;
        }
        // Once this has matched, the rest is copied unchanged, so a second decimal sign or a group
        // separator after it is left for TryParse to judge.
        if (!seenDecimal && rest.substr(0, culture->DecimalSeparator.size()) == culture->DecimalSeparator) {
            invariant += '.';
            rest.remove_prefix(culture->DecimalSeparator.size());
            seenDecimal = true;
            continue;
        }
        invariant += rest.front();
        rest.remove_prefix(1);
    }
    float value = 0.0f;
    return Host::TryParse(std::string_view(invariant), value) ? value : 0.0f;
}

// Only "true" in any mix of ASCII case counts; "1", "yes" and empty text all give false.
bool StringUtility::StringToBool(std::string_view text) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToBool, bool, text);
    std::string lower(Trim(text));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower == "true";
}

// The text is split before numbers are read, so the separator must differ from the decimal sign
// used inside the components. Parts after the second are ignored, and a component that is not a
// number counts as 0.
Host::Vector2 StringUtility::StringToVector2(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector2, Host::Vector2, text, separator);
    const auto parts = Components(text, separator, 2);
    if (!parts) {
        Host::Log::Warning("String to Vector2 error");
        return {};
    }
    return {StringToFloat((*parts)[0]), StringToFloat((*parts)[1])};
}

Host::Vector3 StringUtility::StringToVector3(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector3, Host::Vector3, text, separator);
    const auto parts = Components(text, separator, 3);
    if (!parts) {
        Host::Log::Warning("String to Vector3 error");
        return {};
    }
    return {StringToFloat((*parts)[0]), StringToFloat((*parts)[1]), StringToFloat((*parts)[2])};
}

Host::Vector2Int StringUtility::StringToVector2Int(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector2Int, Host::Vector2Int, text, separator);
    const auto parts = Components(text, separator, 2);
    if (!parts) {
        Host::Log::Warning("String to Vector2Int error");
        return {};
    }
    return {StringToInt((*parts)[0]), StringToInt((*parts)[1])};
}

Host::Vector3Int StringUtility::StringToVector3Int(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector3Int, Host::Vector3Int, text, separator);
    const auto parts = Components(text, separator, 3);
    if (!parts) {
        Host::Log::Warning("String to Vector3 error");
        return {};
    }
    return {StringToInt((*parts)[0]), StringToInt((*parts)[1]), StringToInt((*parts)[2])};
}

// Three parts are enough: "1,0,0" at a comma gives red with alpha 1, and a fourth part replaces
// that alpha. Too few parts give white with no log entry, unlike the vector parsers. Values are
// not clamped to 0 to 1.
Host::Color StringUtility::StringToColor(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToColor, Host::Color, text, separator);
    const auto parts = Components(text, separator, 3);
    if (!parts) return Host::Color::white();
    const float alpha = parts->size() > 3 ? StringToFloat((*parts)[3]) : 1.0f;
    return {StringToFloat((*parts)[0]), StringToFloat((*parts)[1]), StringToFloat((*parts)[2]), alpha};
}

// Works on the 0 to 255 scale, so the default alpha is 255 where StringToColor has 1.0.
Host::Color32 StringUtility::StringToColor32(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToColor32, Host::Color32, text, separator);
    const auto parts = Components(text, separator, 3);
    if (!parts) return {255, 255, 255, 255};
    const std::uint8_t alpha = parts->size() > 3 ? StringToByte((*parts)[3]) : std::uint8_t{255};
    return {StringToByte((*parts)[0]), StringToByte((*parts)[1]), StringToByte((*parts)[2]), alpha};
}

std::optional<std::vector<std::string>> StringUtility::StringToStringArray(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToStringArray, std::optional<std::vector<std::string>>, text,
                     separator);
    return ParseArray<std::string>(text, separator, [](std::string_view part) { return std::string(part); });
}

std::optional<std::vector<int>> StringUtility::StringToIntArray(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToIntArray, std::optional<std::vector<int>>, text, separator);
    return ParseArray<int>(text, separator, [](std::string_view part) { return StringToInt(part); });
}

std::optional<std::vector<float>> StringUtility::StringToFloatArray(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToFloatArray, std::optional<std::vector<float>>, text, separator);
    return ParseArray<float>(text, separator, [](std::string_view part) { return StringToFloat(part); });
}

std::optional<std::vector<bool>> StringUtility::StringToBoolArray(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToBoolArray, std::optional<std::vector<bool>>, text, separator);
    return ParseArray<bool>(text, separator, [](std::string_view part) { return StringToBool(part); });
}

// `separator` divides vectors, and the components are divided by the separator StringToVector2
// uses when given none. The two must differ: otherwise each part holds a single number and every
// element becomes the fallback with a warning.
std::optional<std::vector<Host::Vector2>> StringUtility::StringToVector2Array(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector2Array, std::optional<std::vector<Host::Vector2>>, text,
                     separator);
    return ParseArray<Host::Vector2>(text, separator, [](std::string_view part) { return StringToVector2(part); });
}

std::optional<std::vector<Host::Vector3>> StringUtility::StringToVector3Array(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector3Array, std::optional<std::vector<Host::Vector3>>, text,
                     separator);
    return ParseArray<Host::Vector3>(text, separator, [](std::string_view part) { return StringToVector3(part); });
}

std::optional<std::vector<Host::Vector2Int>> StringUtility::StringToVector2IntArray(std::string_view text,
                                                                                    char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector2IntArray, std::optional<std::vector<Host::Vector2Int>>, text,
                     separator);
    return ParseArray<Host::Vector2Int>(text, separator,
                                        [](std::string_view part) { return StringToVector2Int(part); });
}

std::optional<std::vector<Host::Vector3Int>> StringUtility::StringToVector3IntArray(std::string_view text,
                                                                                    char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector3IntArray, std::optional<std::vector<Host::Vector3Int>>, text,
                     separator);
    return ParseArray<Host::Vector3Int>(text, separator,
                                        [](std::string_view part) { return StringToVector3Int(part); });
}

std::optional<std::vector<Host::Color>> StringUtility::StringToColorArray(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToColorArray, std::optional<std::vector<Host::Color>>, text,
                     separator);
    return ParseArray<Host::Color>(text, separator, [](std::string_view part) { return StringToColor(part); });
}

std::optional<std::vector<Host::Color32>> StringUtility::StringToColor32Array(std::string_view text, char separator) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToColor32Array, std::optional<std::vector<Host::Color32>>, text,
                     separator);
    return ParseArray<Host::Color32>(text, separator, [](std::string_view part) { return StringToColor32(part); });
}

// Passes the public StringToStringArray rather than a private helper, so a patch of the
// one-dimensional parser applies to each inner list as well.
std::optional<std::vector<StringArr>> StringUtility::StringToStringArray2D(std::string_view text, char outer,
                                                                           char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToStringArray2D, std::optional<std::vector<StringArr>>, text, outer,
                     inner);
    return ParseArray2D<StringArr>(text, outer, inner, &StringToStringArray);
}

// "1,2;3" with ';' outside and ',' inside gives one record of {1, 2} and one of {3}.
std::optional<std::vector<IntArr>> StringUtility::StringToIntArray2D(std::string_view text, char outer, char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToIntArray2D, std::optional<std::vector<IntArr>>, text, outer, inner);
    return ParseArray2D<IntArr>(text, outer, inner, &StringToIntArray);
}

std::optional<std::vector<FloatArr>> StringUtility::StringToFloatArray2D(std::string_view text, char outer,
                                                                         char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToFloatArray2D, std::optional<std::vector<FloatArr>>, text, outer,
                     inner);
    return ParseArray2D<FloatArr>(text, outer, inner, &StringToFloatArray);
}

std::optional<std::vector<BoolArr>> StringUtility::StringToBoolArray2D(std::string_view text, char outer, char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToBoolArray2D, std::optional<std::vector<BoolArr>>, text, outer,
                     inner);
    return ParseArray2D<BoolArr>(text, outer, inner, &StringToBoolArray);
}

// Three separators take part: `outer` between records, `inner` between vectors, and the default of
// StringToVector2 between components. All three must differ.
std::optional<std::vector<Vector2Arr>> StringUtility::StringToVector2Array2D(std::string_view text, char outer,
                                                                             char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector2Array2D, std::optional<std::vector<Vector2Arr>>, text, outer,
                     inner);
    return ParseArray2D<Vector2Arr>(text, outer, inner, &StringToVector2Array);
}

std::optional<std::vector<Vector3Arr>> StringUtility::StringToVector3Array2D(std::string_view text, char outer,
                                                                             char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector3Array2D, std::optional<std::vector<Vector3Arr>>, text, outer,
                     inner);
    return ParseArray2D<Vector3Arr>(text, outer, inner, &StringToVector3Array);
}

std::optional<std::vector<Vector2IntArr>> StringUtility::StringToVector2IntArray2D(std::string_view text, char outer,
                                                                                   char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector2IntArray2D, std::optional<std::vector<Vector2IntArr>>, text,
                     outer, inner);
    return ParseArray2D<Vector2IntArr>(text, outer, inner, &StringToVector2IntArray);
}

std::optional<std::vector<Vector3IntArr>> StringUtility::StringToVector3IntArray2D(std::string_view text, char outer,
                                                                                   char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToVector3IntArray2D, std::optional<std::vector<Vector3IntArr>>, text,
                     outer, inner);
    return ParseArray2D<Vector3IntArr>(text, outer, inner, &StringToVector3IntArray);
}

std::optional<std::vector<ColorArr>> StringUtility::StringToColorArray2D(std::string_view text, char outer,
                                                                         char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToColorArray2D, std::optional<std::vector<ColorArr>>, text, outer,
                     inner);
    return ParseArray2D<ColorArr>(text, outer, inner, &StringToColorArray);
}

std::optional<std::vector<Color32Arr>> StringUtility::StringToColor32Array2D(std::string_view text, char outer,
                                                                             char inner) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_StringToColor32Array2D, std::optional<std::vector<Color32Arr>>, text, outer,
                     inner);
    return ParseArray2D<Color32Arr>(text, outer, inner, &StringToColor32Array);
}

std::string StringUtility::AddColor(std::string_view text, Host::Color color) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_AddColor, std::string, text);
    // Rounds to the nearest step before clamping: 0.5 gives 127.5, rounded to 128 and written as
    // "80"; 2.0 gives 510 and ends at 255.
    auto channel = [](float v) {
        const long rounded = std::lround(v * 255.0f);
        return static_cast<unsigned>(std::clamp(rounded, 0L, 255L));
    };
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "<color=#";
    for (const float v : {color.r, color.g, color.b, color.a}) {
        // NaN is caught first because lround has no specified result for it.
        const unsigned byte = std::isnan(v) ? 0u : channel(v);
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    out += '>';
    out.append(text);
    out += "</color>";
    return out;
}

// Has no hook of its own; a patch of AddColor takes effect through the call to the single-text
// form.
std::string StringUtility::AddColor(std::string_view text1, std::string_view text2, Host::Color color) {
    return AddColor(std::string(text1) + std::string(text2), color);
}

std::string StringUtility::AddColor(std::string_view text1, std::string_view text2, std::string_view text3,
                                    Host::Color color) {
    return AddColor(std::string(text1) + std::string(text2) + std::string(text3), color);
}

std::string StringUtility::AbbrevStringWithinLength(std::string_view text, int width, std::string_view suffix) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_AbbrevStringWithinLength, std::string, text, width, suffix);
    // Counting and cutting happen on code points, so the cut cannot fall inside a multi-byte UTF-8
    // character.
    const std::vector<char32_t> chars = Host::Utf8::ToCodePoints(text);
    // No character counts more than 2, so a width of at least twice the count always fits and the
    // scan is skipped. A width of 0 or less means no limit.
    if (width <= 0 || chars.empty() || static_cast<std::size_t>(width) >= 2 * chars.size()) return std::string(text);
    int total = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        total += chars[i] >= 0x4E00 && chars[i] <= 0x9FBB ? 2 : 1;
        // Character i is the first that does not fit, so the ones before it are kept. For "AB中文"
        // and width 4 the totals run 1, 2, 4, 6, and "AB中" plus the suffix is returned. The suffix
        // is not counted in the width.
        if (total > width) {
            std::string out = Host::Utf8::FromCodePoints(std::vector<char32_t>(chars.begin(), chars.begin() + i));
            out.append(suffix);
            return out;
        }
    }
    return std::string(text);
}

std::string StringUtility::GetRandomString(int length) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_GetRandomString, std::string, length);
    std::string out;
    // Tested before reserve, since a negative length cast to size_t would be an enormous request.
    if (length <= 0) return out;
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        out += kAlphabet[static_cast<std::size_t>(Host::Random::Range(0, static_cast<int>(kAlphabet.size()) - 1))];
    return out;
}

// Full-width forms lie at a fixed distance from ASCII: U+FF21 minus 0xFEE0 is 0x41, 'A'. The
// ideographic space U+3000 does not follow that offset and gets its own case. Other characters
// pass unchanged.
std::string StringUtility::ToDBC(std::string_view text) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_ToDBC, std::string, text);
    std::vector<char32_t> chars = Host::Utf8::ToCodePoints(text);
    for (char32_t& c : chars) {
        if (c == 0x3000)
            c = 0x20;
        else if (c >= 0xFF01 && c <= 0xFF5E)
            c -= 0xFEE0;
    }
    return Host::Utf8::FromCodePoints(chars);
}

int StringUtility::Asc(std::string_view character) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_Asc, int, character);
    // Counts code points, not bytes, and also keeps an empty text from reaching character[0].
    if (Host::Utf8::CodePointCount(character) != 1) {
        Host::Log::Error("Character is not valid.");
        return -1;
    }
    const unsigned char first = static_cast<unsigned char>(character[0]);
    // A code point below 0x80 is a single byte in UTF-8, so that byte is its code. Anything else
    // is answered with '?', that is 63, not with the error value -1.
    return first < 0x80 ? first : '?';
}

std::string StringUtility::Chr(int asciiCode) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_Chr, std::string, asciiCode);
    if (asciiCode < 0 || asciiCode > 255) {
        Host::Log::Error("ASCII Code is not valid.");
        return std::string();
    }
    // Codes 128 to 255 are accepted but become '?', since a lone byte of that size is not valid
    // UTF-8. With 0 the string holds one NUL character and is not empty.
    return std::string(1, asciiCode < 128 ? static_cast<char>(asciiCode) : '?');
}

namespace {
// The first three name Unicode categories: surrogates, private use and unassigned; the last is a
// range of symbols. Both functions below use this list, so one change affects filtering and
// detection alike. The doubled backslashes leave the escapes for the regex engine to resolve.
constexpr std::string_view kEmojiPatterns[] = {"\\p{Cs}", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"};
}  // namespace

std::string StringUtility::FilterEmoji(std::string_view text) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_FilterEmoji, std::string, text);
    std::string out(text);
    for (std::string_view pattern : kEmojiPatterns) out = Host::Regex::Replace(out, pattern, "");
    return out;
}

bool StringUtility::IsFilterEmoji(std::string_view text) {
    BRASK_PATCH_HOOK(PatchNo::StringUtility_IsFilterEmoji, bool, text);
    for (std::string_view pattern : kEmojiPatterns)
        if (Host::Regex::IsMatch(text, pattern)) return true;
    return false;
}

std::tuple<std::string, std::string, std::string> StringUtility::Get3Segment(std::string_view key,
                                                                             std::string_view prefix) {
    using Segments = std::tuple<std::string, std::string, std::string>;
    // The alias keeps the commas of the tuple type out of the macro's argument list, where they
    // would split it.
    BRASK_PATCH_HOOK(PatchNo::StringUtility_Get3Segment, Segments, key, prefix);
    std::size_t digits = 0;
    while (digits < key.size() && key[key.size() - 1 - digits] >= '0' && key[key.size() - 1 - digits] <= '9') ++digits;
    const std::size_t tail = key.size() - digits;
    // A key shorter than its prefix and digits together has an empty middle.
    const std::size_t cut = std::min(prefix.size(), tail);
    // "icon_item12" with prefix "icon_" gives "icon_", "item" and "12". The prefix is cut by
    // length and never compared with the key, so the caller must pass one the key really begins
    // with. Digits are returned as text, which keeps leading zeros.
    return {std::string(prefix), std::string(key.substr(cut, tail - cut)), std::string(key.substr(tail))};
}
