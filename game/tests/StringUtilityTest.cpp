/*
 * Pins down how StringUtility turns table text into values and back, above all what it gives for
 * bad input: a zero value or a fallback, in some cases with a log line, and no exception. An empty
 * text makes the one-dimensional array readers tested here return nullopt, while an empty part
 * inside a longer text becomes a zero element. The fixture captures the log, so tests clear it
 * before counting lines. Number reading also depends on the current culture, a global setting that
 * one test changes and puts back.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/Script/Excel/StringUtility.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "host/base/Culture.h"
#include "host/testing/HostFixture.h"

namespace {

using ResourceId = Brask::GameEnum::ResourceId;
// Leaves a gap at 2, so a number that parses well but names no member can be tried.
enum class Sparse { Zero = 0, One = 1, Three = 3 };
// Registers the names that parsing looks up; the type name also appears in the error line checked
// below.
HOST_ENUM_NAMES(Sparse, Zero, One, Three);

using StringUtilityTest = Host::Testing::HostFixture;

// The common start of the error line; the enum's name and the offending text follow it, as in
// "Sparse : 2".
constexpr const char* kEnumLine = "解析枚举错误 ";

TEST_F(StringUtilityTest, EnumTextsGiveTheirValueOrTheZeroValueWithTheErrorLine) {
    struct Case {
        const char* text;
        ResourceId value;
        int enumLines;
        int parseLines;
    };
    // Two failures are told apart. "8" reads as a number but names no member, so one line is
    // logged; "wood" fails to parse at all, as case counts, and logs both. Outer spaces are
    // ignored, and an empty text gives None silently.
    const Case cases[] = {
        {"Wood", ResourceId::Wood, 0, 0},  {"2", ResourceId::Wood, 0, 0},      {" 3 ", ResourceId::Stone, 0, 0},
        {"8", ResourceId::None, 1, 0},     {"", ResourceId::None, 0, 0},       {"wood", ResourceId::None, 1, 1},
        {"Bogus", ResourceId::None, 1, 1}, {"101", ResourceId::ToolBag, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        logs().Clear();
        EXPECT_EQ(StringUtility::StringToEnum<ResourceId>(c.text), c.value);
        EXPECT_EQ(logs().Count(kEnumLine, Host::LogType::Error), c.enumLines);
        EXPECT_EQ(logs().Count("Requested value", Host::LogType::Error), c.parseLines);
    }
    logs().Clear();
    EXPECT_EQ(StringUtility::StringToEnum<Sparse>("2"), Sparse::Zero);
    EXPECT_TRUE(logs().Contains("解析枚举错误 Sparse : 2", Host::LogType::Error));
    EXPECT_EQ(StringUtility::StringToEnum<Sparse>("Three"), Sparse::Three);

    // The empty middle part keeps its place as None, so later elements do not shift.
    EXPECT_EQ(StringUtility::StringToEnumArray<ResourceId>("Wood,,Stone", ','),
              (std::vector<ResourceId>{ResourceId::Wood, ResourceId::None, ResourceId::Stone}));
    EXPECT_EQ(StringUtility::StringToEnumArray<ResourceId>("", ','), std::nullopt);
}

TEST_F(StringUtilityTest, NumbersArraysAndJoin) {
    EXPECT_EQ(StringUtility::StringToIntArray("1,,3", ','), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(StringUtility::StringToIntArray("", ','), std::nullopt);
    EXPECT_EQ(StringUtility::StringToInt(" -12 "), -12);
    // Past the largest int of 2147483647 the result is 0, not the nearest limit.
    EXPECT_EQ(StringUtility::StringToInt("99999999999"), 0);
    EXPECT_EQ(StringUtility::StringToByte("256"), 0);
    EXPECT_EQ(StringUtility::StringToByte("+255"), 255);
    // The comma is the group separator here and is skipped; the culture test below swaps the two
    // roles.
    EXPECT_FLOAT_EQ(StringUtility::StringToFloat("1,234.5"), 1234.5f);
    EXPECT_FLOAT_EQ(StringUtility::StringToFloat("2e3"), 2000.0f);
    EXPECT_EQ(StringUtility::StringToFloat("abc"), 0.0f);
    EXPECT_TRUE(StringUtility::StringToBool(" TRUE "));
    EXPECT_FALSE(StringUtility::StringToBool("yes"));
    EXPECT_EQ(StringUtility::StringToBoolArray("true,False,x", ','), (std::vector<bool>{true, false, false}));

    // Splits into rows first and then into cells. The empty third row stays as a row with an empty
    // array, so there are four rows.
    const auto table = StringUtility::StringToIntArray2D("1,2|3||4", '|', ',');
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), 4u);
    EXPECT_EQ((*table)[0].array, (std::vector<int>{1, 2}));
    EXPECT_TRUE((*table)[2].array.empty());
    EXPECT_EQ(StringUtility::StringToStringArray2D("a;b|c", '|', ';')->at(0).array,
              (std::vector<std::string>{"a", "b"}));

    // An empty list joins to nullopt, not to an empty string, mirroring the array readers.
    EXPECT_EQ(StringUtility::Join(std::vector<int>{}, ","), std::nullopt);
    EXPECT_EQ(StringUtility::Join(std::vector<int>{1, 2, 3}, ", "), "1, 2, 3");
    EXPECT_EQ(StringUtility::Join(std::vector<ResourceId>{ResourceId::Wood, ResourceId::Iron}, "|"), "Wood|Iron");
}

TEST_F(StringUtilityTest, NumbersReadInTheCurrentCulture) {
    Host::Culture german;
    german.Name = "de";
    german.DecimalSeparator = ",";
    german.GroupSeparator = ".";
    Host::Culture::SetCurrent(german);
    EXPECT_FLOAT_EQ(StringUtility::StringToFloat("1.234,5"), 1234.5f);
    // The culture is global, so leaving the German one set would change how later tests read
    // "1,234.5". The check above is an EXPECT, so a mismatch still reaches this reset.
    Host::Culture::SetCurrent(Host::Culture::Invariant());
}

TEST_F(StringUtilityTest, VectorsAndColours) {
    logs().Clear();
    // Extra parts are dropped, but too few give the zero vector and one warning.
    EXPECT_EQ(StringUtility::StringToVector2("1,2,3"), Host::Vector2(1, 2));
    EXPECT_EQ(StringUtility::StringToVector2("1"), Host::Vector2());
    EXPECT_EQ(logs().Count("String to Vector2 error", Host::LogType::Warning), 1);
    EXPECT_EQ(StringUtility::StringToVector3("1,x,3"), Host::Vector3(1, 0, 3));  // a bad part alone is 0
    EXPECT_EQ(StringUtility::StringToVector3Int("1,2"), Host::Vector3Int());
    // The integer version warns with the same text as the float one. The count of 1 also shows
    // that "1,x,3" above gave no such warning.
    EXPECT_EQ(logs().Count("String to Vector3 error", Host::LogType::Warning), 1);
    EXPECT_EQ(StringUtility::StringToVector2Int("4;5", ';'), Host::Vector2Int(4, 5));

    EXPECT_EQ(StringUtility::StringToVector2Array("1,2|3,4", '|'), (std::vector<Host::Vector2>{{1, 2}, {3, 4}}));
    logs().Clear();
    // With the comma as the outer separator the text falls into "1" and "2". Each is too short for
    // a vector, so there are two zero vectors and two warnings.
    EXPECT_EQ(StringUtility::StringToVector2Array("1,2", ','), (std::vector<Host::Vector2>{{}, {}}));
    EXPECT_EQ(logs().Count("String to Vector2 error"), 2);

    // Three parts are enough for a colour; the missing alpha becomes fully opaque.
    const Host::Color red = StringUtility::StringToColor("1,0,0");
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.a, 1.0f);
    EXPECT_EQ(StringUtility::StringToColor("1,0").g, 1.0f);  // white
    EXPECT_EQ(StringUtility::StringToColor32("255,0,0"), Host::Color32(255, 0, 0, 255));
    EXPECT_EQ(StringUtility::StringToColor32("255,0"), Host::Color32(255, 255, 255, 255));
    EXPECT_EQ(StringUtility::StringToColor32("1,2,3,4,5"), Host::Color32(1, 2, 3, 4));

    // Channels are scaled to 255 and rounded: 0.5 gives 127.5, which becomes 128, or 80 in hex.
    EXPECT_EQ(StringUtility::AddColor("hi", Host::Color(1, 0, 0.5f, 1)), "<color=#FF0080FF>hi</color>");
    EXPECT_EQ(StringUtility::AddColor("a", "b", Host::Color(0, 0, 0, 0)), "<color=#00000000>ab</color>");
    // Channels are clamped before scaling, so 2 becomes FF and -1 becomes 00. The value need not
    // be a string.
    EXPECT_EQ(StringUtility::AddColor(12, Host::Color(2, -1, 0, 1)), "<color=#FF0000FF>12</color>");
}

TEST_F(StringUtilityTest, OtherTextFunctions) {
    const std::string four = "\u4E00\u4E01\u4E02\u4E03";
    // Each of these characters counts as two columns. Two of them take 4, a third would make 6 and
    // pass the limit of 5, so the cut falls after the second. At 8 all four fit and no ending is
    // added.
    EXPECT_EQ(StringUtility::AbbrevStringWithinLength(four, 5, "..."), "\u4E00\u4E01...");
    EXPECT_EQ(StringUtility::AbbrevStringWithinLength(four, 8, "..."), four);
    // The ending is not counted in the length: four letters stay and "~" comes on top. A length of
    // 0 switches the cut off.
    EXPECT_EQ(StringUtility::AbbrevStringWithinLength("abcdef", 4, "~"), "abcd~");
    EXPECT_EQ(StringUtility::AbbrevStringWithinLength("abc", 0, "~"), "abc");

    // Full-width forms map to their ASCII partners, U+FF21 to "A", and the ideographic space to a
    // plain one. Characters that are already ASCII pass through.
    EXPECT_EQ(StringUtility::ToDBC("\uFF21\u3000\uFF5E!"), "A ~!");
    EXPECT_EQ(StringUtility::Asc("A"), 65);
    // A single character outside ASCII gives 63, the code of "?", whereas a text of two characters
    // gives -1 and an error line.
    EXPECT_EQ(StringUtility::Asc("\u00E9"), 63);
    EXPECT_EQ(StringUtility::Asc("ab"), -1);
    EXPECT_TRUE(logs().Contains("Character is not valid.", Host::LogType::Error));
    EXPECT_EQ(StringUtility::Chr(66), "B");
    // 200 fits in a byte but is not ASCII, so it becomes "?"; 256 is out of range and gives an
    // empty text with an error line.
    EXPECT_EQ(StringUtility::Chr(200), "?");
    EXPECT_EQ(StringUtility::Chr(256), "");
    EXPECT_TRUE(logs().Contains("ASCII Code is not valid.", Host::LogType::Error));

    EXPECT_EQ(StringUtility::FilterEmoji("a\U0001F600b\u2705c\uE000"), "abc");
    EXPECT_TRUE(StringUtility::IsFilterEmoji("x\u2702"));
    EXPECT_FALSE(StringUtility::IsFilterEmoji("plain \u4E00"));

    EXPECT_EQ(StringUtility::GetRandomString(0), "");
    // With 4000 draws a character that can be drawn, such as M, is all but certain to appear, so
    // the absence of N is not a matter of luck.
    const std::string random = StringUtility::GetRandomString(4000);
    EXPECT_EQ(random.size(), 4000u);
    EXPECT_EQ(random.find('N'), std::string::npos);  // the alphabet's last character
    EXPECT_NE(random.find('M'), std::string::npos);
}

TEST_F(StringUtilityTest, PrefixedKeysSplitAndGroupByTheirDigits) {
    struct Case {
        const char* key;
        const char* middle;
        const char* digits;
    };
    // The prefix comes back as passed in, even for keys that lack it. In "it42" the trailing
    // digits are still found, but the middle stays empty.
    for (const Case& c :
         {Case{"item_name3", "name", "3"}, Case{"item_count3", "count", "3"}, Case{"item_name4", "name", "4"},
          Case{"item_", "", ""}, Case{"it", "", ""}, Case{"it42", "", "42"}, Case{"7", "", "7"}}) {
        SCOPED_TRACE(c.key);
        const auto [prefix, middle, digits] = StringUtility::Get3Segment(c.key, "item_");
        EXPECT_EQ(prefix, "item_");
        EXPECT_EQ(middle, c.middle);
        EXPECT_EQ(digits, c.digits);
    }

    // "other9" lacks the prefix and is left out. The rest are grouped by their digits, and inside
    // a group the order of the entries is kept: name before count.
    const std::vector<std::pair<std::string, int>> entries = {
        {"item_name3", 1}, {"other9", 9}, {"item_name4", 2}, {"item_count3", 3}};
    const auto groups = StringUtility::GetValuesWithoutPrefix(entries, "item_");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, "3");
    EXPECT_EQ(groups[0].second, (std::vector<std::pair<std::string, int>>{{"name", 1}, {"count", 3}}));
    EXPECT_EQ(groups[1].first, "4");
    EXPECT_EQ(groups[1].second, (std::vector<std::pair<std::string, int>>{{"name", 2}}));
}

}  // namespace
