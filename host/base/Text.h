// Host::TextUtil: UTF-8 text helpers beyond Utf8.h (named apart from host/ui's Host::Text graphic):
// invariant and ASCII case mapping, ordinal and ordinal ignore-case comparison, split, trim, join,
// search, replace and padding. Any thread.
//
// Counting: characters are code points (padding widths); positions returned by searches are byte
// offsets (UTF-8 code units) into the text. Where a stored format or a peer counts UTF-16 units, use
// Utf8::Utf16Length. Malformed UTF-8 is read as U+FFFD: every helper that returns text returns valid
// UTF-8, with U+FFFD in place of each malformed sequence.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"

namespace Host::TextUtil {

enum class StringComparison { Ordinal, OrdinalIgnoreCase };
HOST_ENUM_NAMES(StringComparison, Ordinal, OrdinalIgnoreCase);

enum class SplitOptions : unsigned { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };
HOST_ENUM_NAMES(SplitOptions, None, RemoveEmptyEntries, TrimEntries);
constexpr SplitOptions operator|(SplitOptions a, SplitOptions b) {
    return static_cast<SplitOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Simple (one to one) invariant case mapping; code points without a mapping stay.
char32_t ToUpperInvariant(char32_t cp);
char32_t ToLowerInvariant(char32_t cp);
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
// Only 'a'-'z' / 'A'-'Z' change.
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

// Negative, zero or positive. Ordinal compares bytes, which orders as code points do;
// OrdinalIgnoreCase compares the invariant upper case of each code point.
int Compare(std::string_view a, std::string_view b, StringComparison comparison = StringComparison::Ordinal);
bool Equals(std::string_view a, std::string_view b, StringComparison comparison = StringComparison::Ordinal);

// The Unicode white-space characters (tab, line breaks, space, no-break spaces, U+2000-U+200A, ...).
bool IsWhiteSpace(char32_t cp);
// Empty, or white space only.
bool IsNullOrWhiteSpace(std::string_view text);

// Without leading/trailing white space, or without the code points listed in `chars` (UTF-8); an
// empty `chars` means white space.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
std::string Trim(std::string_view text, std::string_view chars);
std::string TrimStart(std::string_view text, std::string_view chars);
std::string TrimEnd(std::string_view text, std::string_view chars);

// At most `maxCount` pieces; the last one holds the rest of the text. Removed empty entries do not
// count towards `maxCount`. Splitting "" gives one empty piece unless empty entries are removed.
std::vector<std::string> Split(std::string_view text, char32_t separator, SplitOptions options = SplitOptions::None,
                               std::size_t maxCount = static_cast<std::size_t>(-1));
// An empty separator gives the whole text as one piece.
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::None,
                               std::size_t maxCount = static_cast<std::size_t>(-1));
// Splits at any of the code points of `separators`; none given means white space.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::None,
                                  std::size_t maxCount = static_cast<std::size_t>(-1));

template <typename Range>
std::string Join(std::string_view separator, const Range& parts) {
    std::string out;
    bool first = true;
    for (const auto& part : parts) {
        if (!first) out += separator;
        first = false;
        out += std::string_view(part);
    }
    return out;
}
inline std::string Join(std::string_view separator, std::initializer_list<std::string_view> parts) {
    return Join<std::initializer_list<std::string_view>>(separator, parts);
}

bool StartsWith(std::string_view text, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
bool Contains(std::string_view text, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
// Byte offset of the first match at or after byte `start`, or std::string_view::npos. An empty
// `value` matches at `start`.
std::size_t IndexOf(std::string_view text, std::string_view value,
                    StringComparison comparison = StringComparison::Ordinal, std::size_t start = 0);
// Every match of `oldValue` replaced, left to right; an empty `oldValue` throws std::invalid_argument.
std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue,
                    StringComparison comparison = StringComparison::Ordinal);

// Filled with `pad` on the left (right) up to `totalWidth` code points.
std::string PadLeft(std::string_view text, std::size_t totalWidth, char32_t pad = U' ');
std::string PadRight(std::string_view text, std::size_t totalWidth, char32_t pad = U' ');

}  // namespace Host::TextUtil
