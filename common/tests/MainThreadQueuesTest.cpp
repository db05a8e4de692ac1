/*
 * Checks the two ways of handing work back to the main thread, then how worker threads are opened,
 * named, closed and joined. The first tests go through kQueues, which puts both ways behind the
 * same push and drain calls, so one body covers both. Work is pushed by the test or by a worker
 * and runs when a drain is called by hand or a frame steps the host. What the actions record is
 * compared afterwards, so its order shows when each one ran.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/Runtime/SDK/SDKManager.h"
#include "common/Runtime/Utils/ThreadMgr.h"
#include "common/testing/QorLoopFixture.h"
#include "host/base/Threads.h"
#include "host/loop/Time.h"
#include "host/object/Component.h"
#include "host/routine/MainThreadQueue.h"

namespace {

using Qor::SDKManager;
using Qor::ThreadMgr;

// Both doors back to the main thread behave alike; each is reached through its own calls.
struct Queue {
    const char* name;
    std::function<void(std::function<void()>)> push;
    std::function<void()> drain;
};

// SDKManager takes an SDKAction, a callback plus the value handed to it, so its entry wraps the
// plain callback in one that ignores that value.
const Queue kQueues[] = {
    {"ThreadMgr", [](std::function<void()> f) { ThreadMgr::RunInMainThread(std::move(f)); },
     [] { ThreadMgr::FixedUpdate(); }},
    {"SDKManager",
     [](std::function<void()> f) { SDKManager::RunOnMainThread(Qor::SDKAction([f](const Host::Any&) { f(); }, {})); },
     [] { SDKManager::Update(); }},
};

class MainThreadQueuesTest : public Qor::Testing::QorLoopFixture {
protected:
    void SetUp() override {
        QorLoopFixture::SetUp();
        SDKManager::Init(nullptr);  // the "SDKRoot" object that drains the adapter queue
    }
    // One frame with at least one physics step, so that both queues drain once.
    void Frame() { Step(1, 0.05f); }
};

TEST_F(MainThreadQueuesTest, AnActionQueuedDuringADrainRunsInTheSameDrain) {
    for (const Queue& q : kQueues) {
        std::vector<std::string> ran;
        q.push([&] {
            ran.push_back("first");
            q.push([&] { ran.push_back("queued while draining"); });
        });
        q.drain();
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued while draining"})) << q.name;
    }
}

TEST_F(MainThreadQueuesTest, AFailingActionLeavesTheRestForTheNextDrain) {
    for (const Queue& q : kQueues) {
        std::vector<std::string> ran;
        q.push([&] { ran.push_back("a"); });
        q.push([] { throw std::runtime_error("action failed"); });
        q.push([&] { ran.push_back("c"); });
        // The exception leaves drain itself, so "c" has not run yet. The throwing action is gone
        // from the queue by then: the second drain neither throws again nor repeats "a".
        EXPECT_THROW(q.drain(), std::runtime_error) << q.name;
        EXPECT_EQ(ran, (std::vector<std::string>{"a"})) << q.name;
        q.drain();
        EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"})) << q.name;
    }
}

TEST_F(MainThreadQueuesTest, AnActionFromAWorkerRunsOnTheMainThreadAtTheNextFrame) {
    for (const Queue& q : kQueues) {
        std::vector<bool> onMain;
        std::promise<void> queued;
        std::thread worker([&] {
            q.push([&] { onMain.push_back(ThreadMgr::IsMainThread() && Host::Threads::IsMainThread()); });
            queued.set_value();
        });
        // The promise is fulfilled only after push has returned, so the empty check below proves
        // that push queues the action and does not run it on the worker.
        queued.get_future().wait();
        worker.join();
        EXPECT_TRUE(onMain.empty()) << q.name;
        Frame();
        EXPECT_EQ(onMain, (std::vector<bool>{true})) << q.name;
    }
}

TEST_F(MainThreadQueuesTest, BothQueuesDrainAtTheFrameStartWithTheHostsQueueWhileTimeStandsStill) {
    // A paused game: no physics step comes, and the frame's handed-back work still runs.
    Host::Time::SetTimeScale(0.0f);
    std::vector<std::string> ran;
    std::thread worker([&] {
        Host::MainThreadQueue::Post([&] { ran.push_back("host"); });
        // Pushed in table order, ThreadMgr first, yet SDKManager is expected first: the frame
        // decides which queue drains first, not the time of the push.
        for (const Queue& q : kQueues) q.push([&ran, name = std::string(q.name)] { ran.push_back(name); });
    });
    worker.join();
    Host::MainThreadQueue::Post([&] { ran.push_back("host, later"); });
    Host::GameObject* early = Create("Early");
    struct Probe : Host::Behaviour {
        std::vector<std::string>* ran = nullptr;
        void Update() override { ran->push_back("update"); }
    };
    early->AddComponent<Probe>()->ran = &ran;
    Step(1, 0.05f);
    // One sequence: what the host was handed, then each library's queue, before any component's step.
    EXPECT_EQ(ran, (std::vector<std::string>{"host", "host, later", "SDKManager", "ThreadMgr", "update"}));
}

struct Stepper : Qor::SDKBase {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("adapter update"); }
};

TEST_F(MainThreadQueuesTest, AdapterActionsRunAtTheFrameStartBeforeTheAdaptersUpdates) {
    std::vector<std::string> log;
    auto a = std::make_shared<Stepper>();
    a->log = &log;
    SDKManager::Register(a);
    SDKManager::Init(nullptr);
    Step();
    // The first step already ran the adapter's Update; clearing keeps only what the next step
    // adds.
    log.clear();
    std::thread worker([&] {
        Qor::SDKBase::RunOnMainThread(Qor::SDKAction(
            [&](const Host::Any& v) { log.push_back("action " + std::to_string(std::any_cast<int>(v))); }, 7));
    });
    worker.join();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"action 7", "adapter update"}));
    // Called by hand, Update still steps the adapters and then runs the queue.
    Qor::SDKBase::RunOnMainThread(Qor::SDKAction([&](const Host::Any&) { log.push_back("action 8"); }, {}));
    // The log still holds the two entries of the frame above. The call by hand appends the
    // adapter's step before action 8, the reverse of the frame's order.
    SDKManager::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"action 7", "adapter update", "adapter update", "action 8"}));
}

TEST_F(MainThreadQueuesTest, OpenThreadBeforeInitFailsAndStartsNothing) {
    ThreadMgr::DeInit();
    bool ran = false;
    // 0 stands for a thread that could not be opened; the tests below expect ids above 0.
    EXPECT_EQ(ThreadMgr::OpenThread([&](std::stop_token) { ran = true; }), 0);
    EXPECT_TRUE(logs().Contains("[ThreadMgr] Failed to create thread: ", Host::LogType::Error));
    EXPECT_THROW(ThreadMgr::RunInMainThread([] {}), std::logic_error);
    ThreadMgr::Init();
    EXPECT_FALSE(ran);
}

TEST_F(MainThreadQueuesTest, WorkersAreNamedByIdAndForgottenOnceFinished) {
    std::vector<std::pair<int, std::string>> seen;
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    // Each worker blocks on the shared future until the test has checked both registry entries, so
    // neither can finish early. The id and name are read on the worker, but seen is changed only
    // in the main-thread callback and so needs no lock.
    auto body = [&, go](std::stop_token) {
        go.wait();
        const int id = Host::Threads::CurrentId();
        std::string name = Host::Threads::CurrentName();
        ThreadMgr::RunInMainThread([&seen, id, name] { seen.emplace_back(id, name); });
    };
    const int a = ThreadMgr::OpenThread(body);
    const int b = ThreadMgr::OpenThread(body, false);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(ThreadMgr::HasThread(a) && ThreadMgr::HasThread(b));
    release.set_value();
    // Both bodies end on their own; the registry notices at a later physics step.
    for (int i = 0; i < 100000 && (ThreadMgr::HasThread(a) || ThreadMgr::HasThread(b)); ++i) {
        std::this_thread::yield();
        // The loop is bounded so that a thread that never leaves the registry fails the checks
        // below instead of hanging the test.
        Frame();
    }
    EXPECT_FALSE(ThreadMgr::HasThread(a));
    EXPECT_FALSE(ThreadMgr::HasThread(b));
    // One more frame runs callbacks that may still be queued; sorting then removes the chance
    // order in which the workers finished.
    Frame();
    std::sort(seen.begin(), seen.end());
    const std::vector<std::pair<int, std::string>> expected{
        {std::min(a, b), "ThreadMgr_" + std::to_string(std::min(a, b))},
        {std::max(a, b), "ThreadMgr_" + std::to_string(std::max(a, b))}};
    EXPECT_EQ(seen, expected);
    ThreadMgr::CloseThread(a);  // already forgotten: nothing happens
}

TEST_F(MainThreadQueuesTest, ClosedThreadsAreAskedToStopAndJoinedWithTheEngine) {
    // Atomic because the worker writes it and the test reads it; it turns true only once the stop
    // request has reached the body.
    std::atomic<bool> stopped{false};
    const int id = ThreadMgr::OpenThread([&](std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::yield();
        stopped = true;
    });
    ASSERT_GT(id, 0);
    ThreadMgr::CloseThread(id);
    // The registry forgets the id at once, while the body may still be running; that is why
    // stopped is read only after the restart has joined it.
    EXPECT_FALSE(ThreadMgr::HasThread(id));
    const int other = ThreadMgr::OpenThread([&](std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::yield();
    });
    ASSERT_GT(other, 0);
    RestartHost();  // the engine's end joins both
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(ThreadMgr::HasThread(other));
}

}  // namespace
