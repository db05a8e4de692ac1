/*
 * Drives whole frames through the fixture's host and checks what the loop did: physics steps,
 * clocks, hook order, presenter calls, quitting, frame counts, pacing and load hooks. Most tests
 * move a virtual clock with Step, so their times are exact up to rounding; the paced test runs on
 * the real clock and checks only a lower bound. Callbacks append to a local list whose order is
 * then compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/input/Input.h"
#include "host/input/InputInjector.h"
#include "host/loop/LoadHooks.h"
#include "host/scene/SceneManager.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

struct StepCounter : Behaviour {
    int fixed = 0;
    int frames = 0;
    std::vector<float> fixedDeltas;
    void FixedUpdate() override {
        ++fixed;
        // Read inside the step, where DeltaTime must give the fixed step and not the frame's
        // length.
        fixedDeltas.push_back(Time::DeltaTime());
    }
    void Update() override { ++frames; }
};

class LoopTest : public Testing::HostFixture {};

TEST_F(LoopTest, PhysicsStepsFollowScaledTime) {
    struct Case {
        float fps;
        float timeScale;
        int frames;
        int expectedSteps;
    } cases[] = {
        {50, 1, 50, 50},    // one step a frame
        {60, 1, 60, 50},    // 1 s of time owes 50 steps of 0.02 s
        {30, 1, 30, 50},    // one or two a frame
        {60, 0.5f, 120, 50},
        {60, 0, 60, 0},     // a paused game runs none
        {2, 1, 2, 33},      // frames longer than 1/3 s count only 1/3 s: 16 steps each (+1 rounding)
    };
    for (const auto& c : cases) {
        // A fresh host per case sets clocks, time scale and leftover physics time back to the
        // start.
        RestartHost();
        auto* counter = Create("c")->AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        Step(c.frames, 1.0f / c.fps);
        // One step of slack, since adding up float frame lengths can land just short of or past a
        // step boundary.
        EXPECT_NEAR(counter->fixed, c.expectedSteps, 1) << c.fps << " fps, scale " << c.timeScale;
        EXPECT_EQ(counter->frames, c.frames);
        for (float d : counter->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
        // At 2 fps a frame of 0.5 s is cut to 1/3 s, so two frames give 0.667 s of scaled time, or
        // 33 steps of 0.02 s.
        EXPECT_NEAR(Time::time(), std::min(1.0f / c.fps, 1.0f / 3.0f) * c.frames * c.timeScale, 1e-3);
        EXPECT_LE(Time::FixedTime(), Time::time() + 1e-6f);
    }
}

TEST_F(LoopTest, ClocksAndFrameCount) {
    Time::SetTimeScale(0.5f);
    // Ten frames of 0.1 s make 1 s of real and unscaled time, and 0.5 s of scaled time at scale
    // 0.5.
    Step(10, 0.1f);
    EXPECT_EQ(Time::FrameCount(), 10);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0f, 1e-5f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    Time::SetTargetFrameRate(30);
    EXPECT_FLOAT_EQ(engine().StepDelta(), 1.0f / 30.0f);
}

TEST_F(LoopTest, HooksRunInPhaseAndOrder) {
    std::vector<std::string> seen;
    struct U : Behaviour {
        std::vector<std::string>* seen;
        void Update() override { seen->push_back("Update"); }
        void LateUpdate() override { seen->push_back("LateUpdate"); }
    };
    auto* u = Create("u")->AddComponent<U>();
    // Set before the first Step, because Update writes through this pointer.
    u->seen = &seen;
    auto& loop = engine().loop();
    // Added before the routines hook but expected after it: the order value decides, not the order
    // of adding.
    loop.AddHook(LoopPhase::Update, HookOrder::Tweens, [&] { seen.push_back("tweens"); });
    loop.AddHook(LoopPhase::Update, HookOrder::Routines, [&] { seen.push_back("routines"); });
    loop.AddHook(LoopPhase::LateUpdate, 0, [&] { seen.push_back("after-frame"); });
    loop.AddHook(LoopPhase::EndOfFrame, 0, [&] { seen.push_back("end-of-frame"); });
    const auto id = loop.AddHook(LoopPhase::FrameStart, 0, [&] { seen.push_back("start"); });
    Step(1, 0.001f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "Update", "routines", "tweens", "LateUpdate", "after-frame",
                                              "end-of-frame"}));
    EXPECT_TRUE(loop.RemoveHook(id));
    seen.clear();
    Step(1, 0.001f);
    EXPECT_EQ(seen.front(), "Update");
}

TEST_F(LoopTest, RunStopsOnQuitAndShutsDown) {
    int frames = 0;
    engine().loop().AddHook(LoopPhase::Update, 0, [&] {
        if (++frames == 5) Application::Quit(3);
    });
    bool quitting = false;
    Application::Quitting().Add([&] { quitting = true; });
    // The quit comes in the fifth of up to 100 frames: no sixth begins, and Run returns the code
    // given to Quit.
    EXPECT_EQ(engine().Run(100), 3);
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(quitting);
    EXPECT_TRUE(engine().IsShutDown());
}

TEST_F(LoopTest, APresenterHearsOfEachFrameBeforeItsInputAndAfterItsEnd) {
    // Before a frame, as a window does, it reports a key; after it, it shows what the frame read.
    struct Recorder : FramePresenter {
        std::vector<std::string> seen;
        void BeforeFrame() override {
            seen.push_back("before");
            // The press must reach the frame that follows at once, so Update sees "space" in both
            // frames.
            InputInjector::PressKey(KeyCode::Space);
        }
        void AfterFrame() override { seen.push_back("after"); }
    } presenter;
    std::vector<std::string>& seen = presenter.seen;
    engine().loop().AddHook(LoopPhase::Update, 0, [&] {
        seen.push_back(Input::GetKeyDown(KeyCode::Space) ? "space" : "none");
        // Released in every frame so that the next BeforeFrame makes a new press; GetKeyDown would
        // not report a key that is still held.
        InputInjector::ReleaseKey(KeyCode::Space);
        // The count already includes the running frame here, so this quits during the second one.
        // That frame still reaches "end" and "after" before "quitting".
        if (Time::FrameCount() == 2) Application::Quit();
    });
    engine().loop().AddHook(LoopPhase::FrameEnd, 1000, [&] { seen.push_back("end"); });
    Application::Quitting().Add([&] { seen.push_back("quitting"); });
    engine().SetPresenter(&presenter);
    EXPECT_EQ(engine().Run(5), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "space", "end", "after", "before", "space", "end", "after",
                                              "quitting"}));
    EXPECT_EQ(engine().presenter(), nullptr) << "a host that shut down shows no more frames";
}

TEST_F(LoopTest, FrameCountsGoPastTheIntRange) {
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    // One short of the limit, so the first step lands on it exactly and the next two go past it.
    engine().time().frameCount = kIntMax - 1;
    Step(1);
    EXPECT_EQ(Time::FrameCount(), kIntMax);
    Step(2);
    EXPECT_EQ(Time::FrameCount(), kIntMax) << "the int count stops rather than wrapping";
    EXPECT_EQ(Time::FrameCount64(), kIntMax + 2);
    // Run must still do its three frames once the int count has stopped moving, giving 2 + 3 = 5
    // past the limit.
    EXPECT_EQ(engine().Run(3), 0);
    EXPECT_EQ(Time::FrameCount64(), kIntMax + 5);
}

// Run on the real clock, as the game runs.
class PacedLoopTest : public LoopTest {
protected:
    EngineOptions Options() const override {
        EngineOptions o = LoopTest::Options();
        o.virtualClock = false;
        return o;
    }
};

TEST_F(PacedLoopTest, RunWaitsBetweenFramesToHoldTheTargetRate) {
    struct Case {
        int targetFrameRate;  // -1: unset, which holds 60
        int frames;
    } cases[] = {{-1, 4}, {200, 5}};
    for (const auto& c : cases) {
        Time::SetTargetFrameRate(c.targetFrameRate);
        engine().Run(c.frames);
        // A sleep never ends early, so the frames after the first begin at least one frame length
        // apart on average (a single late frame may shorten the next wait).
        const float rate = c.targetFrameRate > 0 ? static_cast<float>(c.targetFrameRate) : 60.0f;
        // Four frames at 60 have three gaps, at least 0.05 s; five at 200 have four, at least 0.02
        // s. There is no upper bound, so a slow machine does not fail the test; 1e-4 allows for
        // float rounding.
        EXPECT_GE(Time::RealtimeSinceStartup(), (c.frames - 1) / rate - 1e-4f) << c.targetFrameRate;
        EXPECT_EQ(Time::FrameCount(), c.frames);
        RestartHost();
    }
}

}  // namespace

namespace {

TEST_F(LoopTest, LoadHooksRunBeforeAndOnceAfterTheFirstScene) {
    std::vector<std::string> seen;
    Host::LoadHooks::Register(Host::LoadHookPhase::BeforeFirstScene, [&] {
        seen.push_back(std::string("before:") + (Host::World::Current() ? "world" : "none"));
    });
    Host::LoadHooks::Register(Host::LoadHookPhase::AfterFirstScene, [&] {
        seen.push_back("after:" + std::to_string(Host::World::Current()->FindObjectsOfType<Host::Transform>().size()));
    });
    // The fixture's host was already up when the hooks were registered, so only a restart runs the
    // first one.
    RestartHost();
    EXPECT_EQ(seen, (std::vector<std::string>{"before:world"}));
    Host::SceneManager::Register("First", [](Host::Scene&) { Host::GameObject::Create("made"); });
    Host::SceneManager::LoadScene("First");
    Host::SceneManager::LoadScene("First");
    // "after:1" counts the Transform of "made", so the hook ran once the scene was filled; the
    // second load adds no entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"before:world", "after:1"}));
    // The hooks outlive a host and hold a reference to the local list, so they must go before it
    // does.
    Host::LoadHooks::Clear();
}

}  // namespace
