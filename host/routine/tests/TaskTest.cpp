/*
 * Drives coroutine tasks through simulated host frames and checks when they resume, how they end
 * and on which thread. Small coroutines await the wait under test and write what they saw into
 * vectors or counters owned by the test body. The test then advances the loop with Step and
 * compares those records with frame numbers, results or log lines. A call runs a coroutine up to
 * its first unfinished wait, so checks placed before a Step see the state reached within the call
 * itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/base/Threads.h"
#include "host/routine/MainThreadQueue.h"
#include "host/routine/PoolTask.h"
#include "host/routine/Task.h"
#include "host/routine/TaskCompletionSource.h"
#include "host/routine/TaskWaits.h"
#include "host/routine/WhenAll.h"
#include "host/routine/WhenAny.h"
#include "host/routine/tests/Probes.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;
using HostTest::Held;
using HostTest::OpDoneAt;
using Strings = std::vector<std::string>;

class TaskTest : public Testing::HostFixture {};

Task<int> Immediate(int v) {
    co_return v;
}

// Both awaited tasks are finished when they are returned, so neither co_await suspends and the sum
// 2 + 3 is ready without a frame passing.
Task<int> SumOfImmediates() {
    const int a = co_await Immediate(2);
    const int b = co_await Immediate(3);
    co_return a + b;
}

TEST_F(TaskTest, ATaskThatWaitsForNothingHasCompletedWhenTheCallReturns) {
    Task<int> t = SumOfImmediates();
    // There is no Step before this check: a version that deferred the coroutine's start or its
    // resumption to the loop would stop here, before Result is read.
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Result(), 5);
}

// Awaits `wait` twice and records the frames it resumed on.
Task<> AwaitTwice(std::function<Task<>()> wait, std::vector<int>& frames) {
    co_await wait();
    frames.push_back(Time::FrameCount());
    co_await wait();
    frames.push_back(Time::FrameCount());
}

TEST_F(TaskTest, EachLoopWaitResumesOnItsFrame) {
    struct Case {
        const char* name;
        std::function<Task<>()> wait;
        float timeScale;
        float delta;
        std::vector<int> frames;  // awaited twice, from after frame 1
    };
    // Expected frames follow from starting after frame 1. At 60 fps, 0.1 s takes 6 frames, giving
    // 7 and then 13. At half speed a 0.02 s frame counts as 0.01 s, so 10 frames give 11 and 21.
    // The real-time delay ignores the time scale and needs 5 frames of 0.02 s, giving 6 and 11.
    // Conditions that already hold at the second wait, such as "until frame 5", still cost one
    // frame, hence 5 and 6.
    const Case cases[] = {
        {"next frame", [] { return NextFrame(); }, 1, 0.02f, {2, 3}},
        {"end of frame", [] { return EndOfFrame(); }, 1, 0.02f, {2, 3}},
        {"next physics step, one per two frames", [] { return NextFixedStep(); }, 1, 0.01f, {2, 4}},
        {"0.1 s at 60 fps", [] { return Delay(0.1f); }, 1, 1 / 60.0f, {7, 13}},
        {"0.1 s at half speed", [] { return Delay(0.1f); }, 0.5f, 0.02f, {11, 21}},
        {"scaled delay while the time scale is 0", [] { return Delay(0.1f); }, 0, 0.02f, {}},
        {"real-time delay while the time scale is 0", [] { return DelayRealtime(0.1f); }, 0, 0.02f, {6, 11}},
        {"until frame 5", [] { return WaitUntilAsync([] { return Time::FrameCount() >= 5; }); }, 1, 0.02f, {5, 6}},
        {"an operation done from frame 3",
         [] { return WaitForAsync(std::make_shared<OpDoneAt>(3)); },
         1,
         0.02f,
         {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> frames;
        Task<> t;
        HostTest::RunAfterFirstFrame(*this, c.timeScale, c.delta, [&] { t = AwaitTwice(c.wait, frames); });
        EXPECT_EQ(frames, c.frames);
        // The wait that cannot end has an empty list, so its task must still be pending; the
        // others must have finished after their second resumption.
        EXPECT_EQ(t.IsCompleted(), c.frames.size() == 2);
    }
}

// Awaits `inner` and tells how it ended.
Task<std::string> Outcome(Task<> inner) {
    try {
        co_await inner;
        co_return "done";
    } catch (const OperationCanceled&) {
        co_return "canceled";
    } catch (const std::exception& e) {
        co_return std::string("failed: ") + e.what();
    }
}

// The wait before the throw makes the failure arrive on a later frame, through the resumed
// coroutine, and not within the call.
Task<> Fails() {
    co_await NextFrame();
    throw std::runtime_error("broken");
}

TEST_F(TaskTest, ACancelledDelayIsToldApartFromAFailure) {
    CancellationSource cancel;
    Task<> delay = Delay(10.0f, cancel.Token());
    // `delay` is passed as a copy and queried again further down: both handles refer to the same
    // task.
    Task<std::string> canceled = Outcome(delay);
    Task<std::string> failed = Outcome(Fails());
    Task<std::string> done = Outcome(Delay(0.05f, cancel.Token()));
    Step(5);
    // This delay shares the token but has to be over before Cancel, which shows that a later
    // cancellation leaves a completed task's result alone.
    EXPECT_TRUE(done.IsCompleted());
    cancel.Cancel();
    EXPECT_FALSE(canceled.IsCompleted());  // the token is seen at the next loop pass
    Step();
    EXPECT_EQ(canceled.Result(), "canceled");
    EXPECT_TRUE(delay.IsCanceled());
    EXPECT_FALSE(delay.IsFaulted());
    EXPECT_EQ(failed.Result(), "failed: broken");
    EXPECT_EQ(done.Result(), "done");

    // A token cancelled beforehand ends the delay within the call.
    Task<> early = Delay(1.0f, cancel.Token());
    EXPECT_TRUE(early.IsCanceled());
    EXPECT_THROW(early.Result(), OperationCanceled);
}

TEST_F(TaskTest, ForgottenTasksLogFailuresButNotCancellations) {
    // One forgotten task fails and the other is cancelled; exactly one exception line afterwards
    // proves both that the failure was logged and that the cancellation was not.
    Fails().Forget();
    CancellationSource cancel;
    Delay(1.0f, cancel.Token()).Forget();
    cancel.Cancel();
    Step(3);
    const auto lines = logs().Messages(LogType::Exception);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("runtime_error: broken"), std::string::npos) << lines[0];

    // An observed failure is not logged again.
    logs().Clear();
    {
        Task<> t = Fails();
        Step();
        EXPECT_TRUE(t.IsFaulted());
        EXPECT_TRUE(t.Exception());
    }
    EXPECT_EQ(logs().Count("broken"), 0);
}

// `order` receives values as the delays run out, which lets a test compare completion order with
// the order of results. The vector must outlive the task.
Task<int> ValueAfter(float seconds, int value, std::vector<int>& order) {
    co_await Delay(seconds);
    order.push_back(value);
    co_return value;
}

TEST_F(TaskTest, WhenAllGivesResultsInTheOrderOfItsTasks) {
    std::vector<int> completion;
    // The delays of 0.3, 0.1 and 0.2 s finish as 2, 3, 1, while the results keep the list order 1,
    // 2, 3.
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{
        ValueAfter(0.3f, 1, completion), ValueAfter(0.1f, 2, completion), ValueAfter(0.2f, 3, completion)});
    Step(10);
    EXPECT_FALSE(all.IsCompleted());
    Step(20);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(completion, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    // A fault wins over a cancellation, whatever their order; it is reported once all have ended.
    CancellationSource cancel;
    cancel.Cancel();
    Task<> mixed = WhenAll(std::vector<Task<>>{Delay(1.0f, cancel.Token()), Fails(), NextFrame()});
    // The cancelled delay has ended already, but the other two need a frame, so the combined task
    // must not settle early.
    EXPECT_FALSE(mixed.IsCompleted());
    Step();
    EXPECT_TRUE(mixed.IsFaulted());
    EXPECT_THROW(mixed.Result(), std::runtime_error);

    Task<> empty = WhenAll(std::vector<Task<>>{});
    EXPECT_TRUE(empty.IsCompletedSuccessfully());
}

TEST_F(TaskTest, WhenAnyCompletesWithTheFirstToFinish) {
    std::vector<int> completion;
    Task<std::pair<std::size_t, int>> any = WhenAny(std::vector<Task<int>>{
        ValueAfter(0.3f, 1, completion), ValueAfter(0.1f, 2, completion), ValueAfter(0.2f, 3, completion)});
    Step(8);
    ASSERT_TRUE(any.IsCompleted());
    // The result pairs the winner's index with its value: the 0.1 s task stands at index 1 and
    // returns 2.
    EXPECT_EQ(any.Result(), (std::pair<std::size_t, int>{1, 2}));
    Step(20);  // the others ran on

    // An empty WhenAll is complete at once, so index 1 wins over the pending NextFrame without a
    // Step.
    Task<std::size_t> ready = WhenAny(std::vector<Task<>>{NextFrame(), WhenAll(std::vector<Task<>>{})});
    ASSERT_TRUE(ready.IsCompleted());
    EXPECT_EQ(ready.Result(), 1u);
    Step();
}

Task<> AwaitOnMainThread(Task<int> inner, std::vector<int>& seen) {
    const int v = co_await inner;
    seen.push_back(v);
    seen.push_back(Threads::CurrentId());
}

TEST_F(TaskTest, ACompletionFromAnotherThreadResumesOnTheMainThreadAfterAStep) {
    TaskCompletionSource<int> source;
    std::vector<int> seen;
    Task<> waiter = AwaitOnMainThread(source.Task(), seen);
    std::atomic<int> posted{0};
    {
        Thread worker("worker");
        worker.Start([&](std::stop_token) {
            source.TrySetResult(7);
            MainThreadQueue::Post([&] { posted = Threads::CurrentId(); });
        });
        // Joining first makes the checks below meaningful: the result is set and the callback
        // posted by then, yet nothing may have run until the main thread steps.
        worker.Join();
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(posted.load(), 0);
    Step();
    EXPECT_EQ(seen, (std::vector<int>{7, Threads::MainThreadId()}));
    EXPECT_EQ(posted.load(), Threads::MainThreadId());
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
    EXPECT_FALSE(source.TrySetResult(8));
}

// `held` lives in the coroutine frame, so `live` falls back to 0 only when the wait ends and the
// frame's locals are destroyed.
Task<> HoldsUntilCancelled(Task<> inner, int& live) {
    Held held(live);
    co_await inner;
}

TEST_F(TaskTest, AbandonedWaitsReleaseWhatTheirTasksHold) {
    int live = 0;
    Task<> onSource;
    {
        TaskCompletionSource<> source;
        onSource = HoldsUntilCancelled(source.Task(), live);
        EXPECT_EQ(live, 1);
    }
    // The last copy of the source went without completing it: its task ends as cancelled.
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(onSource.IsCanceled());

    // A delay of 100 s cannot run out during the test, so it is the restart that has to end the
    // wait and release `held`.
    HoldsUntilCancelled(Delay(100.0f), live).Forget();
    EXPECT_EQ(live, 1);
    RestartHost();
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(logs().Contains("nobody awaited"));
}

Task<> AwaitsPoolWork(std::atomic<bool>& release, int& live, bool& resumed, int& resumedOn) {
    Held held(live);
    // The pool work spins on `release`, which it holds by reference, so the flag must outlive the
    // work.
    co_await RunOnPool([&release] {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    resumed = true;
    resumedOn = Threads::CurrentId();
}

TEST_F(TaskTest, PoolWorkStillRunningWhenTheHostGoesResumesItsTaskOnTheMainThread) {
    std::atomic<bool> release{false};
    int live = 0;
    bool resumed = false;
    int resumedOn = 0;
    AwaitsPoolWork(release, live, resumed, resumedOn).Forget();
    EXPECT_EQ(live, 1);
    // The work ends only once the host has begun to go.
    Thread releaser("releaser");
    // The flag is set from a second thread because the main thread is busy inside RestartHost. The
    // 50 ms pause lets the restart begin while the work is still blocked.
    releaser.Start([&](std::stop_token) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    RestartHost();
    releaser.Join();
    // `resumed` and `resumedOn` can be plain variables because the continuation is expected on the
    // main thread, before RestartHost returns.
    EXPECT_TRUE(resumed);
    EXPECT_EQ(resumedOn, Threads::MainThreadId());
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(logs().Contains("cannot resume"));
}

}  // namespace
