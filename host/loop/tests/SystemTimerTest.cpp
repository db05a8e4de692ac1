/*
 * Checks the timer in both modes: ticked by hand on the test's thread, with exact counts, and on
 * the real clock through the pool.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "host/base/Threads.h"
#include "host/loop/SystemTimer.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace std::chrono_literals;
using Host::SystemTimer;

class SystemTimerTest : public Host::Testing::HostFixture {};

TEST_F(SystemTimerTest, TicksByHandOnlyWhileStarted) {
    SystemTimer::SetTickedByHand(true);
    int a = 0, b = 0;
    SystemTimer first(1000ms, [&] { ++a; });
    SystemTimer second(1000ms, [&] { ++b; });
    EXPECT_EQ(SystemTimer::TickByHand(), 0);
    first.Start();
    second.Start();
    first.Start();  // once started, a second start changes nothing
    EXPECT_EQ(SystemTimer::TickByHand(), 2);
    second.Stop();
    EXPECT_FALSE(second.IsStarted());
    EXPECT_EQ(SystemTimer::TickByHand(), 1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    {
        SystemTimer gone(1000ms, [&] { ++b; });
        gone.Start();
    }
    // Only the first timer is left: the second is stopped and the third was destroyed while
    // started.
    EXPECT_EQ(SystemTimer::TickByHand(), 1);
}

TEST_F(SystemTimerTest, OnTheClockItFiresOnAPoolThread) {
    struct Seen {
        std::atomic<int> count{0};
        std::promise<int> third;
    };
    // Shared with the callback, since one already on the pool can outlast the timer and this test.
    auto seen = std::make_shared<Seen>();
    SystemTimer timer(5ms, [seen] {
        // fetch_add returns the old count, so 2 marks the third tick. Just one tick sees it, and a
        // promise accepts a value only once.
        if (seen->count.fetch_add(1) == 2) seen->third.set_value(Host::Threads::CurrentId());
    });
    timer.Start();
    auto future = seen->third.get_future();
    ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
    EXPECT_NE(future.get(), Host::Threads::MainThreadId());
}

}  // namespace
