#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>

#include "host/base/ThreadRegistry.h"
#include "host/base/Threads.h"

namespace {

using Host::ThreadRegistry;

// A body that runs until it is asked to stop, counting its stops.
auto UntilStopped(std::atomic<int>& stops) {
    return [&stops](std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::yield();
        ++stops;
    };
}

TEST(ThreadRegistryTest, ClosedAndEndedThreadsAreForgottenAtOnceAndTheRestJoinedAtTheEnd) {
    std::atomic<int> stops{0};
    std::promise<std::string> named;
    {
        ThreadRegistry threads;
        const int ended =
            threads.Open([&](std::stop_token) { named.set_value(Host::Threads::CurrentName()); }, true, "Worker_");
        const int closed = threads.Open(UntilStopped(stops), true);
        const int kept = threads.Open(UntilStopped(stops), false);
        EXPECT_EQ(named.get_future().get(), "Worker_" + std::to_string(ended));
        EXPECT_TRUE(threads.Has(ended) && threads.Has(closed) && threads.Has(kept));

        EXPECT_TRUE(threads.Close(closed));
        EXPECT_FALSE(threads.Close(closed));  // forgotten already
        EXPECT_FALSE(threads.Has(closed));
        // The ended body is forgotten by the next reap; the one that runs stays.
        while (threads.Has(ended)) threads.Reap();
        EXPECT_TRUE(threads.Has(kept));
        threads.ForgetAll();
        EXPECT_FALSE(threads.Has(kept));
    }
    // The closed one was asked to stop; the registry's end asked the forgotten one and waited for both.
    EXPECT_EQ(stops.load(), 2);
}

TEST(ThreadRegistryTest, CloseAllAsksEveryThreadToStop) {
    std::atomic<int> stops{0};
    ThreadRegistry threads;
    const int a = threads.Open(UntilStopped(stops), true);
    const int b = threads.Open(UntilStopped(stops), true);
    threads.CloseAll();
    EXPECT_FALSE(threads.Has(a) || threads.Has(b));
    threads.StopAndJoinAll();
    EXPECT_EQ(stops.load(), 2);
}

}  // namespace
