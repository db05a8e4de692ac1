/*
 * Forwards emoji tagging to the services client, converting the string views to owned strings, and
 * builds single code point entries. Both tagging methods write to one static list, which is why
 * calls must not overlap and a list handed out earlier does not survive the next call.
 */
#include "core/Runtime/UI/Foundation.h"

namespace Qor::UI {

namespace {

std::vector<Foundation::EmojiCodePoint>& SharedList() {
    static std::vector<Foundation::EmojiCodePoint> list;
    return list;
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
        // The constant equals 0xD800 * 1024 + 0xDC00 - 0x10000, which decodes a UTF-16 surrogate
        // pair in one step: 55357 and 56832 give 128512, or U+1F600.
        e.EmojiPoint = firstChar * 1024 + lastChar - 56613888;
        e.Length = 2;
    }
    return e;
}

std::string Foundation::ReplaceEmojiInStringWithTag(std::string_view originString, std::string_view startTag,
                                                    std::string_view endTag, bool keepEmojiCode) {
    // The entries are dropped here, but the shared list is still used, so this call also affects a
    // list obtained earlier from the Ex method.
    const std::vector<EmojiCodePoint>* list = nullptr;
    return ReplaceEmojiInStringWithTagEx(originString, list, startTag, endTag, keepEmojiCode);
}

std::string Foundation::ReplaceEmojiInStringWithTagEx(std::string_view originString,
                                                      const std::vector<EmojiCodePoint>*& emojiCodePointList,
                                                      std::string_view startTag, std::string_view endTag,
                                                      bool keepEmojiCode) {
    std::vector<EmojiCodePoint>& list = SharedList();
    emojiCodePointList = &list;
    return Vyn::Foundation::ReplaceEmojiInStringWithTagEx(std::string(originString), list, std::string(startTag),
                                                          std::string(endTag), keepEmojiCode);
}

}  // namespace Qor::UI
