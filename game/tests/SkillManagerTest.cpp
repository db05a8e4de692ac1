/*
 * Drives SkillManager against a small skill table and a hero with known stats, and reads the
 * result from the stats, the skill states, the saved values and the "SkillActivated" events. The
 * fixture puts the event manager, table, player manager and hero in place first, because creating
 * the SkillManager already unlocks and applies what the statue level reaches. Later level changes
 * take two steps: set the level on the player manager, then trigger "OnAthenaStatueUpgraded". The
 * last test bypasses the manager and calls the effect factory directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Effect/Skill/AttackPowerSkillEffect.h"
#include "game/Script/Game/Effect/Skill/SkillEffectFactory.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/tests/MapFixture.h"
#include "host/base/Format.h"
#include "host/testing/LogCapture.h"

namespace {

using Brask::ESDataSave;
using Brask::SkillManager;
using Host::LogType;
using SkillState = Brask::GameEnum::SkillState;
using EffectType = Brask::GameEnum::SkillEffectType;

class SkillManagerTest : public GameTest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Create("Events")->AddComponent<EventManager>();
        // The listener has to be registered before Start, or the activations made while the
        // manager is created would be missing from the list. It appends, so the list also keeps
        // the order of the events.
        EventManager::I()->StartListening("SkillActivated", {this, &activated, [this](EventData* data) {
                                                                 activated.push_back(data->GetParameter<int>("skillID"));
                                                             }});
        GameTest::AddConfigured<Brask::GameData>(world(), "Data", [](Brask::GameData& d) {
            auto effects = std::make_shared<EffectExcelData>();
            // Gives items an empty list; the push_back through -> below needs one to exist.
            effects->items.emplace();
            // Skill 1 the skill attack, 2 maximum health, 3 attack power, 4 critical chance, 5 none.
            for (auto [id, level, value] : {std::tuple{1, 1, 0.0f}, {2, 2, 20.0f}, {3, 3, 50.0f}, {4, 4, 150.0f}, {5, 5, 10.0f}}) {
                EffectExcelItem row;
                row.ID = id;
                // Unlock level and ID are equal in this table, so statue level N reaches skills 1
                // to N.
                row.Unlock_Level = level;
                row.Effect_Value = value;
                row.Effect_Des = "skill " + std::to_string(id);
                effects->items->push_back(row);
            }
            d.SetEffectExcelData(effects);
        });
        player = Create("Player")->AddComponent<PlayerManager>();
        hero = Hero();
        stats = hero->Unit()->attribute.Get();
        // Half of the maximum, so a raise that keeps the proportion shows: 50 of 100 becomes 60 of
        // 120.
        stats->SetHealth(50);
        stats->SetCrit(10);
    }
    // The level is set before the manager exists because the manager acts on it during
    // AddComponent; the tests check the outcome without stepping a frame.
    SkillManager* Start(int statueLevel) {
        player->SetAthenaLevel(statueLevel);
        return Create("Skills")->AddComponent<SkillManager>();
    }

    PlayerManager* player = nullptr;
    PlayerBehaviour* hero = nullptr;
    Attribute* stats = nullptr;
    std::vector<int> activated;
    Host::Testing::LogCapture log;
};

// What the statue level at the start of the scene applies to the hero (100 health at most, 50 now,
// a critical chance of 10).
TEST_F(SkillManagerTest, TheStatueLevelUnlocksAndAppliesEveryReachedSkill) {
    struct Case {
        int level;
        std::vector<int> activated;
        float health, healthMax, crit;
        // Empty when skill 3 is not active at that level.
        std::optional<float> attackMultiplier;
    };
    // Effect values are percentages: 20 turns a maximum of 100 into 120, and 50 gives a multiplier
    // of 1.5. The critical chance of 10 plus 150 ends at 100. Level 9 also reaches skill 5, but no
    // effect can be made for it, so the row equals that of level 4.
    const Case cases[] = {
        {0, {}, 50, 100, 10, std::nullopt},
        {1, {1}, 50, 100, 10, std::nullopt},
        {2, {1, 2}, 60, 120, 10, std::nullopt},
        {4, {1, 2, 3, 4}, 60, 120, 100, 1.5f},
        {9, {1, 2, 3, 4}, 60, 120, 100, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The event list keeps growing and a row can leave changed health behind, so both go back
        // to the starting values before the next manager is created.
        activated.clear();
        stats->SetHealthMax(100);
        stats->SetHealth(50);
        stats->SetCrit(10);
        SkillManager* skills = Start(c.level);
        EXPECT_EQ(activated, c.activated);
        EXPECT_EQ(skills->IsSkillUnlocked(1), c.level >= 1);  // the weapon's skill shot needs it
        EXPECT_FLOAT_EQ(stats->Health(), c.health);
        EXPECT_FLOAT_EQ(stats->HealthMax(), c.healthMax);
        EXPECT_FLOAT_EQ(stats->Crit(), c.crit);
        // A null skill stays null through the cast, and the ASSERT below ties that to the
        // optional, so the multiplier is read just when the row has one.
        auto* attack = dynamic_cast<AttackPowerSkillEffect*>(skills->GetActiveSkill(3));
        ASSERT_EQ(attack != nullptr, c.attackMultiplier.has_value());
        if (attack) {
            EXPECT_FLOAT_EQ(attack->AttackMultiplier(), *c.attackMultiplier);
        }
        EXPECT_EQ(skills->GetSkillState(5), SkillState::Locked);
        world().DestroyImmediate(skills->gameObject());  // takes the effects off again
        EXPECT_FLOAT_EQ(stats->Crit(), 10);
        EXPECT_LE(stats->HealthMax(), 100);
    }
    // Of the levels above, 9 is the one that reaches skill 5, hence a single error for the whole
    // loop.
    EXPECT_EQ(log.Count("[技能管理器] 创建技能效果失败: 5", LogType::Error), 1);
}

TEST_F(SkillManagerTest, TheSkillAttackIsListedActiveWithoutBeingApplied) {
    SkillManager* skills = Start(1);
    EXPECT_EQ(skills->GetSkillState(1), SkillState::Active);
    ASSERT_EQ(skills->GetActiveSkills().size(), 1u);
    // The effect is kept in the active list although its own activation failed, so the manager's
    // state and the effect's IsActive differ for this skill.
    EXPECT_FALSE(skills->GetActiveSkill(1)->IsActive());
    EXPECT_TRUE(log.Contains("[技能效果] 效果 1 (SkillComponent) 激活失败，目标: Hero"));
    // An active skill is saved as 2 and an unlocked one as 1. The -1 is the default handed to
    // Load, so getting it back for skill 2 means nothing was saved.
    EXPECT_EQ(ESDataSave::Inst().Load<int>("SkillState_1", -1), 2);
    EXPECT_EQ(ESDataSave::Inst().Load<int>("SkillState_2", -1), -1);
}

TEST_F(SkillManagerTest, AStatueUpgradeAppliesTheNewlyReachedSkillAndDeactivationTakesItOff) {
    SkillManager* skills = Start(2);
    // Drops the events of skills 1 and 2 from the start, leaving the list to show what the upgrade
    // adds.
    activated.clear();
    player->SetAthenaLevel(3);
    // The level must already be 3 at this point: the event is triggered without data, and its
    // effects are checked straight afterwards.
    EventManager::I()->TriggerEvent("OnAthenaStatueUpgraded");
    EXPECT_EQ(activated, std::vector<int>{3});
    EXPECT_EQ(ESDataSave::Inst().Load<int>("SkillState_3", -1), 2);
    EXPECT_TRUE(skills->IsSkillActive(3));
    EXPECT_TRUE(log.Contains("[技能效果] 效果 3 (AttackPower) 激活成功，目标: Hero"));

    EXPECT_TRUE(skills->DeactivateSkill(2));
    // The second call finds nothing active to take off and reports false.
    EXPECT_FALSE(skills->DeactivateSkill(2));
    EXPECT_FLOAT_EQ(stats->HealthMax(), 100);
    EXPECT_FLOAT_EQ(stats->Health(), 60);  // 60 of 120 stays 60, now of 100
    // Deactivating goes back one step, not to Locked: the skill stays unlocked and is saved as 1.
    EXPECT_EQ(skills->GetSkillState(2), SkillState::Unlocked);
    EXPECT_EQ(ESDataSave::Inst().Load<int>("SkillState_2", -1), 1);
    // Two different refusals: skill 4 is in the table but above statue level 3, while 8 has no row
    // at all.
    EXPECT_FALSE(skills->ActivateSkill(4));
    EXPECT_TRUE(log.Contains("[技能管理器] 技能未解锁: 4", LogType::Warning));
    EXPECT_FALSE(skills->UnlockSkill(8));
    EXPECT_TRUE(log.Contains("[技能管理器] 找不到技能配置: 8", LogType::Warning));
}

// Upgrades past a level leave what it applied as it is: still active and saved so, one effect object
// each, the hero's maximum health raised once.
TEST_F(SkillManagerTest, LaterUpgradesLeaveTheSkillsOfEarlierLevelsAsTheyAre) {
    SkillManager* skills = Start(2);
    ISkillEffect* health = skills->GetActiveSkill(2);
    ASSERT_NE(health, nullptr);
    struct Upgrade {
        int level;
        std::vector<int> activated;
    } upgrades[] = {{3, {3}}, {4, {4}}, {4, {}}};
    for (const Upgrade& u : upgrades) {
        SCOPED_TRACE(u.level);
        activated.clear();
        player->SetAthenaLevel(u.level);
        EventManager::I()->TriggerEvent("OnAthenaStatueUpgraded");
        EXPECT_EQ(activated, u.activated);
        // Skill 3 arrives with the first upgrade, so these three are active in each pass.
        for (int id : {1, 2, 3}) {
            EXPECT_EQ(skills->GetSkillState(id), SkillState::Active) << id;
            EXPECT_EQ(ESDataSave::Inst().Load<int>(Host::Format("SkillState_{0}", id), -1), 2) << id;
            EXPECT_EQ(skills->GetUnlockedSkills().at(id), skills->GetActiveSkill(id)) << id;
        }
        EXPECT_EQ(skills->GetActiveSkill(2), health);
        // Applying the 20 % again would push the maximum above 120.
        EXPECT_FLOAT_EQ(stats->HealthMax(), 120);
        EXPECT_FLOAT_EQ(stats->Health(), 60);
    }
    const auto& objects = world().AllObjects();
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                            [](const Host::GameObject* g) { return g && g->name() == "SkillEffect_MaxHealth_2"; }),
              1);
}

TEST_F(SkillManagerTest, WithoutTheHeroOrThePlayerManagerOrWhenSwitchedOffNothingUnlocks) {
    map->player = nullptr;
    SkillManager* noHero = Start(4);
    EXPECT_TRUE(noHero->GetActiveSkills().empty());
    EXPECT_FALSE(noHero->IsSkillUnlocked(1));
    world().DestroyImmediate(noHero->gameObject());

    // With the hero back and the statue level still 4, the empty result below must come from the
    // switch.
    map->player = hero;
    SkillManager* off = GameTest::AddConfigured<SkillManager>(world(), "Off", [](SkillManager& s) { s.enableSkillSystem = false; });
    EXPECT_FALSE(off->enabled());
    EXPECT_TRUE(off->GetUnlockedSkills().empty());
    world().DestroyImmediate(off->gameObject());

    world().DestroyImmediate(player->gameObject());
    Create("Skills")->AddComponent<SkillManager>();
    // Counted over the whole test, so the missing hero and the switched-off manager did not log
    // this error either.
    EXPECT_EQ(log.Count("[技能管理器] 初始化失败: ", LogType::Error), 1);
}

TEST_F(SkillManagerTest, EffectsAreMadeByTheFixedTableAndAZeroMaximumKeepsItsHealth) {
    const std::pair<int, EffectType> kinds[] = {{1, EffectType::SkillComponent}, {2, EffectType::MaxHealth},
                                                {3, EffectType::AttackPower},    {4, EffectType::CriticalRate},
                                                {5, EffectType::None},           {0, EffectType::None}};
    for (auto [id, kind] : kinds) EXPECT_EQ(SkillEffectFactory::ParseEffectTypeFromInfo(id), kind) << id;
    // MoveSpeed is a valid enum value for which the factory makes no effect; callers must expect
    // null.
    EXPECT_EQ(SkillEffectFactory::CreateSkillEffect(EffectType::MoveSpeed, 6, 1, ""), nullptr);
    ISkillEffect* attack = SkillEffectFactory::CreateSkillEffect(EffectType::AttackPower, 3, 50, "d");
    ASSERT_NE(attack, nullptr);
    // An effect is also a component on an object of its own, named after its kind and ID; the cast
    // crosses from the interface to that component.
    EXPECT_EQ(dynamic_cast<Host::Component*>(attack)->gameObject()->name(), "SkillEffect_AttackPower_3");
    EXPECT_FALSE(attack->Activate(nullptr));

    ISkillEffect* health = SkillEffectFactory::CreateSkillEffect(EffectType::MaxHealth, 2, 20, "");
    // With a maximum of 0 there is no proportion of health to keep: 20 % more of 0 is still 0, and
    // the 7 must survive unchanged.
    stats->SetHealthMax(0);
    stats->SetHealth(7);
    EXPECT_TRUE(health->Activate(hero->Unit()));
    EXPECT_FLOAT_EQ(stats->Health(), 7);
    EXPECT_FLOAT_EQ(stats->HealthMax(), 0);
}

}  // namespace
