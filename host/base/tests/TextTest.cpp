/*
 * Pins down the text helpers and the short type names by comparing their results with literals.
 * Non-ASCII text is mostly spelled as UTF-8 byte escapes, so an expectation fixes the exact bytes.
 * Several tests feed in a malformed byte and expect U+FFFD back, because the helpers that return
 * text repair it even where they change nothing else. Cases with many variants sit in local tables
 * that one loop checks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/base/Text.h"
#include "host/base/TypeName.h"

namespace {

using namespace Host::TextUtil;
using Pieces = std::vector<std::string>;

// 0xFF occurs nowhere in valid UTF-8, so it is malformed whatever stands beside it.
const std::string kBad = "\xFF";           // a malformed byte
const std::string kFffd = "\xEF\xBF\xBD";  // U+FFFD
const std::string kIdeographicSpace = "\xE3\x80\x80";

TEST(TextTest, CaseMappingAndIgnoreCaseComparison) {
    // The mapping is one character to one character: ß stays ß and does not grow into SS.
    EXPECT_EQ(ToUpperInvariant("straße \xC3\xA9t\xC3\xA9 \xD0\xB4\xD0\xB0"),
              "STRAßE \xC3\x89T\xC3\x89 \xD0\x94\xD0\x90");
    EXPECT_EQ(ToLowerInvariant("\xC3\x89T\xC3\x89 ABC"), "\xC3\xA9t\xC3\xA9 abc");
    EXPECT_EQ(ToUpperAscii("\xC3\xA9t\xC3\xA9 abc"), "\xC3\xA9T\xC3\xA9 ABC");  // only ASCII letters
    EXPECT_EQ(ToLowerAscii("ABC" + kBad), "abc" + kFffd);
    EXPECT_EQ(ToUpperInvariant("a" + kBad + "b"), "A" + kFffd + "B");

    struct Case {
        std::string a;
        std::string b;
        // Checked with EXPECT_EQ, so Compare must give exactly -1, 0 or 1, not just the right
        // sign. For "abc" and "ABC" it is 1, since 'a' (0x61) is above 'A' (0x41).
        int ordinal;
        int ignoreCase;
    } cases[] = {
        {"abc", "ABC", 1, 0},  {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1}, {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", 1, 0},
        {"", "", 0, 0},        {"Z", "a", -1, 1},  // ignoring case, 'a' sorts before 'Z'
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compare(c.a, c.b), c.ordinal) << c.a << " / " << c.b;
        EXPECT_EQ(Compare(c.a, c.b, StringComparison::OrdinalIgnoreCase), c.ignoreCase) << c.a << " / " << c.b;
        // Equals must agree with Compare: it is true exactly where the ignore-case order is 0.
        EXPECT_EQ(Equals(c.a, c.b, StringComparison::OrdinalIgnoreCase), c.ignoreCase == 0);
    }
}

TEST(TextTest, SplitOptionsAndCounts) {
    // With both options, trimming comes before removal: " a , ,b " gives "a", "" and "b", and then
    // the blank piece goes. A count limits the pieces, the last one keeping the unsplit rest, so 2
    // turns "a,b,c,d" into "a" and "b,c,d", and 0 gives none. An empty string separator splits
    // nothing, while an empty SplitAny set means white space.
    const auto R = SplitOptions::RemoveEmptyEntries;
    const auto T = SplitOptions::TrimEntries;
    struct Case {
        Pieces actual;
        Pieces expected;
    } cases[] = {
        {Split("a,b,,c", ','), {"a", "b", "", "c"}},
        {Split("a,b,,c", ',', R), {"a", "b", "c"}},
        {Split(",a,", ','), {"", "a", ""}},
        {Split("", ','), {""}},
        {Split("", ',', R), {}},
        {Split(" a , ,b ", ',', T), {"a", "", "b"}},
        {Split(" a , ,b ", ',', R | T), {"a", "b"}},
        {Split("a,b,c,d", ',', SplitOptions::None, 2), {"a", "b,c,d"}},
        {Split("a,,b,c", ',', R, 2), {"a", "b,c"}},  // removed entries do not count
        {Split("a,b", ',', SplitOptions::None, 0), {}},
        {Split("a,b", ',', SplitOptions::None, 1), {"a,b"}},
        {Split("x::y::::z", "::"), {"x", "y", "", "z"}},
        {Split("x::y", ""), {"x::y"}},
        {Split("\xE4\xB8\x80\xE3\x80\x81\xE4\xBA\x8C", U'\u3001'), {"\xE4\xB8\x80", "\xE4\xBA\x8C"}},
        {SplitAny("a;b,c d", ";, "), {"a", "b", "c", "d"}},
        {SplitAny("a\tb\n c", "", R), {"a", "b", "c"}},  // no separators: white space
        {Split("a" + kBad + ",b", ','), {"a" + kFffd, "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(TextTest, TrimJoinPadAndWhiteSpace) {
    EXPECT_EQ(Trim(" \t a b \n"), "a b");
    // White space goes beyond ASCII: U+3000 in front and the no-break space U+00A0 behind are both
    // removed.
    EXPECT_EQ(Trim(kIdeographicSpace + "x" + "\xC2\xA0"), "x");
    EXPECT_EQ(TrimStart("  x  "), "x  ");
    EXPECT_EQ(TrimEnd("  x  "), "  x");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("xxhixx", "x"), "hi");
    // The second argument is a set of characters in any order, not a prefix or suffix, and
    // multi-byte characters may be in it.
    EXPECT_EQ(Trim("[\xE3\x80\x90hi\xE3\x80\x91]", "[]\xE3\x80\x90\xE3\x80\x91"), "hi");
    EXPECT_EQ(TrimStart("00120", "0"), "120");
    EXPECT_EQ(TrimEnd("1.500", "0"), "1.5");
    EXPECT_EQ(Trim(" " + kBad + " "), kFffd);

    EXPECT_EQ(Join(", ", {"a", "b", "c"}), "a, b, c");
    // No pieces give an empty string, with no separator written.
    EXPECT_EQ(Join("-", std::vector<std::string>{}), "");
    EXPECT_EQ(Join("", std::vector<std::string>{"x", "y"}), "xy");

    EXPECT_EQ(PadLeft("7", 3, U'0'), "007");
    // The width counts characters, not bytes: these two take six bytes, yet width 4 still adds two
    // blanks.
    EXPECT_EQ(PadRight("\xE4\xBD\xA0\xE5\xA5\xBD", 4), "\xE4\xBD\xA0\xE5\xA5\xBD  ");  // two characters, two blanks
    EXPECT_EQ(PadLeft("long", 2), "long");
    // The expected literal is split because a hex escape takes every hex digit after it, so an 'a'
    // right after \xB7 would join the escape.
    EXPECT_EQ(PadLeft("a", 3, U'\u00B7'),
              "\xC2\xB7\xC2\xB7"
              "a");

    EXPECT_TRUE(IsNullOrWhiteSpace(""));
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t\r\n" + kIdeographicSpace));
    EXPECT_FALSE(IsNullOrWhiteSpace(" x "));
    EXPECT_FALSE(IsNullOrWhiteSpace(kBad));
}

TEST(TextTest, SearchAndReplace) {
    const auto I = StringComparison::OrdinalIgnoreCase;
    EXPECT_TRUE(StartsWith("Resource_Gold", "Resource_"));
    EXPECT_FALSE(StartsWith("Resource_Gold", "resource_"));
    EXPECT_TRUE(StartsWith("Resource_Gold", "resource_", I));
    EXPECT_TRUE(EndsWith("photo.PNG", ".png", I));
    EXPECT_FALSE(EndsWith("photo.PNG", ".png"));
    EXPECT_TRUE(EndsWith("\xC3\x89T\xC3\x89", "t\xC3\xA9", I));
    EXPECT_TRUE(Contains("Hello World", "o W"));
    EXPECT_TRUE(Contains("Hello World", "O w", I));
    EXPECT_FALSE(Contains("Hello", "hello"));

    EXPECT_EQ(IndexOf("abcabc", "c"), 2u);
    // The search starts at byte 3, but the result still counts from the start of the text: 5, not
    // 2.
    EXPECT_EQ(IndexOf("abcabc", "c", StringComparison::Ordinal, 3), 5u);
    EXPECT_EQ(IndexOf("abc", "d"), std::string_view::npos);
    EXPECT_EQ(IndexOf("abc", ""), 0u);
    // A start past the end finds nothing and does not throw.
    EXPECT_EQ(IndexOf("abc", "x", StringComparison::Ordinal, 9), std::string_view::npos);
    EXPECT_EQ(IndexOf("\xC3\xA9"
                      "aB",
                      "AB", I),
              2u);  // a byte offset, after the two-byte character

    EXPECT_EQ(Replace("a-b-c", "-", "+"), "a+b+c");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // single "a" left over stays.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("Gold gold GOLD", "gold", "Gem", I), "Gem Gem Gem");
    EXPECT_EQ(Replace("x", "y", "z"), "x");
    EXPECT_EQ(Replace("a" + kBad, "a", "b"), "b" + kFffd);
    // An empty search text would match at every position, so it is refused.
    EXPECT_THROW(Replace("x", "", "y"), std::invalid_argument);
}

}  // namespace

namespace TypeNameCheck {
// The named namespace gives both types a qualifier: the test expects it gone from Box but kept on
// the argument inside the brackets.
struct Inner {};
template <typename T>
struct Box {};
}  // namespace TypeNameCheck

TEST(TypeNameTest, ShortNamesDropOnlyTheOutermostQualifiers) {
    EXPECT_EQ(Host::ShortTypeName("Qor::Cfg::CfgRecycle"), "CfgRecycle");
    EXPECT_EQ(Host::ShortTypeName("Plain"), "Plain");
    EXPECT_EQ(Host::ShortTypeName("Host::Ref<Host::Object>"), "Ref<Host::Object>");
    // The cut falls after the last "::" outside angle brackets, so the one within <C::D> does not
    // count.
    EXPECT_EQ(Host::ShortTypeName("A::B<C::D>::E"), "E");
    EXPECT_EQ(Host::ShortTypeNameOf<TypeNameCheck::Box<TypeNameCheck::Inner>>(), "Box<TypeNameCheck::Inner>");
}
