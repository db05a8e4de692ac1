// The UI helper's duration, date, colour and count-up texts over a small localization table, the
// local rows under two pinned time zones, and the count-up on the stepped clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/UI/QorText.h"
#include "core/Runtime/UI/UIHelper.h"
#include "core/tests/support/LocalizedLoop.h"
#include "host/base/FormatError.h"
#include "host/object/GameObject.h"

namespace {

using Qor::Localization::LocalizationMgr;
using Qor::UI::UIHelper;

// Milliseconds, the unit of most time arguments below.
constexpr std::int64_t Day = 86'400'000, Hour = 3'600'000, Minute = 60'000, Second = 1000;

// Only the date pattern differs between the languages. Keys left out on purpose matter too: a key
// without a row comes back as its own text, which the Sunday check relies on.
Qor::Testing::LocalizedLoop::Texts Table(const char* dateFormat) {
    return {{"LC_MENU_time_day", "d"},
            {"LC_MENU_time_hour", "h"},
            {"LC_MENU_time_minute", "m"},
            {"LC_MENU_time_second", "s"},
            {"LC_MENU_unit_time_day", " days"},
            {"LC_MENU_time_date_format", dateFormat},
            {"LC_MAIL_send_time_month_day", "{0}/{1}"},
            {"LC_MENU_thursday", "Thu"},
            {"LC_EVENT_event_activity_calendar_12", "Thursday"},
            {"LC_EVENT_event_activity_calendar_15", "Sunday"}};
}

// Pins the process's local zone (a POSIX TZ text) for one scope.
class ZonePin {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    // tzset then makes the C library take over the new zone. The zone belongs to the whole
    // process, so pins must not overlap on different threads.
    explicit ZonePin(const char* zone) {
        if (const char* saved = std::getenv("TZ")) saved_ = saved;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A variable that was not set before is removed again instead of being left empty, since the
    // two can mean different zones.
    ~ZonePin() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, which is distinct from TZ set to an empty text.
    std::optional<std::string> saved_;
};

class UIHelperTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The German date pattern asks for argument {3}, which a date of year, month and day does
        // not supply; the malformed-text check switches to it. Each test starts with a fresh loop
        // in English.
        loop_ = std::make_unique<Qor::Testing::LocalizedLoop>(
            std::vector<std::pair<std::string, Qor::Testing::LocalizedLoop::Texts>>{{"en", Table("{0}-{1}-{2}")},
                                                                                    {"de", Table("{0}-{3}")}},
            "en");
    }
    void TearDown() override { loop_.reset(); }
    void Step(int frames, float delta) { loop_->Step(frames, delta); }
    Host::GameObject* Create(const std::string& name) { return loop_->Create(name); }

    std::unique_ptr<Qor::Testing::LocalizedLoop> loop_;
};

TEST_F(UIHelperTextsTest, DurationForms) {
    // The short form shows at most two units, starting with the largest one present. Days are not
    // padded while the other units have two digits, and a zero second unit is left out: one day is
    // "1d", not "1d00h". Seconds disappear once there are hours, as in 1 h 2 min 3 s giving
    // "01h02m". With a size only the unit letters get the tag, never the numbers.
    const struct {
        std::int64_t t;
        const char* plain;
        const char* sized20;
    } shortCases[] = {
        {Day + Hour + Minute + Second, "1d01h", "1<size=20>d</size>01<size=20>h</size>"},
        {Day, "1d", "1<size=20>d</size>"},
        {Hour, "01h", "01<size=20>h</size>"},
        {Minute + Second, "01m01s", "01<size=20>m</size>01<size=20>s</size>"},
        {0, "00s", "00<size=20>s</size>"},
        {Hour + 2 * Minute + 3 * Second, "01h02m", "01<size=20>h</size>02<size=20>m</size>"},
        {12 * Day + 23 * Hour, "12d23h", "12<size=20>d</size>23<size=20>h</size>"},
        {59 * Second, "59s", "59<size=20>s</size>"},
        {-Second, "-01s", "-01<size=20>s</size>"},
    };
    for (const auto& c : shortCases) {
        EXPECT_EQ(UIHelper::GetFormatTimeAdaptByDayShort(c.t), c.plain) << c.t;
        EXPECT_EQ(UIHelper::GetFormatTimeAdaptByDayShort(c.t, 20), c.sized20) << c.t;
    }
    Qor::UI::QorText* text = Create("Text")->AddComponent<Qor::UI::QorText>();
    text->SetFontSize(30);
    // The unit size follows from the component's font size: 30 x 0.64 = 19.2. With rich text off,
    // or without a component, the plain form is used, as the tags would otherwise be visible.
    EXPECT_EQ(UIHelper::GetFormatTimeAdaptByDayShort(Day + Hour, text), "1<size=19.2>d</size>01<size=19.2>h</size>");
    text->SetSupportRichText(false);
    EXPECT_EQ(UIHelper::GetFormatTimeAdaptByDayShort(Day + Hour, text), "1d01h");
    // The cast selects the overload that takes a text component.
    EXPECT_EQ(UIHelper::GetFormatTimeAdaptByDayShort(Day + Hour, static_cast<const Qor::UI::QorText*>(nullptr)),
              "1d01h");
    // Leaving out the seconds cuts and does not round: 30 seconds are 0 minutes.
    EXPECT_EQ(UIHelper::GetFormatTimeAdaptByDayShortWithOutSeconds(30 * Second, 20), "00<size=20>m</size>");

    // The flag adds an hour even when the duration is an exact number of hours.
    EXPECT_EQ(UIHelper::GetFormatTimeWithoutMin(2 * Hour, true), "03h");
    EXPECT_EQ(UIHelper::GetFormatTimeWithoutMin(2 * Hour, false), "02h");
    // With false the day is dropped without a trace, so 25 hours read as 01.
    // GetFormatTimeWithoutDays below folds the day into the hours instead and gives 25.
    EXPECT_EQ(UIHelper::GetFullFormatTime(Day + Hour + Minute + Second, false), "01:01:01");
    EXPECT_EQ(UIHelper::GetFullFormatTime(Day + Hour + Minute + Second, true), "1d 01:01:01");
    EXPECT_EQ(UIHelper::GetFormatTimeWithoutSeconds(Day + Hour + Minute), "1 days01:01");
    EXPECT_EQ(UIHelper::GetFormatTimeWithoutDays(Day + Hour + Minute + Second), "25:01:01");
    EXPECT_EQ(UIHelper::GetNewFormatTimeWithoutSeconds(Hour + 2 * Minute), "01h02m");
    // 30 x 0.8 in double precision is 24.000000000000004: written with 15 digits it is 24.
    EXPECT_EQ(UIHelper::GetFormatTimeAdaptByDay(Day + Hour + Minute, 30),
              "1<size=24>d</size>01<size=24>h</size>01<size=24>m</size>");
    // Below one day this form changes to a clock text, and the size argument has no effect.
    EXPECT_EQ(UIHelper::GetFormatTimeAdaptByDay(Hour + Minute + Second, 30), "01:01:01");
    std::int64_t d = 0, h = 0, m = 0, s = 0;
    UIHelper::ConvertTimestamp2DHMS(2 * Day + 3 * Hour + 4 * Minute + 5 * Second, d, h, m, s);
    EXPECT_EQ(std::vector<std::int64_t>({d, h, m, s}), std::vector<std::int64_t>({2, 3, 4, 5}));
    // The space after "size=" belongs to the text this function produces and must match exactly.
    EXPECT_EQ(UIHelper::GetFormatTime(Hour + 2 * Minute), "01<size= 20>h</size>02<size= 20>m</size>");
    EXPECT_EQ(UIHelper::GetFormatTimeWithoutZeroAndUnitTxtScale(Hour + 2 * Minute), "1h2m");
}

// Seconds and minutes go up to a coarser step, and a full unit carries into the next: 59 min 59 s
// becomes "1h". Exact values move up as well: 1 day 1 hour gives "1d2h", and 2 h 5 min gives
// "2h6m". The rows above 100 days are different: 101 days 5 hours stay 5 hours, padded to "05h".
TEST_F(UIHelperTextsTest, MiningTimeRoundsUp) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {3 * Second, "5s"},
        {12 * Second, "20s"},
        {51 * Second, "1m"},
        {59 * Minute + 59 * Second, "1h"},
        {23 * Hour + 59 * Minute, "1d"},
        {Day + Hour, "1d2h"},
        {2 * Hour + 5 * Minute, "2h6m"},
        {101 * Day, "101d"},
        {101 * Day + 5 * Hour, "101d05h"},
    };
    for (const auto& [t, expected] : cases) EXPECT_EQ(UIHelper::FormatMiningTime(t), expected) << t;
}

TEST_F(UIHelperTextsTest, DatesAndRanges) {
    const std::int64_t march5 = 1709622489000;  // 2024-03-05 07:08:09 UTC, a Tuesday
    // Months and days are written without a leading zero, while hours and minutes always have two
    // digits.
    EXPECT_EQ(UIHelper::FormatUTCTime(march5), "2024-3-5 07:08");
    EXPECT_EQ(UIHelper::FormatUTCTimeWithSecond(march5), "2024-3-5 07:08:09");
    EXPECT_EQ(UIHelper::GetFormatPointTimeWithoutYear(march5), "3.5");
    EXPECT_EQ(UIHelper::GetFormatPointTimeWithoutYearWithLc(march5), "3/5");
    EXPECT_EQ(UIHelper::GetDateTime(march5), "2024-3-5");
    EXPECT_EQ(UIHelper::GetMonthDay(march5), 5);
    EXPECT_EQ(UIHelper::GetWeekDay(march5), Host::DayOfWeek::Tuesday);
    // This one takes seconds: 86'400 is exactly one day after the epoch. Read as milliseconds it
    // would still be 1 January.
    EXPECT_EQ(UIHelper::FormatLocalDateWithLine(86'400), "1970/1/2");

    const std::int64_t start = 1685613600000;        // 2023-06-01 10:00 UTC, a Thursday
    const std::int64_t nextYear = 1717245000000;     // 2024-06-01 12:30 UTC
    const std::int64_t nextMorning = 1685692800000;  // 2023-06-02 08:00 UTC
    // The end's date is left out when month and day equal the start's. The year is not looked at,
    // so a range of exactly one year and 2.5 hours reads like one within a day.
    EXPECT_EQ(UIHelper::FormatTimeRangeWithLc(start, nextYear, true), "6/1 10:00 - 12:30");
    EXPECT_EQ(UIHelper::FormatTimeRangeWithLc(start, nextMorning, true), "6/1 10:00 - 6/2 08:00");
    // This form writes the start's date only, even though the range ends on the next day. The last
    // flag appends four spaces and the start's weekday.
    EXPECT_EQ(UIHelper::FormatTimeRange(start, nextMorning, true, false), "06.01 10:00-08:00");
    EXPECT_EQ(UIHelper::FormatTimeRange(start, nextMorning, true, true), "06.01 10:00-08:00    Thu");
    EXPECT_EQ(UIHelper::FormatWeekDay(start), "Thursday");
    // A value outside the enumeration gets the Sunday text.
    EXPECT_EQ(UIHelper::ParseWeekDayEnumToStringEvent(static_cast<Host::DayOfWeek>(9)), "Sunday");
    EXPECT_EQ(UIHelper::ParseWeekDayEnumToString(Host::DayOfWeek::Sunday), "LC_MENU_sunday");

    const Host::DateTime base = UIHelper::m_UtcTimeStart();
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and -1.5 gives -2. Counting whole
    // days by cutting or by always rounding up would break one of these rows.
    EXPECT_EQ(UIHelper::GetDeltaDays(base, base.AddDays(1.5)), 2);
    EXPECT_EQ(UIHelper::GetDeltaDays(base, base.AddDays(2.5)), 2);
    EXPECT_EQ(UIHelper::GetDeltaDays(base.AddDays(1.5), base), -2);
    EXPECT_EQ(UIHelper::GetDaysFromUTC(base.AddDays(3.4)), 3);

    // A malformed date text: the direct format fails, the localized rows log and carry on.
    LocalizationMgr::SetLocalizationLanguage("de");
    EXPECT_THROW(UIHelper::GetDateTime(march5), Host::FormatError);
    EXPECT_NO_THROW(UIHelper::FormatUTCTime(march5));
}

// POSIX zone texts count westwards, so "<+08>-8" is eight hours ahead of UTC and "<-05>5" five
// behind. 20:30 UTC is thus 04:30 on 2 January in the first zone and 15:30 on 1 January in the
// second.
TEST_F(UIHelperTextsTest, LocalRowsFollowTheZone) {
    const std::int64_t evening = 73'800'000;  // 1970-01-01 20:30 UTC
    const struct {
        const char* zone;
        const char* dateTime;
        const char* date;
        const char* range;
    } cases[] = {
        {"<+08>-8", "1970-1-2 04:30", "1970-1-2", "1/2 04:30 - 09:30"},
        {"<-05>5", "1970-1-1 15:30", "1970-1-1", "1/1 15:30 - 20:30"},
    };
    for (const auto& c : cases) {
        // The pin lives for one pass of the loop, so the old zone is back before the next row sets
        // its own.
        ZonePin pin(c.zone);
        EXPECT_EQ(UIHelper::FormatDateTime(evening), c.dateTime) << c.zone;
        EXPECT_EQ(UIHelper::FormatLocalTime(evening), c.dateTime) << c.zone;
        EXPECT_EQ(UIHelper::FormatLocalDate(evening), c.date) << c.zone;
        EXPECT_EQ(UIHelper::GetLocalDateTime(evening), c.date) << c.zone;
        // Five hours later is still the same local day in both zones, so the date appears once. In
        // UTC the same range passes midnight, and the last check expects both dates.
        EXPECT_EQ(UIHelper::FormatTimeRangeWithLc(evening, evening + 5 * Hour, false), c.range) << c.zone;
        EXPECT_EQ(UIHelper::FormatUTCTime(evening), "1970-1-1 20:30") << c.zone;
        EXPECT_EQ(UIHelper::FormatTimeRangeWithLc(evening, evening + 5 * Hour, true), "1/1 20:30 - 1/2 01:30")
            << c.zone;
    }
}

TEST_F(UIHelperTextsTest, ColoursAndSpaces) {
    EXPECT_EQ(UIHelper::GetColorText(UIHelper::EColorType::Red, "5"), "<color=#F10000FF>5</color>");
    // Spaces are replaced one for one with no-break spaces; the double space stays two characters
    // wide.
    EXPECT_EQ(UIHelper::ReplaceSpace("a b  c"), "a\u00A0b\u00A0\u00A0c");
    EXPECT_EQ(UIHelper::m_ColoredButtonName().at(Qor::UI::ButtonColor::Grey), "ButtonGrey");
}

// The count takes five steps of a fifth of the distance in whole numbers: 100'000'001 / 5 is
// 20'000'000 with 1 left over. Five such steps would stop at 100,000,000, so the last value has to
// be the target itself. Counting down works the same way with negative steps.
TEST_F(UIHelperTextsTest, CountUpShowsSixValuesAndEndsOnTheTarget) {
    const struct {
        std::int64_t from, to;
        std::vector<std::string> shown;
    } cases[] = {
        {0, 10, {"0", "2", "4", "6", "8", "10"}},
        {0, 100'000'001, {"0", "20,000,000", "40,000,000", "60,000,000", "80,000,000", "100,000,001"}},
        {10, 0, {"10", "8", "6", "4", "2", "0"}},
    };
    for (const auto& c : cases) {
        Host::Text* text = Create("Count")->AddComponent<Host::Text>();
        UIHelper::AddNum(text, c.from, c.to);
        // The start value is on show as soon as AddNum returns, before a frame has run.
        std::vector<std::string> shown{text->text()};
        // 40 frames of 0.05 s are two seconds, enough for the whole count. Only changes are
        // recorded, so the list does not depend on how many frames a value stays, but a value past
        // the target would add an entry.
        for (int frame = 0; frame < 40; ++frame) {
            Step(1, 0.05f);
            if (text->text() != shown.back()) shown.push_back(text->text());
        }
        EXPECT_EQ(shown, c.shown) << c.to;
    }
    // A text destroyed mid-count ends the routine without a write.
    Host::Text* text = Create("Gone")->AddComponent<Host::Text>();
    UIHelper::AddNum(text, 0, 10);
    // 0.15 s leaves the count unfinished, so the routine is still waiting when its text goes; the
    // 20 frames after that give it time to wake up.
    Step(3, 0.05f);
    loop_->Destroy(text->gameObject());
    Step(20, 0.05f);
    // A null text has to be accepted without starting a count that would write to it.
    UIHelper::AddNum(nullptr, 0, 10);
}

}  // namespace
