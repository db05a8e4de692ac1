// Localized durations over packed unit texts, and the per-frame cache of the countdown texts on the
// stepped clock.
#include <gtest/gtest.h>

#include <string>

#include "core/Runtime/Localization/BinaryLocalizationTable.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/Localization/SCommon.h"
#include "core/Runtime/Localization/TimeFormatCachePool.h"
#include "core/tests/support/TableFixture.h"
#include "core/tests/support/TableWriters.h"

namespace {

using Qor::SCommon;
using Qor::TimeFormatCachePool;
using Qor::Localization::BinaryLocalizationTable;
using Qor::Localization::LocalizationMgr;

// Packs the unit texts into the bytes of one language file. The suffix tells languages apart in
// the results, and the table's own hash function is handed to the writer so that keys are hashed
// as the reader hashes them.
std::vector<std::uint8_t> Units(const std::string& suffix) {
    Qor::Testing::LocalizationFileWriter writer;
    const std::pair<const char*, const char*> texts[] = {
        {"LC_MENU_time_day", "d"},       {"LC_MENU_time_hour", "h"},       {"LC_MENU_time_minute", "m"},
        {"LC_MENU_time_second", "s"},    {"LC_MENU_time_hour_1", "H"},     {"LC_MENU_unit_time_day", " days"},
        {"LC_MENU_unit_time_hour", " hours"}, {"LC_MENU_unit_time_minute", " min"}, {"LC_MENU_unit_time_second", " sec"}};
    for (const auto& [key, text] : texts) writer.Add(key, text + suffix);
    return writer.Bytes(&BinaryLocalizationTable::CalculateHash);
}

class DurationsTest : public Qor::Testing::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        // Both languages are published before Init, which loads from this folder; "de" serves the
        // language switch in the last test.
        Publish({{"Bundles/tables/i18n/en.bytes", Units("")}, {"Bundles/tables/i18n/de.bytes", Units("_de")}});
        LocalizationMgr::Init("Bundles/tables/i18n", "en");
    }
    void TearDown() override {
        // The cache test leaves the language at "de", so it is put back before the fixture goes
        // down.
        LocalizationMgr::SetLocalizationLanguage("en");
        TableFixture::TearDown();
    }
};

TEST_F(DurationsTest, TwoSegmentTextsShowTheFirstNonZeroComponents) {
    const struct {
        std::int64_t seconds;
        const char* padded;
        // Zero components are skipped, not counted: 86700 s is 1 d 0 h 5 min and gives 01d05m.
        // 3725 s is 1 h 2 min 5 s, and its seconds fall away as a third component. Zero itself
        // still shows the seconds.
        const char* unpadded;
    } cases[] = {{3725, "01h02m", "1h2m"}, {90061, "01d01h", "1d1h"}, {86700, "01d05m", "1d5m"}, {0, "00s", "0s"},
                 {59, "59s", "59s"},       {3600, "01h", "1h"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SCommon::FormatTimeString(c.seconds, false, 20.0f), c.padded) << c.seconds;
        EXPECT_EQ(SCommon::FormatTimeD1String(static_cast<float>(c.seconds), false, 20.0f), c.unpadded) << c.seconds;
    }
    EXPECT_EQ(SCommon::FormatTimeString(std::int64_t{3725}, true, 20.0f), "01<size= 20>h</size>02<size= 20>m</size>");
    EXPECT_EQ(SCommon::FormatTimeStringForProgress(0.0f, false), "");
    // The progress style takes its hour unit from LC_MENU_time_hour_1, hence the capital H, and
    // uses size 24 without being given one.
    EXPECT_EQ(SCommon::FormatTimeStringForProgress(3725.0f, true), "01<size= 24>H</size>02<size= 24>m</size>");
    // With a count of 0 the larger components are left out and the remainder below a minute is
    // shown: 90061 = 86400 + 3600 + 60 + 1.
    EXPECT_EQ(SCommon::FormatTimeStringWithFragmentCount(std::int64_t{90061}, 0, false, 0), "01s");
    EXPECT_THROW(SCommon::FormatTimeString(SCommon::MaxSeconds + 1, false, 20.0f), std::out_of_range);
}

TEST_F(DurationsTest, OtherStylesOfDurations) {
    EXPECT_EQ(SCommon::Seconds2DHMNoSpace(0), "");
    EXPECT_EQ(SCommon::Seconds2DHM(0), "");
    // The spaces seen here belong to the unit texts; nothing is put between the components.
    EXPECT_EQ(SCommon::Seconds2DHMNoSpace(90061), "1 days1 hours1 min1 sec");
    // Hours wrap at a day: 90000 s is 25 h and shows 01. Likewise the minutes of Seconds2MS wrap
    // at an hour.
    EXPECT_EQ(SCommon::Seconds2HMS(90000), "01:00:00");
    EXPECT_EQ(SCommon::Seconds2MS(3600), "00:00");
    EXPECT_EQ(SCommon::Seconds2DH(90061), "1 days 1 hours");
    EXPECT_EQ(SCommon::Seconds2DH(3725), "1 hours 2 min");
    EXPECT_EQ(SCommon::SecondsToDHMS(3725), "1 hours 2 min 5 sec");
    EXPECT_EQ(SCommon::SecondsToDHMSWithColon(90061), "1 days01:01:01");
    // Up to 100,000 minutes the text stays in minutes. 6000060 s is 100,001 min, which goes over
    // to hours, and 1666.68 is cut to 1,666.
    EXPECT_EQ(SCommon::Seconds2HForActv(6000000), "100,000 min");
    EXPECT_EQ(SCommon::Seconds2HForActv(6000060), "1,666 hours");
    EXPECT_EQ(SCommon::Milliseconds2HForActv(6000060999), "1,666 hours");
    EXPECT_EQ(SCommon::FormatTimeStringHMFromTimestamp(3725000, true), "01:02");
    EXPECT_EQ(SCommon::FormatApproximateLastTime(30), "LC_SOCIAL_friend_outline_1") << "missing texts show their keys";
    EXPECT_TRUE(SCommon::SecondsIsOverDay(0));
    EXPECT_FALSE(SCommon::SecondsIsOverDay(86401));
    // The fraction is cut first, so 2.9 gives 2; an odd result then moves away from zero, 3 to 4
    // and -3 to -4.
    EXPECT_EQ(SCommon::RoundToEven(3.0f), 4);
    EXPECT_EQ(SCommon::RoundToEven(-3.0f), -4);
    EXPECT_EQ(SCommon::RoundToEven(2.9f), 2);
    struct Marker {};
    // The template argument picks the list, which keeps the order of adding; a type nothing was
    // added for has an empty one.
    SCommon::AddAttributedType<Marker>(typeid(int));
    SCommon::AddAttributedType<Marker>(typeid(float));
    EXPECT_EQ(SCommon::GetAllAttributedTypes<Marker>(),
              (std::vector<std::type_index>{typeid(int), typeid(float)}));
    EXPECT_TRUE(SCommon::GetAllAttributedTypes<DurationsTest>().empty());
    EXPECT_EQ(SCommon::ListToString(std::vector<int>{1, 2}), "[1, 2]");
    const std::int64_t id = SCommon::GetUniqueID();
    // The number in the name is two above the id just taken, so no other id may be drawn between
    // the two calls.
    EXPECT_EQ(SCommon::GetUniqueName("n"), "n" + std::to_string(id + 2));
}

TEST_F(DurationsTest, TheCacheFormatsOncePerValueAndDropsWhatGoesUnused) {
    // The function returns a reference into the cache, so equal addresses prove that an entry was
    // reused and not formatted anew.
    const std::string* first = &SCommon::FormatTimeString(std::int64_t{3725}, false, 20.0f);
    const std::string* again = &SCommon::FormatTimeString(std::int64_t{3725}, false, 20.0f);
    EXPECT_EQ(first, again) << "one entry, formatted once";
    EXPECT_EQ(&SCommon::FormatTimeString(std::int64_t{3726}, false, 20.0f), first) << "the seconds are not shown";
    EXPECT_EQ(TimeFormatCachePool::Count(), 1u);
    SCommon::FormatTimeString(std::int64_t{3725}, true, 20.0f);
    SCommon::FormatTimeString(std::int64_t{59}, false, 20.0f);
    EXPECT_EQ(TimeFormatCachePool::Count(), 3u) << "markup is another entry, 59 s another list";

    // Entries of the same segments share a list, which the first lookup of a later frame purges.
    Step(4, 0.5f);
    SCommon::FormatTimeString(std::int64_t{3725}, false, 20.0f);  // used again at 2 s
    // The clock reaches 4.5 s. The plain 3725 entry has then been idle for 2.5 s and stays, while
    // the markup entry has been idle for 4.5 s.
    Step(5, 0.5f);
    SCommon::FormatTimeString(std::int64_t{7320}, false, 20.0f);  // 2 h 2 min, at 4.5 s
    EXPECT_EQ(TimeFormatCachePool::Count(), 3u) << "the markup entry, unused since 0 s, went";
    Step(7, 0.5f);
    EXPECT_EQ(SCommon::FormatTimeString(std::int64_t{7320}, false, 20.0f), "02h02m");
    EXPECT_EQ(TimeFormatCachePool::Count(), 2u) << "3725 went at 8 s; the list of 59 s was not reached";

    // Cached texts contain the units of the old language, so a switch has to empty the whole
    // cache.
    LocalizationMgr::SetLocalizationLanguage("de");
    EXPECT_EQ(TimeFormatCachePool::Count(), 0u);
    EXPECT_EQ(SCommon::FormatTimeString(std::int64_t{7320}, false, 20.0f), "02h_de02m_de");
}

}  // namespace
