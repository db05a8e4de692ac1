/*
 * Pins the exact text that the number, size, rank and offline-time formatters produce. Part of
 * that text depends on the language held by LocalizationMgr, and one warning depends on the switch
 * in Qor::D; both are global, so a test sets them before the call and the fixture puts them back.
 * Most tests are tables around the points where a unit, separator or bracket changes. Failures are
 * expected either as exceptions or as log lines, depending on the helper.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "core/Runtime/Common/CommonNumber.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "host/testing/LogCapture.h"

namespace {

namespace Common = Qor::Common;
using Qor::Localization::LocalizationMgr;

// Every test starts and ends in English with the tagged log off.
class CommonNumberTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a test that stops halfway does not pass its language
    // on to the next one.
    void TearDown() override {
        LocalizationMgr::SetLocalizationLanguage("en");
        Qor::D::SetEnable(false);
    }
};

TEST_F(CommonNumberTest, UnitsFollowTheLanguage) {
    struct Case {
        const char* language;
        std::int64_t num;
        int precision;
        bool roundUp;
        const char* text;
    };
    // Digits beyond the precision are cut unless roundUp is set: 1999999 is 1.999999M, giving 1.9M
    // or 2.0M. T is the last English unit, so the number in front of it simply grows: 10^16 /
    // 10^12 = 10000.
    const Case cases[] = {
        {"en", 999, 1, false, "999"},
        {"en", 1000, 1, false, "1.0K"},
        {"en", 12345, 1, false, "12.3K"},
        {"en", 1999999, 1, false, "1.9M"},
        {"en", 1999999, 1, true, "2.0M"},
        {"en", 1099, 0, false, "1K"},
        {"en", -999, 1, false, "-0.9K"},  // the minus sign makes four characters
        {"en", 10000000000000000, 1, false, "10000T"},
        {"cn", 9999, 1, false, "9,999"},
        {"cn", 234567, 1, false, "23.4万"},
        {"cn", 23456789, 1, false, "2345万"},
        {"cn", 234567890, 1, false, "2.3亿"},
        {"cn", 23456789012, 1, false, "234.5亿"},
        {"cn", 234567890123, 1, false, "2.3兆"},
        {"zh", 234567890, 1, false, "2.3億"},
        {"kr", 234567890, 1, false, "2.3억"},
        {"fr", 2500000000, 1, false, "2.5Md"},
        {"de", 2500000000, 1, false, "2.5B"},
        {"ar", 12345, 1, false, "12.3K"},  // no units of its own: English
    };
    for (const Case& c : cases) {
        LocalizationMgr::SetLocalizationLanguage(c.language);
        EXPECT_EQ(Common::FormatNumber(c.num, c.precision, c.roundUp), c.text) << c.language << " " << c.num;
    }
}

TEST_F(CommonNumberTest, ThirtyTwoBitFormTruncates) {
    // A plain int literal selects the 32-bit overload, whose default precision is one decimal.
    EXPECT_EQ(Common::FormatNumber(1999999), "1.9M");
    EXPECT_EQ(Common::FormatNumber(1999999, 2), "1.99M");
}

TEST_F(CommonNumberTest, LanguageWithoutUnitsWarnsOnlyWhileTaggedLogIsOn) {
    Host::Testing::LogCapture log;
    LocalizationMgr::SetLocalizationLanguage("ar");
    const std::string warning = "本地化中没有设置对应语言，将默认映射到en";
    // The explicit 64-bit type matters: a bare 5000 would select the 32-bit overload.
    Common::FormatNumber(std::int64_t{5000});
    EXPECT_FALSE(log.Contains(warning));
    Qor::D::SetEnable(true);
    EXPECT_EQ(Common::FormatNumber(std::int64_t{5000}), "5.0K");
    // Exactly one, because the call made while the log was off left nothing behind. English units
    // are used in both states.
    EXPECT_EQ(log.Count(warning, Host::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("[FormatNumber]"));
}

TEST_F(CommonNumberTest, ThousandsGroupingAndSpanishDots) {
    EXPECT_EQ(Common::FormatNumberThousands(0), "0");
    EXPECT_EQ(Common::FormatNumberThousands(-1234), "-1,234");
    EXPECT_EQ(Common::FormatNumberThousands(std::int64_t{9223372036854775807}), "9,223,372,036,854,775,807");
    // One million is still grouped; one more switches to the short form with a unit.
    EXPECT_EQ(Common::FormatNumberWithSep(1000000), "1,000,000");
    EXPECT_EQ(Common::FormatNumberWithSep(1000001), "1.0M");
    LocalizationMgr::SetLocalizationLanguage("SP");  // codes are lower-cased
    EXPECT_EQ(LocalizationMgr::CurrentLanguage(), "sp");
    EXPECT_EQ(Common::FormatNumberThousands(7654321), "7.654.321");
    // Runs of digits are grouped and the text around them is kept, using the separator of the
    // current language.
    EXPECT_EQ(Common::FormatNumberThousandsWithTxt("won 12500 of 300000!"), "won 12.500 of 300.000!");
}

TEST_F(CommonNumberTest, GroupingInsideTextRejectsRunsBeyondSixtyFourBits) {
    EXPECT_EQ(Common::FormatNumberThousandsWithTxt("a12500b300000"), "a12,500b300,000");
    // This run is too large for a signed 64-bit integer, and the failure reaches the caller
    // instead of leaving the text unchanged.
    EXPECT_THROW(Common::FormatNumberThousandsWithTxt("x99999999999999999999"), std::out_of_range);
}

TEST_F(CommonNumberTest, LadderAboveTheThreshold) {
    struct Case {
        double num;
        const char* text;
    };
    // 100000 is the default threshold and is still grouped. Above it two decimals are kept, cut
    // rather than rounded, and trailing zeros are dropped: 100.001 gives "100 K". AA stands for
    // 10^15, and the steps after it are 1000 apart.
    const Case cases[] = {{100000.0, "100,000"}, {100001.0, "100 K"}, {234567.0, "234.56 K"},
                          {1.5e15, "1.5 AA"},    {2e6, "2 M"},        {2.5e21, "2.5 AC"}};
    for (const Case& c : cases) EXPECT_EQ(Common::FormatNumber(c.num), c.text) << c.num;
    // The largest doubles stay on the table and do not overflow on the way.
    const std::string largest = Common::FormatNumber(1.7e308);
    // 10^306 is step 102. Five entries come before AA, so 102 - 5 = 97 = 3 * 26 + 19, which
    // selects D and then T.
    EXPECT_TRUE(largest.ends_with(" DT")) << largest;
    EXPECT_EQ(largest.find("Infinity"), std::string::npos) << largest;
    // Five entries plus five blocks of 26 letters: 5 + 130 = 135.
    EXPECT_EQ(Common::NumSpecification().size(), 135u);
    EXPECT_EQ(Common::NumSpecification()[30], "AZ");
    EXPECT_EQ(Common::NumSpecification()[134], "EZ");
    // The low threshold sends 0.5 to the ladder, although it lies below the first step.
    EXPECT_THROW(Common::FormatNumber(0.5, 0.1), Qor::ArgumentOutOfRangeException);
    EXPECT_THROW(Common::FormatNumber(std::nan(""), 0.0), Qor::ArgumentOutOfRangeException);
}

TEST_F(CommonNumberTest, SizeSuffixes) {
    struct Case {
        std::int64_t v;
        int decimals;
        const char* text;
    };
    // A value that would round to 1000 or more moves up a unit: 1023488 / 1024 = 999.5 becomes "1
    // MB". INT64_MIN has no positive 64-bit counterpart; -2^63 / 2^60 = -8.
    const Case cases[] = {{0, 1, "0.0 bytes"},  {500, 1, "500.0 bytes"},  {1023, 1, "1.0 KB"},
                          {1536, 1, "1.5 KB"},  {1048576, 2, "1.00 MB"},  {-2048, 1, "-2.0 KB"},
                          {1023488, 0, "1 MB"}, {INT64_MIN, 1, "-8.0 EB"}};
    for (const Case& c : cases) EXPECT_EQ(Common::ToSizeSuffix(c.v, c.decimals), c.text) << c.v;
    EXPECT_THROW(Common::ToSizeSuffix(1, -1), Qor::ArgumentOutOfRangeException);
}

TEST_F(CommonNumberTest, OrdinalSuffixes) {
    // 11 to 13 take "th" despite their last digit, also after a hundred. Zero and negative ranks
    // have no suffix.
    const std::pair<int, const char*> cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},  {4, "th"},
                                                 {11, "th"},  {12, "th"},  {13, "th"}, {21, "st"},
                                                 {111, "th"}, {112, "th"}, {0, ""},    {-5, ""}};
    for (const auto& [rank, suffix] : cases) EXPECT_EQ(Common::GetPositionSuffix(rank), suffix) << rank;
}

TEST_F(CommonNumberTest, OfflineTimeChoosesBracketAndCount) {
    // Index 0 is not used; seconds to years sit at 1 to 6. Counts are cut, so 86399 gives 23h. A
    // month is 30 days (2592000 s) and a year 12 such months (31104000 s).
    const std::vector<std::string> keys{"unused", "{0}s", "{0}m", "{0}h", "{0}d", "{0}mo", "{0}y"};
    const std::pair<std::int64_t, const char*> cases[] = {
        {59, "59s"}, {60, "1m"}, {3600, "1h"}, {86399, "23h"}, {2592000, "1mo"}, {31104000, "1y"}, {-5, "-5s"}};
    for (const auto& [time, text] : cases) EXPECT_EQ(Common::FormatOfflineTime(time, keys), text) << time;
    // Forty days need the month key at index 5, which this short list does not have.
    EXPECT_THROW(Common::FormatOfflineTime(86400 * 40, {"", "{0}s", "{0}m"}), std::out_of_range);

    // The key changes exactly at one, three and seven days; the boundary belongs to the later
    // bracket.
    const std::pair<std::int64_t, int> brackets[] = {
        {86399, 15110353}, {86400, 15110354}, {259200, 15110355}, {604799, 15110355}, {604800, 15110356}};
    for (const auto& [time, key] : brackets) EXPECT_EQ(Common::DisplayKeyFromOfflineTime(time), key) << time;
}

TEST_F(CommonNumberTest, LocalizedFormatFailureLogsAndGivesTheKey) {
    Host::Testing::LogCapture log;
    // One argument fills {0}, so {1} cannot be resolved; the key itself is returned.
    EXPECT_EQ(LocalizationMgr::Format("{1} left", std::int64_t{3}), "{1} left");
    EXPECT_TRUE(log.Contains("Locale format failed, key: {1} left, arg: 3, message: ", Host::LogType::Error));
    EXPECT_EQ(LocalizationMgr::Format("", 1), "");
    // An unknown code falls back to English.
    LocalizationMgr::SetLocalizationLanguage("xx");
    EXPECT_EQ(LocalizationMgr::CurrentLanguage(), "en");
}

}  // namespace
