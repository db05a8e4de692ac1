/*
 * Tests a static registry of named coroutines that run on a persistent host component. Starting a
 * routine runs its first step at once, and later steps come with the frames that the fixture
 * advances. Names are the handles for stopping, suspending and resuming, and a routine leaves the
 * registry when it finishes, is stopped or loses its owner. Delayed and end-of-frame calls use the
 * same registry, so Count covers them too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Runtime/Utils/CoroutineMgr.h"
#include "common/Runtime/Utils/IYieldObject.h"
#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/Utils/WaitForSecondsCache.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"

namespace {

using Qor::CoroutineMgr;

// Counts its steps, one per frame, forever.
Host::Routine Counter(int& steps) {
    for (;;) {
        ++steps;
        // Yielding null waits for the next frame, so after n frames the counter reads n + 1, the
        // extra one coming from the start.
        co_yield nullptr;
    }
}

class CoroutineMgrTest : public Qor::Testing::QorLoopFixture {};

TEST_F(CoroutineMgrTest, TheHostIsAPersistentComponentMadeAtStartUp) {
    CoroutineMgr* host = CoroutineMgr::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->scene()->name(), "DontDestroyOnLoad");
}

TEST_F(CoroutineMgrTest, ReusingANameStopsTheOlderRoutine) {
    int first = 0, second = 0;
    CoroutineMgr::StartCoroutine(Counter(first), "count");
    CoroutineMgr::StartCoroutine(Counter(second), "count");
    Step(3);
    EXPECT_EQ(first, 1);  // its first step ran at the start
    EXPECT_EQ(second, 4);
    // Taking over a live name is reported once as an error, and the name then belongs to the newer
    // routine.
    EXPECT_EQ(logs().Count("count, 失败!", Host::LogType::Error), 1);
    EXPECT_TRUE(CoroutineMgr::HasCoroutine("count"));
    EXPECT_EQ(CoroutineMgr::Count(), 1);

    // Stopping a name that is not registered has no effect on the others.
    CoroutineMgr::StopCoroutine("unknown");
    CoroutineMgr::StopCoroutine("count");
    Step(2);
    EXPECT_EQ(second, 4);
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("count"));
}

TEST_F(CoroutineMgrTest, ARoutineEndsWithItsOwner) {
    int steps = 0;
    Host::GameObject* owner = Create("Owner");
    CoroutineMgr::StartCoroutine(Counter(steps), "owned", owner);
    Step(2);
    EXPECT_EQ(steps, 3);
    // Destruction takes effect at the end of the frame, so the routine advances once more, from 3
    // to 4, and is gone in the frame after that.
    world().Destroy(owner);
    Step();  // destroyed at the end of this frame
    Step();
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("owned"));
}

TEST_F(CoroutineMgrTest, ASuspendedRoutineDoesNotAdvance) {
    int steps = 0;
    CoroutineMgr::StartCoroutine(Counter(steps), "paused");
    // The start already made one step, so five suspended frames leave the counter at 1 and two
    // resumed frames bring it to 3.
    CoroutineMgr::SuspendCoroutine("paused");
    Step(5);
    EXPECT_EQ(steps, 1);
    CoroutineMgr::ResumeCoroutine("paused");
    Step(2);
    EXPECT_EQ(steps, 3);
}

TEST_F(CoroutineMgrTest, ASuspendedSecondsWaitIsWaitedAgain) {
    std::vector<float> at;
    // The captures live in the closure and not in the coroutine's frame, so body must stay in
    // scope for as long as the routine is being resumed.
    auto body = [&]() -> Host::Routine {
        for (;;) {
            co_yield WaitForSecondsCache::Wait(1.0f);
            at.push_back(Host::Time::time());
        }
    };
    CoroutineMgr::StartCoroutine(body(), "waits");
    // Four frames of 0.25 s complete the first wait at 1.0 s. The next four pass while suspended
    // and do not count, so after resuming at 2.0 s a full second is waited again and the second
    // entry is 3.0 s.
    Step(4, 0.25f);
    ASSERT_EQ(at.size(), 1u);
    CoroutineMgr::SuspendCoroutine("waits");
    Step(4, 0.25f);  // the driver re-yields the wait instead of advancing
    CoroutineMgr::ResumeCoroutine("waits");
    Step(4, 0.25f);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_FLOAT_EQ(at[0], 1.0f);
    EXPECT_FLOAT_EQ(at[1], 3.0f);
}

class DoneAfter : public Qor::IYieldObject {
public:
    explicit DoneAfter(int polls) : left_(polls) {}
    void Frame() { --left_; }
    // Only Frame changes the counter, so polling this more than once in a frame gives the same
    // answer.
    bool IsDone() override { return left_ <= 0; }

private:
    int left_;
};

TEST_F(CoroutineMgrTest, AYieldObjectHoldsTheRoutineUntilDone) {
    // The test and the routine share the gate, which lets the test count it down from outside.
    auto gate = std::make_shared<DoneAfter>(3);
    bool passed = false;
    auto body = [&]() -> Host::Routine {
        co_yield gate;
        passed = true;
    };
    CoroutineMgr::StartCoroutine(body(), "gated");
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_FALSE(passed) << frame;
        // Counting down after the step means that the polls see 3, 2 and 1. The gate reaches zero
        // after the third check, so the routine passes it in the fourth frame.
        gate->Frame();
    }
    Step();
    EXPECT_TRUE(passed);
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("gated"));
}

TEST_F(CoroutineMgrTest, DelayCallRunsOnceAfterItsDelayAndLeavesTheRegistry) {
    int calls = 0;
    CoroutineMgr::DelayCall(0.5f, [&] { ++calls; });
    EXPECT_EQ(CoroutineMgr::Count(), 1);
    Step(1, 0.25f);
    EXPECT_EQ(calls, 0);
    // Half a second has now passed in two frames of 0.25 s, so the call runs here and its entry is
    // removed in the same frame.
    Step(1, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CoroutineMgr::Count(), 0);
    Step(4, 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineMgrTest, AFailingRoutineIsReportedAndKeepsItsName) {
    auto body = []() -> Host::Routine {
        co_yield nullptr;
        throw std::runtime_error("routine broke");
    };
    // The two failures are reported differently: the delayed call's message carries the prefix
    // "DelayCallImp: ", the routine's own error is looked for by its text alone.
    CoroutineMgr::DelayCall(0.0f, [] { throw std::runtime_error("late call broke"); });
    CoroutineMgr::StartCoroutine(body(), "broken");
    Step(2);
    EXPECT_TRUE(logs().Contains("routine broke"));
    EXPECT_TRUE(logs().Contains("DelayCallImp: late call broke:"));
    EXPECT_TRUE(CoroutineMgr::HasCoroutine("broken"));
    // Neither failed entry is removed, so callers cannot take a registered name as proof that the
    // routine is still running.
    EXPECT_EQ(CoroutineMgr::Count(), 2);
}

TEST_F(CoroutineMgrTest, CallEndOfFrameRunsAfterTheFramesLateUpdates) {
    struct Late : Host::Behaviour {
        std::vector<std::string>* calls = nullptr;
        void LateUpdate() override { calls->push_back("late"); }
    };
    std::vector<std::string> calls;
    Create("Late")->AddComponent<Late>()->calls = &calls;
    // One frame runs ahead with the component in place, and its entries are cleared so that the
    // comparison covers a single frame.
    Step();
    calls.clear();
    CoroutineMgr::CallEndOfFrame([&] { calls.push_back("end of frame"); });
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "end of frame"}));
    EXPECT_EQ(CoroutineMgr::Count(), 0);
}

TEST_F(CoroutineMgrTest, AStartWithoutAHostFailsAndChangesNothing) {
    int steps = 0;
    CoroutineMgr::StartCoroutine(Counter(steps), "kept");
    // Destroying the host object makes Instance return null once the frame has ended, and the
    // starts below have nothing to run on.
    world().Destroy(CoroutineMgr::Instance()->gameObject());
    Step();
    ASSERT_EQ(CoroutineMgr::Instance(), nullptr);
    const int registered = CoroutineMgr::Count();

    int other = 0;
    EXPECT_THROW(CoroutineMgr::StartCoroutine(Counter(other), "kept"), std::logic_error);
    EXPECT_THROW(CoroutineMgr::StartCoroutine(Counter(other), "fresh"), std::logic_error);
    EXPECT_THROW(CoroutineMgr::DelayCall(0.0f, [] {}), std::logic_error);
    EXPECT_THROW(CoroutineMgr::CallEndOfFrame([] {}), std::logic_error);
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("fresh"));
    EXPECT_EQ(CoroutineMgr::Count(), registered);
    // The missing host must be noticed before the name is taken over: no takeover is logged for
    // "kept", and the registered count is unchanged.
    EXPECT_EQ(logs().Count("kept, 失败!"), 0);
    // Not even the first step of the rejected routines was run.
    EXPECT_EQ(other, 0);
}

TEST_F(CoroutineMgrTest, GeneratedNamesCarryThePrefixAndACounter) {
    const std::string a = CoroutineMgr::GetUniqueName("P");
    const std::string b = CoroutineMgr::GetUniqueName("P");
    EXPECT_EQ(a.rfind("P_0_", 0), 0u) << a;
    EXPECT_EQ(b.rfind("P_1_", 0), 0u) << b;
    // Skipping four characters removes "P_0_", and stoll reads the digits that follow. This test
    // expects the counter to begin at 0.
    EXPECT_GT(std::stoll(a.substr(4)), 600000000000000000LL);  // ticks since the year 1, after 1902
}

}  // namespace
