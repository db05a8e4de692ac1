#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/loop/SystemTimer.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Host::SystemTimer;
using Vyn::V3SDKManager;
using Vyn::VynThreadMgr;
using Vyn::Utils::LogUtil;
using Vyn::Utils::TimerManager;

// The manager on a tick the test gives by hand; main-thread callbacks run at the pump after it.
class TimerManagerTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        VynThreadMgr::Init();
        SystemTimer::SetTickedByHand(true);
        LogUtil::SetInternalLogEnable(true);
        timers = TimerManager::Instance();
        ASSERT_NE(timers, nullptr);
    }

    // `count` ticks, each followed by a pump.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            SystemTimer::TickByHand();
            VynThreadMgr::FixedUpdate();
        }
    }

    std::shared_ptr<TimerManager> timers;
};

TEST_F(TimerManagerTest, ATimerFiresEveryWholeTickAtOrAboveItsInterval) {
    struct Case {
        std::string id;
        float interval;
        int repeat;
        std::vector<int> firedAt;  // ticks 1..12
    };
    const std::vector<Case> cases = {
        {"half", 0.5f, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"one and a half", 1.5f, -1, {2, 4, 6, 8, 10, 12}},
        {"two and a half", 2.5f, -1, {3, 6, 9, 12}},
        {"three times", 2.5f, 3, {3, 6, 9}},
        {"repeat zero", 4.0f, 0, {4, 8, 12}},
    };
    std::vector<std::vector<int>> fired(cases.size());
    int tick = 0;
    for (std::size_t i = 0; i < cases.size(); ++i)
        ASSERT_TRUE(timers->RegisterTimer(
            cases[i].id, cases[i].interval, [&fired, &tick, i] { fired[i].push_back(tick); }, cases[i].repeat));
    for (tick = 1; tick <= 12; ++tick) {
        Tick();
        // Done after its third firing, and dropped at the tick after it.
        if (tick == 9) {
            EXPECT_TRUE(timers->HasTimer("three times"));
        }
        if (tick == 10) {
            EXPECT_FALSE(timers->HasTimer("three times"));
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(fired[i], cases[i].firedAt) << cases[i].id;
}

TEST_F(TimerManagerTest, BadParametersAreRefusedAndRegisterNothing) {
    int fired = 0;
    EXPECT_FALSE(timers->RegisterTimer("zero", 0.0f, [&] { ++fired; }));
    EXPECT_FALSE(timers->RegisterTimer("negative", -2.0f, [&] { ++fired; }));
    EXPECT_FALSE(timers->RegisterTimer("no callback", 1.0f, nullptr));
    EXPECT_FALSE(timers->RegisterTimer("   ", 1.0f, [&] { ++fired; }));
    EXPECT_FALSE(timers->RegisterTimer("", 1.0f, [&] { ++fired; }));
    EXPECT_TRUE(logs().Contains("TimerManager Invalid timer parameters: timerId=zero, interval=0"));
    EXPECT_TRUE(logs().Contains("TimerManager Invalid timer parameters: timerId=negative, interval=-2"));
    EXPECT_TRUE(logs().Contains("TimerManager Invalid timer parameters: timerId=   , interval=1"));
    for (const char* id : {"zero", "negative", "no callback", "   ", ""}) EXPECT_FALSE(timers->HasTimer(id)) << id;
    Tick(3);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerManagerTest, ASecondRegistrationReplacesTheFirstAndCountsFromZero) {
    std::vector<std::string> fired;
    ASSERT_TRUE(timers->RegisterTimer("id", 3.0f, [&] { fired.push_back("first"); }));
    Tick(2);
    ASSERT_TRUE(timers->RegisterTimer("id", 3.0f, [&] { fired.push_back("second"); }));
    EXPECT_TRUE(logs().Contains("TimerManager Timer id already exists, replacing it"));
    EXPECT_TRUE(logs().Contains("TimerManager RegisterTimer timer id=id, interval=3"));
    Tick(2);
    EXPECT_TRUE(fired.empty());
    Tick(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"second"}));
}

TEST_F(TimerManagerTest, RemainingTimePauseAndReset) {
    int fired = 0;
    ASSERT_TRUE(timers->RegisterTimer("heartbeat", 30.0f, [&] { ++fired; }));
    EXPECT_EQ(timers->GetRemainingTime("heartbeat"), 30.0f);
    Tick(10);
    EXPECT_EQ(timers->GetRemainingTime("heartbeat"), 20.0f);
    EXPECT_EQ(timers->GetRemainingTime("unknown"), -1.0f);

    // Paused ticks do not count.
    timers->PauseTimer("heartbeat");
    Tick(25);
    EXPECT_EQ(timers->GetRemainingTime("heartbeat"), 20.0f);
    timers->ResumeTimer("heartbeat");
    Tick(19);
    EXPECT_EQ(fired, 0);
    // A reset in the middle starts the wait again.
    timers->ResetTimer("heartbeat");
    EXPECT_EQ(timers->GetRemainingTime("heartbeat"), 30.0f);
    Tick(29);
    EXPECT_EQ(fired, 0);
    Tick(1);
    EXPECT_EQ(fired, 1);
    // Operations on unknown ids change nothing.
    timers->PauseTimer("unknown");
    timers->ResetTimer("");
    timers->UnregisterTimer("unknown");
    EXPECT_TRUE(timers->HasTimer("heartbeat"));
}

TEST_F(TimerManagerTest, TheBackgroundStopsTheTickAndTheForegroundStartsItAgain) {
    int fired = 0;
    ASSERT_TRUE(timers->RegisterTimer("poll", 2.0f, [&] { ++fired; }));
    Tick(1);
    V3SDKManager* hub = V3SDKManager::Instance();
    hub->FireEvent(V3SDKManager::V3EventType::OnApplicationEnterBackground);
    VynThreadMgr::FixedUpdate();  // the hub delivers at the pump
    EXPECT_EQ(SystemTimer::TickByHand(), 0);
    Tick(5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timers->GetRemainingTime("poll"), 1.0f);
    hub->FireEvent(V3SDKManager::V3EventType::OnApplicationEnterForeground);
    VynThreadMgr::FixedUpdate();
    Tick(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerManagerTest, CallbacksOnTheMainThreadMayUnregisterTheirOwnTimer) {
    int fired = 0;
    ASSERT_TRUE(timers->RegisterTimer("once", 1.0f, [&] {
        ++fired;
        timers->UnregisterTimer("once");
    }));
    // Handed to the main thread: it runs at the pump, not inside the tick.
    SystemTimer::TickByHand();
    EXPECT_EQ(fired, 0);
    VynThreadMgr::FixedUpdate();
    EXPECT_EQ(fired, 1);
    Tick(3);
    EXPECT_FALSE(timers->HasTimer("once"));
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerManagerTest, ACallbackOnTheTickThreadThatThrowsIsLoggedAndCounted) {
    int fired = 0;
    ASSERT_TRUE(timers->RegisterTimer(
        "worker", 1.0f,
        [&] {
            ++fired;
            throw std::runtime_error("broken callback");
        },
        2, false));
    SystemTimer::TickByHand();
    EXPECT_EQ(fired, 1);  // ran inside the tick
    EXPECT_TRUE(logs().Contains("TimerManager Error in timer callback: broken callback"));
    SystemTimer::TickByHand();
    SystemTimer::TickByHand();
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timers->HasTimer("worker"));
}

TEST_F(TimerManagerTest, TheQuitDisposesTheManager) {
    int fired = 0;
    ASSERT_TRUE(timers->RegisterTimer("left", 1.0f, [&] { ++fired; }));
    timers->Dispose();
    EXPECT_FALSE(timers->HasTimer("left"));
    EXPECT_TRUE(timers->RegisterTimer("late", 1.0f, [&] { ++fired; }));
    Tick(3);
    EXPECT_EQ(fired, 0);
    // A new host starts with a manager of its own.
    std::weak_ptr<TimerManager> old = timers;
    timers.reset();
    RestartHost();
    EXPECT_TRUE(old.expired());
    VynThreadMgr::Init();
    SystemTimer::SetTickedByHand(true);
    auto fresh = TimerManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->HasTimer("late"));
}

}  // namespace
