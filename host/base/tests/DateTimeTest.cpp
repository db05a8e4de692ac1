/*
 * Tests DateTime and TimeSpan: calendar arithmetic, Unix time, local zones, formatting and strict
 * parsing. Tests that depend on the zone first create a LocalZone, which changes the TZ variable
 * of the whole process and puts it back at the end of the test. The one that needs a fixed present
 * also uses a ManualClock. Most checks are tables of inputs and expected texts, so a new case is
 * usually one more row.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/testing/ManualClock.h"

namespace {

using namespace Host;

// Puts the process in the local zone `tz` (a TZ value) for one test.
class LocalZone {
public:
    explicit LocalZone(const char* tz) {
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        // The C library keeps the zone it has already read; tzset makes it read TZ again.
        tzset();
    }
    ~LocalZone() {
        // A variable that was not set has to be removed again, as an empty TZ is a setting of its
        // own.
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set before the test.
    std::optional<std::string> saved_;
};

TEST(DateTimeTest, CalendarAndUnixTime) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A tick is 100 nanoseconds, so 9999 more after the last millisecond reach the very last tick
    // of year 9999.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
    const DateTime t(2024, 2, 29, 13, 5, 9, 42, DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(t.DayOfYear(), 60);
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Thursday);
    // Packs the three parts into one number, so 13:05:09 reads 130509.
    EXPECT_EQ(t.Hour() * 10000 + t.Minute() * 100 + t.Second(), 130509);
    EXPECT_EQ(t.Millisecond(), 42);
    EXPECT_EQ(t.ToUnixTimeMilliseconds(), 1709211909042);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1709211909042), t);
    // Times before 1970 are negative and must still give a proper date and clock time.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-1).ToString("yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999).ToUnixTimeSeconds(), -1);  // rounds down

    struct Leap {
        int year;
        bool leap;
    } leaps[] = {{2000, true}, {1900, false}, {2024, true}, {2023, false}};
    // The century rule is the point of the first two rows: 2000 is divisible by 400 and is a leap
    // year, 1900 only by 100 and is not.
    for (const auto& l : leaps) {
        EXPECT_EQ(DateTime::IsLeapYear(l.year), l.leap) << l.year;
        EXPECT_EQ(DateTime::DaysInMonth(l.year, 2), l.leap ? 29 : 28) << l.year;
    }
    // A day the target month lacks becomes that month's last day: 31 January plus one month is 29
    // February, and 29 February plus one year is the 28th.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // Going back 14 months crosses a year boundary: twelve lead to March 2023 and two more to
    // January.
    EXPECT_EQ(DateTime(2024, 3, 1).AddMonths(-14), DateTime(2023, 1, 1));
    EXPECT_EQ(DateTime(2024, 12, 31, 23, 0, 0).AddHours(1.5), DateTime(2025, 1, 1, 0, 30, 0));
    // The smallest step there is: 1e-7 seconds is exactly one tick and must not be rounded away.
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(1e-7).Ticks() - DateTime(2024, 1, 1).Ticks(), 1);
    EXPECT_EQ((DateTime(2024, 1, 2) - DateTime(2024, 1, 1, 12, 0, 0)).TotalHours(), 12.0);
    EXPECT_EQ(t.AddDays(1).Kind(), DateTimeKind::Utc);

    // Impossible dates and times are refused instead of rolling over into the next month or day,
    // and arithmetic may not leave the range between MinValue and MaxValue.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), std::out_of_range);
}

TEST(DateTimeTest, LocalZoneConversion) {
    // In a TZ value the number counts hours west of UTC, so -8 means eight hours east.
    const LocalZone zone("XST-8");
    const DateTime utc(2024, 3, 9, 20, 5, 1, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 20:05 UTC plus eight hours passes midnight, so the date changes as well.
    EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm"), "2024-03-10 04:05");
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUnixTimeMilliseconds(), utc.ToUnixTimeMilliseconds());
    EXPECT_EQ(DateTime::LocalOffset(utc), TimeSpan(8, 0, 0));
    EXPECT_EQ(local.ToString("zzz K"), "+08:00 +08:00");
    EXPECT_EQ(utc.ToString("zz K"), "+08 Z");
    // An Unspecified value is taken as local time, so 20:05 becomes 12:05 UTC.
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Unspecified).ToUniversalTime().Hour(), 12);
    // The difference is taken between the clock readings as written, whatever their kinds, and so
    // shows the zone offset. The tolerance of 0.01 hours, 36 seconds, covers the time between the
    // two calls.
    const auto now = DateTime::Now() - DateTime::UtcNow();
    EXPECT_NEAR(now.TotalHours(), 8.0, 0.01);
}

// "z", "zz" and "zzz" write the local zone's offset at the value's instant for every kind, Utc too;
// only "K" tells the kinds apart.
TEST(DateTimeTest, OffsetLettersWriteTheLocalOffsetForEveryKind) {
    // Five hours west of UTC, with summer time from the second Sunday in March to the first Sunday
    // in November.
    const LocalZone zone("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        DateTime value;
        const char* expected;
    } cases[] = {
        {DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc), "-5 -05 -05:00 Z"},
        {DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc), "-4 -04 -04:00 Z"},
        // 06:30 UTC is still standard time; the clocks go forward at 07:00 UTC.
        {DateTime(2024, 3, 10, 6, 30, 0, DateTimeKind::Utc), "-5 -05 -05:00 Z"},
        {DateTime(2024, 3, 10, 7, 30, 0, DateTimeKind::Utc), "-4 -04 -04:00 Z"},
        {DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Local), "-5 -05 -05:00 -05:00"},
        {DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Unspecified), "-4 -04 -04:00 "},
    };
    // The last expected text ends in a blank because "K" writes nothing for an Unspecified value.
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString("z zz zzz K"), c.expected) << c.value.ToString("yyyy-MM-dd HH:mm K");
    }
}

TEST(DateTimeTest, LocalNowFollowsAManualClockAcrossOffsetChanges) {
    LocalZone zone("EST5EDT,M3.2.0,M11.1.0");  // US Eastern rules, written out
    // 2024-03-10 06:59:59 UTC is the last second of standard time.
    const std::int64_t lastStandard = DateTime(2024, 3, 10, 6, 59, 59, DateTimeKind::Utc).ToUnixTimeMilliseconds();
    // From here on Now and Today follow this clock, while the offset still comes from the zone set
    // above.
    Testing::ManualClock clock(lastStandard);
    // Each step reads Now twice: the second read comes from the thread's cached offset.
    struct Step {
        std::int64_t utc;
        const char* local;
    } steps[] = {
        {lastStandard, "2024-03-10 01:59:59 -05:00"},
        {lastStandard + 1'000, "2024-03-10 03:00:00 -04:00"},  // the clocks went forward
        {lastStandard, "2024-03-10 01:59:59 -05:00"},          // set back into the same second as before
        {lastStandard + 1'500, "2024-03-10 03:00:00 -04:00"},  // half-way into the next second
        {lastStandard + 1'999, "2024-03-10 03:00:00 -04:00"},  // its last millisecond
    };
    // The order of the steps matters: each runs with the offset left by the one before, so a stale
    // offset would show after the jump forward or after the step back.
    for (const Step& s : steps) {
        clock.SetUtc(s.utc);
        for (int read = 0; read < 2; ++read) {
            const DateTime now = DateTime::Now();
            EXPECT_EQ(now.ToString("yyyy-MM-dd HH:mm:ss zzz"), s.local) << s.utc;
            // The local value must also lead back to the instant it came from, on both sides of
            // the change.
            EXPECT_EQ(now.ToUnixTimeMilliseconds(), s.utc);
        }
    }
    // The clock still stands at the last step, 03:00 local time on 10 March.
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 10));
}

TEST(DateTimeTest, CustomAndStandardFormats) {
    const DateTime t(2024, 3, 9, 7, 5, 1, 42, DateTimeKind::Utc);
    // 42 ms are 420000 ticks; with 1234 more the fraction has all seven digits in use.
    const DateTime frac = t.AddTicks(1234);  // .0421234
    struct Case {
        DateTime value;
        const char* format;
        const char* expected;
    } cases[] = {
        {t, "yyyy-MM-dd HH:mm:ss.fff", "2024-03-09 07:05:01.042"},
        {t, "yyyy-MM-dd HH:mm:ss.ffffff", "2024-03-09 07:05:01.042000"},
        {t, "yyyy-MM-dd HH:mm:ss:fff", "2024-03-09 07:05:01:042"},
        {t, "yyyyMMddHHmmss", "20240309070501"},
        {t, "yyyyMMdd_HHmmss", "20240309_070501"},
        {t, "yyyy/MM/dd", "2024/03/09"},
        {t, "HH:mm:ss", "07:05:01"},
        {frac, "hh:mm:ss.fffffff", "07:05:01.0421234"},
        {frac, "ss.FFFFFFF", "01.0421234"},
        {t.AddMilliseconds(-42), "ss.FFF", "01"},
        {t.AddHours(13), "h:mm tt", "8:05 PM"},
        {t.AddHours(-7), "hh t", "12 A"},
        {t, "ddd, d MMM yy", "Sat, 9 Mar 24"},
        {t, "dddd MMMM", "Saturday March"},
        {t, "'Day' d 'of' M", "Day 9 of 3"},
        {t, "\"at\" H\\h", "at 7h"},
        {t, "%d", "9"},
        {t, "yyyy\\-MM", "2024-03"},
        {t, "o", "2024-03-09T07:05:01.0420000Z"},
        {t, "s", "2024-03-09T07:05:01"},
        {t, "u", "2024-03-09 07:05:01Z"},
        {t, "r", "Sat, 09 Mar 2024 07:05:01 GMT"},
        {t, "", "03/09/2024 07:05:01"},
        {t, "d", "03/09/2024"},
        {DateTime(5, 1, 1), "yyyy y yy", "0005 5 05"},
    };
    // Some rows differ only in detail. "F" drops trailing zeros and, when nothing is left, the
    // point too, so "ss.FFF" gives "01". Midnight is hour 12 with "hh". A single "d" is the
    // standard short date, while "%d" is the custom day number. The empty format gives date and
    // time.
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.format;
    EXPECT_EQ(Format("{0:yyyyMMddHHmmss}", t), "20240309070501");
    // The arguments are used out of order, and the width -8 pads "msg" on the right with five
    // blanks.
    EXPECT_EQ(Format("[{1}] {0,-8}|", "msg", t.TimeOfDay()), "[07:05:01.0420000] msg     |");
    // In turn: an unknown standard letter, a quote left open, eight fraction digits where seven
    // are the most, a backslash with nothing after it, and a lone percent sign.
    for (const char* bad : {"Q", "'open", "ffffffff", "yyyy\\", "%"}) EXPECT_THROW(t.ToString(bad), FormatError) << bad;
}

TEST(DateTimeTest, StrictParsing) {
    struct Good {
        const char* text;
        const char* format;
        DateTime expected;
    } goods[] = {
        {"20240309", "yyyyMMdd", DateTime(2024, 3, 9)},
        {"2024-03-09 07:05:01.042", "yyyy-MM-dd HH:mm:ss.fff", DateTime(2024, 3, 9, 7, 5, 1, 42)},
        {"20240309070501", "yyyyMMddHHmmss", DateTime(2024, 3, 9, 7, 5, 1)},
        {"2024/3/9", "yyyy/M/d", DateTime(2024, 3, 9)},
        {"09 mar 2024", "dd MMM yyyy", DateTime(2024, 3, 9)},
        {"Sat, 09 Mar 2024", "ddd, dd MMM yyyy", DateTime(2024, 3, 9)},
        {"08:30:00 PM 2024-01-01", "hh:mm:ss tt yyyy-MM-dd", DateTime(2024, 1, 1, 20, 30, 0)},
        {"12:00 AM 2024-01-01", "hh:mm tt yyyy-MM-dd", DateTime(2024, 1, 1)},
        {"99-12-31", "yy-MM-dd", DateTime(1999, 12, 31)},
        {"2024-01-01 00:00:00.1234567", "yyyy-MM-dd HH:mm:ss.fffffff", DateTime(2024, 1, 1).AddTicks(1234567)},
        {"2024-01-01T05", "yyyy-MM-dd'T'HH", DateTime(2024, 1, 1, 5, 0, 0)},
        {"2024-02-29", "yyyy-MM-dd", DateTime(2024, 2, 29)},
        {"Sat, 09 Mar 2024 07:05:01 GMT", "ddd, dd MMM yyyy HH:mm:ss 'GMT'", DateTime(2024, 3, 9, 7, 5, 1)},
    };
    // Month names are matched without regard to case, 12 AM is hour 0, and the two-digit year 99
    // means 1999.
    for (const auto& g : goods) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParseExact(g.text, g.format, parsed)) << g.text;
        // Compares the ticks, with the kind checked separately below. Even the row ending in 'GMT'
        // stays Unspecified, as quoted text is only matched, not interpreted.
        EXPECT_EQ(parsed.Ticks(), g.expected.Ticks()) << g.text;
        EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified);
    }
    struct Bad {
        const char* text;
        const char* format;
    } bads[] = {
        {"2024039", "yyyyMMdd"},    // too short
        {"202403091", "yyyyMMdd"},  // trailing digit
        {" 20240309", "yyyyMMdd"},  // blank
        {"20241309", "yyyyMMdd"},   // month 13
        {"20230229", "yyyyMMdd"},   // not a leap year
        {"2024-03-09 24:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"2024-03-09 07:60:00", "yyyy-MM-dd HH:mm:ss"},
        {"2024-03-09 07:05:01.04", "yyyy-MM-dd HH:mm:ss.fff"},
        {"2024/03/09", "yyyy-MM-dd"},              // wrong separator
        {"Fri, 09 Mar 2024", "ddd, dd MMM yyyy"},  // 9 March 2024 was a Saturday
        {"13:00 AM", "hh:mm tt"},
        {"2024-0a-09", "yyyy-MM-dd"},
        {"", "yyyy"},
        {"2024", "'open"},
        {"2024+08:00", "yyyyzzz"},
        {"888888888888", "yyyyyyyyyyyy"},  // more digits than a year holds
    };
    // Each row must fail in both forms: TryParseExact by returning false, ParseExact by throwing.
    // A bad format, such as the open quote, counts as a failed parse here and does not make
    // TryParseExact throw.
    for (const auto& b : bads) {
        DateTime parsed;
        EXPECT_FALSE(DateTime::TryParseExact(b.text, b.format, parsed)) << b.text << " / " << b.format;
        EXPECT_THROW(DateTime::ParseExact(b.text, b.format), FormatError) << b.text;
    }
    // A time alone lands on today's date.
    const DateTime before = DateTime::Today();
    const DateTime date = DateTime::ParseExact("07:05", "HH:mm").Date();
    EXPECT_TRUE(date == before || date == DateTime::Today());  // either side of a midnight
    // What is written reads back.
    const DateTime t = DateTime(2031, 11, 2, 23, 59, 58).AddTicks(7654321);
    // The value is Unspecified, so "o" writes no zone suffix and its text can be read back with
    // the spelled-out pattern. Wrapping "o" in std::string makes the comparison one of text
    // instead of pointers.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.fffffff", "o"})
        EXPECT_EQ(DateTime::ParseExact(t.ToString(f), f == std::string("o") ? "yyyy-MM-ddTHH:mm:ss.fffffff" : f), t)
            << f;
}

TEST(TimeSpanTest, PartsTotalsAndText) {
    // The five arguments are days, hours, minutes, seconds and milliseconds; with three, as
    // further down, they are hours, minutes and seconds.
    const TimeSpan s(1, 2, 3, 4, 5);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_EQ(s.Milliseconds(), 5);
    // 86400 + 7200 + 180 + 4 seconds, plus 5 milliseconds.
    EXPECT_DOUBLE_EQ(s.TotalSeconds(), 93784.005);
    // Each part of a negative span is negative itself, so the parts still add up to the whole.
    EXPECT_EQ((-s).Hours(), -2);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5) + TimeSpan::FromMilliseconds(500), TimeSpan(0, 0, 2));
    EXPECT_EQ(TimeSpan::FromMinutes(90) / 2, TimeSpan(0, 45, 0));
    EXPECT_EQ(TimeSpan(0, 0, 10) * 0.25, TimeSpan::FromMilliseconds(2500));
    // A single argument is a number of ticks.
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    struct Case {
        TimeSpan value;
        const char* expected;
    } cases[] = {
        {TimeSpan(), "00:00:00"},
        {TimeSpan(0, 0, 5), "00:00:05"},
        {s, "1.02:03:04.0050000"},
        {-s, "-1.02:03:04.0050000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan(30, 0, 0), "1.06:00:00"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
    };
    // Days and the fraction appear only when they are not zero, and the fraction always has seven
    // digits. 30 hours are written as 1.06:00:00.
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.expected);
    EXPECT_EQ(Format("{0:c}", TimeSpan(0, 1, 0)), "00:01:00");
    // "c" is accepted above, but a custom format such as "hh" is not.
    EXPECT_THROW(TimeSpan().ToString("hh"), FormatError);
    // A value too large for the tick count and one that is not a number are told apart by the type
    // of the exception.
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
    // MinValue lies one tick further from zero than MaxValue, ending in 5808 against 5807, so its
    // negation cannot be held.
    EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
}

}  // namespace
