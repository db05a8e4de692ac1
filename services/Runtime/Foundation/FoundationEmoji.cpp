// Emoji tagging of chat text: the emoji parts are found on the text's UTF-16 form (by its
// surrogates, and by the joiners and variation selectors around other characters), and each run
// of joined parts is written as one tag.
#include <algorithm>
#include <string_view>

#include "host/base/Utf8.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace Vyn {

namespace {

using EmojiCodePoint = Foundation::EmojiCodePoint;

constexpr char16_t kZeroWidthJoiner = 0x200D;
constexpr char16_t kVariationSelector16 = 0xFE0F;

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Joiners, the emoji variation selector and the skin-tone modifiers continue the tag before them.
bool IsJoining(std::int32_t codePoint) {
    return codePoint == kZeroWidthJoiner || codePoint == kVariationSelector16 ||
           (codePoint >= 0x1F3FB && codePoint <= 0x1F3FF);
}

EmojiCodePoint SingleUnit(char16_t unit, std::size_t index) {
    const auto i = static_cast<std::int32_t>(index);
    return {.FirstPoint = unit,
            .FirstPointIndex = i,
            .LastPoint = -1,
            .LastPointIndex = -1,
            .EmojiPoint = unit,
            .Length = 1};
}

// Every surrogate, paired where a high one has another surrogate after it.
void ScanSurrogates(std::u16string_view text, std::vector<EmojiCodePoint>& parts) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t first = text[i];
        if (!IsSurrogate(first)) continue;
        if (IsHighSurrogate(first) && i + 1 < text.size() && IsSurrogate(text[i + 1])) {
            const char16_t second = text[i + 1];
            const auto index = static_cast<std::int32_t>(i);
            parts.push_back({.FirstPoint = first,
                             .FirstPointIndex = index,
                             .LastPoint = second,
                             .LastPointIndex = index + 1,
                             .EmojiPoint = (first - 0xD800) * 0x400 + (second - 0xDC00) + 0x10000,
                             .Length = 2});
            ++i;
        } else {
            parts.push_back(SingleUnit(first, i));
        }
    }
}

// The joiners, and each variation selector with the character it follows. A character that
// starts with a surrogate was listed by the surrogate scan already.
void ScanCharacters(std::u16string_view text, std::vector<EmojiCodePoint>& parts) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t pending = kNone;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t unit = text[i];
        const std::size_t length = IsHighSurrogate(unit) && i + 1 < text.size() ? 2 : 1;
        if (unit == kZeroWidthJoiner) {
            parts.push_back(SingleUnit(unit, i));
        } else if (unit == kVariationSelector16 && pending != kNone) {
            if (!IsSurrogate(text[pending])) parts.push_back(SingleUnit(text[pending], pending));
            parts.push_back(SingleUnit(unit, i));
            pending = kNone;
        } else {
            pending = i;
        }
        i += length;
    }
}

// Whether the text may hold an emoji part: a character beyond the basic plane (a surrogate pair in
// UTF-16), a joiner or the emoji selector. Most chat text has none and is answered unchanged
// without converting it.
bool MayHoldEmoji(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = bytes[i];
        if (b < 0xE2) continue;
        if (b >= 0xF0) return true;
        if (i + 2 < size) {
            // U+200D is E2 80 8D, U+FE0F is EF B8 8F.
            if (b == 0xE2 && bytes[i + 1] == 0x80 && bytes[i + 2] == 0x8D) return true;
            if (b == 0xEF && bytes[i + 1] == 0xB8 && bytes[i + 2] == 0x8F) return true;
        }
    }
    return false;
}

void AppendHex(std::u16string& out, std::uint32_t value) {
    char16_t digits[8];
    int count = 0;
    do {
        const std::uint32_t digit = value & 0xF;
        digits[count++] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10);
        value >>= 4;
    } while (value != 0);
    while (count > 0) out.push_back(digits[--count]);
}

}  // namespace

std::string Foundation::ReplaceEmojiInStringWithTag(const std::string& originString, const std::string& startTag,
                                                    const std::string& endTag, bool keepEmojiCode) {
    std::vector<EmojiCodePoint> parts;
    return ReplaceEmojiInStringWithTagEx(originString, parts, startTag, endTag, keepEmojiCode);
}

std::string Foundation::ReplaceEmojiInStringWithTagEx(const std::string& originString,
                                                      std::vector<EmojiCodePoint>& emojiCodePointList,
                                                      const std::string& startTag, const std::string& endTag,
                                                      bool /*keepEmojiCode*/) {
    emojiCodePointList.clear();
    if (!MayHoldEmoji(originString)) return originString;
    const std::u16string text = Host::Utf8::ToUtf16(originString);
    std::vector<EmojiCodePoint> parts;
    ScanSurrogates(text, parts);
    ScanCharacters(text, parts);
    if (parts.empty()) return originString;
    std::sort(parts.begin(), parts.end(),
              [](const EmojiCodePoint& a, const EmojiCodePoint& b) { return a.FirstPointIndex < b.FirstPointIndex; });

    const std::u16string open = Host::Utf8::ToUtf16(startTag);
    const std::u16string close = Host::Utf8::ToUtf16(endTag);
    std::u16string out;
    out.reserve(text.size() + parts.size() * (open.size() + close.size() + 6));
    std::size_t copied = 0;
    bool tagOpen = false;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const EmojiCodePoint& part = parts[k];
        const auto start = static_cast<std::size_t>(part.FirstPointIndex);
        // A part joins the open tag only when it touches the part before it; text between them is
        // kept, and the part then opens a tag of its own.
        const bool continues =
            tagOpen && start == copied && (IsJoining(part.EmojiPoint) || parts[k - 1].EmojiPoint == kZeroWidthJoiner);
        if (continues) {
            out.push_back(u'_');
        } else {
            if (tagOpen) out += close;
            out.append(text, copied, start - copied);
            out += open;
        }
        AppendHex(out, static_cast<std::uint32_t>(part.EmojiPoint));
        tagOpen = true;
        copied = start + static_cast<std::size_t>(part.Length);
    }
    out += close;
    out.append(text, copied, std::u16string::npos);
    emojiCodePointList = std::move(parts);
    return Host::Utf8::FromUtf16(out);
}

}  // namespace Vyn
