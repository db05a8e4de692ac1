/*
 * Fixes the pattern language that Regex accepts and the results it reports, over UTF-8 text.
 * Tables of patterns and inputs cover the character classes, and further tests cover groups,
 * options, replacement, splitting, escaping and errors. Indexes and lengths count bytes, so a
 * Chinese character here moves an index by 3. Malformed input is cleaned before matching, whereas
 * a malformed pattern is rejected. The static helpers take the input first and the pattern second,
 * while the objects are built from a pattern and then given inputs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/base/Regex.h"

namespace {

using namespace Host;

// Byte escapes keep these strings UTF-8 whatever encoding the compiler assumes for the source.
const std::string kEmoji = "\xF0\x9F\x98\x80";        // U+1F600
const std::string kHan = "\xE4\xB8\xAD\xE6\x96\x87";  // U+4E2D U+6587
const std::string kHanExtB = "\xF0\xA0\x80\x80";      // U+20000, beyond the basic plane
const std::string kUndertie = "\xE2\x80\xBF";         // U+203F, connector punctuation

// In these patterns "\p{Cs}" matches a whole character beyond the basic plane, one that UTF-16
// would store as a surrogate pair. That is why both the emoji and the rare Han character match it,
// while the common Han text does not.
TEST(RegexTest, CategoriesRangesAndTranslatedEscapes) {
    struct Case {
        std::string pattern;
        std::string input;
        bool matches;
        std::string value;  // the first match's text when it matches
    } cases[] = {
        {"\\p{L}+", "12" + kHan + "ab!", true, kHan + "ab"},
        {"\\p{Nd}+",
         "x\xD9\xA3"
         "42",
         true,
         "\xD9\xA3"
         "42"},  // Arabic-Indic three is a decimal digit
        {"\\d+",
         "\xEF\xBC\x91"
         "0",
         true,
         "\xEF\xBC\x91"
         "0"},  // so is a full-width one
        {"\\p{Cs}", "plain " + kHan, false, ""},
        {"\\p{Cs}", "hi" + kEmoji, true, kEmoji},
        {"\\p{Cs}", kHanExtB, true, kHanExtB},
        {"[\\p{Cs}a]+", "b" + kEmoji + "a", true, kEmoji + "a"},
        {"\\P{Cs}+", kEmoji + "ab" + kEmoji, true, "ab"},
        {"[\\P{Cs}]+", kEmoji + "ab" + kEmoji, true, "ab"},
        {"[^\\p{Cs}]+", kEmoji + "ab" + kEmoji, true, "ab"},
        {"[\\u4e00-\\u9fbb]", "abc", false, ""},
        {"[\\u4e00-\\u9fbb]+", "abc" + kHan, true, kHan},
        {"[\\u2702-\\u27B0]", "ok\xE2\x9C\x82", true, "\xE2\x9C\x82"},  // U+2702 scissors
        {"\\p{Co}", "\xEE\x80\x80", true, "\xEE\x80\x80"},              // U+E000 private use
        {"\\p{Cn}", "a\xCD\xB8", true, "\xCD\xB8"},                     // U+0378 unassigned
        {"a.*?b", "aXbYb", true, "aXb"},
        {"a.*b", "aXbYb", true, "aXbYb"},
        {"\\d{1,3}.\\d{1,3}.\\d{1,3}.\\d{1,3}", "addr=10.0.0.7;port=8080", true, "10.0.0.7"},
        {"[[:x]+", "a[:x", true, "[:x"},  // "[" in a class is a plain bracket
        {"[]a]+", "]a]", true, "]a]"},
    };
    for (const auto& c : cases) {
        // The Regex is a temporary that is gone after this line, so the match must remain usable
        // without it.
        const RegexMatch m = Regex(c.pattern).Match(c.input);
        EXPECT_EQ(m.Success(), c.matches) << c.pattern;
        if (c.matches) {
            EXPECT_EQ(m.Value(), c.value) << c.pattern;
        }
    }
}

// The system's classes: "\w" is [\p{L}\p{Mn}\p{Nd}\p{Pc}], "\d" is \p{Nd}, "\s" is Unicode white
// space; each written alone, inside a set, negated, and as the "\b" boundary after a letter.
TEST(RegexTest, WordDigitAndSpaceClassesFollowTheSystemsRules) {
    // The flags are the expected membership in the three classes. Near neighbours sit on both
    // sides of the rules: U+0301 is a nonspacing mark and counts as a word character, U+0903 is a
    // spacing mark and does not; a superscript or Roman numeral is neither digit nor word
    // character.
    struct Char {
        const char* name;
        std::string text;
        bool word, digit, space;
    } chars[] = {
        {"a", "a", true, false, false},
        {"e acute", "\xC3\xA9", true, false, false},
        {"han", "\xE4\xB8\xAD", true, false, false},
        {"combining acute U+0301", "\xCC\x81", true, false, false},
        {"spacing mark U+0903", "\xE0\xA4\x83", false, false, false},
        {"underscore", "_", true, false, false},
        {"undertie U+203F", kUndertie, true, false, false},
        {"full-width low line", "\xEF\xBC\xBF", true, false, false},
        {"7", "7", true, true, false},
        {"Arabic-Indic three", "\xD9\xA3", true, true, false},
        {"superscript two", "\xC2\xB2", false, false, false},
        {"Roman twelve", "\xE2\x85\xAB", false, false, false},
        {"hyphen", "-", false, false, false},
        {"emoji", kEmoji, false, false, false},
        {"space", " ", false, false, true},
        {"tab", "\t", false, false, true},
        {"line feed", "\n", false, false, true},
        {"vertical tab", "\x0B", false, false, true},
        {"form feed", "\f", false, false, true},
        {"carriage return", "\r", false, false, true},
        {"next line U+0085", "\xC2\x85", false, false, true},
        {"no-break space", "\xC2\xA0", false, false, true},
        {"line separator", "\xE2\x80\xA8", false, false, true},
        {"ideographic space", "\xE3\x80\x80", false, false, true},
        {"Mongolian vowel separator", "\xE1\xA0\x8E", false, false, false},
        {"zero-width space", "\xE2\x80\x8B", false, false, false},
    };
    for (const Char& c : chars) {
        // Anchored at both ends, so a character of several bytes has to be taken as one unit by a
        // single class.
        const auto whole = [&](const std::string& pattern) { return Regex::IsMatch(c.text, "^" + pattern + "$"); };
        const bool underscore = c.text == "_";
        // The expected results are worked out from the flags. For "7", a word character and a
        // digit, "[^\W\d_]" gives false, while "e acute" gives true. "[\W\S]" is a union and holds
        // for all rows, since none is both word and space.
        struct Expect {
            std::string pattern;
            bool matches;
        } expects[] = {
            {"\\w", c.word},
            {"\\W", !c.word},
            {"[\\w]", c.word},
            {"[\\W]", !c.word},
            {"[^\\w]", !c.word},
            {"[^\\W]", c.word},
            {"[\\W_]", !c.word || underscore},
            {"[^\\W\\d_]", c.word && !c.digit && !underscore},  // a letter or mark
            {"[-\\w]", c.word || c.text == "-"},
            {"\\d", c.digit},
            {"[\\d]", c.digit},
            {"\\D", !c.digit},
            {"\\s", c.space},
            {"[\\s]", c.space},
            {"\\S", !c.space},
            {"[\\S]", !c.space},
            {"[^\\S\\n]", c.space && c.text != "\n"},
            {"[\\W\\S]", !c.word || !c.space},
        };
        for (const Expect& e : expects) EXPECT_EQ(whole(e.pattern), e.matches) << c.name << " against " << e.pattern;
        // After the letter "a" there is a boundary exactly when the next character is not a word
        // character; "\B" is the opposite. At the start of the text the boundary needs a word
        // character to follow.
        EXPECT_EQ(Regex::IsMatch("a" + c.text, "^a\\b"), !c.word) << c.name;
        EXPECT_EQ(Regex::IsMatch("a" + c.text, "^a\\B"), c.word) << c.name;
        EXPECT_EQ(Regex::IsMatch(c.text, "^\\b"), c.word) << c.name;
    }
    // Escapes that only look like classes stay what they are.
    EXPECT_TRUE(Regex::IsMatch("a\\w", "^a\\\\w$"));
    // Between "\Q" and "\E" the backslash and the "w" are literal text, so a rewrite of "\w" must
    // leave them alone.
    EXPECT_TRUE(Regex::IsMatch("\\w", "^\\Q\\w\\E$"));
    EXPECT_TRUE(Regex::IsMatch("\b", "^[\\b]$"));  // a backspace inside a set
    const std::string accented = "cafe\xCC\x81", undertie = "a" + kUndertie + "b", squared = "x\xC2\xB2";
    // The accent and the undertie are word characters, so those words are wrapped whole. The
    // superscript is not, so the brackets close right after "x".
    EXPECT_EQ(Regex("\\b\\w+\\b").Replace(squared + " " + accented + " " + undertie, "<$&>"),
              "<x>\xC2\xB2 <" + accented + "> <" + undertie + ">");

    // The accounts' e-mail check leans on these classes.
    const Regex mail("^\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*$");
    // In the failing rows, "li..lei" has a separator with no word character after it, and
    // "li.lei@example" lacks the final dot and label the pattern demands.
    struct Address {
        std::string text;
        bool valid;
    } addresses[] = {
        {"li.lei@example.com", true},       {"li_lei+tag@mail.example.cn", true},
        {"cafe\xCC\x81@example.com", true},  // a combining accent
        {undertie + "@example.com", true},  {"\xE6\x9D\x8E@example.com", true},
        {"li.lei@example.com\n", true},    // "$" before a final line feed
        {"x\xC2\xB2@example.com", false},  // a superscript is no word character
        {"li lei@example.com", false},      {"li.lei@example", false},
        {"li..lei@example.com", false},
    };
    for (const Address& a : addresses) EXPECT_EQ(mail.IsMatch(a.text), a.valid) << a.text;
}

TEST(RegexTest, GroupsByNumberAndName) {
    // Named groups are numbered by their place in the pattern along with the unnamed ones: the
    // width is 1, "h" is 2 and the optional "x" is 3. The whole match is group 0, which makes the
    // count 4.
    const Regex re("w=(\\d+),h=(?<h>\\d+)(x)?");
    const RegexMatch m = re.Match("size: w=12,h=34;");
    ASSERT_TRUE(m.Success());
    // "size: " takes 6 bytes, so the match starts at 6. "w=12,h=" takes 7 more, which puts the
    // digits of "h" at 13.
    EXPECT_EQ(m.Index(), 6u);
    EXPECT_EQ(m.Length(), 9u);
    EXPECT_EQ(m.GroupCount(), 4u);
    EXPECT_EQ(m.Group(1).value, "12");
    EXPECT_EQ(m.Group(2).value, "34");
    EXPECT_EQ(m.Group("h").index, 13u);
    EXPECT_FALSE(m.Group(3).success);  // optional group that did not take part
    // An unknown group number or name yields a group without success, not an exception.
    EXPECT_FALSE(m.Group(9).success);
    EXPECT_FALSE(m.Group("nope").success);
    EXPECT_FALSE(re.Match("w=1,h=").Success());
    // Byte indexes: the Chinese text before the match is 6 bytes.
    EXPECT_EQ(Regex("b").Match(kHan + "ab").Index(), 7u);
    // The search starts at byte 2, but the index is still counted from the start of the text.
    EXPECT_EQ(Regex("b").Match("abab", 2).Index(), 3u);
    EXPECT_EQ(Regex(".").Match(kHan, 1).Index(), 3u);  // a start inside a character moves to the next
}

TEST(RegexTest, OptionsChangeWhatMatches) {
    EXPECT_FALSE(Regex::IsMatch("HELLO", "hello"));
    EXPECT_TRUE(Regex::IsMatch("HELLO", "hello", RegexOptions::IgnoreCase));
    EXPECT_TRUE(Regex::IsMatch("\xC3\x84", "\xC3\xA4", RegexOptions::IgnoreCase));  // Unicode case folding
    // Without Multiline, "^" holds at the start of the text but not after a line feed. Likewise
    // "." stops at a line feed unless Singleline is set.
    EXPECT_FALSE(Regex::IsMatch("a\nb", "^b"));
    EXPECT_TRUE(Regex::IsMatch("a\nb", "^b", RegexOptions::Multiline));
    EXPECT_FALSE(Regex::IsMatch("a\nb", "a.b"));
    EXPECT_TRUE(Regex::IsMatch("a\nb", "a.b", RegexOptions::Singleline));
    // "$" accepts a final line feed even with no option set.
    EXPECT_TRUE(Regex::IsMatch("end\n", "end$"));
}

TEST(RegexTest, ReplaceWithSubstitutionsAndCallbacks) {
    // In "[$&$`$'$$]" on "abc" the parts are the match "b", the text before it "a", the text after
    // it "c" and a plain "$". References to groups that do not exist stay in the output as
    // written. "x*" matches emptily before "a", before "b" and at the end, hence three dashes.
    struct Case {
        std::string pattern, input, replacement, expected;
    } cases[] = {
        {"(\\w+)@(\\w+)", "me@host", "$2 at $1", "host at me"},
        {"(?<user>\\w+)@(\\w+)", "me@host", "${user}/${2}", "me/host"},
        {"(a)", "a", "$10", "a0"},  // no group 10: group 1 then "0"
        {"(a)", "a", "$9|${x}", "$9|${x}"},
        {"b", "abc", "[$&$`$'$$]", "a[bac$]c"},
        {"\\p{Cs}", "a" + kEmoji + "b" + kEmoji, "", "ab"},
        {"x*", "ab", "-", "-a-b-"},
        {"\\s+", " a  b ", " ", " a b "},
    };
    for (const auto& c : cases) EXPECT_EQ(Regex(c.pattern).Replace(c.input, c.replacement), c.expected) << c.pattern;

    const Regex digits("\\d+");
    // The last argument limits the number of replacements, so the third number stays.
    EXPECT_EQ(digits.Replace("1 22 333", "#", 2), "# # 333");
    EXPECT_EQ(digits.Replace("1 22 333", [](const RegexMatch& m) { return std::to_string(m.Length()); }), "1 2 3");
}

TEST(RegexTest, MatchesAndSplit) {
    std::vector<std::string> found;
    // "a*" matches emptily before "b", then takes "aaa", then matches emptily at the end. After an
    // empty match the search has to move on by a character, or it would find the same place for
    // ever.
    for (const auto& m : Regex("a*").Matches("baaa")) found.push_back(m.Value());
    EXPECT_EQ(found, (std::vector<std::string>{"", "aaa", ""}));
    found.clear();
    for (const auto& m : Regex("").Matches(kHan)) found.push_back(std::to_string(m.Index()));
    EXPECT_EQ(found, (std::vector<std::string>{"0", "3", "6"}));  // steps over whole characters

    // Two separators in a row leave an empty piece between them.
    EXPECT_EQ(Regex::Split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
    // Text captured by a group in the separator is kept among the pieces.
    EXPECT_EQ(Regex::Split("1-2+3", "([-+])"), (std::vector<std::string>{"1", "-", "2", "+", "3"}));
}

TEST(RegexTest, EscapedTextMatchesItself) {
    const std::string text = "a.b*c?(d)[e]{f}^$|\\ #+\t";
    // The surrounding letters show that the escaped pattern finds exactly the text and takes
    // nothing beside it.
    EXPECT_EQ(Regex::Match("xx" + text + "yy", Regex::Escape(text)).Value(), text);
    // The wildcard form the framework builds from it.
    const std::string wild =
        "^" + Regex::Replace(Regex::Replace(Regex::Escape("*.txt"), "\\\\\\*", ".*"), "\\\\\\?", ".") + "$";
    // Escaping comes first and turns "*.txt" into "\*\.txt", which keeps the dot literal. The
    // replacements then look for the escaped wildcards: "\*" becomes ".*", and "\?" would become
    // ".".
    EXPECT_EQ(wild, "^.*\\.txt$");
}

TEST(RegexTest, BadPatternsReportPatternAndPosition) {
    const std::string bad = "abc(def";
    try {
        Regex re(bad);
        FAIL() << "compiled";
    } catch (const RegexError& e) {
        EXPECT_EQ(e.Pattern(), bad);
        // The unclosed group is noticed at the end of the pattern, which is 7 characters long, and
        // not at its bracket.
        EXPECT_EQ(e.Offset(), 7u);
        EXPECT_NE(std::string(e.what()).find("\"abc(def\" at offset 7"), std::string::npos) << e.what();
    }
    std::string error;
    // TryCreate reports a bad pattern through an empty result and the error text instead of
    // throwing.
    EXPECT_FALSE(Regex::TryCreate("[a-", RegexOptions::None, &error));
    EXPECT_NE(error.find("[a-"), std::string::npos);
    EXPECT_FALSE(Regex::IsValid("x{2,1}"));
    // Positions point into the pattern as written, past rewritten escapes.
    EXPECT_EQ(Regex::TryCreate("\\u4e00\\p{Cs}(", RegexOptions::None, &error), std::nullopt);
    EXPECT_NE(error.find("at offset 13"), std::string::npos) << error;
    EXPECT_FALSE(Regex::IsValid("bad\xFFutf8"));
    EXPECT_TRUE(Regex::IsValid("(?<name>x)\\k<name>"));
    EXPECT_THROW(Regex::IsMatch("x", "(("), RegexError);
}

TEST(RegexTest, MalformedInputIsMatchedAsReplacementCharacters) {
    // 0xFF never occurs in UTF-8, and 0xC3 needs a continuation byte but is followed by "(". Both
    // become U+FFFD, which is no letter and so ends the first run.
    const std::string input = "ab\xFF\xC3(cd";
    const Regex re("\\p{L}+");
    std::vector<std::string> found;
    for (const auto& m : re.Matches(input)) found.push_back(m.Value());
    EXPECT_EQ(found, (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(Regex("\\x{FFFD}+").Replace(input, "?"), "ab?(cd");
    // Each U+FFFD takes 3 bytes: 2 for "ab", 6 for the two replacements and 1 for "(" put "c" at
    // 9, where the raw input has it at 5.
    EXPECT_EQ(Regex("c").Match(input).Index(), 9u);  // in the cleaned text
}

TEST(RegexTest, OneCompiledPatternServesManyThreads) {
    // All threads match through this one const object with no lock, so matching must not keep
    // state in it that the threads could disturb.
    const Regex re("(\\d+)-(\\d+)");
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string s = std::to_string(t) + "-" + std::to_string(i);
                // Both the shared object and the static helper must agree before the round counts.
                // The workers add to an atomic, and the total is checked after the joins: 4
                // threads times 200 rounds is 800.
                if (re.Match(s).Group(2).value == std::to_string(i) && Regex::IsMatch(s, "^\\d+-\\d+$")) ++good;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(good.load(), 800);
}

}  // namespace
