// The workshop zones: the views they open for each kind, the countdown that survives a restart
// (also between two reports and with an exchange's cost and amount), the level-up end, and the
// events of other workshops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/WorkshopUpgrade.h"
#include "game/Script/Game/UI/UI_Exchange.h"
#include "game/Script/Game/UI/UI_WorkshopLevelUp.h"
#include "game/Script/Game/UI/UI_WorkshopUpgradeProgress.h"
#include "game/tests/ZoneFixture.h"

namespace {

using GameTest::ZoneFixture;
using Kind = Brask::GameEnum::WorkshopType;
using ResourceId = Brask::GameEnum::ResourceId;
using Type = Unit::UnitType;
constexpr int kTool = 30001, kWeapon = 30002, kForge = 30003;

class WorkshopZoneTest : public ZoneFixture {
protected:
    // The workshop `id` of `kind` at the origin, past its first frame.
    WorkshopUpgrade* Workshop(int id, Kind kind) {
        WorkshopUpgrade* zone = nullptr;
        Unit* unit = MakeUnit(Type::Object, [&](Host::GameObject& g) {
            Volume(g);
            zone = g.AddComponent<WorkshopUpgrade>();
            zone->_workshopType = kind;
            zone->_root = &g;
        });
        unit->SetID(id);
        Step();
        return zone;
    }
    void CountDown(int id, float time) {
        EventData d;
        d.AddParameter("actorId", id);
        d.AddParameter("workshopType", 1);
        d.AddParameter("time", time);
        Raise("ShowLevelUpCountDown", &d);
    }
    void ExchangeCountDown(int id, float time, int cost, int amount) {
        EventData d;
        d.AddParameter("actorId", id);
        d.AddParameter("workshopType", 3);
        d.AddParameter("time", time);
        d.AddParameter("exchangeCost", cost);
        d.AddParameter("exchangeAmount", amount);
        Raise("ShowExchangeLevelUpCountDown", &d);
    }
    void LevelUpEnd(int id) {
        EventData d;
        d.AddParameter("actorId", id);
        d.AddParameter("workshopType", 1);
        Raise("WorkshopLevelUpEnd", &d);
    }
    // What the open countdown view of `name` was started with: "time id type cost amount".
    std::string CountDownView(const std::string& name) {
        auto* v = Open<UI_WorkshopUpgradeProgress>(name);
        if (!v) return "none";
        return std::to_string(v->Time()).substr(0, 4) + " " + std::to_string(v->ActorId()) + " " +
               std::to_string(v->WorkshopType()) + " " + std::to_string(v->ExchangeCost()) + " " +
               std::to_string(v->ExchangeAmount());
    }
};

TEST_F(WorkshopZoneTest, EachKindOpensItsViewWithItsAnalyticsEventAndLeavingClosesIt) {
    WorkshopUpgrade* tool = Workshop(kTool, Kind::Tool);
    EXPECT_EQ(tool->levelUpTime, 0);
    EXPECT_FALSE(tool->isLevelUp);
    EXPECT_EQ(tool->actorId, kTool);
    EXPECT_EQ(Views().OpenedCount(), 0u);  // nothing resumed

    WalkTo({});
    auto* view = Open<UI_WorkshopLevelUp>("ToolUpgrade");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Unit()->ID(), kTool);
    EXPECT_EQ(view->WorkshopType(), 1);
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].name, "ToolLevelUp");
    EXPECT_EQ(recorder->events[0].parameter, "LevelUp");
    EXPECT_TRUE(raised.empty());
    Leave();
    EXPECT_EQ(tool->LevelUpUI(), nullptr);
    Step();
    EXPECT_EQ(Views().OpenedCount(), 0u);

    // The weapon workshop also tells the HUD; the forge opens the exchange of iron into copper.
    tool->gameObject()->SetActive(false);
    Workshop(kWeapon, Kind::Weapon);
    WalkTo({});
    ASSERT_NE(Open<UI_WorkshopLevelUp>("WeaponUpgrade"), nullptr);
    EXPECT_EQ(raised, std::vector<std::string>{"WeaponLevelUp"});
    ASSERT_EQ(recorder->events.size(), 2u);
    EXPECT_EQ(recorder->events[1].name, "WeaponLevelUp");
    Leave();
    Step();
    map->GetUnitById(kWeapon, Type::Object)->gameObject()->SetActive(false);
    Workshop(kForge, Kind::Exchange);
    WalkTo({});
    auto* forge = Open<UI_Exchange>("Forge");
    ASSERT_NE(forge, nullptr);
    EXPECT_EQ(forge->ExchangeResourceId(), ResourceId::Iron);
    EXPECT_EQ(forge->TargetResourceId(), ResourceId::Copper);
    EXPECT_EQ(forge->ExchangeRatio(), 4);
    EXPECT_EQ(forge->Unit()->ID(), kForge);
    EXPECT_EQ(forge->WorkshopType(), 3);
    EXPECT_TRUE(forge->AutoSelectMaxAmount());
    EXPECT_EQ(recorder->events.size(), 2u);
}

TEST_F(WorkshopZoneTest, AnOpenSuccessViewHoldsTheUpgradeViewBackUntilItCloses) {
    Host::GameObject* success = Views().OpenView("WeaponUpgradeSucess");
    WorkshopUpgrade* weapon = Workshop(kWeapon, Kind::Weapon);
    WalkTo({});
    EXPECT_EQ(weapon->LevelUpUI(), nullptr);
    EXPECT_TRUE(weapon->InRange());
    Step();
    EXPECT_EQ(weapon->LevelUpUI(), nullptr);
    Views().CloseView(success);
    Step();
    EXPECT_NE(Open<UI_WorkshopLevelUp>("WeaponUpgrade"), nullptr);
    // A view the player closes opens again while he stands there, with its event again.
    Views().CloseView(weapon->LevelUpUI());
    Step(2);
    EXPECT_NE(Open<UI_WorkshopLevelUp>("WeaponUpgrade"), nullptr);
    EXPECT_EQ(recorder->events.size(), 2u);
}

TEST_F(WorkshopZoneTest, ACountdownReopensAtOnceAfterARestartWithTheTimeLastReported) {
    WorkshopUpgrade* tool = Workshop(kTool, Kind::Tool);
    CountDown(kTool + 1, 60);  // another workshop's
    EXPECT_EQ(tool->CountDownUI(), nullptr);
    CountDown(kTool, 60);
    EXPECT_EQ(CountDownView("ToolUpgradeProgress"), "60.0 30001 1 0 0");
    CountDown(kTool, 90);  // a second one while the first is open
    EXPECT_EQ(Views().OpenedCount(), 1u);
    EXPECT_EQ(CountDownView("ToolUpgradeProgress"), "60.0 30001 1 0 0");
    tool->ChangeLevelUpTime(60);  // the view's reports
    tool->ChangeLevelUpTime(43.2f);
    WalkTo({});
    EXPECT_EQ(tool->LevelUpUI(), nullptr);  // under way: no upgrade view

    Restart();
    const int level = player->HummerLv();
    tool = Workshop(kTool, Kind::Tool);
    EXPECT_FLOAT_EQ(tool->levelUpTime, 43.2f);
    EXPECT_FALSE(tool->isLevelUp);
    EXPECT_EQ(CountDownView("ToolUpgradeProgress"), "43.2 30001 1 0 0");
    EXPECT_EQ(player->HummerLv(), level);
}

TEST_F(WorkshopZoneTest, AnUpgradeThatRanOutWaitsThroughARestartForItsLevelUpEnd) {
    // The last report of a countdown may fall below zero: the upgrade is ready all the same.
    for (const float lastReport : {0.0f, -0.04f}) {
        SCOPED_TRACE(lastReport);
        WorkshopUpgrade* weapon = Workshop(kWeapon, Kind::Weapon);
        CountDown(kWeapon, 5);
        weapon->ChangeLevelUpTime(0.96f);
        weapon->ChangeLevelUpTime(lastReport);
        EXPECT_EQ(weapon->levelUpTime, 0);
        EXPECT_TRUE(weapon->isLevelUp);
        EXPECT_TRUE(weapon->CanLevelUp());

        Restart();
        const int level = player->WeaponLv();
        weapon = Workshop(kWeapon, Kind::Weapon);
        EXPECT_EQ(CountDownView("WeaponUpgradeProgress"), "0.00 30002 2 0 0");
        EXPECT_EQ(player->WeaponLv(), level);
        LevelUpEnd(kForge);  // another workshop's end
        EXPECT_EQ(player->WeaponLv(), level);
        EXPECT_TRUE(weapon->isLevelUp);
        LevelUpEnd(kWeapon);
        EXPECT_EQ(player->WeaponLv(), level + 1);
        EXPECT_FALSE(weapon->isLevelUp);
        EXPECT_FALSE(Brask::ESDataSave::Inst().Load<bool>("isLevelUp_30002", true));
        Restart();
    }
}

// The level rises once per countdown that ran out: an end before the countdown is over, a repeated
// end and an end with no upgrade under way give nothing.
TEST_F(WorkshopZoneTest, OnlyTheFirstEndOfARunOutCountdownLevelsUp) {
    WorkshopUpgrade* tool = Workshop(kTool, Kind::Tool);
    const int level = player->HummerLv();
    LevelUpEnd(kTool);  // nothing under way
    EXPECT_EQ(player->HummerLv(), level);
    CountDown(kTool, 5);
    tool->ChangeLevelUpTime(2.5f);
    LevelUpEnd(kTool);  // still counting
    EXPECT_EQ(player->HummerLv(), level);
    tool->ChangeLevelUpTime(0);
    ASSERT_TRUE(tool->isLevelUp);
    for (int press = 0; press < 3; ++press) LevelUpEnd(kTool);
    EXPECT_EQ(player->HummerLv(), level + 1);
    EXPECT_FALSE(tool->isLevelUp);
}

TEST_F(WorkshopZoneTest, AResumedExchangeGetsItsOwnCostAndAmountAndItsEndChangesNoLevel) {
    WorkshopUpgrade* forge = Workshop(kForge, Kind::Exchange);
    ExchangeCountDown(kForge, 30, 8, 2);
    EXPECT_EQ(CountDownView("ForgeProgress"), "30.0 30003 3 8 2");
    forge->ChangeLevelUpTime(12.5f);

    Restart();
    const int hammer = player->HummerLv(), weapon = player->WeaponLv();
    forge = Workshop(kForge, Kind::Exchange);
    EXPECT_EQ(CountDownView("ForgeProgress"), "12.5 30003 3 8 2");
    forge->ChangeLevelUpTime(0);
    LevelUpEnd(kForge);
    EXPECT_EQ(player->HummerLv(), hammer);
    EXPECT_EQ(player->WeaponLv(), weapon);
    EXPECT_FALSE(forge->CanLevelUp());
    // A request without its parameters is the event bus's error.
    EventData partial;
    partial.AddParameter("actorId", kForge);
    EXPECT_THROW(Raise("ShowExchangeLevelUpCountDown", &partial), EventParameterNotFound);
}

}  // namespace
