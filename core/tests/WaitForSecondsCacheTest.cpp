#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Runtime/Utils/WaitForSecondsCache.h"

namespace {

TEST(WaitForSecondsCacheTest, TimesShareAWaitPerHundredthOfASecond) {
    struct Case {
        float first, second;
        bool same;
    };
    const Case cases[] = {
        {0.5f, 0.505f, true}, {0.5f, 0.51f, false}, {0.009f, -0.009f, true},  // both truncate to key 0
        {0.0f, 0.001f, true}, {2.0f, 2.009f, true},
    };
    for (const Case& c : cases) {
        auto a = WaitForSecondsCache::Wait(c.first);
        auto b = WaitForSecondsCache::Wait(c.second);
        EXPECT_EQ(a == b, c.same) << c.first << " vs " << c.second;
    }
    // The shared object waits for the time of the call that made it.
    EXPECT_FLOAT_EQ(WaitForSecondsCache::Wait(0.505f)->Seconds(), 0.5f);
    EXPECT_FLOAT_EQ(WaitForSecondsCache::Wait(-0.005f)->Seconds(), 0.009f);
}

TEST(WaitForSecondsCacheTest, TheLeastRecentlyAskedTimeIsDroppedPastSixtyFourKeys) {
    std::vector<std::shared_ptr<const Host::WaitForSeconds>> waits;
    for (int i = 0; i < WaitForSecondsCache::cacheSize; ++i)
        waits.push_back(WaitForSecondsCache::Wait(100.0f + static_cast<float>(i)));
    EXPECT_EQ(WaitForSecondsCache::Count(), 64);
    // Asking for the oldest again makes it the most recent: the next one in line goes instead.
    EXPECT_EQ(WaitForSecondsCache::Wait(100.0f), waits[0]);
    WaitForSecondsCache::Wait(500.0f);
    EXPECT_EQ(WaitForSecondsCache::Count(), 64);
    EXPECT_EQ(WaitForSecondsCache::Wait(100.0f), waits[0]);
    EXPECT_NE(WaitForSecondsCache::Wait(101.0f), waits[1]);
    EXPECT_EQ(WaitForSecondsCache::Wait(102.0f) == waits[2], false) << "101 came back and pushed 102 out";
}

}  // namespace
