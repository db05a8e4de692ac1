// Qor::UI::Foundation: finds the Unicode emoji of a text (surrogate pairs, variation selectors,
// joiners and skin tones) and writes each sequence as one tag of its code points ("[0#1F600]",
// "[0#1F468_200D_1F469]"), the markup rich texts draw from the emoji pack. Positions count
// UTF-16 units. Main thread (the entry list is shared).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Qor::UI {

class Foundation {
public:
    // One code point of an emoji sequence: its first UTF-16 unit and index, the second unit of a
    // surrogate pair and its index (-1 and -1 without), the code point and its length in units.
    struct EmojiCodePoint {
        int FirstPoint = -1;
        int FirstPointIndex = -1;
        int LastPoint = -1;
        int LastPointIndex = -1;
        int EmojiPoint = -1;
        int Length = -1;
    };

    // The text with every emoji sequence written as startTag + code points + endTag.
    static std::u16string ReplaceEmojiInStringWithTag(std::u16string_view originString, std::u16string_view startTag,
                                                      std::u16string_view endTag, bool keepEmojiCode);
    // The same, handing out the entries found (the one shared list, valid until the next call).
    static std::u16string ReplaceEmojiInStringWithTagEx(std::u16string_view originString,
                                                        const std::vector<EmojiCodePoint>*& emojiCodePointList,
                                                        std::u16string_view startTag, std::u16string_view endTag,
                                                        bool keepEmojiCode);
    // UTF-8 forms of the same.
    static std::string ReplaceEmojiInStringWithTag(std::string_view originString, std::string_view startTag,
                                                   std::string_view endTag, bool keepEmojiCode);

    // One entry: a lone unit when the second is absent (below 1), else the decoded pair.
    static EmojiCodePoint DealWithEmoCodePoint(int firstChar, int firstIndex, int lastChar, int lastIndex);
    static EmojiCodePoint EmptyCodePoint() { return {}; }
};

}  // namespace Qor::UI
