// Texts cut as the player sees them: weights, tags, markers, the closing tag added at the cut, the
// argument checks and the width cut in the host font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/UI/UIHelper.h"
#include "host/testing/LogCapture.h"
#include "host/ui/Text.h"

namespace {

using Qor::UI::UIHelper;

struct Cut {
    std::string source;
    float displayLen;
    std::string ret;
    bool cut;
};

TEST(TextTruncationTest, CutsAtTheDisplayLength) {
    const std::vector<Cut> cases = {
        {"tilj1", 2, "tilj", true},                                  // 0.425 each: 2.125 at the fifth
        {"ab", 2, "ab", false},                                      // exactly the length: not cut
        {"<color=red>ABC</color>", 2, "<color=red>A</color>", true},  // tags weigh nothing
        {"ab[1#smile]cd", 3.7f, "ab[1#smile]", true},                // the marker weighs 1.6 in all
        {"ab[1#smile]cd", 3, "ab", true},                             // and goes whole
        {"a[b", 1.5f, "a", true},                                    // a lone '[' weighs 1
        {"a[b", 2, "a[", true},
        {"\u4E2D\u6587x", 3, "\u4E2D", true},                        // 1.6 each
        {"\u00E9a", 2.5f, "\u00E9", true},                           // two UTF-8 bytes
        {"a b", 2.5f, "a ", true},
        {"<b>x</b>", 0, "<b></b>", true},
        {"x<b>y</b>", 0, "", true},
        {"ab<b>", 3, "ab<", true},                                   // an open tag with no end is text
        {"", 1, "", false},
        {"\U0001F600a", 4, "", true},                                // 3 per unit: the pair goes whole
    };
    for (const Cut& c : cases) {
        std::string ret;
        EXPECT_EQ(UIHelper::TruncateStringWithLength(c.source, c.displayLen, ret), c.cut) << c.source;
        EXPECT_EQ(ret, c.ret) << c.source;
    }
}

TEST(TextTruncationTest, TagsPairInOrderOfAppearance) {
    std::vector<UIHelper::TagNodes> nodes(3);
    UIHelper::ParseTagPositions("<b><i>x</i></b><quad size=1 /><size=2>", nodes);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].startTagPosition, std::make_pair(0, 3));
    EXPECT_EQ(nodes[0].endTagPosition, std::make_pair(3, 6));  // "<b>" with "<i>"
    EXPECT_EQ(nodes[1].startTagPosition, std::make_pair(7, 11));
    EXPECT_EQ(nodes[1].endTagPosition, std::make_pair(11, 15));
    EXPECT_EQ(nodes[2].endTagPosition, std::make_pair(0, 0));  // self-closing; "<size=2>" pairs with nothing
    EXPECT_TRUE(UIHelper::IsTag(nodes, 5));
    EXPECT_FALSE(UIHelper::IsTag(nodes, 6));
    const std::string text = "<b><i>x</i></b><quad size=1 /><size=2>";
    EXPECT_EQ(UIHelper::GetEndTagText(text, nodes, 3), "<i>");  // the neighbour, not the true partner
    EXPECT_EQ(UIHelper::GetEndTagText(text, nodes, 16), "");
}

TEST(TextTruncationTest, IllegalArguments) {
    Host::Testing::LogCapture log;
    std::string ret = "old";
    EXPECT_FALSE(UIHelper::TruncateStringWithLength(std::nullopt, 2, ret));
    EXPECT_EQ(ret, "");
    EXPECT_FALSE(UIHelper::TruncateStringWithLength("abc", -1, ret));
    EXPECT_EQ(ret, "abc");
    EXPECT_EQ(log.Count("Illegal arguments", Host::LogType::Error), 2);
}

class StripTextTest : public Qor::Testing::QorLoopFixture {};

TEST_F(StripTextTest, AnOvershootNoGreaterThanTheRoomLeftKeepsTheCharacter) {
    auto* text = Create("Text")->AddComponent<Host::Text>();
    text->SetFontSize(20);
    const float a = static_cast<float>(text->font()->Advance('a', 20));
    ASSERT_GT(a, 0);
    EXPECT_EQ(UIHelper::StripText(*text, "aaaa", 2.5f * a), "aaa");  // a tie keeps it
    EXPECT_EQ(UIHelper::StripText(*text, "aaaa", 2.4f * a), "aa");
    EXPECT_EQ(UIHelper::StripText(*text, "aaaa", 2.6f * a), "aaa");
    EXPECT_EQ(UIHelper::StripText(*text, "aaaa", 10 * a), "aaaa");
}

}  // namespace
