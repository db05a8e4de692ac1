// The hero in battle: the battle sensor's list, targeting and the lock marker, the swing guard
// and the state repair, auto-heal and the knockback's repair.
#include <gtest/gtest.h>

#include "game/Script/Game/Unit/Behaviour/PlayerBattleTrigger.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBattleTriggerConfig.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/tests/MapFixture.h"
#include "host/anim/AnimationEvent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/object/Transform.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::UnitState;

// Each test starts with the hero from SetUp on a fresh map and moves time on with Step, so any
// effect the frame loop produces shows only after the next Step. Direct calls such as ChangeState
// are checked without one.
class HeroBattleTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        hero = Hero();
    }
    // Puts the enemy in the map's global list for the sensor to find. The targeting tests create
    // no sensor and write the in-range list themselves with SetEnemyInRangeList.
    EnemyBehaviour* Listed(Host::Vector3 at, const std::string& name = "Enemy") {
        EnemyBehaviour* e = Enemy(at, 10, name);
        map->AddEnemyToGlobalList(e);
        return e;
    }
    PlayerBattleTrigger* Sensor() { return Create("Sensor")->AddComponent<PlayerBattleTrigger>(); }
    // True for exactly one entry, so a duplicate fails an expectation of presence just as an
    // absence does. False therefore means either missing or listed more than once.
    bool InRange(EnemyBehaviour* e) {
        int n = 0;
        for (const auto& ref : map->EnemyInRangeList()) n += ref.Get() == e;
        return n == 1;
    }

    PlayerBehaviour* hero = nullptr;
};

TEST_F(HeroBattleTest, TheSensorListsUpToTheDistanceOnceAndDropsWhatLeavesWithinAnInterval) {
    PlayerBattleTrigger* sensor = Sensor();
    EnemyBehaviour* edge = Listed({0, 0, 5}, "Edge");
    EnemyBehaviour* beyond = Listed({0, 0, 5.01f}, "Beyond");
    EnemyBehaviour* walker = Listed({3, 0, 0}, "Walker");
    Step(2);
    EXPECT_TRUE(InRange(edge));
    EXPECT_FALSE(InRange(beyond));
    EXPECT_TRUE(InRange(walker));
    EXPECT_TRUE(logs().Contains("[PlayerBattleTrigger] 敌人进入攻击范围: Edge"));
    // Reports an enemy that is already listed; InRange would turn false if this added a second
    // entry.
    sensor->OnEnemyInRange(walker);
    EXPECT_TRUE(InRange(walker));  // never twice
    Step(3);
    EXPECT_TRUE(InRange(edge));  // at the distance it stays

    walker->transform()->SetPosition({6, 0, 0});
    Step(1, 0.12f);  // one interval and a step later
    EXPECT_FALSE(InRange(walker));
    EXPECT_TRUE(logs().Contains("[PlayerBattleTrigger] 敌人离开攻击范围: Walker"));

    // The volume follows the hero's distance on the next frame, the list on the next detection.
    ASSERT_NE(sensor->SphereCollider(), nullptr);
    EXPECT_FLOAT_EQ(sensor->SphereCollider()->radius(), 5);
    // Beyond has not moved: at 5.01 it was outside 5, and raising the distance to 6 is what brings
    // it into the list.
    hero->SetAttackDistance(6);
    Step(1);
    EXPECT_FLOAT_EQ(sensor->SphereCollider()->radius(), 6);
    EXPECT_TRUE(InRange(beyond));
}

TEST_F(HeroBattleTest, ASensorConfigSetsIntervalAndMaskAndTheIntervalHasAFloor) {
    PlayerBattleTrigger* sensor = Sensor();
    PlayerBattleTriggerConfig config;
    // 0.005 lies under the floor and comes out as 0.01, while the mask 8 arrives unchanged. The
    // null trigger below only has to be tolerated.
    config.detectionInterval = 0.005f;
    config.enemyLayerMask = 8;
    config.ApplyToTrigger(sensor);
    config.ApplyToTrigger(nullptr);
    EXPECT_FLOAT_EQ(sensor->DetectionInterval(), 0.01f);
    EXPECT_EQ(sensor->EnemyLayerMask(), 8);
    EXPECT_FLOAT_EQ(PlayerBattleTriggerConfig::GetDefaultConfig()->detectionInterval, 0.1f);
}

TEST_F(HeroBattleTest, TargetingLocksTheNearestStrictlyInsideAndTheEarlierOnATie) {
    // At exactly 5 the sensor test keeps an enemy listed, but targeting does not take it: being in
    // the list is not enough to be locked or to start a battle.
    EnemyBehaviour* atEdge = Enemy({0, 0, 5}, 10, "Edge");
    map->SetEnemyInRangeList({atEdge});
    Step(1);
    EXPECT_EQ(hero->NearestEnemy(), nullptr);
    EXPECT_FALSE(hero->IsInBattle());

    EnemyBehaviour* first = Enemy({3, 0, 0}, 10, "First");
    EnemyBehaviour* second = Enemy({-3, 0, 0}, 10, "Second");
    // First and Second are both 3 from the origin, so their order in this list decides. Swapping
    // them would swap the expected target.
    map->SetEnemyInRangeList({atEdge, first, second});
    Step(1);
    EXPECT_EQ(hero->NearestEnemy(), first);
    EXPECT_TRUE(hero->IsInBattle());
    EXPECT_EQ(hero->CurrentState(), State::Attack);
    EXPECT_TRUE(first->IsLockedHintShown());
    EXPECT_FALSE(second->IsLockedHintShown());

    // A dying target is never kept locked: a dying enemy is not hittable, so the marker moves on
    // to the next at once, and it hides when nobody is left.
    first->SetIsDie(true);
    Step(1);
    EXPECT_EQ(hero->NearestEnemy(), second);
    EXPECT_FALSE(first->IsLockedHintShown());
    map->SetEnemyInRangeList({atEdge, second});
    Step(1);
    EXPECT_EQ(hero->NearestEnemy(), second);
    EXPECT_TRUE(second->IsLockedHintShown());
    // Second stays in the list, this time dead by state and not by the flag used for First. Edge
    // is still listed too but not strictly inside, so no target is left and the hero falls back to
    // Idle.
    second->ChangeState(State::Dead);
    Step(1);
    EXPECT_EQ(hero->NearestEnemy(), nullptr);
    EXPECT_FALSE(second->IsLockedHintShown());
    EXPECT_FALSE(hero->IsInBattle());
    EXPECT_EQ(hero->CurrentState(), State::Idle);
}

TEST_F(HeroBattleTest, TheSwingGuardRefusesLocomotionAndBattleResetsTheSwingFirst) {
    // With the flag set, Idle and Run are each refused with one log line, leaving the state at
    // None. Attack is let through and clears the flag itself.
    hero->SetIsInCollectionAnimation(true);
    hero->ChangeState(State::Idle);
    hero->ChangeState(State::Run);
    EXPECT_EQ(hero->CurrentState(), State::None);
    EXPECT_EQ(logs().Count("[状态切换] 采集动画期间阻止状态切换: "), 2);
    hero->ChangeState(State::Attack);
    EXPECT_FALSE(hero->IsInCollectionAnimation());
    EXPECT_EQ(hero->CurrentState(), State::Attack);

    // Entering battle in a swing.
    hero->ChangeState(State::Idle);
    hero->SetIsInCollectionAnimation(true);
    map->SetEnemyInRangeList({Enemy({2, 0, 0})});
    Step(1);
    EXPECT_FALSE(hero->IsInCollectionAnimation());
    EXPECT_EQ(hero->CurrentState(), State::Attack);
}

TEST_F(HeroBattleTest, BaseRunWithUnCollectIsForcedToNoneAtTheNextPhysicsStep) {
    hero->ChangeBaseState(State::Run);
    hero->SetIsInCollectionAnimation(true);  // as a harvest start sets it: the refusal then holds
    // The qualified name runs Behaviour's own ChangeState without virtual dispatch, so no override
    // in the hero's class has a say while the test builds the Run and UnCollect pair. The base
    // state and the current state are separate slots, which is why they can disagree.
    hero->Behaviour::ChangeState(State::UnCollect);
    Step(1);
    EXPECT_EQ(hero->CurrentState(), State::None);
    EXPECT_TRUE(logs().Contains("[状态保护] 检测到异常状态组合：BaseState=Run, CurrentState=UnCollect，强制修复到None状态",
                                Host::LogType::Warning));
}

TEST_F(HeroBattleTest, AutoHealStartsAfterFiveSecondsAndTheTimerStaysZeroAtFullHealth) {
    Attribute* stats = hero->Unit()->attribute.Get();
    Step(60, 1.0f / 60);
    EXPECT_FLOAT_EQ(hero->NonBattleTimer(), 0);  // full health
    stats->SetHealth(50);
    // 290 steps are about 4.83 s, just short of the five-second wait; the 20 after them bring it
    // to about 5.17 s. The second spent at full health before this must not count, or healing
    // would already have begun here.
    Step(290, 1.0f / 60);
    EXPECT_FLOAT_EQ(stats->Health(), 50);
    EXPECT_FALSE(hero->IsAutoHealing());
    Step(20, 1.0f / 60);
    ASSERT_TRUE(hero->IsAutoHealing());
    const float before = stats->Health();
    Step(1, 1.0f / 60);
    // Healing runs at 5 health per second, so one step of 1/60 s adds about 0.083.
    EXPECT_NEAR(stats->Health() - before, 5.0f / 60, 1e-4f);
    // One more step's 0.083 would carry 99.99 past 100; the health must stop at 100 and the timer
    // return to zero.
    stats->SetHealth(99.99f);
    Step(2, 1.0f / 60);
    EXPECT_FLOAT_EQ(stats->Health(), 100);
    EXPECT_FLOAT_EQ(hero->NonBattleTimer(), 0);
}

TEST_F(HeroBattleTest, AKnockbackEndingOffTheMeshPutsTheHeroBackNearItsStart) {
    Create("Ground")->AddComponent<Host::NavMeshGeometry>()->AddBox({0, -0.5f, 0}, {10, 1, 10});
    hero->ApplyKnockback({1, 0, 0}, 4, 0.3f);
    Step(1);
    EXPECT_TRUE(hero->IsBeingKnockedBack());
    // Moved by hand while the knockback is still running, so that its end finds a position far
    // from the ground box around the origin.
    hero->transform()->SetPosition({40, 0, 0});  // thrown off the mesh
    Step(5);
    EXPECT_FALSE(hero->IsBeingKnockedBack());
    // The tolerance allows a nearby point instead of the exact start.
    EXPECT_LT(Host::Vector3::Distance(hero->transform()->position(), {0, 0, 0}), 1.01f);
    EXPECT_TRUE(logs().Contains("击退结束位置无效，恢复到起始位置", Host::LogType::Warning));
}

TEST_F(HeroBattleTest, AHitPlaysTheFeedbackAndTheThrowEventsAreCalledByName) {
    ASSERT_NE(hero->GetComponent<HitFeedback>(), nullptr);
    Step(1);
    hero->Unit()->attribute->TakeDamage(1, nullptr);
    EXPECT_EQ(hero->GetComponent<HitFeedback>()->PlayCount(), 1);
    Host::GameObject* spear = Create("Spear");
    hero->spearInHand = spear;
    // Handlers are looked up by string, so renaming one would still compile; the expected result
    // of 1 is what would reveal it. ShootEnd hides the spear in the hand and ShootBegin shows it
    // again.
    EXPECT_EQ(Host::CallOnComponents(*hero->gameObject(), "ShootEnd"), 1);
    EXPECT_FALSE(spear->activeSelf());
    EXPECT_EQ(Host::CallOnComponents(*hero->gameObject(), "ShootBegin"), 1);
    EXPECT_TRUE(spear->activeSelf());
    EXPECT_EQ(Host::CallOnComponents(*hero->gameObject(), "ShootStart"), 1);  // no target: nothing
}

}  // namespace
}  // namespace GameTest
