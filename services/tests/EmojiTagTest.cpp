/*
 * Feeds UTF-16 text through the two tagging functions of Foundation and compares the rewritten
 * text and the parts they report. A run of code points forming one emoji sequence is replaced by a
 * single tag: the start mark, the upper-case hexadecimal code points joined by underscores, then
 * the end mark. Text outside such runs has to come through unchanged. The Ex form also fills a
 * list owned by the caller, which the second test reuses for two calls to show that old contents
 * do not survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/Runtime/Foundation/Foundation.h"

namespace {

using Vyn::Foundation;

std::string Tag(const std::string& text) {
    // Fixes the marks and the last flag, so the table below varies nothing but the text.
    return Foundation::ReplaceEmojiInStringWithTag(text, "[", "]", false);
}

TEST(EmojiTagTest, EachEmojiSequenceBecomesOneTagOfItsCodePoints) {
    struct Case {
        const char* name;
        std::string text;
        std::string tagged;
    };
    const std::vector<Case> cases = {
        {"a pair of surrogates", "ab\U0001F600cd", "ab[1F600]cd"},
        {"a character with the emoji selector", "x\u2764\uFE0Fy", "x[2764_FE0F]y"},
        {"a joined family", "\U0001F468\u200D\U0001F469", "[1F468_200D_1F469]"},
        {"a longer family", "\U0001F468\u200D\U0001F469\u200D\U0001F467!", "[1F468_200D_1F469_200D_1F467]!"},
        {"a skin tone", "ok \U0001F44D\U0001F3FD", "ok [1F44D_1F3FD]"},
        {"two emoji side by side", "\U0001F600\U0001F601", "[1F600][1F601]"},
        {"a selector after a surrogate pair", "\U0001F610\uFE0F.", "[1F610_FE0F]."},
        {"text of several scripts around", "\u00e9\u4e2d\U0001F600\u00fc", "\u00e9\u4e2d[1F600]\u00fc"},
        {"no emoji", "plain chat, \u4e2d\u6587 and \u00e9", "plain chat, \u4e2d\u6587 and \u00e9"},
        {"empty", "", ""},
        // Not well formed: a joiner at the very end still closes its tag, and text between an
        // emoji and its modifier is kept, the modifier then tagged alone.
        {"a joiner at the end", "a\U0001F600\u200D", "a[1F600_200D]"},
        {"text before a modifier", "\U0001F600 \U0001F3FD", "[1F600] [1F3FD]"},
        {"a lone joiner", "a\u200Db", "a[200D]b"},
    };
    // The case name is printed on a mismatch, and the loop goes on to the remaining cases.
    for (const Case& c : cases) EXPECT_EQ(Tag(c.text), c.tagged) << c.name;
}

TEST(EmojiTagTest, ThePartsComeOutSortedWithTheirUtf16Positions) {
    using Part = Foundation::EmojiCodePoint;
    // Starts with one default part, so the call must replace what the list held and not append to
    // it.
    std::vector<Part> parts{Part{}};
    EXPECT_EQ(Foundation::ReplaceEmojiInStringWithTagEx("a\u2764\uFE0F\U0001F600", parts, "<e:", ">", true),
              "a<e:2764_FE0F><e:1F600>");
    // Positions count UTF-16 units, not characters: a is 0, U+2764 is 1, the selector is 2 and the
    // surrogate pair takes 3 and 4. A single unit has -1 in both Last fields. The pair D83D DE00
    // combines as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const std::vector<Part> expected = {
        {.FirstPoint = 0x2764,
         .FirstPointIndex = 1,
         .LastPoint = -1,
         .LastPointIndex = -1,
         .EmojiPoint = 0x2764,
         .Length = 1},
        {.FirstPoint = 0xFE0F,
         .FirstPointIndex = 2,
         .LastPoint = -1,
         .LastPointIndex = -1,
         .EmojiPoint = 0xFE0F,
         .Length = 1},
        {.FirstPoint = 0xD83D,
         .FirstPointIndex = 3,
         .LastPoint = 0xDE00,
         .LastPointIndex = 4,
         .EmojiPoint = 0x1F600,
         .Length = 2},
    };
    EXPECT_EQ(parts, expected);

    EXPECT_EQ(Foundation::ReplaceEmojiInStringWithTagEx("none here", parts, "[", "]", false), "none here");
    // The list still held three parts from the call before, so a text without emoji has to empty
    // it.
    EXPECT_TRUE(parts.empty());
}

}  // namespace
