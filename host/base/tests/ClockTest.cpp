/*
 * Tests the process clock with and without a ManualClock in place. Creating a ManualClock makes
 * the static readers of Clock and DateTime return its values, and its destruction brings back what
 * was there before. The cases cover nesting, the wall clock and the monotonic counter moving
 * together or apart, the 32-bit tick count, and reading from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include "host/base/Clock.h"
#include "host/base/DateTime.h"
#include "host/testing/ManualClock.h"

namespace {

using Host::Clock;
using Host::DateTime;
using Host::Testing::ManualClock;

// Reads the system clock directly, so the real-clock checks do not measure Clock against itself.
std::int64_t SystemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(ClockTest, RealClockIsTheDefaultAndComesBackAfterAManualOne) {
    const auto expectReal = [] {
        // Two direct readings enclose the one under test, which must fall between them.
        const std::int64_t before = SystemMilliseconds();
        const std::int64_t read = Clock::UtcUnixMilliseconds();
        EXPECT_GE(read, before);
        EXPECT_LE(read, SystemMilliseconds());
        EXPECT_NEAR(static_cast<double>(DateTime::UtcNow().ToUnixTimeMilliseconds()),
                    static_cast<double>(SystemMilliseconds()), 1000.0);
        const std::int64_t a = Clock::MonotonicMilliseconds();
        EXPECT_GE(Clock::MonotonicMilliseconds(), a);
    };
    expectReal();
    {
        ManualClock outer(5'000'000, 70);
        {
            // Clocks nest: while inner lives it hides outer, and leaving its scope must bring back
            // 5'000'000, not the real time.
            ManualClock inner(9'000'000, 3);
            EXPECT_EQ(Clock::UtcUnixMilliseconds(), 9'000'000);
        }
        EXPECT_EQ(Clock::UtcUnixMilliseconds(), 5'000'000);
        EXPECT_EQ(Clock::MonotonicMilliseconds(), 70);
    }
    expectReal();
}

TEST(ClockTest, ManualClockMovesWallClockCounterAndDates) {
    ManualClock clock;
    EXPECT_EQ(Clock::UtcUnixMilliseconds(), 1'700'000'000'000);
    EXPECT_EQ(Clock::MonotonicMilliseconds(), 0);
    EXPECT_EQ(DateTime::UtcNow(), DateTime::FromUnixTimeMilliseconds(1'700'000'000'000));
    EXPECT_EQ(DateTime::UtcNow().Kind(), Host::DateTimeKind::Utc);

    // Advance moves both readings by the same amount, whereas SetUtc and SetMonotonic below each
    // move one.
    clock.Advance(1'234);
    EXPECT_EQ(Clock::UtcUnixMilliseconds(), 1'700'000'001'234);
    EXPECT_EQ(Clock::MonotonicMilliseconds(), 1'234);
    EXPECT_EQ(DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss.fffffff"), "2023-11-14 22:13:21.2340000");

    // A wall clock set back (the user changes the phone's time) leaves the counter where it was.
    clock.SetUtc(1'600'000'000'000);
    EXPECT_EQ(DateTime::UtcNow().ToUnixTimeMilliseconds(), 1'600'000'000'000);
    EXPECT_EQ(Clock::MonotonicMilliseconds(), 1'234);
    clock.SetMonotonic(50);
    EXPECT_EQ(Clock::MonotonicMilliseconds(), 50);
    EXPECT_EQ(Clock::UtcUnixMilliseconds(), 1'600'000'000'000);
}

TEST(ClockTest, TickCountWrapsTo32BitsAndDifferencesStayRight) {
    ManualClock clock;
    constexpr std::int64_t k2to31 = std::int64_t{1} << 31;
    constexpr std::int64_t k2to32 = std::int64_t{1} << 32;
    struct Case {
        std::int64_t monotonic;
        std::int32_t tick;
    } cases[] = {
        {0, 0},
        {k2to31 - 1, std::numeric_limits<std::int32_t>::max()},
        {k2to31, std::numeric_limits<std::int32_t>::min()},
        {k2to32 - 1, -1},
        {k2to32 + 5, 5},
        {3 * k2to32 + k2to31 + 7, std::numeric_limits<std::int32_t>::min() + 7},
    };
    // The expected tick is the low 32 bits read as signed. In the last case three whole wraps drop
    // out, leaving 2^31 + 7, which reads as the minimum plus 7.
    for (const Case& c : cases) {
        clock.SetMonotonic(c.monotonic);
        EXPECT_EQ(Clock::TickCount(), c.tick) << c.monotonic;
    }
    // Callers measure with "now - then" in unsigned 32-bit arithmetic; across the wrap it still reads 20.
    clock.SetMonotonic(k2to31 - 10);
    const std::int32_t then = Clock::TickCount();
    // The tick goes from 10 below 2^31 to the minimum plus 10. Signed subtraction would overflow
    // there; unsigned subtraction gives 20.
    clock.Advance(20);
    EXPECT_EQ(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(Clock::TickCount()) - static_cast<std::uint32_t>(then)),
        20);
}

TEST(ClockTest, ReadersOnOtherThreadsSeeAdvancesAndNeverGoBack) {
    ManualClock clock(0, 0);
    std::atomic<bool> done{false};
    std::atomic<bool> wentBack{false};
    std::atomic<std::int64_t> lastSeen{-1};
    std::thread reader([&] {
        std::int64_t last = 0;
        while (!done.load()) {
            const std::int64_t now = Clock::MonotonicMilliseconds();
            const std::int64_t utc = Clock::UtcUnixMilliseconds();
            // Both readings start at 0 and advance together, and utc is read after now, so neither
            // may lie below the last counter value.
            if (now < last || utc < last) wentBack = true;
            last = now;
        }
        // done is set only after the final Advance, so this read must see all 10'000 steps.
        lastSeen = Clock::MonotonicMilliseconds();
    });
    for (int k = 0; k < 10'000; ++k) clock.Advance(1);
    done = true;
    // Joining first means the reader's results are final when checked.
    reader.join();
    EXPECT_FALSE(wentBack.load());
    EXPECT_EQ(lastSeen.load(), 10'000);
}

}  // namespace
