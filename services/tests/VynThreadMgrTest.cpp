/*
 * Drives the main-thread queue and the worker threads of VynThreadMgr, first by calling its pump
 * by hand and later through the update that V3SDKManager registers with the host. Actions may be
 * handed in from several threads, but queued ones run only inside FixedUpdate, so a test can look
 * at what ran between two pumps. The later tests step frames of 0.016 s to show when the hub
 * pumps, what it does with an exception and when it flushes the log. The last one follows worker
 * threads from opening to the host's restart.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/loop/Time.h"
#include "host/object/World.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VYNCoroutineMgr.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Vyn::V3SDKManager;
using Vyn::VynThreadMgr;
using Vyn::Utils::LogUtil;

class VynThreadMgrTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        // Runs on the test's own thread once the base fixture is up; the tests count on that
        // thread being the main one.
        VynThreadMgr::Init();
    }
};

TEST_F(VynThreadMgrTest, TheDefaultFlagWaitsForThePumpEvenOnTheMainThread) {
    std::vector<std::string> ran;
    // Null actions go in on both paths; the exact lists compared below show that neither adds an
    // entry or upsets the pump.
    VynThreadMgr::RunInMainThread(nullptr);
    VynThreadMgr::RunInMainThread(nullptr, true);
    VynThreadMgr::RunInMainThread([&] { ran.push_back("queued"); });
    VynThreadMgr::RunInMainThread([&] { ran.push_back("inline"); }, true);
    EXPECT_EQ(ran, (std::vector<std::string>{"inline"}));
    // Passing true runs an action at once only when the caller is already the main thread, so this
    // one is queued. Joining before the pump fixes its place after "queued".
    std::thread other([&] { VynThreadMgr::RunInMainThread([&] { ran.push_back("from a worker"); }, true); });
    other.join();
    EXPECT_TRUE(VynThreadMgr::IsMainThread());
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(ran, (std::vector<std::string>{"inline", "queued", "from a worker"}));
}

TEST_F(VynThreadMgrTest, ActionsRunInTheOrderTheyWereHandedIn) {
    std::vector<int> ran;
    // Taking turns: the order of the hand-overs, whichever thread made them.
    for (int i = 0; i < 6; ++i)
        std::thread([&ran, i] { VynThreadMgr::RunInMainThread([&ran, i] { ran.push_back(i); }); }).join();
    // An action that hands in another: that one waits for the next pump.
    VynThreadMgr::RunInMainThread([&] { VynThreadMgr::RunInMainThread([&] { ran.push_back(100); }); });
    // A pump runs only what was queued when it began. The outer action queues the one that adds
    // 100, so this call ends with 0 to 5 and the next adds 100.
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(ran.back(), 100);

    // At once from eight threads: every action runs once, each thread's in its order.
    constexpr int kThreads = 8, kEach = 2000;
    // Each thread's actions append only to their own inner vector, and they all run on the pumping
    // thread, so no lock is needed. One FixedUpdate must drain all 8 * 2000 = 16000 actions.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < kEach; ++i) VynThreadMgr::RunInMainThread([&seen, t, i] { seen[t].push_back(i); });
        });
    for (auto& t : threads) t.join();
    VynThreadMgr::FixedUpdate();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(VynThreadMgrTest, AThrowingActionLeavesTheRestForTheNextPump) {
    std::vector<std::string> ran;
    VynThreadMgr::RunInMainThread([&] { ran.push_back("first"); });
    VynThreadMgr::RunInMainThread([] { throw std::runtime_error("boom"); });
    VynThreadMgr::RunInMainThread([&] { ran.push_back("third"); });
    // The exception reaches the caller of FixedUpdate. The action that threw is gone from the
    // queue, while "third" keeps its place ahead of "later", which is queued afterwards.
    EXPECT_THROW(VynThreadMgr::FixedUpdate(), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    VynThreadMgr::RunInMainThread([&] { ran.push_back("later"); });
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "later"}));
}

TEST_F(VynThreadMgrTest, TheHubPumpsEveryTenthOfRealTime) {
    LogUtil::SetInternalLogEnable(true);
    auto* hub = V3SDKManager::Instance();
    hub->RegisterUpdate();
    hub->RegisterUpdate();
    EXPECT_EQ(logs().Count("Start register new Update."), 1);
    EXPECT_EQ(logs().Count("already has register update"), 1);
    Host::GameObject* host = world().Find("VYNCoroutineMgr");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(Vyn::VYNCoroutineMgr::Instance()->gameObject(), host);

    int runs = 0;
    VynThreadMgr::RunInMainThread([&] { ++runs; });
    // Five steps make 0.08 s, short of the tenth; two more make 0.112 s, and the pump runs.
    Step(5, 0.016f);
    EXPECT_EQ(runs, 0);
    Step(2, 0.016f);
    EXPECT_EQ(runs, 1);

    // Frozen game time: the pump goes on, on real time.
    Host::Time::SetTimeScale(0.0f);
    VynThreadMgr::RunInMainThread([&] { ++runs; });
    // The wait starts again from zero after a pump. Six steps make 0.096 s and nothing runs; had
    // the 0.012 s left over from the first wait been carried on, the total of 0.108 s would have
    // pumped here.
    Step(6, 0.016f);
    EXPECT_EQ(runs, 1);
    Step(1, 0.016f);
    EXPECT_EQ(runs, 2);
    Host::Time::SetTimeScale(1.0f);

    // What an action throws is logged and the pump goes on.
    VynThreadMgr::RunInMainThread([] { throw std::runtime_error("boom"); });
    VynThreadMgr::RunInMainThread([&] { ++runs; });
    // Seven steps give one pump, which ends at the throwing action. The counter stays queued and
    // needs the next seven steps, which bring runs to 3.
    Step(7, 0.016f);
    EXPECT_EQ(logs().Count("SDKManager FixedUpdate cause exception, e = boom"), 1);
    Step(7, 0.016f);
    EXPECT_EQ(runs, 3);
}

TEST_F(VynThreadMgrTest, ThePumpFlushesTheLogWhenAFlushIsDue) {
    V3SDKManager::Instance()->RegisterUpdate();
    LogUtil::SetCollectLogEnable(true);
    LogUtil::I()->Log("pumped");
    auto cache = Vyn::Utils::LogCache::Instance();
    // Ten steps make 0.16 s, enough for a pump, yet no file appears because no flush is due.
    // WaitForFlush comes before each look at the file so the check does not depend on timing.
    Step(10, 0.016f);
    cache->WaitForFlush();
    EXPECT_FALSE(std::filesystem::exists(cache->CachePath()));
    Advance(61);
    Step(7, 0.016f);
    cache->WaitForFlush();
    EXPECT_NE(ReadFile(cache->CachePath()).find("[sdkvyn] pumped\n"), std::string::npos);
}

TEST_F(VynThreadMgrTest, WorkerThreadsStopWhenAskedAndAreJoinedAtTheEnd) {
    std::atomic<bool> stopped{false};
    // The flag is set after the loop, so a true value proves that the function ended by itself
    // after the stop request.
    auto loopUntilStopped = [&stopped](std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopped = true;
    };
    const int id = VynThreadMgr::OpenThread(loopUntilStopped);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(VynThreadMgr::HasThread(id));
    // Closing forgets the id at once, even if the function is still on its way out, which is why
    // stopped is checked only after the restart below. An unknown id is ignored.
    VynThreadMgr::CloseThread(id);
    VynThreadMgr::CloseThread(12345);
    EXPECT_FALSE(VynThreadMgr::HasThread(id));

    // One that ends by itself is forgotten at the next pump.
    std::atomic<bool> done{false};
    const int brief = VynThreadMgr::OpenThread([&done](std::stop_token) { done = true; }, false);
    // The limit on tries makes a thread that is not forgotten fail the test instead of hanging it.
    for (int i = 0; i < 100000 && VynThreadMgr::HasThread(brief); ++i) {
        std::this_thread::yield();
        VynThreadMgr::FixedUpdate();
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(VynThreadMgr::HasThread(brief));

    // Zero is the answer for a thread that could not be opened, so a real id has to be above zero.
    EXPECT_EQ(VynThreadMgr::OpenThread(nullptr), 0);
    EXPECT_TRUE(logs().Contains("线程创建失败，error = threadFun is null, fun = null", Host::LogType::Warning));

    std::atomic<bool> runningStopped{false};
    VynThreadMgr::OpenThread([&runningStopped](std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runningStopped = true;
    });
    // Nobody closed the second looping thread, so the restart must itself ask it to stop and join
    // it. Both functions write to locals of this test and must have ended before it returns.
    RestartHost();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(runningStopped);
}

}  // namespace
