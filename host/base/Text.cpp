/*
 * Maps case, compares, trims, splits, searches, replaces and pads UTF-8 text, going by code point
 * where bytes alone would not do. Trimming, splitting, replacing and padding first pass their text
 * through Valid, so that later steps cut between whole code points; the views they then work on
 * point into the caller's text or a local string and are copied into owned strings before the call
 * returns. Matching without case decodes both sides and compares their upper-case forms. The only
 * state that outlives a call is the locale and a white-space set, each made on first use and then
 * only read.
 */
#include "host/base/Text.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "host/base/Utf8.h"

namespace Host::TextUtil {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The C library's full Unicode case tables; without them only ASCII letters map.
locale_t UnicodeLocale() {
    // Made once, on first use, and kept for the life of the process. newlocale answers null when
    // the locale is not available, which callers must check before using it.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// `text` itself when it is valid UTF-8, else a copy with U+FFFD for each malformed sequence.
std::string_view Valid(std::string_view text, std::string& storage) {
    // The result may point into `storage`, which must therefore outlive it and stay unchanged;
    // valid text is not copied.
    if (Utf8::IsValid(text)) return text;
    storage = Utf8::Sanitize(text);
    return storage;
}

template <typename Map>
std::string MapCodePoints(std::string_view text, Map map) {
    std::string out;
    // Only a first guess: a mapped code point may take more or fewer bytes than the one it
    // replaces.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) Utf8::Append(out, map(Utf8::Decode(text, pos)));
    return out;
}

template <typename Map>
std::string MapAscii(std::string_view text, Map map) {
    std::string storage;
    std::string out(Valid(text, storage));
    // Going byte by byte is enough: in UTF-8 the bytes of a longer sequence are all 0x80 or above,
    // so a map that changes only ASCII letters leaves them whole.
    for (char& ch : out) ch = map(ch);
    return out;
}

// End of the match of `value` at byte `pos` of `text`, ignoring case, or npos.
std::size_t MatchIgnoreCase(std::string_view text, std::size_t pos, std::string_view value) {
    std::size_t v = 0;
    // An empty `value` skips the loop and matches at `pos`, even at the end of the text.
    while (v < value.size()) {
        if (pos >= text.size()) return npos;
        if (ToUpperInvariant(Utf8::Decode(text, pos)) != ToUpperInvariant(Utf8::Decode(value, v))) return npos;
    }
    // Callers need this end because it can't be worked out from value.size(): where the locale
    // maps U+017F to "S", the value "s" matches that character and the end lies two bytes on, not
    // one.
    return pos;
}

// A set of code points read from UTF-8; empty means white space.
class CharSet {
public:
    explicit CharSet(std::string_view chars) {
        for (std::size_t pos = 0; pos < chars.size();) cps_.push_back(Utf8::Decode(chars, pos));
    }
    bool Has(char32_t cp) const {
        return cps_.empty() ? IsWhiteSpace(cp) : std::find(cps_.begin(), cps_.end(), cp) != cps_.end();
    }

private:
    std::vector<char32_t> cps_;
};

// The part of valid `text` without leading and/or trailing members of `set`.
std::string_view TrimView(std::string_view text, const CharSet& set, bool start, bool end) {
    std::size_t first = 0;
    std::size_t last = text.size();
    if (start) {
        // Holds unless a code point that stays is found, so text made up only of members of the
        // set ends as an empty view.
        first = text.size();
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t at = pos;
            if (!set.Has(Utf8::Decode(text, pos))) {
                first = at;
                break;
            }
        }
    }
    if (end) {
        // Forward, remembering where the last code point that stays ends.
        std::size_t pos = first;
        // For "  a b " with both ends trimmed, `first` is 2; `last` becomes 3 after "a", stays
        // there over the inner space and becomes 5 after "b", which leaves "a b".
        last = first;
        while (pos < text.size()) {
            if (!set.Has(Utf8::Decode(text, pos))) last = pos;
        }
    }
    return text.substr(first, last - first);
}

// An empty `chars` trims white space, as the forms without that parameter rely on. The result is a
// copy because the view may point into `storage`, which goes with this call.
std::string TrimBy(std::string_view text, std::string_view chars, bool start, bool end) {
    std::string storage;
    return std::string(TrimView(Valid(text, storage), CharSet(chars), start, end));
}

// Splits valid `text`; `next(from)` gives the position and length of the next separator or npos.
template <typename Next>
std::vector<std::string> SplitBy(std::string_view text, SplitOptions options, std::size_t maxCount, Next next) {
    std::vector<std::string> out;
    // A limit of zero gives no pieces, not the undivided text.
    if (maxCount == 0) return out;
    const bool removeEmpty =
        (static_cast<unsigned>(options) & static_cast<unsigned>(SplitOptions::RemoveEmptyEntries)) != 0;
    const bool trim = (static_cast<unsigned>(options) & static_cast<unsigned>(SplitOptions::TrimEntries)) != 0;
    static const CharSet whiteSpace{std::string_view{}};
    // Trimming comes before the test for emptiness, so with both options set a piece of nothing
    // but blanks is dropped as well.
    const auto shape = [&](std::string_view piece) { return trim ? TrimView(piece, whiteSpace, true, true) : piece; };
    std::size_t start = 0;
    while (true) {
        const auto [pos, length] = next(start);
        const std::string_view piece = shape(pos == npos ? text.substr(start) : text.substr(start, pos - start));
        // Dropped pieces don't count towards the limit. "a,,b,c" with a limit of 2 gives "a",
        // skips the empty piece, then reaches the limit at "b" and returns "b,c" as the last one.
        if (removeEmpty && piece.empty()) {
            if (pos == npos) break;
            start = pos + length;
            continue;
        }
        // The last piece allowed takes all the text that is left, separators included, so it is
        // cut again from `start` rather than taken from `piece`.
        if (pos == npos || out.size() + 1 == maxCount) {
            const std::string_view rest = shape(text.substr(start));
            if (!(removeEmpty && rest.empty())) out.emplace_back(rest);
            break;
        }
        out.emplace_back(piece);
        start = pos + length;
    }
    return out;
}

}  // namespace

char32_t ToUpperInvariant(char32_t cp) {
    if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp;
    const locale_t locale = UnicodeLocale();
    // Maps one code point to one code point, so U+00DF does not become "SS".
    return locale == nullptr ? cp : static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), locale));
}

char32_t ToLowerInvariant(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
    const locale_t locale = UnicodeLocale();
    return locale == nullptr ? cp : static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
}

std::string ToUpperInvariant(std::string_view text) {
    return MapCodePoints(text, [](char32_t cp) { return ToUpperInvariant(cp); });
}

std::string ToLowerInvariant(std::string_view text) {
    return MapCodePoints(text, [](char32_t cp) { return ToLowerInvariant(cp); });
}

std::string ToUpperAscii(std::string_view text) {
    return MapAscii(text, [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
}

std::string ToLowerAscii(std::string_view text) {
    return MapAscii(text, [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
}

int Compare(std::string_view a, std::string_view b, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) {
        // Bytes compare as unsigned values, which for valid UTF-8 is also code point order. Only
        // the sign of the result means anything, hence the reduction to -1, 0 or 1.
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Folding to upper case also settles the order: "_" (0x5F) sorts after "a", which counts
        // as "A" (0x41).
        const char32_t x = ToUpperInvariant(Utf8::Decode(a, i));
        const char32_t y = ToUpperInvariant(Utf8::Decode(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    // All shared code points were equal, so the text with some left over is the longer one and
    // sorts last.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool Equals(std::string_view a, std::string_view b, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) return a == b;
    return Compare(a, b, comparison) == 0;
}

bool IsWhiteSpace(char32_t cp) {
    // U+200B, the zero width space, lies just outside the range that ends at 0x200A and does not
    // count.
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

bool IsNullOrWhiteSpace(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (!IsWhiteSpace(Utf8::Decode(text, pos))) return false;
    // Empty text ends up here too and counts as white space.
    return true;
}

std::string Trim(std::string_view text) {
    return TrimBy(text, {}, true, true);
}
std::string TrimStart(std::string_view text) {
    return TrimBy(text, {}, true, false);
}
std::string TrimEnd(std::string_view text) {
    return TrimBy(text, {}, false, true);
}
std::string Trim(std::string_view text, std::string_view chars) {
    return TrimBy(text, chars, true, true);
}
std::string TrimStart(std::string_view text, std::string_view chars) {
    return TrimBy(text, chars, true, false);
}
std::string TrimEnd(std::string_view text, std::string_view chars) {
    return TrimBy(text, chars, false, true);
}

std::vector<std::string> Split(std::string_view text, char32_t separator, SplitOptions options, std::size_t maxCount) {
    // The encoded separator is a temporary that lives until the inner call has returned, and the
    // pieces are copies, so no view is left dangling.
    return Split(text, std::string_view(Utf8::Encode(separator)), options, maxCount);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options,
                               std::size_t maxCount) {
    std::string storage;
    std::string separatorStorage;
    const std::string_view valid = Valid(text, storage);
    const std::string_view sep = Valid(separator, separatorStorage);
    return SplitBy(valid, options, maxCount, [&](std::size_t from) {
        // An empty separator would be found at `from` with length zero and the split would not
        // move on. Reporting no separator keeps the text in one piece.
        const std::size_t pos = sep.empty() ? npos : valid.find(sep, from);
        return std::pair<std::size_t, std::size_t>(pos, sep.size());
    });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options,
                                  std::size_t maxCount) {
    std::string storage;
    const std::string_view valid = Valid(text, storage);
    // With no separators given the set stands for white space, so the text is split at each
    // white-space character.
    const CharSet set(separators);
    return SplitBy(valid, options, maxCount, [&](std::size_t from) {
        for (std::size_t pos = from; pos < valid.size();) {
            const std::size_t at = pos;
            // Decode has moved `pos` past the separator, so the difference is its length in bytes,
            // which may vary from one hit to the next.
            if (set.Has(Utf8::Decode(valid, pos))) return std::pair<std::size_t, std::size_t>(at, pos - at);
        }
        return std::pair<std::size_t, std::size_t>(npos, 0);
    });
}

bool StartsWith(std::string_view text, std::string_view value, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) return text.starts_with(value);
    return MatchIgnoreCase(text, 0, value) != npos;
}

bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) return text.ends_with(value);
    // Case mapping may change byte lengths, so try each code point boundary for a match that ends the text.
    for (std::size_t pos = 0;;) {
        // The match must also end where the text ends. In "aba" the value "A" matches at 0 but
        // ends at 1; the walk goes on to 2, where the match ends at 3.
        if (MatchIgnoreCase(text, pos, value) == text.size()) return true;
        if (pos >= text.size()) return false;
        Utf8::Decode(text, pos);
    }
}

bool Contains(std::string_view text, std::string_view value, StringComparison comparison) {
    return IndexOf(text, value, comparison) != npos;
}

std::size_t IndexOf(std::string_view text, std::string_view value, StringComparison comparison, std::size_t start) {
    // `start` equal to the size is allowed, so an empty value can still be found at the very end.
    // Positions are bytes of the text as given, since it is not cleaned here.
    if (start > text.size()) return npos;
    if (comparison == StringComparison::Ordinal) return text.find(value, start);
    for (std::size_t pos = start;;) {
        if (MatchIgnoreCase(text, pos, value) != npos) return pos;
        if (pos >= text.size()) return npos;
        Utf8::Decode(text, pos);
    }
}

std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue,
                    StringComparison comparison) {
    // An empty value would match at every position without moving `from`, and the loop below would
    // not end.
    if (oldValue.empty()) throw std::invalid_argument("Replace: the value to replace is empty");
    std::string storage;
    std::string newStorage;
    const std::string_view valid = Valid(text, storage);
    const std::string_view replacement = Valid(newValue, newStorage);
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t pos = IndexOf(valid, oldValue, comparison, from);
        if (pos == npos) break;
        // Without case the matched stretch may differ in length from `oldValue`, so its end is
        // measured in the text itself.
        const std::size_t end =
            comparison == StringComparison::Ordinal ? pos + oldValue.size() : MatchIgnoreCase(valid, pos, oldValue);
        out.append(valid.substr(from, pos - from));
        out.append(replacement);
        // The search goes on behind the match in the source, so inserted text is not searched
        // again: "aaa" with "aa" replaced by "a" gives "aa".
        from = end;
    }
    out.append(valid.substr(from));
    return out;
}

std::string PadLeft(std::string_view text, std::size_t totalWidth, char32_t pad) {
    std::string storage;
    const std::string_view valid = Valid(text, storage);
    // Width counts code points, not bytes: U+00E9 takes two bytes but counts as one. Text already
    // at or over the width gets no padding and is not cut.
    const std::size_t count = Utf8::CodePointCount(valid);
    std::string out;
    for (std::size_t k = count; k < totalWidth; ++k) Utf8::Append(out, pad);
    out.append(valid);
    return out;
}

std::string PadRight(std::string_view text, std::size_t totalWidth, char32_t pad) {
    std::string storage;
    std::string out(Valid(text, storage));
    // The count is taken once, before the first append, so the padding added to `out` does not
    // disturb it.
    for (std::size_t k = Utf8::CodePointCount(out); k < totalWidth; ++k) Utf8::Append(out, pad);
    return out;
}

}  // namespace Host::TextUtil
