// The title scene on the stepped clock with a seeded random: the drawn intro length, skipping,
// the still-image video, the entry and registration events, the preload wait and the switch to
// the game scene, and the shimmer's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Manager/ScenePreloadManager.h"
#include "game/Script/Game/UI/LoginSceneController.h"
#include "game/tests/Configured.h"
#include "game/tests/HudFixture.h"
#include "host/device/SystemInfoOverride.h"
#include "host/effects/Random.h"
#include "host/input/InputInjector.h"
#include "host/object/GameObject.h"
#include "host/scene/SceneManager.h"
#include "host/testing/ContentFixture.h"
#include "integration/Script/Analytics/AdjustAnalytics.h"
#include "integration/Script/Analytics/AdjustSettings.h"
#include "platform/sdk/Adjust.h"

namespace {

using GameTest::AddConfigured;

// Takes the preload manager's start over and does nothing, so that it never reports.
class SilentPreload : public Brask::HotFix::IPatchTarget {
public:
    // The patch is active exactly as long as this object lives, so a test has to create it before
    // the manager whose start it should catch.
    SilentPreload() { Brask::HotFix::PatchHook::Install(this); }
    ~SilentPreload() override { Brask::HotFix::PatchHook::Uninstall(this); }
    // Returning a value, even an empty Any, marks the call as handled, so the manager's own start
    // does not run. nullopt lets every other patched method go on as usual.
    std::optional<Host::Any> CallPatch(int number, std::initializer_list<Host::Any>) override {
        if (number == Brask::HotFix::PatchNo::ScenePreloadManager_PreloadSceneResourcesAsync) return Host::Any{};
        return std::nullopt;
    }
};

class LoginSceneTest : public Host::Testing::ContentFixture {
protected:
    // The scenes are registered with empty builders, so loading one by name works and leaves each
    // test to add its own objects. The random is seeded last, after the first frame, so that every
    // test starts from the same state.
    void SetUp() override {
        ContentFixture::SetUp();
        recorder = std::make_unique<GameTest::UserEventRecorder>();
        Host::SceneManager::Register("Title", [](Host::Scene&) {});
        Host::SceneManager::Register("GameScene", [](Host::Scene&) {});
        ASSERT_TRUE(Host::SceneManager::LoadScene("Title"));
        Step();
        Host::Random::InitState(56);
    }
    void TearDown() override {
        // The engine goes first, while the recorder is still there for anything the scene's
        // objects send as they end.
        engine().Shutdown();
        recorder.reset();
        ContentFixture::TearDown();
    }
    Host::CanvasGroup* Group(const std::string& name) {
        // The RectTransform is added along with the group because Title() reads it back for
        // titleRectTransform. The chain returns to gameObject() since AddComponent answers the
        // component, not its object.
        return Create(name)->AddComponent<Host::RectTransform>()->gameObject()->AddComponent<Host::CanvasGroup>();
    }
    // The groups are made before the controller, and `setup` runs after the default wiring, so a
    // test can override any of the fields set here.
    template <typename Setup>
    LoginSceneController* Title(Setup setup) {
        Host::CanvasGroup* mask = Group("Mask");
        Host::CanvasGroup* text = Group("Text");
        Host::CanvasGroup* title = Group("Title");
        return AddConfigured<LoginSceneController>(world(), "Login", [&](LoginSceneController& c) {
            c.blackMaskCanvasGroup = mask;
            c.textCanvasGroup = text;
            c.titleCanvasGroup = title;
            c.titleRectTransform = title->gameObject()->GetComponent<Host::RectTransform>();
            setup(c);
        });
    }
    LoginSceneController* Title() {
        return Title([](LoginSceneController&) {});
    }
    bool InGameScene() const {
        const Host::Scene* active = Host::SceneManager::GetActiveScene();
        return active && active->name() == "GameScene";
    }
    // Steps frames of 0.01 s until the game scene is active; answers the seconds it took.
    float SecondsUntilGameScene(float bound = 60.0f) {
        float t = 0.0f;
        // The bound ends the loop when the switch never comes. The result is then at least
        // `bound`, which lets a caller tell "never switched" from a late switch.
        while (!InGameScene() && t < bound) {
            Step(1, 0.01f);
            t += 0.01f;
        }
        return t;
    }
    // Counts from the start of the test, not since the last visit, so expected numbers have to be
    // running totals.
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(recorder->events.begin(), recorder->events.end(),
                                              [&](const auto& e) { return e.name == name; }));
    }
    std::unique_ptr<GameTest::UserEventRecorder> recorder;
};

TEST_F(LoginSceneTest, TheIntroLengthIsDrawnWithinItsBoundsAndSwappedBoundsAreWarnedAndSwapped) {
    // `min` and `max` are what the controller is given; `low` and `high` are what it should hold
    // after putting them in order.
    struct Case {
        float min, max;
        float low, high;
        bool warned;
    };
    for (const Case& c : {Case{6, 10, 6, 10, false}, Case{12, 8, 8, 12, true}}) {
        // Several seeds are tried, since a single draw could fall within the bounds by chance.
        for (int seed = 0; seed < 5; ++seed) {
            logs().Clear();
            Host::Random::InitState(seed);
            // With autoStart off no intro plays, yet the bounds are still checked and the length
            // is still drawn.
            LoginSceneController* login = Title([&](LoginSceneController& l) {
                l.minTotalDuration = c.min;
                l.maxTotalDuration = c.max;
                l.autoStart = false;
            });
            Step();
            EXPECT_GE(login->totalDuration, c.low) << c.min << " " << c.max << " seed " << seed;
            EXPECT_LE(login->totalDuration, c.high) << c.min << " " << c.max << " seed " << seed;
            EXPECT_EQ(login->minTotalDuration, c.low);
            EXPECT_EQ(login->maxTotalDuration, c.high);
            // The message carries the values as they were given, 12 and 8, so it has to be built
            // before the swap.
            EXPECT_EQ(logs().Contains("[LoginSceneController] 最小时长(12)大于最大时长(8)，交换值"), c.warned);
            EXPECT_TRUE(logs().Contains("[LoginSceneController] 随机生成的总演出时长: "));
            // Removed before the next seed, so that only one controller is at work in each pass.
            world().Destroy(login->gameObject());
            Step();
        }
    }
}

TEST_F(LoginSceneTest, ATapInTheFirstFrameSwitchesAtOnceWithoutWaitingForThePreloadAndASecondTapDoesNothing) {
    for (bool tween : {true, false}) {
        // The pass before ended in the game scene; without going back, InGameScene() would be true
        // from the start and the measured time 0.
        ASSERT_TRUE(Host::SceneManager::LoadScene("Title"));
        Step();
        logs().Clear();
        LoginSceneController* login = Title([&](LoginSceneController& l) { l.useTween = tween; });
        // Pressed before the controller's first frame, so the tap is already there when the intro
        // would begin.
        Host::InputInjector::PressMouseButton(0);
        Step(1, 0.01f);
        Host::InputInjector::ReleaseMouseButton(0);
        // The skip takes effect within the frame of the tap, before the preload has begun; there
        // is then nothing to wait for and the waiting message must stay away.
        EXPECT_FALSE(login->IsPlaying()) << tween;
        EXPECT_FALSE(login->PreloadStarted());
        Step(1, 0.01f);
        // The second tap uses a key instead of the mouse button. The count of 1 for the switch
        // message below shows that it did not start a second switch.
        Host::InputInjector::PressKey(Host::KeyCode::Space);  // during the switch: ignored
        Step(1, 0.01f);
        Host::InputInjector::ReleaseKey(Host::KeyCode::Space);
        const float took = SecondsUntilGameScene();
        // A skip leaves only the 0.2 s pause before the load. Two frames of 0.01 s have passed
        // since the tap's frame, so about 0.18 s remain.
        EXPECT_NEAR(took, 0.2f - 0.02f, 0.03f) << tween;
        EXPECT_FALSE(logs().Contains("[LoginSceneController] 等待预加载完成..."));
        EXPECT_EQ(logs().Count("[LoginSceneController] 跳转到场景: GameScene"), 1) << tween;
    }
}

TEST_F(LoginSceneTest, TheIntroEndsAtItsDrawnLengthAndTheGameSceneLoadsAfterTwoPauses) {
    // No preload manager: the preload counts as completed when it starts.
    for (bool tween : {true, false}) {
        ASSERT_TRUE(Host::SceneManager::LoadScene("Title"));
        Step();
        logs().Clear();
        LoginSceneController* login = Title([&](LoginSceneController& l) { l.useTween = tween; });
        Step(1, 0.01f);
        // Read after the first frame, because the length is drawn when the controller starts.
        const float length = login->totalDuration;
        ASSERT_GE(length, 6.0f);
        // Adds back the one frame stepped before the measuring began.
        const float took = SecondsUntilGameScene() + 0.01f;
        // The stepped intro blinks in whole blinks (0.8 s), so it may run up to one blink longer.
        EXPECT_GE(took, length + 0.4f - 0.02f) << tween;
        // The 0.4 s are two pauses of 0.2 s, one after the intro and one before the load. For a
        // drawn length of 7 s the switch must come between 7.38 and 7.43 s with tweens, and by 8.3
        // s without.
        EXPECT_LE(took, length + 0.4f + (tween ? 0.03f : 0.8f + 0.1f)) << tween;
        EXPECT_TRUE(logs().Contains("[LoginSceneController] ScenePreloadManager未找到，跳过预加载"));
        EXPECT_FALSE(logs().Contains("[LoginSceneController] 等待预加载完成..."));
    }
}

TEST_F(LoginSceneTest, APreloadThatNeverCompletesHoldsTheSwitchForThirtySecondsOfRealTime) {
    // A manager that starts and never reports.
    SilentPreload silent;
    // Added while the patch is installed: the controller finds a manager and starts it, but no
    // completion is ever reported.
    Create("Preloader")->AddComponent<Game::Manager::ScenePreloadManager>();
    // Equal bounds leave the draw no room, which fixes the intro at 6 s and makes the sum below
    // exact.
    LoginSceneController* login =
        Title([](LoginSceneController& l) { l.minTotalDuration = l.maxTotalDuration = 6.0f; });
    Step(1, 0.01f);
    // The preload begins about 1 s into the intro, so by 1.11 s it must have started.
    StepSeconds(1.1f);
    ASSERT_TRUE(login->PreloadStarted());
    EXPECT_FALSE(login->PreloadCompleted());
    EXPECT_TRUE(logs().Contains("[LoginSceneController] 开始预加载场景: GameScene"));
    const float took = 1.11f + SecondsUntilGameScene();
    // The sum is the 6 s intro, a 0.2 s pause, the 30 s time-out and the 0.2 s pause before the
    // load: 36.4 s, well inside the helper's bound of 60 s.
    EXPECT_NEAR(took, 6.0f + 0.2f + 30.0f + 0.2f, 0.1f);
    EXPECT_TRUE(logs().Contains("[LoginSceneController] 等待预加载完成..."));
    EXPECT_TRUE(logs().Contains("[LoginSceneController] 预加载超时，继续场景切换"));
}

// With the switch on, a preload that succeeds while the intro runs switches at once (after the
// pause before the load); a failed one, or the switch off, waits for the intro's end.
TEST_F(LoginSceneTest, ASuccessfulPreloadCanCutTheIntroShort) {
    // `jump` is the controller's switch and `list` says whether the preload finds its data file
    // and can succeed. Only both together cut the intro short.
    struct Case {
        const char* name;
        bool jump, list;
        float seconds;  // until the game scene, from the first frame
    };
    // The list is written before the second case: a failed preload first.
    const Case cases[] = {
        {"no jump after a failed preload", true, false, 6.0f + 0.4f},
        {"jump after a successful preload", true, true, 1.0f + 0.2f},
        {"the switch off", false, true, 6.0f + 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Host::SceneManager::LoadScene("Title"));
        Step();
        logs().Clear();
        // The file must be there before the manager is asked to preload. It names the scene and no
        // assets, so the preload ends almost at once: started at 1 s, it leads to the switch at
        // about 1.2 s.
        if (c.list)
            WriteContent("Resources/Assets/_Ashgrove/AssetData/PreloadList/GameScene_PreloadData.json",
                         R"({"asset": "Game.Data.ScenePreloadData", "fields": {"sceneName": "GameScene"}})");
        Create("Preloader")->AddComponent<Game::Manager::ScenePreloadManager>();
        Title([&](LoginSceneController& l) {
            l.useTween = false;
            l.jumpImmediatelyAfterPreload = c.jump;
            l.minTotalDuration = l.maxTotalDuration = 6.0f;
        });
        Step(1, 0.01f);
        const float took = 0.01f + SecondsUntilGameScene();
        // The intro without tweens blinks in whole blinks (0.8 s), so it may run up to one longer.
        EXPECT_GE(took, c.seconds - 0.03f);
        // The jump does not depend on the blinking and gets only 0.05 s of slack; a full intro
        // gets one blink of 0.8 s plus 0.1 s.
        EXPECT_LE(took, c.seconds + (c.jump && c.list ? 0.05f : 0.9f));
        // The jump message belongs to the early switch alone, while the switch message must come
        // once on either path.
        EXPECT_EQ(logs().Count("[LoginSceneController] 预加载完成，立即跳转场景"), c.jump && c.list ? 1 : 0);
        EXPECT_EQ(logs().Count("[LoginSceneController] 跳转到场景: GameScene"), 1);
    }
}

// Stopping the intro ends it where it stands: taps no longer skip, nothing switches, and the
// preload still runs to its end.
TEST_F(LoginSceneTest, StoppingTheIntroLeavesTheTitleSceneInPlace) {
    LoginSceneController* login =
        Title([](LoginSceneController& l) { l.minTotalDuration = l.maxTotalDuration = 6.0f; });
    Step(1, 0.01f);
    StepSeconds(0.5f);
    // Makes sure an intro was running; otherwise the check after StopAnimation would hold without
    // the call doing anything.
    ASSERT_TRUE(login->IsPlaying());
    login->StopAnimation();
    EXPECT_FALSE(login->IsPlaying());
    // Tapped after the stop: a running intro would take this as a skip and load the game scene 0.2
    // s later.
    Host::InputInjector::PressMouseButton(0);
    Step(1, 0.01f);
    Host::InputInjector::ReleaseMouseButton(0);
    // An answer of 10 or more means the helper ran into its bound. Ten seconds is well past the
    // 6.4 s or so at which this intro would have switched by itself.
    EXPECT_GE(SecondsUntilGameScene(10.0f), 10.0f) << "stopped, yet the game scene loaded";
    EXPECT_FALSE(logs().Contains("[LoginSceneController] 跳转到场景: GameScene"));
}

TEST_F(LoginSceneTest, TheStillImageVideoDelaysTheIntroByTheFullTimeOut) {
    Host::SystemInfoValues values;
    values.systemMemorySize = 512;  // too little: the still image, never ready
    // In force before the video component is made, which chooses between the video and the still
    // image by the memory size.
    Host::SystemInfoOverride memory(values);
    WriteContent("Resources/Videos/login_bg.json",
                 R"({"asset": "Host.VideoClip", "fields": {"length": 2, "frameRate": 4, "width": 64, "height": 36}})");
    auto* video = AddConfigured<LoginVideoBackground>(world(), "Video", [](LoginVideoBackground&) {});
    ASSERT_TRUE(video->IsFallback());
    LoginSceneController* login = Title([&](LoginSceneController& l) {
        l.useTween = false;
        l.videoBackground = video;
        l.minTotalDuration = l.maxTotalDuration = 6.0f;
    });
    Step(1, 0.01f);
    // At 4.91 s the wait is still on: no time-out message, and the mask is fully opaque because no
    // fade has begun.
    StepSeconds(4.9f);
    EXPECT_FALSE(logs().Contains("[LoginSceneController] 视频加载超时，继续播放动画"));
    EXPECT_EQ(login->blackMaskCanvasGroup->alpha(), 1.0f);
    // Crosses the 5 s limit, to 5.11 s.
    StepSeconds(0.2f);
    EXPECT_TRUE(logs().Contains("[LoginSceneController] 视频加载超时，继续播放动画"));
    // The wait counted toward the length; the fades (5.2 s) still run to their end, without blinking.
    const float took = 5.11f + SecondsUntilGameScene();
    // The sum is 5 s of waiting, 5.2 s of fades and two pauses of 0.2 s, 10.6 s. The drawn 6 s are
    // over long before that, but they do not cut the fades.
    EXPECT_NEAR(took, 5.0f + 5.2f + 0.4f, 0.1f);
}

TEST_F(LoginSceneTest, TheEntryIsSentOnEveryVisitAndTheRegistrationOncePerSaveFile) {
    // The counts are totals after the visit, not what the visit itself adds.
    struct Visit {
        bool newSaveFile;
        int entries, registrations;
    };
    // The attribution side counts the new users: one event of the new-user token per registration.
    Platform::Adjust::AdjustStandIn::Reset();
    Qor::AdjustAnalytics::Init(true, "", "gplay");
    const std::string newUser = QorConfig::AdjustSettings::TraceEvent().dnu;
    // Goes through the whole event list on each call and adds 1 for each matching token, so it too
    // answers a running total.
    const auto newUsers = [&newUser] {
        int n = 0;
        for (const auto& e : Platform::Adjust::AdjustStandIn::Events()) n += e.token == newUser;
        return n;
    };
    // Only the third visit starts from a deleted save file. Entries therefore go 1, 2, 3, 4 while
    // registrations go 1, 1, 2, 2.
    for (const Visit& v : {Visit{false, 1, 1}, Visit{false, 2, 1}, Visit{true, 3, 2}, Visit{false, 4, 2}}) {
        // Deleting the file also removes the "Register" flag, which is what keeps later visits
        // from registering again.
        if (v.newSaveFile) Brask::ESDataSave::Inst().DeleteFile();
        ASSERT_TRUE(Host::SceneManager::LoadScene("Title"));
        Step();
        // Entering the scene is what sends the events; no intro has to play for it.
        Title([](LoginSceneController& l) { l.autoStart = false; });
        Step(1, 0.01f);
        Step(1, 0.01f);
        Step(1, 0.01f);
        EXPECT_EQ(Count("LoginEnterGame"), v.entries);
        EXPECT_EQ(Count("register"), v.registrations);
        EXPECT_EQ(newUsers(), v.registrations);
        // The flag has to be stored by the end of each visit, including those that did not
        // register.
        EXPECT_TRUE(Brask::ESDataSave::Inst().Load<bool>("Register", false));
    }
    // Looks at the first of the four entry events; the counts above show that there is one to
    // find.
    const auto entry = std::find_if(recorder->events.begin(), recorder->events.end(),
                                    [](const auto& e) { return e.name == "LoginEnterGame"; });
    EXPECT_EQ(entry->parameter, "EnterGame");
    EXPECT_EQ(entry->attributes.size(), 9u);
}

TEST_F(LoginSceneTest, TheShimmerKeepsBothIntensitiesWithinTheirRangeAndRestsAtTheBaseWhenSkipped) {
    // The effect is put into the profile before the controller exists, so that the controller can
    // pick it up when it starts.
    auto* volume = Create("Volume")->AddComponent<Host::PostProcessVolume>();
    Host::ImageEnhancement* effect = volume->profile()->Add<Host::ImageEnhancement>();
    // The bases and amplitudes are chosen to overshoot: 0.9 + 1 would reach 1.9 and 0.1 - 1 would
    // reach -0.9. Without a limit at both ends the range checks would fail.
    LoginSceneController* login = Title([&](LoginSceneController& l) {
        l.postProcessVolume = volume;
        l.bloomBaseIntensity = 0.9f;
        l.bloomShimmerAmplitude = 1.0f;
        l.flaresBaseIntensity = 0.1f;
        l.flaresShimmerAmplitude = 1.0f;
    });
    Step(1, 0.01f);
    ASSERT_EQ(login->Effect(), effect);
    // Each starts at the opposite end of the range, so the first values read replace them.
    float lowest = 1.0f, highest = 0.0f;
    // 300 frames of 0.02 s give 6 s of shimmer, with both intensities checked in every frame.
    for (int i = 0; i < 300; ++i) {
        Step(1, 0.02f);
        for (float v : {effect->bloomIntensity.value, effect->anamorphicFlaresIntensity.value}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    // Shows that the values really swing close to both ends; a constant intensity would pass the
    // range checks alone.
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
    // Skipping must write the base values back, or the effect would stay wherever the shimmer
    // happened to be.
    login->SkipAnimation();
    Step();
    EXPECT_FLOAT_EQ(effect->bloomIntensity.value, 0.9f);
    EXPECT_FLOAT_EQ(effect->anamorphicFlaresIntensity.value, 0.1f);
}

}  // namespace
