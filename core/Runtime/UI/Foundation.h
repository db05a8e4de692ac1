// Qor::UI::Foundation: finds the Unicode emoji of a text (surrogate pairs, variation selectors,
// joiners and skin tones) and writes each sequence as one tag of its code points ("[0#1F600]",
// "[0#1F468_200D_1F469]"), the markup rich texts draw from the emoji pack. The tagging is the
// services client's (Vyn::Foundation); this is the UI's face of it. Positions count UTF-16 units.
// Main thread (the entry list handed out is shared).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/Runtime/Foundation/Foundation.h"

namespace Qor::UI {

class Foundation {
public:
    using EmojiCodePoint = Vyn::Foundation::EmojiCodePoint;

    // The text with every emoji sequence written as startTag + code points + endTag.
    static std::string ReplaceEmojiInStringWithTag(std::string_view originString, std::string_view startTag,
                                                   std::string_view endTag, bool keepEmojiCode);
    // The same, handing out the entries found, by position (the one shared list, valid until the
    // next call).
    static std::string ReplaceEmojiInStringWithTagEx(std::string_view originString,
                                                     const std::vector<EmojiCodePoint>*& emojiCodePointList,
                                                     std::string_view startTag, std::string_view endTag,
                                                     bool keepEmojiCode);

    // One entry: a lone unit when the second is absent (below 1), else the decoded pair.
    static EmojiCodePoint DealWithEmoCodePoint(int firstChar, int firstIndex, int lastChar, int lastIndex);
    // An entry whose six fields are all -1.
    static EmojiCodePoint EmptyCodePoint() { return {-1, -1, -1, -1, -1, -1}; }
};

}  // namespace Qor::UI
