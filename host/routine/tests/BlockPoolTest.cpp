/*
 * Checks which freed blocks the pool hands out again by comparing addresses, first across size
 * classes and then across threads.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "host/base/Threads.h"
#include "host/routine/BlockPool.h"

namespace {

using Host::Detail::PoolAllocate;
using Host::Detail::PoolFree;

TEST(BlockPoolTest, AGivenBackBlockServesTheNextRequestOfItsSizeClass) {
    struct Case {
        std::size_t freed;
        std::size_t asked;
        bool reused;
    };
    // With classes 32 bytes wide, 40 and 64 both fall in 33 to 64, 65 opens the next class and 24
    // belongs to 1 to 32.
    const Case cases[] = {
        {40, 40, true},   // the same size
        {40, 64, true},   // the same class of 32 bytes
        {40, 65, false},  // the next class
        {40, 24, false},  // the class below
        {2048, 2048, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freed << " then " << c.asked);
        void* a = PoolAllocate(c.freed);
        PoolFree(a, c.freed);
        void* b = PoolAllocate(c.asked);
        EXPECT_EQ(b == a, c.reused);
        PoolFree(b, c.asked);
    }
}

TEST(BlockPoolTest, ABlockGivenBackOnAnotherThreadJoinsThatThreadsLists) {
    void* block = PoolAllocate(100);
    void* reusedThere = nullptr;
    Host::Thread worker("pool");
    worker.Start([&](std::stop_token) {
        PoolFree(block, 100);
        reusedThere = PoolAllocate(100);
    });
    worker.Join();
    EXPECT_EQ(reusedThere, block);
    void* here = PoolAllocate(100);  // this thread's lists never held it
    EXPECT_NE(here, block);
    PoolFree(here, 100);
    // The worker's second PoolAllocate took the block out of its lists again, so it is in use here
    // and this is its one outstanding release, not a second one.
    PoolFree(block, 100);
}

}  // namespace
