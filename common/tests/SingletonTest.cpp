#include <gtest/gtest.h>

#include "common/Runtime/Utils/Singleton.h"
#include "host/testing/HostFixture.h"

namespace {

class Clock : public Singleton<Clock> {
public:
    Clock() { ++made; }
    static inline int made = 0;
    int ticks = 0;
};

TEST(SingletonTest, MadeOnFirstReadAndKeptUntilCleaned) {
    const int before = Clock::made;  // other tests of the run may have made some
    Clock direct;                    // constructing one does not make it the instance
    EXPECT_EQ(Clock::made, before + 1);
    Clock& first = Clock::Instance();
    EXPECT_EQ(Clock::made, before + 2);
    EXPECT_NE(&first, &direct);
    first.ticks = 5;
    EXPECT_EQ(&Clock::Instance(), &first);
    EXPECT_EQ(Clock::made, before + 2);

    direct.CleanInstance();  // whichever object calls it
    Clock& second = Clock::Instance();
    EXPECT_EQ(Clock::made, before + 3);
    EXPECT_EQ(second.ticks, 0);

    second.CleanInstance();  // the instance itself
    EXPECT_EQ(Clock::Instance().ticks, 0);
    EXPECT_EQ(Clock::made, before + 4);
    Clock::Instance().CleanInstance();
}

// Each host has an instance of its own, dropped when it quits; without a host there is one more.
class SingletonHostTest : public Host::Testing::HostFixture {};

TEST_F(SingletonHostTest, EachHostStartsWithAFreshInstance) {
    const int before = Clock::made;
    Clock::Instance().ticks = 7;
    EXPECT_EQ(Clock::made, before + 1);
    EXPECT_EQ(Clock::Instance().ticks, 7);
    RestartHost();
    EXPECT_EQ(Clock::Instance().ticks, 0);
    EXPECT_EQ(Clock::made, before + 2);
    Clock::Instance().ticks = 9;
    RestartHost();
    EXPECT_EQ(Clock::Instance().ticks, 0);
    EXPECT_EQ(Clock::made, before + 3);
}

}  // namespace
