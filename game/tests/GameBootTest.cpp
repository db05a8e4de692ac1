// The boot object: its start-up order, the heartbeat across scene loads, "logout" on quit, the
// scene music table, and the base information its events carry in the first scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Qor/GameApp.h"
#include "game/Script/Qor/GameBoot.h"
#include "game/Script/Qor/PlatformInfo.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/HudFixture.h"
#include "host/audio/AudioSource.h"
#include "host/object/GameObject.h"
#include "host/scene/SceneManager.h"
#include "host/testing/ContentFixture.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace {

namespace PatchNo = Brask::HotFix::PatchNo;

// Boots the game's start-up object in a bare engine and checks what it leaves behind: the order of
// calls, recorded user events, the audio source's state and the log. The fixture registers three
// empty scenes and records events; each test that needs the boot loads a scene first, then makes
// the boot, because its music and its survival depend on scene loads. Time is stepped by hand, so
// the heartbeat's waits can be bracketed closely. Shutting the engine down sends the last event,
// so the recorder has to outlive it.
class GameBootTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        recorder = std::make_unique<GameTest::UserEventRecorder>();
        Host::SceneManager::Register("First", [](Host::Scene&) {});
        Host::SceneManager::Register("Second", [](Host::Scene&) {});
        Host::SceneManager::Register("Third", [](Host::Scene&) {});
    }
    void TearDown() override {
        engine().Shutdown();  // the boot's "logout" still finds the recorder
        recorder.reset();
        // Both outlive the engine, so they are released here; otherwise the next test would find
        // the UDID already allowed and the app already initialized.
        Qor::PlatformInfo::Release();
        Qor::GameApp::Release();
        ContentFixture::TearDown();
    }
    GameBoot* MakeBoot(std::vector<SceneMusicMapping> rows = {}) {
        Host::GameObject* go = Create("GameBoot");
        // Added to an inactive object, the component does not awake until SetActive(true) below,
        // so the music table is filled before the boot first reads it.
        go->SetActive(false);
        GameBoot* boot = go->AddComponent<GameBoot>();
        boot->sceneMusicMappings = std::move(rows);
        go->SetActive(true);
        return boot;
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(recorder->events.begin(), recorder->events.end(),
                                              [&](const auto& e) { return e.name == name; }));
    }
    std::unique_ptr<GameTest::UserEventRecorder> recorder;
};

TEST_F(GameBootTest, StartUpAllowsTheUdidBeforeTheAppStartsAndKeepsTheBootAcrossScenes) {
    // Made before the boot, as the calls of interest happen while MakeBoot activates the object.
    GameTest::CallRecorder calls;
    ASSERT_TRUE(Host::SceneManager::LoadScene("First"));
    Step();
    GameBoot* boot = MakeBoot();
    // Only these three calls are kept, in the order they came, so other calls in between do not
    // matter but a swap or a repeat fails.
    EXPECT_EQ(
        calls.Only({PatchNo::GameBoot_Awake, PatchNo::PlatformInfo_MarkUDIDAvailable, PatchNo::GameApp_Init}),
        (std::vector<int>{PatchNo::GameBoot_Awake, PatchNo::PlatformInfo_MarkUDIDAvailable, PatchNo::GameApp_Init}));
    EXPECT_TRUE(Qor::PlatformInfo::I().UDIDAvailable());
    EXPECT_TRUE(Qor::GameApp::Initialized());
    EXPECT_TRUE(logs().Contains("SDK.Init Start ...."));
    // The other side of that order: nothing asked for the UDID before it was allowed.
    EXPECT_FALSE(logs().Contains("UDID service not available for now"));
    EXPECT_EQ(GameBoot::Instance(), boot);
    EXPECT_EQ(GameBoot::LogoRoot(), boot->gameObject());
    EXPECT_NE(boot->gameObject()->GetComponent<CrashReporterStartup>(), nullptr);
    const Host::AudioSource* source = boot->gameObject()->GetComponent<Host::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop());
    EXPECT_FALSE(source->playOnAwake());

    ASSERT_TRUE(Host::SceneManager::LoadScene("Second"));
    Step();
    EXPECT_TRUE(Host::IsAlive(boot));
}

TEST_F(GameBootTest, TheHeartbeatGoesAHundredthAfterTheFirstFrameThenEverySixtyAndAHundredthAcrossLoads) {
    ASSERT_TRUE(Host::SceneManager::LoadScene("First"));
    Step();
    GameBoot* boot = MakeBoot();
    Step(1, 0.005f);  // the first frame: the routine starts waiting
    EXPECT_EQ(Count("heartbeat"), 0);
    Step(1, 0.005f);
    EXPECT_EQ(Count("heartbeat"), 0);
    // The wait of 0.01 s began in the first frame: the second brings it to 0.005 and this one to
    // 0.01, when the event goes out.
    Step(1, 0.005f);
    EXPECT_EQ(Count("heartbeat"), 1);
    ASSERT_FALSE(recorder->events.empty());
    EXPECT_EQ(recorder->events.back().parameter, "HeartbeatCoroutine");
    EXPECT_EQ(recorder->events.back().attributes.size(), 9u);

    ASSERT_TRUE(Host::SceneManager::LoadScene("Second"));
    // The next beat is due 60 + 0.01 s after the first: 59.9 s falls short of it, and 0.2 s more
    // makes 60.1 and passes it. A wait restarted or doubled by the scene load would break the
    // count.
    StepSeconds(59.9f);
    EXPECT_EQ(Count("heartbeat"), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(Count("heartbeat"), 2);
    ASSERT_TRUE(Host::SceneManager::LoadScene("Third"));
    StepSeconds(60.1f);
    EXPECT_EQ(Count("heartbeat"), 3);
    EXPECT_TRUE(Host::IsAlive(boot));
    EXPECT_EQ(Count("logout"), 0);
}

TEST_F(GameBootTest, SceneMusicFirstRowCountsTheSameClipPlaysOnAndNoClipStopsIt) {
    const auto a = Host::AudioClip::Create("a", 100), b = Host::AudioClip::Create("b", 100);
    ASSERT_TRUE(Host::SceneManager::LoadScene("First"));
    Step();
    // "Second" has two rows and the first, with b, must win. "Third" has a row without a clip,
    // while "Nowhere" below has no row at all; both end in silence.
    GameBoot* boot = MakeBoot({{"First", a}, {"Second", b}, {"Second", a}, {"Third", nullptr}});
    const Host::AudioSource* source = boot->gameObject()->GetComponent<Host::AudioSource>();
    StepSeconds(1);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), a);
    const float played = source->time();
    EXPECT_GT(played, 0.5f);
    boot->PlayMusicForScene("First");  // the first scene is looked up again: no restart
    // A restart would put the time back to 0, below the half second and more already played.
    EXPECT_GE(source->time(), played);

    ASSERT_TRUE(Host::SceneManager::LoadScene("Second"));
    Step();
    EXPECT_EQ(source->clip(), b);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(Host::SceneManager::LoadScene("Third"));
    Step();
    EXPECT_FALSE(source->isPlaying());
    // After the silence of "Third" the source must start again, not just hold the right clip.
    boot->PlayMusicForScene("Second");
    EXPECT_TRUE(source->isPlaying());
    boot->PlayMusicForScene("Nowhere");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(logs().Contains("缺少 AudioSource"));
}

TEST_F(GameBootTest, QuittingSendsLogoutOnce) {
    ASSERT_TRUE(Host::SceneManager::LoadScene("First"));
    Step();
    MakeBoot();
    StepSeconds(0.1f);
    engine().Shutdown();
    // Counted before TearDown, which shuts the engine down a second time.
    EXPECT_EQ(Count("logout"), 1);
    EXPECT_EQ(recorder->events.back().parameter, "OnApplicationQuit");
}

TEST_F(GameBootTest, TheFirstScenesBaseInformationHasTheDeviceButNoProgress) {
    // No boot runs in this test, so the UDID is allowed by hand; the first entry is expected to
    // hold it.
    Qor::PlatformInfo::I().MarkUDIDAvailable(true);
    const std::vector<std::string> info = PlayerManager::GetBaseInfo();
    ASSERT_EQ(info.size(), 9u);
    EXPECT_EQ(info[0], Vyn::Foundation::GetUDID());
    EXPECT_FALSE(info[0].empty());
    EXPECT_EQ(info[1], Qor::PlatformInfo::I().GetAndroidID());
    // Entries 3 to 7 are blank, not left out, so the list keeps its nine places even without
    // progress.
    for (int i = 3; i <= 7; ++i) EXPECT_EQ(info[i], "") << i;
    // Six separators mean seven fields in the last entry, and the search at position 0 below
    // checks that the platform's name comes first.
    EXPECT_EQ(std::count(info[8].begin(), info[8].end(), '&'), 6) << info[8];
    EXPECT_EQ(info[8].rfind("LinuxDesktop&", 0), 0u) << info[8];
}

}  // namespace
