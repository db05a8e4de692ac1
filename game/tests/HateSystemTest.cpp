// The hate table: when it switches, which attacker wins, how idle hate decays, and switching it
// off and on; the manager that lists the tables, hands out one configuration and adds test hate.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/Script/Game/Manager/HateSystemManager.h"
#include "game/Script/Game/Unit/Behaviour/HateSystem.h"
#include "game/tests/MapFixture.h"
#include "host/loop/Time.h"

namespace GameTest {
namespace {

class HateSystemTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        hate = Create("Table")->AddComponent<HateSystem>();
        hate->OnTargetChanged.Add([this](Behaviour* o, Behaviour* n) { switches.emplace_back(o, n); });
        a = MakeVillager(10);
        b = MakeVillager(10);
    }
    float Hate(Behaviour* who) const { return hate->GetHateValue(HateSystem::AttackerId(who)); }

    HateSystem* hate = nullptr;
    Behaviour* a = nullptr;
    Behaviour* b = nullptr;
    std::vector<std::pair<Behaviour*, Behaviour*>> switches;
};

TEST_F(HateSystemTest, TheTableSwitchesOnTheSecondHitOrAHighOneAndTheLatestWinsATie) {
    struct Hit {
        Behaviour* who;
        float amount;
        bool switched;
        float hate;
        int count;
        Behaviour* target;
    };
    // Hate is what the enemy adds: half the damage.
    const Hit hits[] = {
        {a, 5, false, 5, 1, nullptr},  // a first hit of 10 damage
        {a, 5, true, 10, 2, a},        // its second switches
        {b, 100, true, 100, 1, b},     // 200 damage: capped, and at once
        {a, 95, true, 100, 3, a},      // equal hate: a has hit last
        {b, 1, true, 100, 2, b},       // and now b
    };
    for (const Hit& h : hits) {
        Step();
        EXPECT_EQ(hate->AddHate(h.who, h.amount, false), h.switched) << h.amount;
        EXPECT_FLOAT_EQ(Hate(h.who), h.hate);
        EXPECT_EQ(hate->GetAttackCount(HateSystem::AttackerId(h.who)), h.count);
        EXPECT_EQ(hate->CurrentHateTarget(), h.target);
    }
    EXPECT_EQ(switches, (std::vector<std::pair<Behaviour*, Behaviour*>>{{nullptr, a}, {a, b}, {b, a}, {a, b}}));
    EXPECT_FALSE(hate->AddHate(nullptr, 5, true));
    EXPECT_EQ(hate->GetHateStatistics(), "仇恨记录数: 2, 当前目标: Unit\n最高仇恨: Unit (值: 100.0, 攻击: 3)");
}

TEST_F(HateSystemTest, AForcedSwitchMayMoveOnToAMoreHatedAttackerInTheSameCall) {
    hate->AddHate(a, 50, false);
    EXPECT_TRUE(hate->AddHate(b, 1, true));
    EXPECT_EQ(hate->CurrentHateTarget(), a);
    EXPECT_EQ(switches, (std::vector<std::pair<Behaviour*, Behaviour*>>{{nullptr, b}, {b, a}}));
}

TEST_F(HateSystemTest, IdleHateDecaysFromTenSecondsOnAndAnEmptiedTableKeepsItsTarget) {
    StepSeconds(0.5f);  // off the decay passes' beat
    hate->AddHate(a, 1, false);
    hate->AddHate(a, 1, false);  // hate 2, target a
    const float hitAt = Host::Time::time();
    // Passes every 5 s from the table's start; a record decays once its last hit is 10 s old.
    while (Host::Time::time() - hitAt < 14.3f) Step();
    EXPECT_FLOAT_EQ(Hate(a), 2);
    StepSeconds(0.7f);  // the pass at 15 s, give or take a frame per pass
    EXPECT_FLOAT_EQ(Hate(a), 1);
    StepSeconds(5.2f);
    EXPECT_EQ(hate->HateRecordCount(), 0);
    EXPECT_EQ(hate->CurrentHateTarget(), a);
}

// Switched off and on, the table starts over and its decay runs again.
TEST_F(HateSystemTest, SwitchedOffTheTableAnswersDefaultsAndSwitchedOnItDecaysAgain) {
    hate->AddHate(a, 30, false);
    hate->SetEnabled(false);
    EXPECT_FALSE(hate->IsDecayRunning());
    EXPECT_EQ(hate->HateRecordCount(), 0);
    EXPECT_EQ(hate->CurrentHateTarget(), nullptr);
    EXPECT_FALSE(hate->AddHate(a, 30, true));
    EXPECT_EQ(hate->GetHighestHateAttacker(), nullptr);
    EXPECT_EQ(hate->GetHateStatistics(), "仇恨系统已禁用");

    hate->SetEnabled(true);
    EXPECT_TRUE(hate->IsDecayRunning());
    StepSeconds(0.5f);
    hate->AddHate(a, 3, false);
    StepSeconds(15);  // one pass with the hit 10 s old
    EXPECT_FLOAT_EQ(Hate(a), 2);
}

class HateSystemManagerTest : public MapFixture {
protected:
    HateSystemManager* Manager() { return Create("HateManager")->AddComponent<HateSystemManager>(); }
};

TEST_F(HateSystemManagerTest, WithoutTablesThereAreNoneAndSwitchingAllOffSwitchesTheSharedRecord) {
    HateSystemManager* manager = Manager();
    Step();
    EXPECT_EQ(manager->GetHateSystemStatistics(), "没有找到仇恨系统");
    EXPECT_TRUE(logs().Contains("[HateSystemManager] 仇恨系统管理器初始化完成"));

    auto* one = Create("One")->AddComponent<HateSystem>();
    auto* two = Create("Two")->AddComponent<HateSystem>();
    manager->RefreshHateSystemsList();
    manager->ApplyGlobalConfigToAll();
    EXPECT_EQ(one->Config(), manager->GetGlobalConfig());
    manager->SetAllHateSystemsEnabled(false);
    EXPECT_FALSE(manager->GetGlobalConfig()->enableHateSystem);
    EXPECT_FALSE(two->IsEnabled());
    auto* late = Create("Late")->AddComponent<HateSystem>();
    manager->RefreshHateSystemsList();
    manager->ApplyGlobalConfigToAll();  // hands out the disabled record
    EXPECT_FALSE(late->IsEnabled());
    EXPECT_TRUE(logs().Contains("[HateSystemManager] 已应用全局配置到 3 个仇恨系统"));
    EXPECT_EQ(manager->GetHateSystemStatistics(),
              "仇恨系统总数: 3\n全局配置: 阈值=2, 衰减间隔=5秒\n活跃系统: 0/3\n有仇恨记录: 0\n");
}

TEST_F(HateSystemManagerTest, TestHateSwitchesNoEnemyOnTheFirstCallAndAllOnTheSecond) {
    Hero();
    std::vector<EnemyBehaviour*> enemies{Enemy({5, 0, 0}), Enemy({-5, 0, 0})};
    Step();  // the enemies take their hate tables
    HateSystemManager* manager = Manager();
    Step();
    for (int call = 1; call <= 2; ++call) {
        manager->TestHateSystem();
        for (EnemyBehaviour* e : enemies) {
            EXPECT_FLOAT_EQ(e->GetHateSystem()->GetHateValue(HateSystem::AttackerId(map->player.Get())), 5.0f * call);
            EXPECT_EQ(e->GetHateSystem()->CurrentHateTarget(), call == 2 ? map->player.Get() : nullptr);
        }
    }
    EXPECT_EQ(logs().Count("[HateSystemManager] 已为 2 个怪物添加测试仇恨"), 2);

    // Listed on the first frame, and again on every 60th.
    EXPECT_EQ(manager->GetAllHateSystems().size(), 2u);
    Enemy({0, 0, 5});
    Step();
    while (Host::Time::FrameCount() % 60 != 59) {
        EXPECT_EQ(manager->GetAllHateSystems().size(), 2u);
        Step();
    }
    Step();
    EXPECT_EQ(manager->GetAllHateSystems().size(), 3u);
    map->player = nullptr;
    manager->TestHateSystem();
    EXPECT_TRUE(logs().Contains("[HateSystemManager] 未找到玩家，无法测试仇恨系统", Host::LogType::Warning));
}

}  // namespace
}  // namespace GameTest
