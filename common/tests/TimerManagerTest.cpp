/*
 * Checks timers that are driven frame by frame through the loop fixture. A new timer waits as
 * pending until a frame's maintenance takes it in, which happens after that frame's callbacks, so
 * it can fire in the following frame at the earliest. Destroyed and finished timers leave the
 * count at a maintenance as well. Most tests therefore spend one Step on the intake before they
 * count calls, and changing that order would shift the expected steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Runtime/Timer/TimerManager.h"
#include "common/testing/QorLoopFixture.h"
#include "host/base/TypeName.h"

namespace {

using Qor::TimerManager;

// Callbacks are seen through counters: a timer that fires several times within one step would
// still be listed once for it.
class TimerManagerTest : public Qor::Testing::QorLoopFixture {
protected:
    // Frames of 0.5 s; returns the steps (1-based, counted from the frame that takes the timer in)
    // at which `fired` grew.
    std::vector<int> FiringSteps(const int& fired, int steps) {
        Step(1, 0.5f);  // the frame whose maintenance takes the timer in
        std::vector<int> at;
        for (int i = 1; i <= steps; ++i) {
            const int before = fired;
            Step(1, 0.5f);
            if (fired > before) at.push_back(i);
        }
        return at;
    }
};

// An owner whose member function throws, so that the log text can be checked for the type and
// method name given to Bind.
struct Loader {
    void Fail() { throw std::runtime_error("load timed out"); }
    Host::WeakGuard Lifeline() const { return lifetime.Guard(); }
    Host::Lifetime lifetime;
};

TEST_F(TimerManagerTest, TimersFireOnTheirSteps) {
    struct Case {
        const char* name;
        double second;
        float interval;  // 0: a countdown
        std::vector<int> steps;
    };
    // The expected steps fit a timer that compares its time before adding the frame's 0.5 s: step
    // n sees (n - 1) * 0.5. One second is thus seen at step 3, and 3 s at step 7. For 2.5 s the
    // end comes at step 6 with just half an interval gathered, so there is no third call.
    const Case cases[] = {
        {"countdown 0", 0.0, 0.0f, {1}},
        {"countdown 1 s", 1.0, 0.0f, {3}},
        {"tick 3 s every 1 s", 3.0, 1.0f, {3, 5, 7}},
        {"tick 2.5 s every 1 s: no call at the end without a full interval", 2.5, 1.0f, {3, 5}},
    };
    for (const Case& c : cases) {
        int fired = 0;
        auto timer = c.interval > 0.0f ? TimerManager::Tick(c.second, c.interval, [&] { ++fired; })
                                       : TimerManager::CountDown(c.second, [&] { ++fired; });
        // Ten steps go past the longest end, step 7, so surplus calls would show and the count has
        // to be back at 0.
        EXPECT_EQ(FiringSteps(fired, 10), c.steps) << c.name;
        EXPECT_EQ(TimerManager::Count(), 0) << c.name << ": gone after its end";
    }
}

TEST_F(TimerManagerTest, LengthsAreCutToTheLargestEndTime) {
    // Creation returns the handler interface; EndTime belongs to the concrete Timer, hence the
    // cast.
    const auto endOf = [](const std::shared_ptr<TimerManager::TimerHandler>& h) {
        return std::dynamic_pointer_cast<TimerManager::Timer>(h)->EndTime;
    };
    EXPECT_EQ(endOf(TimerManager::CountDown(1e12, [] {})), 4294967295.0);
    // One above the limit, so it is cut; the limit itself and smaller lengths pass unchanged.
    EXPECT_EQ(endOf(TimerManager::Tick(4294967296.0, 1.0f, [] {})), 4294967295.0);
    EXPECT_EQ(endOf(TimerManager::CountDown(4294967295.0, [] {})), 4294967295.0);
    EXPECT_EQ(endOf(TimerManager::CountDown(2.5, [] {})), 2.5);
}

TEST_F(TimerManagerTest, DestroyStopsAtOnceAndTheTimerLeavesAtTheNextMaintenance) {
    int fired = 0;
    auto handle = TimerManager::Tick(TimerManager::Inf, 0.5f, [&] { ++fired; });
    auto timer = std::dynamic_pointer_cast<TimerManager::Timer>(handle);
    // One frame for the intake, a step that sees 0 s and one that sees 0.5 s: a single call.
    Step(3, 0.5f);
    ASSERT_EQ(fired, 1);
    ASSERT_EQ(TimerManager::Count(), 1);
    handle->Destroy();
    // Destroy takes effect on the object at once, while the manager drops it from its count in the
    // next frame.
    EXPECT_FALSE(timer->Active);
    EXPECT_EQ(timer->Time, 0.0f);
    EXPECT_EQ(timer->IntervalTime, 0.0f);
    Step(1, 0.5f);
    EXPECT_EQ(TimerManager::Count(), 0);
    timer->Restart();  // destroying is final
    Step(4, 0.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(TimerManager::Count(), 0);
}

TEST_F(TimerManagerTest, AStoppedTickStaysButWaitsForStartOrRestart) {
    int fired = 0;
    auto handle = TimerManager::Tick(TimerManager::Inf, 1.0f, [&] { ++fired; });
    auto timer = std::dynamic_pointer_cast<TimerManager::Timer>(handle);
    Step(1, 0.5f);
    Step(3, 0.5f);
    EXPECT_EQ(fired, 1);
    timer->Stop();
    // Three seconds, enough for several calls if the timer were still running.
    Step(6, 0.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(TimerManager::Count(), 1);
    timer->Start();  // counts from zero again: Stop cleared them
    Step(2, 0.5f);
    EXPECT_EQ(fired, 1);
    Step(1, 0.5f);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerManagerTest, CallbacksMayDestroyAndCreateTimersDuringTheStep) {
    std::vector<std::string> calls;
    std::shared_ptr<TimerManager::TimerHandler> self;
    // `self` is captured by reference because it is assigned after the lambda is made. The
    // callback first runs in a later step, when the handle is already set.
    self = TimerManager::Tick(TimerManager::Inf, 0.0f, [&] {
        calls.push_back("self");
        self->Destroy();
        TimerManager::CountDown(0, [&] { calls.push_back("new"); });
    });
    TimerManager::Tick(TimerManager::Inf, 0.0f, [&] { calls.push_back("other"); });
    Step(1, 0.5f);
    // The countdown created here is taken in after this step's callbacks, so "new" appears one
    // step later, behind "other", which is the older timer.
    Step(1, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
    Step(1, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other", "new"}));
}

TEST_F(TimerManagerTest, AFailingCallbackIsLoggedWithItsOwnerAndEndsOnlyItsTimer) {
    Loader loader;
    int other = 0;
    TimerManager::Tick(TimerManager::Inf, 0.0f, TimerManager::CallBack::Bind(&loader, &Loader::Fail, "Fail"));
    TimerManager::Tick(TimerManager::Inf, 0.0f, [] { throw std::logic_error("plain"); });
    TimerManager::Tick(TimerManager::Inf, 0.0f, [&] { ++other; });
    Step(1, 0.5f);
    Step(3, 0.5f);
    // One call in each of the three steps after the intake: the two timers that throw do not
    // disturb their neighbour.
    EXPECT_EQ(other, 3);
    const std::string owner =
        "owner: " + Host::TypeNameOf<Loader>() + ".Fail\nexception: std::runtime_error: load timed out";
    EXPECT_EQ(logs().Count("Exception in timer callback: \n" + owner, Host::LogType::Error), 1);
    // A plain lambda has no target object or method name, so both parts of the owner read "null".
    // The count of 1 over three steps shows that the timer ended with its first exception.
    EXPECT_EQ(logs().Count("Exception in timer callback: \nowner: null.null\nexception: std::logic_error: plain"), 1);
    EXPECT_EQ(TimerManager::Count(), 1);
}

TEST_F(TimerManagerTest, IdsAreConsecutiveFromZeroAndPendingTimersJoinAtTheMaintenance) {
    auto a = TimerManager::CreateTimer();
    auto b = TimerManager::CreateTimer();
    // Numbering starts at 0 in this test although others of the run create timers too, so it
    // depends on the fixture starting with a fresh manager.
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(b->ID, 1);
    EXPECT_EQ(a->ToString(), "0");
    EXPECT_EQ(TimerManager::Count(), 0);
    b->Destroy();
    Step(1, 0.5f);
    EXPECT_EQ(TimerManager::Count(), 1);  // b was created and destroyed within one frame
}

TEST_F(TimerManagerTest, ClearFromACallbackWaitsForTheStepToEnd) {
    int calls = 0;
    TimerManager::Tick(TimerManager::Inf, 0.0f, [&] {
        ++calls;
        TimerManager::Clear();
    });
    TimerManager::Tick(TimerManager::Inf, 0.0f, [&] { ++calls; });
    Step(1, 0.5f);
    Step(2, 0.5f);
    // Timers run in the order of creation, so the first one clears before the second gets its
    // turn. The second is due in the same step but is no longer called.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TimerManager::Count(), 0);
}

}  // namespace
