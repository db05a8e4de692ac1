// The hero's battle camera and its sounds: the camera's way back after a fight, the critical-hit
// cooldown, the shout combos, and the hurt cry's vibration under the player's switch.
#include <gtest/gtest.h>

#include <set>

#include "game/Script/Game/Manager/VibrationManager.h"
#include "game/tests/MapFixture.h"
#include "host/device/PlatformKind.h"
#include "host/effects/Random.h"
#include "host/object/Transform.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace GameTest {
namespace {

// Runs the base map set-up before asking for the hero, so every test starts from a map that
// already stands and a hero taken from it.
class HeroPresentationTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        hero = Hero();
    }
    PlayerBehaviour* hero = nullptr;
};

TEST_F(HeroPresentationTest, TheFieldOfViewStaysInBattleUntilAnEndOfBattleFindsNobodyNear) {
    auto* cam = Create("Camera")->AddComponent<Host::VirtualCamera>();
    const Host::Vector3 outside{0, 5, -8};
    cam->SetFollowOffset(outside);
    hero->virtualCamera = cam;
    hero->Init();  // records the camera's values outside battle
    EnemyBehaviour* near = Enemy({3, 0, 0}, 10, "Near");
    EnemyBehaviour* far = Enemy({0, 0, 6}, 10, "Far");
    // The near enemy stands 3 m away and the far one 6 m away; the list handed to the map, not the
    // distance alone, decides which of them count as in range.
    map->SetEnemyInRangeList({near, far});
    StepSeconds(1);
    ASSERT_TRUE(hero->IsInBattle());
    EXPECT_NEAR(cam->lens().fieldOfView, 20, 0.5f);
    EXPECT_NEAR((cam->followOffset() - hero->attackFollowOffset).Magnitude(), 0, 0.1f);

    // Out of battle with an enemy at 6 m: the offsets ease back, the field of view stays.
    map->SetEnemyInRangeList({far});
    StepSeconds(0.5f);
    EXPECT_FALSE(hero->IsInBattle());
    EXPECT_FALSE(hero->CameraResetPending());
    // Exact equality, unlike the tolerance used during battle: the offset must end on the recorded
    // value and not merely approach it.
    EXPECT_EQ(cam->followOffset(), outside);
    StepSeconds(3);
    EXPECT_NEAR(cam->lens().fieldOfView, 20, 0.5f);

    // A later end of battle with nobody within 7.5 m starts the delayed reset.
    map->SetEnemyInRangeList({near});
    // Brings the hero back into battle first, because the reset hangs on a battle ending, not on
    // the list being empty.
    StepSeconds(0.5f);
    map->SetEnemyInRangeList({});
    StepSeconds(0.2f);
    EXPECT_TRUE(hero->CameraResetPending());
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(cam->lens().fieldOfView, 60);
    EXPECT_FALSE(hero->CameraResetPending());
}

TEST_F(HeroPresentationTest, ASecondCriticalHitWithinTheIntervalLogsTheCooldownAndPlaysNothing) {
    hero->critSoundPlayChance = 100;
    // With a single name the logged line is the same whichever clip the draw picks.
    hero->critSoundNames = {"OnlyCrit"};
    hero->PlayCriticalHitSound();
    StepSeconds(3);
    hero->PlayCriticalHitSound();
    EXPECT_EQ(logs().Count("[暴击音效] 播放: OnlyCrit"), 1);
    // 3 s have passed and 2.0 s remain, so the interval is 5 s; the next step of 2.1 s brings the
    // total to 5.1 s, just past it.
    EXPECT_TRUE(logs().Contains("[暴击音效] 间隔不足，跳过播放。剩余冷却: 2.0秒"));
    StepSeconds(2.1f);
    hero->PlayCriticalHitSound();
    EXPECT_EQ(logs().Count("[暴击音效] 播放: OnlyCrit"), 2);
}

TEST_F(HeroPresentationTest, AComboIsThreeDifferentShoutsAndTheNextDiffersFromTheLast) {
    // A fixed seed makes the twenty combos the same on every run.
    Host::Random::InitState(5);
    hero->shoutPlayProbability = 1;
    hero->shoutClips = {"S0", "S1", "S2", "S3", "S4", "S5"};
    // Three zeros can never equal a combo of three different shouts, so the first comparison holds
    // by itself.
    std::array<int, 3> previous{};
    for (int combo = 0; combo < 20; ++combo) {
        for (int hit = 0; hit < 3; ++hit) hero->PlayShoutClipByIndex(hit);
        const std::array<int, 3> drawn = hero->CurrentComboShouts();
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 3u);
        EXPECT_NE(drawn, previous) << combo;
        previous = drawn;
    }

    // A missed chance changes nothing; five names only warn.
    logs().Clear();
    // Below zero, so that even a draw of exactly 0 misses.
    hero->shoutPlayProbability = -1;
    hero->PlayShoutClipByIndex(0);
    EXPECT_EQ(hero->CurrentComboShouts(), previous);
    EXPECT_TRUE(logs().Lines().empty());
    hero->shoutPlayProbability = 1;
    // Leaves five names. Each of the three calls then warns, and the last full combo must survive
    // them.
    hero->shoutClips.pop_back();
    for (int hit = 0; hit < 3; ++hit) hero->PlayShoutClipByIndex(hit);
    EXPECT_EQ(logs().Count("需要配置6个shout音效", Host::LogType::Warning), 3);
    EXPECT_EQ(hero->CurrentComboShouts(), previous);
}

TEST_F(HeroPresentationTest, TheHurtCryVibratesThroughTheManagerAndHonoursItsSwitch) {
    Platform::Android::StandInScope scope;
    Host::Platform::SetKind(Host::PlatformKind::Android);
    auto* vibration = Create("Vibration")->AddComponent<VibrationManager>();
    Step(1);
    hero->hurtClips = {"Hurt1", "Hurt2"};
    using Kind = Platform::Android::VibratorCall::Kind;
    // Collects only the durations of Vibrate calls and skips the other kinds, so the expected
    // lists hold nothing but milliseconds.
    const auto vibrated = [] {
        std::vector<std::int64_t> ms;
        for (const auto& c : Platform::Android::StandIns::Records().vibratorCalls)
            if (c.kind == Kind::Vibrate) ms.push_back(c.milliseconds);
        return ms;
    };
    hero->PlayHurtSound();
    EXPECT_EQ(vibrated(), std::vector<std::int64_t>{100});
    vibration->SetVibrationEnabled(false);
    Step(1);
    hero->PlayHurtSound();
    // Still the one entry from the first cry; a second vibration would make the list {100, 100}.
    EXPECT_EQ(vibrated(), std::vector<std::int64_t>{100});
}

}  // namespace
}  // namespace GameTest
