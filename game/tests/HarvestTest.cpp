// Harvesting: the two harvest states, the hero's start and end of a harvest, the swing counter and
// the third swing, the hammer's level gate and the refusal, and the ways out of a harvest.
#include <gtest/gtest.h>

#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UI_CommonTips.h"
#include "game/Script/Game/Unit/FSM/CollectState.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/tests/HarvestFixture.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::UnitState;

class HarvestTest : public HarvestFixture {
protected:
    Game::FSM::CollectState* Collect() { return dynamic_cast<Game::FSM::CollectState*>(hero->FSMCurrentState()); }
    float Facing(ResourceBehavicour* r) {
        return Game::FSM::CollectState::FacingAngle(*hero->transform(), *r->transform());
    }
    // One swing of the clip: the volume opens with `index`, the hammer touches `hits`, it closes.
    void Swing(int index, std::initializer_list<ResourceBehavicour*> hits) {
        hero->OpenToolCollider(index);
        for (ResourceBehavicour* r : hits) hero->ApplyDamage(r);
        hero->HideToolColliderEvent();
    }
    // A zone template without a collider of its own (the zone adds a ball of radius 3).
    static std::shared_ptr<Host::Template> ZoneTemplate() {
        return std::make_shared<Host::Template>(
            nlohmann::json{{"name", "Zone"}, {"components", {{{"type", "AOEDamageZone"}}}}});
    }
    void Remove(ResourceBehavicour* r) {
        world().Destroy(r->gameObject());
        Step(1);
    }
};

TEST_F(HarvestTest, CollectSwingsAtOnceBelowThirtyDegreesAndFromThirtyTurnsFirstAndSwingsBelowTen) {
    struct Case {
        float degrees;
        bool atOnce;
    };
    for (const Case c : {Case{29, true}, Case{30, false}}) {
        Face(c.degrees);
        ResourceBehavicour* rock = Rock(101, {0, 0, 2});
        Rest();
        Step(1);
        ASSERT_EQ(hero->NearestResource(), rock);
        hero->StartCollectingResource(rock);
        ASSERT_EQ(hero->CurrentState(), State::Collect) << c.degrees;
        EXPECT_TRUE(hero->IsInCollectionAnimation());
        EXPECT_EQ(animator->GetInteger("Collect"), c.atOnce ? 1 : 0) << c.degrees;
        EXPECT_EQ(hero->hummer->activeSelf(), c.atOnce) << c.degrees;
        int frames = 0;
        while (animator->GetInteger("Collect") != 1 && frames < 30) {
            Step(1);
            ++frames;
        }
        EXPECT_EQ(animator->GetInteger("Collect"), 1) << c.degrees;
        if (!c.atOnce) {
            EXPECT_LT(Facing(rock), 10);
            EXPECT_GT(frames, 3);  // 3.6 degrees a frame from 30 down below 10
        }
        EXPECT_TRUE(hero->hummer->activeSelf());
        EXPECT_FALSE(hero->idlehummer->activeSelf());
        hero->ExitCollectState();
        EXPECT_EQ(hero->CurrentState(), State::None);
        Remove(rock);
    }
}

TEST_F(HarvestTest, SwingsCountOneTwoThreeOneAndTheThirdHitsHarderSplashingHalfAroundTheMainTargetOnly) {
    hero->collectionAOEPrefab = ZoneTemplate();
    // The third swing: base damage x 1.3 in single precision, halves to even.
    struct Case {
        int level;
        float base, third;
    };
    for (const Case c : {Case{1, 5, 6}, Case{2, 15, 20}, Case{3, 45, 58}}) {
        player->SetHummerLv(c.level);
        ResourceBehavicour* main = Rock(105, {0, 0, 1}, "Main");
        ResourceBehavicour* side = Rock(105, {1, 0, 3}, "Side");
        Rest();
        Step(1);
        ASSERT_EQ(hero->NearestResource(), main);
        hero->StartCollectingResource(main);
        ASSERT_EQ(hero->CurrentState(), State::Collect);
        const int counts[] = {1, 2, 3, 1};
        const int indices[] = {0, 1, 0, 1};
        float expected = 1000;
        for (int i = 0; i < 4; ++i) {
            hero->OpenToolCollider(indices[i]);
            hero->OpenToolCollider(indices[i]);  // the same opening again counts nothing
            EXPECT_EQ(hero->CollectionHitCount(), counts[i]) << c.base << " swing " << i;
            hero->ApplyDamage(main);
            if (i == 2) hero->ApplyDamage(side);  // the same third swing touches both
            expected -= counts[i] == 3 ? c.third : c.base;
            EXPECT_FLOAT_EQ(Health(main), expected) << c.base << " swing " << i;
            hero->HideToolColliderEvent();
        }
        Step(2);  // the zone's query, a frame after its set-up
        // The side resource took the raised blow itself and half of it from the zone, once.
        EXPECT_FLOAT_EQ(Health(side), 1000 - c.third - std::nearbyint(c.third * 0.5f)) << c.base;
        EXPECT_FLOAT_EQ(Health(main), expected) << c.base;  // spared by its own zone
        EXPECT_TRUE(logs().Contains("[AOE] Side 不是主目标，不创建AOE（主目标是 Main）"));
        EXPECT_EQ(logs().Count("[AOE] 在主目标 Main 上创建AOE"), 1);
        logs().Clear();
        hero->ExitCollectState();
        StepSeconds(0.6f);  // the zone's use is over
        Remove(main);
        Remove(side);
    }
}

TEST_F(HarvestTest, AHammerBelowTheResourceLevelRefusesShowsTheNeededLevelAndDealsNothingEvenOnContact) {
    Host::GameObject* uiRoot = Create("UIRoot");
    auto tipView = std::make_shared<Host::Template>(nlohmann::json{
        {"name", "CommonlTips"}, {"components", {{{"type", "UI_CommonTips"}}, {{"type", "Host.Animation"}}}}});
    UIManager* ui = AddConfigured<UIManager>(world(), "UI", [&](UIManager& u) {
        u.root = uiRoot;
        u.uis = {{"CommonlTips", tipView}};
    });
    player->SetHummerLv(2);
    ResourceBehavicour* rock = Rock(102, {0, 0, 2});
    Rest();
    Step(1);
    hero->StartCollectingResource(rock);
    ASSERT_EQ(hero->CurrentState(), State::UnCollect);
    EXPECT_EQ(animator->GetInteger("Collect"), 2);  // already facing: the head shake at once
    EXPECT_TRUE(hero->hummer->activeSelf());

    hero->PlayUncollectSound();
    Host::GameObject* view = ui->GetOpenView("CommonlTips");
    ASSERT_NE(view, nullptr);
    auto* tips = view->GetComponent<UI_CommonTips>();
    EXPECT_EQ(tips->Text(), "Hammer level 3 needed");
    EXPECT_EQ(tips->WorldTarget(), rock->transform());
    EXPECT_EQ(tips->Offset(), Host::Vector3(0, 2, 0));
    EXPECT_EQ(rock->GetHitFeedback()->PlayCount(), 1);

    // The hammer touching it anyway.
    hero->OpenToolCollider(0);
    hero->ApplyDamage(rock);
    tool->OnTriggerEnter(rock->GetComponent<Host::Collider>());
    EXPECT_FLOAT_EQ(Health(rock), 10);

    // No end event: the time-out gives Idle 5 s after entry.
    StepSeconds(4.8f);
    EXPECT_EQ(hero->CurrentState(), State::UnCollect);
    StepSeconds(0.3f);
    EXPECT_EQ(hero->CurrentState(), State::Idle);
    EXPECT_EQ(animator->GetInteger("Collect"), 0);
    EXPECT_FALSE(hero->hummer->activeSelf());
    EXPECT_TRUE(hero->idlehummer->activeSelf());
    EXPECT_FALSE(hero->IsInCollectionAnimation());
    EXPECT_TRUE(logs().Contains("[UnCollect超时保护] UnCollect状态持续时间过长(", Host::LogType::Warning));
}

TEST_F(HarvestTest, TheRefusalEndsAtItsEndEventAndAnEventWithinATenthOfASecondOfTheLastIsDropped) {
    player->SetHummerLv(1);
    ResourceBehavicour* rock = Rock(102, {0, 0, 2});
    Rest();
    Step(1);
    hero->StartCollectingResource(rock);
    ASSERT_EQ(hero->CurrentState(), State::UnCollect);
    hero->UnCollectEnd();
    EXPECT_EQ(hero->CurrentState(), State::Idle);
    EXPECT_FALSE(hero->IsInCollectionAnimation());
    hero->StartCollectingResource(rock);
    Step(1, 0.05f);
    hero->AnimationEvent_UnCollectEnd();  // 0.05 s after the last accepted one
    EXPECT_EQ(hero->CurrentState(), State::UnCollect);
    Step(1, 0.05f);
    hero->AnimationEvent_UnCollectEnd();
    EXPECT_EQ(hero->CurrentState(), State::Idle);
    EXPECT_EQ(logs().Count("[采集修复] UnCollectAction动画事件触发，切换到Idle状态"), 2);
}

TEST_F(HarvestTest, ATargetThatDiesMidSwingIsSwitchedAtTheSwingsEndAndTheNewOneIsCheckedAfterTurning) {
    // The next resource stands to the hero's right; the hammer breaks the first and, or not, the next.
    struct Case {
        int nextId;
        State after;
        const char* line;
    };
    for (const Case c :
         {Case{101, State::Collect, "[目标切换] 转身完成，工具等级足够，开始攻击"},
          Case{102, State::UnCollect, "[目标切换] 转身完成后发现工具等级不足：需要3，当前1，切换到UnCollect"}}) {
        player->SetHummerLv(1);
        ResourceBehavicour* first = Rock(101, {0, 0, 1}, "First");
        ResourceBehavicour* next = Rock(c.nextId, {3, 0, 0}, "Next");
        Face(0);
        Rest();
        Step(1);
        hero->StartCollectingResource(first);
        ASSERT_EQ(hero->CurrentState(), State::Collect);
        hero->OpenToolCollider(0);
        first->Unit()->attribute->TakeDamage(10, nullptr);  // dies in the swing
        Step(1);
        ASSERT_NE(Collect(), nullptr);
        EXPECT_TRUE(Collect()->IsTargetDead());
        EXPECT_TRUE(logs().Contains("[CollectState] 检测到目标死亡: First"));
        EXPECT_EQ(animator->GetInteger("Collect"), 1);  // the swing goes on
        hero->AnimationEvent_CollectEnd();
        ASSERT_EQ(hero->CurrentState(), State::Collect);
        EXPECT_EQ(Collect()->GetTarget(), next->gameObject());
        EXPECT_TRUE(logs().Contains("[目标切换] 采集目标切换到: Next，保持采集动画状态"));
        StepSeconds(3);  // a quarter turn at 3.6 degrees a frame
        EXPECT_EQ(hero->CurrentState(), c.after) << c.nextId;
        EXPECT_TRUE(logs().Contains(c.line)) << c.nextId;
        EXPECT_LT(Facing(next), 10);
        hero->ForceResetCollectionState();
        static_cast<Behaviour*>(hero)->ChangeState(State::None);
        logs().Clear();
        Remove(next);
    }
}

TEST_F(HarvestTest, AHarvestStartsWhenTheHeroComesToRestAndEndsWhenItMovesOrABattleBegins) {
    ResourceBehavicour* rock = Rock(105, {0, 0, 1});
    Step(1);
    hero->TriggerCollectionCheck();  // the base slot is not Idle yet
    Rest();
    hero->TriggerCollectionCheck();  // one check a frame, refused or not
    EXPECT_EQ(hero->CurrentState(), State::None);
    // The animator's speed falling to rest starts it, once in the frame.
    animator->SetFloat("MoveSpeed", 1);
    Step(1);
    animator->SetFloat("MoveSpeed", 0);
    Step(1);
    EXPECT_EQ(hero->CurrentState(), State::Collect);
    EXPECT_TRUE(logs().Contains("[采集检测] 检测到资源在范围内！目标: Rock, 直接开始采集"));
    EXPECT_EQ(hero->LastResource(), rock);

    // Moving in a swing: the movement control clears the flag and the hero runs; the next
    // frame's check leaves the harvest.
    hero->SetIsInCollectionAnimation(false);
    hero->HideToolCollider();
    static_cast<Behaviour*>(hero)->ChangeBaseState(State::Run);
    Step(1);
    EXPECT_EQ(hero->CurrentState(), State::None);
    EXPECT_EQ(animator->GetInteger("Collect"), 0);
    EXPECT_FALSE(hero->hummer->activeSelf());
    EXPECT_TRUE(logs().Contains("[采集状态检查] 玩家基础状态不是Idle（当前: Run），退出采集状态"));

    // At rest again, then an enemy comes in range: Attack, with the harvest cleared.
    Rest();
    hero->TriggerCollectionCheck();
    ASSERT_EQ(hero->CurrentState(), State::Collect);
    map->SetEnemyInRangeList({Enemy({2, 0, 0})});
    Step(1);
    EXPECT_EQ(hero->CurrentState(), State::Attack);
    EXPECT_EQ(animator->GetInteger("Collect"), 0);
    EXPECT_FALSE(hero->hummer->activeSelf());
    EXPECT_FALSE(hero->IsInCollectionAnimation());
}

}  // namespace
}  // namespace GameTest
