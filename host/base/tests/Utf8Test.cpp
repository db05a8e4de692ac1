#include "host/base/Utf8.h"

#include <gtest/gtest.h>

namespace {

using namespace Host;

TEST(Utf8Test, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0\xE5\xA5\xBD"},   // two CJK characters stay
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                          // bad lead byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // overlong form
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},    // encoded surrogate
        {"\xE4\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // truncated at the end
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Sanitize(c.in), c.out) << c.in;
        EXPECT_EQ(Utf8::IsValid(c.in), c.in == c.out) << c.in;
    }
}

TEST(Utf8Test, CountsAndUtf16RoundTrip) {
    const std::string text = "A\xC3\xA9\xE4\xB8\x87\xF0\x9F\x98\x80";  // A, e-acute, U+4E07, U+1F600
    EXPECT_EQ(Utf8::CodePointCount(text), 4u);
    EXPECT_EQ(Utf8::Utf16Length(text), 5u);
    const std::u16string u16 = Utf8::ToUtf16(text);
    ASSERT_EQ(u16.size(), 5u);
    EXPECT_EQ(u16[3], 0xD83D);
    EXPECT_EQ(u16[4], 0xDE00);
    EXPECT_EQ(Utf8::FromUtf16(u16), text);
    // A lone surrogate cannot be written in UTF-8.
    EXPECT_EQ(Utf8::FromUtf16(u"x\xD800y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(Utf8::FromCodePoints(Utf8::ToCodePoints(text)), text);
}

}  // namespace
