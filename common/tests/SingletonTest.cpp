#include <gtest/gtest.h>

#include "common/Runtime/Utils/Singleton.h"

namespace {

class Clock : public Singleton<Clock> {
public:
    Clock() { ++made; }
    static inline int made = 0;
    int ticks = 0;
};

TEST(SingletonTest, MadeOnFirstReadAndKeptUntilCleaned) {
    Clock direct;  // constructing one does not make it the instance
    EXPECT_EQ(Clock::made, 1);
    Clock& first = Clock::Instance();
    EXPECT_EQ(Clock::made, 2);
    EXPECT_NE(&first, &direct);
    first.ticks = 5;
    EXPECT_EQ(&Clock::Instance(), &first);
    EXPECT_EQ(Clock::made, 2);

    direct.CleanInstance();  // whichever object calls it
    Clock& second = Clock::Instance();
    EXPECT_EQ(Clock::made, 3);
    EXPECT_EQ(second.ticks, 0);

    second.CleanInstance();  // the instance itself
    EXPECT_EQ(Clock::Instance().ticks, 0);
    EXPECT_EQ(Clock::made, 4);
    Clock::Instance().CleanInstance();
}

}  // namespace
