#include "core/Runtime/UI/Foundation.h"

#include <algorithm>
#include <cstdio>

#include "host/base/Utf8.h"

namespace Qor::UI {

namespace {

std::vector<Foundation::EmojiCodePoint>& EmojiCodePointList() {
    static std::vector<Foundation::EmojiCodePoint> list;
    return list;
}

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
bool IsJoiningMark(int point) {
    return point == 0x200D || point == 0xFE0F || (point >= 0x1F3FB && point <= 0x1F3FF);
}

void AppendHex(std::u16string& out, int point) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(point));
    for (const char* p = digits; *p; ++p) out.push_back(static_cast<char16_t>(*p));
}

// The index just after an entry.
int EndOf(const Foundation::EmojiCodePoint& e) {
    return (e.LastPointIndex >= 0 ? e.LastPointIndex : e.FirstPointIndex) + 1;
}

}  // namespace

Foundation::EmojiCodePoint Foundation::DealWithEmoCodePoint(int firstChar, int firstIndex, int lastChar,
                                                            int lastIndex) {
    EmojiCodePoint e;
    e.FirstPoint = firstChar;
    e.FirstPointIndex = firstIndex;
    if (lastChar < 1) {
        e.EmojiPoint = firstChar;
        e.Length = 1;
    } else {
        e.LastPoint = lastChar;
        e.LastPointIndex = lastIndex;
        e.EmojiPoint = firstChar * 1024 + lastChar - 56613888;
        e.Length = 2;
    }
    return e;
}

std::u16string Foundation::ReplaceEmojiInStringWithTag(std::u16string_view originString, std::u16string_view startTag,
                                                       std::u16string_view endTag, bool keepEmojiCode) {
    const std::vector<EmojiCodePoint>* list = nullptr;
    return ReplaceEmojiInStringWithTagEx(originString, list, startTag, endTag, keepEmojiCode);
}

std::string Foundation::ReplaceEmojiInStringWithTag(std::string_view originString, std::string_view startTag,
                                                    std::string_view endTag, bool keepEmojiCode) {
    return Host::Utf8::FromUtf16(ReplaceEmojiInStringWithTag(
        Host::Utf8::ToUtf16(originString), Host::Utf8::ToUtf16(startTag), Host::Utf8::ToUtf16(endTag), keepEmojiCode));
}

std::u16string Foundation::ReplaceEmojiInStringWithTagEx(std::u16string_view s,
                                                         const std::vector<EmojiCodePoint>*& emojiCodePointList,
                                                         std::u16string_view startTag, std::u16string_view endTag,
                                                         bool /*keepEmojiCode*/) {
    std::vector<EmojiCodePoint>& entries = EmojiCodePointList();
    entries.clear();
    emojiCodePointList = &entries;
    const int n = static_cast<int>(s.size());

    // Surrogates: a high unit followed by a low one is one pair; any other surrogate stands alone.
    for (int i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (!IsHigh(u) && !IsLow(u)) continue;
        if (IsHigh(u) && i + 1 < n && IsLow(s[i + 1])) {
            entries.push_back(DealWithEmoCodePoint(u, i, s[i + 1], i + 1));
            ++i;
        } else {
            entries.push_back(DealWithEmoCodePoint(u, i, -1, -1));
        }
    }
    // Variation selectors and joiners, by code point.
    bool hasPending = false;
    EmojiCodePoint pending;
    for (int i = 0; i < n;) {
        const bool pair = IsHigh(s[i]) && i + 1 < n;
        const EmojiCodePoint here =
            pair ? DealWithEmoCodePoint(s[i], i, s[i + 1], i + 1) : DealWithEmoCodePoint(s[i], i, -1, -1);
        i += pair ? 2 : 1;
        if (here.EmojiPoint == 0xFE0F) {
            if (hasPending) {
                // Surrogates are recorded already.
                if (pending.Length != 2 && !IsHigh(static_cast<char16_t>(pending.FirstPoint)) &&
                    !IsLow(static_cast<char16_t>(pending.FirstPoint)))
                    entries.push_back(pending);
                entries.push_back(here);
                hasPending = false;
            } else {
                pending = here;
                hasPending = true;
            }
        } else if (here.EmojiPoint == 0x200D) {
            entries.push_back(here);
        } else {
            pending = here;
            hasPending = true;
        }
    }
    if (entries.empty()) return std::u16string(s);
    std::stable_sort(entries.begin(), entries.end(), [](const EmojiCodePoint& a, const EmojiCodePoint& b) {
        return a.FirstPointIndex < b.FirstPointIndex;
    });

    // A sequence is a run of adjacent entries joined by U+200D, U+FE0F or a skin tone; anything
    // between two entries stays as it is.
    std::u16string result;
    std::u16string run;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const EmojiCodePoint& e = entries[k];
        const EmojiCodePoint* prev = k > 0 ? &entries[k - 1] : nullptr;
        const EmojiCodePoint* next = k + 1 < entries.size() ? &entries[k + 1] : nullptr;
        const bool joinsPrev = !run.empty() && prev && e.FirstPointIndex == EndOf(*prev) &&
                               (prev->EmojiPoint == 0x200D || IsJoiningMark(e.EmojiPoint));
        if (joinsPrev) {
            run.push_back(u'_');
        } else {
            run.append(startTag);
            const int from = prev ? std::min(EndOf(*prev), e.FirstPointIndex) : 0;
            if (e.FirstPointIndex > from) result.append(s.substr(from, e.FirstPointIndex - from));
        }
        AppendHex(run, e.EmojiPoint);
        const bool joinsNext =
            next && next->FirstPointIndex == EndOf(e) && (e.EmojiPoint == 0x200D || IsJoiningMark(next->EmojiPoint));
        if (joinsNext) continue;
        result.append(run);
        result.append(endTag);
        run.clear();
    }
    const int tail = EndOf(entries.back());
    if (tail < n) result.append(s.substr(tail));
    return result;
}

}  // namespace Qor::UI
