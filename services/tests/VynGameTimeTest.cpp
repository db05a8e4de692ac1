// The services clock on a held clock: device time before an update, the uptime since it, invalid
// texts, the event, the anti-addiction clock, a wrapped counter and the two date-time forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/testing/ManualClock.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Vyn::V3SDKManager;
using Vyn::VynGameTime;

constexpr std::int64_t kDevice = 1'700'000'000;
constexpr std::int64_t kServer = 1'800'000'000;

class VynGameTimeTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        V3SDKManager::Instance()->RegisterEvent(
            V3SDKManager::V3EventType::VynGameTimeUpdated,
            [this](const V3SDKManager::EventArgs& args) {
                ++fired;
                firedWith = *Host::As<std::int64_t>(args.at(0));
            },
            this);
    }
    void TearDown() override {
        V3SDKManager::Instance()->UnregisterEvent(this);
        VynLogFixture::TearDown();
    }
    Host::Testing::ManualClock clock{kDevice * 1000, 1000};
    int fired = 0;
    std::optional<std::int64_t> firedWith;
};

TEST_F(VynGameTimeTest, TheServerTimeMovesOnWithTheUptimeAndFiresOnceAtThePump) {
    EXPECT_EQ(VynGameTime::Time(), kDevice);
    VynGameTime::UpdateTime(std::to_string(kServer));
    EXPECT_EQ(fired, 0);  // delivered at the next pump
    clock.SetMonotonic(1000 + 2500);
    EXPECT_EQ(VynGameTime::Time(), kServer + 2);
    Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedWith, kServer);
    // The device clock going back does not move it.
    clock.SetUtc((kDevice - 86400) * 1000);
    EXPECT_EQ(VynGameTime::Time(), kServer + 2);
}

TEST_F(VynGameTimeTest, InvalidTextsChangeNothingAndFireNothing) {
    VynGameTime::UpdateTime(kServer);
    for (const char* text : {"0", "", "abc", "-5"}) VynGameTime::UpdateTime(std::string(text));
    VynGameTime::UpdateTime(std::int64_t{0});
    Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(VynGameTime::Time(), kServer);
    EXPECT_TRUE(logs().Contains("Fail update game time while sec text invalid. 0"));
    EXPECT_TRUE(logs().Contains("Exception update game time.e="));
    EXPECT_TRUE(logs().Contains("Fail update game time while sec invalid. 0"));
}

TEST_F(VynGameTimeTest, TheAntiAddictionClockIsItsOwnAndFiresNothing) {
    VynGameTime::UpdateAntiTime(std::to_string(kServer));
    clock.SetMonotonic(1000 + 4999);
    Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_EQ(VynGameTime::AntiTime(), kServer + 4);
    EXPECT_EQ(VynGameTime::Time(), kDevice);
    EXPECT_EQ(fired, 0);
}

TEST_F(VynGameTimeTest, ACounterBelowTheStoredOneGivesDeviceTimeUntilTheNextUpdate) {
    // The counter read as signed 32 bits wraps to negative values after 2^31 ms.
    clock.SetMonotonic((std::int64_t{1} << 31) - 1000);
    VynGameTime::UpdateTime(kServer);
    clock.SetMonotonic((std::int64_t{1} << 31) + 1000);
    EXPECT_LT(VynGameTime::GetSystemUptime(), 0);
    EXPECT_EQ(VynGameTime::Time(), kDevice);
    EXPECT_TRUE(logs().Contains("Return vyn game time with local time.uptime="));
    VynGameTime::UpdateTime(kServer + 100);
    EXPECT_EQ(VynGameTime::Time(), kServer + 100);
}

TEST_F(VynGameTimeTest, TheTwoFormsOfALocalTimeDifferByTheZoneOffset) {
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "<+03>-3", 1);
    tzset();
    const Host::DateTime local(2024, 5, 1, 12, 30, 0, Host::DateTimeKind::Local);
    const std::int64_t seconds = VynGameTime::TicksToUtcTimestamp(local);
    const std::int64_t milliseconds = VynGameTime::TicksToUtcTimestampMilliseconds(local);
    if (previous)
        setenv("TZ", previous->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(milliseconds - seconds * 1000, 3 * 3600 * 1000);
    EXPECT_EQ(VynGameTime::UnixTimestampToDateTime(seconds).Ticks(),
              Host::DateTime(2024, 5, 1, 9, 30, 0, Host::DateTimeKind::Utc).Ticks());
}

// Counts beyond the calendar are refused, however large (the tick count would overflow first).
TEST(VynGameTimeConversion, CountsBeyondTheCalendarAreRefused) {
    constexpr std::int64_t kLastMs = 253402300799999;  // 9999-12-31 23:59:59.999 UTC
    EXPECT_EQ(VynGameTime::UnixTimestampMillisecondsToDateTime(kLastMs).Year(), 9999);
    EXPECT_EQ(VynGameTime::UnixTimestampToDateTime(kLastMs / 1000).Year(), 9999);
    for (const std::int64_t ms : {kLastMs + 1, std::int64_t{1} << 62, std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_THROW(VynGameTime::UnixTimestampMillisecondsToDateTime(ms), std::out_of_range) << ms;
        EXPECT_THROW(VynGameTime::UnixTimestampToDateTime(ms), std::out_of_range) << ms;
    }
}

}  // namespace
