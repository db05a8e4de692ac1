#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/TextAssetExStream.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "core/Runtime/Common/CommonCollections.h"
#include "core/Runtime/Common/CommonDebug.h"
#include "core/Runtime/Common/CommonText.h"
#include "core/Runtime/Common/QorProfiler.h"
#include "core/Runtime/Common/StringHelper.h"
#include "core/Runtime/Utils/EDemandRendingStyle.h"
#include "core/Runtime/Utils/Mode.h"
#include "core/Runtime/Utils/TrackDirectionType.h"
#include "host/base/Base64.h"
#include "host/base/Format.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/LogCapture.h"

namespace {

namespace Common = Qor::Common;

enum class Weather { Sun, Rain };
const Host::EnumRegistration weatherNames =
    Host::RegisterEnum<Weather>("Test.Weather").Value("Sun", Weather::Sun).Value("Rain", Weather::Rain);
enum class Loose { Unheard };

TEST(CommonTextTest, JoinsAndUniqueNames) {
    EXPECT_EQ(Common::Concat({}, "-"), "");
    EXPECT_EQ(Common::Concat({"x"}, "-"), "x");
    EXPECT_EQ(Common::Concat({"a", "b", "c"}, "-"), "a-b-c");
    const std::string first = Common::GetUniqueName("go");
    const std::string second = Common::GetUniqueName("go");
    EXPECT_EQ(first, "go_100000");
    EXPECT_EQ(second, "go_100001");
}

TEST(CommonTextTest, NullAndEmptyTextsAreEmpty) {
    const std::string empty, word = "a";
    const char* none = nullptr;
    EXPECT_TRUE(Common::IsEmpty(empty));
    EXPECT_FALSE(Common::IsEmpty(word));
    EXPECT_TRUE(Common::IsEmpty(none));
    EXPECT_TRUE(Common::IsEmpty(""));
    EXPECT_FALSE(Common::IsEmpty("b"));
    EXPECT_TRUE(Common::IsEmpty(std::optional<std::string>()));
    EXPECT_TRUE(Common::IsEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(Common::IsEmpty(std::string_view("c")));
}

TEST(CommonTextTest, SplitsPairMaps) {
    using Map = std::unordered_map<std::string, std::string>;
    EXPECT_EQ(Common::SplitStringStringMap("a=1|b=2|junk|"), (Map{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(Common::SplitStringStringMap("a=b=c"), (Map{{"a", "b"}}));
    EXPECT_EQ(Common::SplitStringStringMap(" a = 1 ", U'|', U'=', true), (Map{{"a", "1"}}));
    EXPECT_EQ(Common::SplitStringStringMap(" a = 1 "), (Map{{" a ", " 1 "}}));
    EXPECT_EQ(Common::SplitStringStringMap("x:1;y:", U';', U':'), (Map{{"x", "1"}, {"y", ""}}));
    EXPECT_THROW(Common::SplitStringStringMap("a=1|a=2"), std::invalid_argument);

    EXPECT_EQ(Common::SplitIntStringMap(" 7 = seven |8=eight", U'|', U'=', true),
              (std::unordered_map<int, std::string>{{7, "seven"}, {8, "eight"}}));
    EXPECT_THROW(Common::SplitIntStringMap("seven=7"), Host::FormatError);
    EXPECT_THROW(Common::SplitIntStringMap("1=a|1=b"), std::invalid_argument);

    const std::map<std::string, std::string> ordered{{"a", "1"}, {"b", "2"}};
    EXPECT_EQ(Common::ConcatStringStringMap(ordered, '&'), "a=1&b=2");
    EXPECT_EQ(Common::ConcatStringStringMap(std::map<std::string, std::string>{}, '&'), "");
}

TEST(CommonTextTest, RegularExpressionHelpers) {
    EXPECT_EQ(Common::Scanf("w=12,h=34", Host::Regex("w=(\\d+),h=(\\d+)")), (std::vector<std::string>{"12", "34"}));
    EXPECT_EQ(Common::Scanf("w=12", Host::Regex("w=(\\d+)(,h=(\\d+))?")), (std::vector<std::string>{"12", "", ""}));
    EXPECT_TRUE(Common::Scanf("nothing", Host::Regex("w=(\\d+)")).empty());
    EXPECT_EQ(Common::StringReplace("a1b22", "(\\d+)", "<$1>"), "a<1>b<22>");

    const std::pair<const char*, const char*> wildcards[] = {
        {"*.txt", "^.*\\.txt$"}, {"a?c", "^a.c$"}, {"(x)+[y]", "^\\(x\\)\\+\\[y]$"}};
    for (const auto& [in, out] : wildcards) EXPECT_EQ(Common::WildCardToRegex(in), out) << in;
    const Host::Regex txt(Common::WildCardToRegex("*.txt"));
    EXPECT_TRUE(txt.IsMatch("notes.txt"));
    EXPECT_FALSE(txt.IsMatch("notes.txt.bak"));
    EXPECT_FALSE(txt.IsMatch("notes_txt"));

    EXPECT_EQ(Common::GetUrlIP("addr=10.0.0.7;port=8080"), "10.0.0.7");
    EXPECT_EQ(Common::GetUrlIP("no address here 1.2.3"), "");
    EXPECT_TRUE(Common::CheckStringChineseReg("abc中文"));
    EXPECT_FALSE(Common::CheckStringChineseReg("abc"));
}

TEST(CommonTextTest, IllegalMeansBeyondTheBasicPlane) {
    const std::pair<const char*, bool> cases[] = {
        {"plain", false},        {"中文", false},        {"", false}, {"hi \xF0\x9F\x98\x80", true},
        {"\xEF\xBF\xBF", false}, {"\xED\xA0\xBD", false}};  // U+FFFF is inside the plane; a lone surrogate byte run is
                                                            // no character
    for (const auto& [text, illegal] : cases) EXPECT_EQ(Common::IsStringIllegal(text), illegal) << text;
}

TEST(CommonTextTest, LowersAsciiInPlaceAndComparesOrdinally) {
    std::string text = "ÄbC-XyZ";
    std::string& same = Common::ToLowerInvariantUnsafe(text);
    EXPECT_EQ(&same, &text);
    EXPECT_EQ(text, "Äbc-xyz");

    using Qor::Utility::StringHelper;
    EXPECT_TRUE(StringHelper::StartsWithOrdinal("abc", "ab"));
    EXPECT_FALSE(StringHelper::StartsWithOrdinal("ab", "abc"));
    EXPECT_TRUE(StringHelper::StartsWithOrdinal("", ""));
    EXPECT_TRUE(StringHelper::EndsWithOrdinal("abc", "bc"));
    EXPECT_TRUE(StringHelper::EndsWithOrdinal("abc", ""));
    EXPECT_FALSE(StringHelper::EndsWithOrdinal("abc", "Bc"));
}

TEST(CommonTextTest, RelativePathStaysBelowItsFolder) {
    EXPECT_EQ(Common::GetRelativePath("a/b/c.txt", "a"), "b/c.txt");
    EXPECT_EQ(Common::GetRelativePath("a/b/c.txt", "a/"), "b/c.txt");
    EXPECT_EQ(Common::GetRelativePath("root\\x.bin", "root", "\\"), "x.bin");
    try {
        Common::GetRelativePath("x/y.txt", "a");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "x/y.txt not contain a");
    }
    // Outside input must not reach outside the folder.
    const char* escapes[] = {"a/../etc/passwd", "a/b/../../x", "a//etc/passwd", "a/..", "x/a/b.txt", "ab/c.txt"};
    for (const char* path : escapes) EXPECT_THROW(Common::GetRelativePath(path, "a"), std::invalid_argument) << path;
}

TEST(CommonTextTest, DecodesThreeFloatsFromBase64) {
    const auto encode = [](std::initializer_list<float> values, std::size_t bytes) {
        std::vector<float> f(values);
        Host::Bytes raw(reinterpret_cast<const std::uint8_t*>(f.data()),
                        reinterpret_cast<const std::uint8_t*>(f.data()) + bytes);
        return Host::Base64::Encode(raw);
    };
    EXPECT_EQ(Common::DecodeVec3Base64(encode({1.5f, -2, 3.25f}, 12)), Host::Vector3(1.5f, -2, 3.25f));
    EXPECT_EQ(Common::DecodeVec3Base64(encode({1.5f, -2}, 8)), Host::Vector3(1.5f, -2, 0));  // rest stays 0
    EXPECT_THROW(Common::DecodeVec3Base64(encode({1, 2, 3, 4}, 13)), Qor::ArgumentOutOfRangeException);

    Host::Testing::LogCapture log;
    EXPECT_EQ(Common::DecodeVec3Base64("not base64!"), Host::Vector3::zero());
    EXPECT_TRUE(log.Contains("Exception: not base64!", Host::LogType::Error));
}

TEST(CommonTextTest, DebugTexts) {
    EXPECT_EQ(Common::ToDebuggingStr(std::vector<int>{1, 2, 3}), "[1, 2, 3]");
    EXPECT_EQ(Common::ToDebuggingStr(std::vector<std::string>{"a", "b"}, "|"), "[a|b]");
    EXPECT_EQ(Common::ToDebuggingStr(std::map<std::string, int>{{"a", 1}, {"b", 2}}), "[a:1, b:2]");
    EXPECT_EQ(Common::GetIndentByLeven(2), "        ");
    EXPECT_EQ(Common::GetIndentByLeven(3, "-"), "---");
    EXPECT_EQ(Common::LogCollectionString(std::vector<int>{1, 2}, 1), "    1,\n    2,\n");
    const std::map<int, float> map{{1, 0.5f}, {2, 2.0f}};
    EXPECT_EQ(Common::LogDictionaryString(map), "1 = 0.5,\n2 = 2,\n");
    EXPECT_EQ(Common::LogDictionaryString(map, 1, [](const float& v) { return v > 1 ? std::string("big") : "small"; }),
              "    1 = small,\n    2 = big,\n");
}

TEST(CommonCollectionsTest, MapsAndLists) {
    std::unordered_map<std::string, std::vector<int>> lists;
    EXPECT_TRUE(Common::DictionaryListAdd(lists, "k", 1));
    EXPECT_FALSE(Common::DictionaryListAdd(lists, "k", 2));
    EXPECT_EQ(lists["k"], (std::vector<int>{1, 2}));

    std::map<std::string, int> to{{"a", 1}};
    EXPECT_FALSE(Common::DictionarySet(to, "a", 5));
    EXPECT_TRUE(Common::DictionarySet(to, "b", 2));
    Common::MergeTo(std::map<std::string, int>{{"a", 9}, {"c", 3}}, to);
    EXPECT_EQ(to, (std::map<std::string, int>{{"a", 5}, {"b", 2}, {"c", 3}}));

    Host::Testing::LogCapture log;
    EXPECT_EQ(Common::TryGetDictionaryValue(to, "zz", -1, "no zz"), -1);
    EXPECT_FALSE(log.Contains("no zz"));
    Qor::D::SetEnable(true);
    EXPECT_EQ(Common::TryGetDictionaryValue(to, "zz", -1, "no zz"), -1);
    EXPECT_EQ(Common::TryGetDictionaryValue(to, "c", -1, "no c"), 3);
    Qor::D::SetEnable(false);
    EXPECT_EQ(log.Count("no zz", Host::LogType::Warning), 1);
    EXPECT_FALSE(log.Contains("no c"));

    const std::vector<int> numbers{1, 2, 3, 4, 5, 6};
    const auto groups = Common::GroupList(
        numbers, [](int n) { return n % 3; }, [](const int& n) { return n != 6; });
    EXPECT_EQ(groups.at(1), (std::vector<int>{1, 4}));
    EXPECT_EQ(groups.at(0), (std::vector<int>{3}));
    EXPECT_EQ(groups.size(), 3u);
}

TEST(CommonCollectionsTest, SortsMinimaAndShuffles) {
    using Item = std::pair<int, char>;
    std::vector<Item> items{{3, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
    Common::InsertionSort(items, [](const Item& x, const Item& y) { return x.first - y.first; });
    EXPECT_EQ(items, (std::vector<Item>{{1, 'b'}, {1, 'd'}, {2, 'c'}, {3, 'a'}}));  // equal keys keep order

    const auto byValue = [](int x, int y) { return x - y; };
    const std::vector<int> minima{5, 1, 1};
    EXPECT_EQ(Common::MinInList(&minima, byValue), 1);
    EXPECT_EQ(Common::MinInList(static_cast<const std::vector<int>*>(nullptr), byValue), -1);

    std::vector<int> deck(50);
    for (int i = 0; i < 50; ++i) deck[static_cast<std::size_t>(i)] = i;
    Common::Shuffle(deck);
    std::vector<int> sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    std::vector<int> none;
    Common::Shuffle(none);

    std::vector<int> swapped{1, 2, 3};
    EXPECT_EQ(&Common::Swap(swapped, 0, 2), &swapped);
    EXPECT_EQ(swapped, (std::vector<int>{3, 2, 1}));

    EXPECT_FALSE(Common::ToObjectArray(static_cast<const std::vector<int>*>(nullptr)).has_value());
    const auto boxed = Common::ToObjectArray(&swapped);
    ASSERT_TRUE(boxed.has_value());
    EXPECT_EQ(std::any_cast<int>((*boxed)[0]), 3);
}

TEST(CommonCollectionsTest, NamesAndEnumParsing) {
    EXPECT_EQ(Common::NameOrType<Host::Vector3>(""), "Vector3");
    EXPECT_EQ(Common::NameOrType<Host::Vector3>("given"), "given");
    Weather w = Weather::Rain;
    EXPECT_TRUE(Common::EnumTryParse("Rain", w));
    EXPECT_EQ(w, Weather::Rain);
    const char* rejected[] = {"rain", "1", "Snow", ""};
    for (const char* text : rejected) {
        w = Weather::Rain;
        EXPECT_FALSE(Common::EnumTryParse(text, w)) << text;
        EXPECT_EQ(w, Weather::Sun) << text;
    }
}

// The formatted name of `value`, and whether `name` parses back to it.
template <typename E>
std::pair<std::string, bool> NameAndParse(E value, std::string_view name) {
    E parsed{};
    const bool ok = Common::EnumTryParse(name, parsed) && parsed == value;
    return {Host::Format("{0}", value), ok};
}

TEST(CommonCollectionsTest, EnumsParseAndFormatByTheirDeclaredNames) {
    struct Case {
        std::pair<std::string, bool> got;
        std::string name;
    };
    const Case cases[] = {
        {NameAndParse(Qor::TrackDirectionType::Tangent, "Tangent"), "Tangent"},
        {NameAndParse(Qor::Mode::OnDemandRending, "OnDemandRending"), "OnDemandRending"},
        {NameAndParse(Qor::EDemandRendingStyle::CheckInput, "CheckInput"), "CheckInput"},
        {NameAndParse(Qor::QorProfiler::ERecordingStatus::Tailing, "Tailing"), "Tailing"},
        {NameAndParse(Qor::Misc::SeekOrigin::End, "End"), "End"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.first, c.name);
        EXPECT_TRUE(c.got.second) << c.name;
    }
    Qor::TrackDirectionType t = Qor::TrackDirectionType::Target;
    EXPECT_FALSE(Common::EnumTryParse("tangent", t));
    EXPECT_EQ(t, Qor::TrackDirectionType::Fixed);
}

TEST(CommonCollectionsDeathTest, ParsingAnEnumNobodyNamedAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Loose l{};
    EXPECT_DEATH(Common::EnumTryParse("Unheard", l), "Loose has no member names");
}

}  // namespace
