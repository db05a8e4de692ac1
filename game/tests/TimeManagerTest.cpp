/*
 * Checks the saved time records and the calendar-day rules of a singleton time manager under a
 * clock set by hand. Times are written as local wall-clock values and turned into Unix seconds,
 * since day changes are judged by local date. Set the clock with At before Restart, because a new
 * instance takes the current time for records the store lacks.
 */
#include <gtest/gtest.h>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/TimeManager.h"
#include "host/base/DateTime.h"
#include "host/testing/HostFixture.h"
#include "host/testing/ManualClock.h"

namespace {

using Brask::ESDataSave;
using Brask::TimeManager;

// Unix seconds of a local wall-clock time.
std::int64_t Local(int year, int month, int day, int hour, int minute) {
    // The Local kind makes the tests independent of the machine's time zone: midnight here is
    // midnight to the manager as well.
    return Host::DateTime(year, month, day, hour, minute, 0, Host::DateTimeKind::Local).ToUnixTimeSeconds();
}

class TimeManagerTest : public Host::Testing::HostFixture {
protected:
    void TearDown() override {
        // The singleton would outlive the test, so it is dropped before the base fixture tears
        // down what lies beneath it.
        TimeManager::Instance().CleanInstance();
        HostFixture::TearDown();
    }
    // The clock counts milliseconds, the manager's records seconds.
    void At(std::int64_t seconds) { clock_.SetUtc(seconds * 1000); }
    // A new start: the next instance reads the records again.
    TimeManager& Restart() {
        // Ends the previous instance, so take a new reference after each call and stop using the
        // old one.
        TimeManager::Instance().CleanInstance();
        return TimeManager::Instance();
    }

    Host::Testing::ManualClock clock_;
};

TEST_F(TimeManagerTest, AFreshSaveStartsAllRecordsNowAndLaterStartsKeepThem) {
    const std::int64_t start = Local(2026, 3, 1, 10, 0);
    At(start);
    TimeManager& first = Restart();
    EXPECT_EQ(first.BornTime(), start);
    EXPECT_EQ(first.LoginTime(), start);
    EXPECT_EQ(first.ExitTime(), start);
    EXPECT_EQ(first.GetOfflineTime(), 0);
    // Stores the moment of leaving. The next start, 100 seconds later, measures its offline time
    // from this record.
    first.UpdateExitTime();

    At(start + 100);
    TimeManager& second = Restart();
    EXPECT_EQ(second.BornTime(), start);
    EXPECT_EQ(second.LoginTime(), start);  // the first start's, kept
    EXPECT_EQ(second.GetOfflineTime(), 100);
    // Online time is counted from the kept login record, so it is also 100 here and does not
    // restart with the new instance.
    EXPECT_EQ(second.GetOnLineTime(), 100);
    EXPECT_EQ(ESDataSave::Inst().Load("BornTime", std::int64_t{0}), start);
}

TEST_F(TimeManagerTest, TheLoginCounterMovesOncePerLocalDay) {
    At(Local(2026, 3, 1, 9, 0));
    TimeManager& time = Restart();
    time.SetLoginTimes(1);
    // Still the same date, thirteen hours on: the new value is ignored and the counter stays at 1.
    At(Local(2026, 3, 1, 22, 0));
    time.SetLoginTimes(2);
    EXPECT_EQ(time.LoginTimes(), 1);
    // Only two hours and one minute after the refused try, but past midnight. The date decides,
    // not 24 hours gone by.
    At(Local(2026, 3, 2, 0, 1));
    time.SetLoginTimes(2);
    EXPECT_EQ(time.LoginTimes(), 2);

    // The clock set back before the last change: blocked until it passes it on another day.
    ESDataSave::Inst().Save("LoginTaskTime", Local(2026, 3, 5, 12, 0));
    // 3 March is another day than the stored 5 March, but an earlier one. A plain "not the same
    // day" test would let it through.
    At(Local(2026, 3, 3, 12, 0));
    time.SetLoginTimes(3);
    EXPECT_EQ(time.LoginTimes(), 2);
    At(Local(2026, 3, 6, 12, 0));
    time.SetLoginTimes(3);
    EXPECT_EQ(time.LoginTimes(), 3);
}

TEST_F(TimeManagerTest, CalendarDaysAreLocalDates) {
    TimeManager& time = Restart();
    // Two minutes apart but on different dates, so the difference must be 1 in either order of
    // arguments.
    const std::int64_t late = Local(2026, 3, 1, 23, 59);
    const std::int64_t early = Local(2026, 3, 2, 0, 1);
    EXPECT_EQ(time.TimesConverter(late), "2026/03/01");
    EXPECT_FALSE(time.IsSameDay(late, early));
    EXPECT_EQ(time.GetDaysDifference(late, early), 1);
    EXPECT_EQ(time.GetDaysDifference(early, late), 1);
    EXPECT_TRUE(time.IsSameDay(late, late - 60));
    EXPECT_EQ(time.GetDaysDifference(late, late - 60), 0);
    // From noon on 27 February to 00:01 on 2 March is 60 hours and one minute, just over two and a
    // half days. Counting dates gives 3, where dividing the seconds by a day would give 2.
    EXPECT_EQ(time.GetDaysDifference(Local(2026, 2, 27, 12, 0), early), 3);
    At(early);
    EXPECT_TRUE(time.IsToday(early + 3600));
}

}  // namespace
