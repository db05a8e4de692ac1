/*
 * Checks what the player manager loads from the save, how it stores and announces stock changes,
 * when a tool level counts as maximal, how numbers are shortened and how the debug commands
 * answer. The fixture subscribes to three events before a PlayerManager exists and turns each one
 * raised into a text line, so the tests compare order and payload as plain strings. Values a test
 * wants loaded have to be in the save before Start(), because the manager's state is checked right
 * after that call with no frame stepped in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/tests/MapFixture.h"
#include "host/loop/Time.h"
#include "host/testing/LogCapture.h"

namespace {

using Brask::ESDataSave;
using Host::LogType;
using ResourceId = Brask::GameEnum::ResourceId;

// Sets only ID and Level, the two fields the maximum-level test depends on, and works for the tool
// and the weapon row types alike.
template <typename Item>
Item Row(int id, int level) {
    Item row;
    row.ID = id;
    row.Level = level;
    return row;
}

class PlayerManagerTest : public GameTest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The event manager comes first: the subscriptions below go through I(), and the events
        // raised while PlayerManager starts must already find their listeners.
        Create("Events")->AddComponent<EventManager>();
        for (const char* name : {"UpdateToolInfo", "ShowTaskCostRes", "UpdateResource"})
            EventManager::I()->StartListening(name, {this, name, [this, name](EventData* data) {
                                                          // An event without data is noted by its bare name.
                                                          // One with data becomes "name amount id", so losing
                                                          // 5 wood reads "UpdateResource -5 " followed by the
                                                          // number of ResourceId::Wood.
                                                          std::string line = name;
                                                          if (data)
                                                              line += " " + std::to_string(data->GetParameter<int>("amount")) + " " +
                                                                      std::to_string(static_cast<int>(
                                                                          data->GetParameter<ResourceId>("resourceId")));
                                                          raised.push_back(line);
                                                      }});
    }
    PlayerManager* Start() { return Create("Player")->AddComponent<PlayerManager>(); }
    // The fallback -100 is a value no test here stores, so a missing key cannot be mistaken for a
    // saved 0.
    static int Stored(const std::string& key) { return ESDataSave::Inst().Load<int>(key, -100); }

    std::vector<std::string> raised;
    Host::Testing::LogCapture log;
};

TEST_F(PlayerManagerTest, AnEmptySaveStartsAtTheDefaultsAndWritesOnlyThePlayerKeys) {
    PlayerManager* player = Start();
    EXPECT_EQ(player->HummerLv(), 1);
    EXPECT_EQ(player->WeaponLv(), 1);
    EXPECT_EQ(player->AthenaLevel(), 0);
    EXPECT_EQ(player->DestoryResource(), 0);
    EXPECT_FALSE(player->StartTimeLine());
    ASSERT_EQ(player->resourceManager.resources.size(), 17u);
    EXPECT_TRUE(std::all_of(player->resourceManager.resources.begin(), player->resourceManager.resources.end(),
                            [](const Resource& r) { return r.amount == 0; }));
    EXPECT_EQ(player->resourceManager.resources.front().resourceId, ResourceId::None);
    EXPECT_EQ(player->resourceManager.resources.back().resourceId, ResourceId::PurpleGem);
    std::vector<std::string> keys = ESDataSave::Inst().GetKeys();
    // Sorted so that the comparison does not depend on the order in which the store returns its
    // keys.
    std::sort(keys.begin(), keys.end());
    // All 17 stock records were created with amount 0, yet no "Resource_" key appears: a stock
    // amount is not written merely because it was loaded.
    EXPECT_EQ(keys, (std::vector<std::string>{"AthenaLevel", "DestoryResource", "HummerLv", "StartTimeLine", "WeaponLv"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"UpdateToolInfo", "UpdateToolInfo"}));
    EXPECT_EQ(Host::Time::TargetFrameRate(), 60);
    const std::vector<std::string> info = PlayerManager::GetBaseInfo();
    // Nine entries must exist before the slice of indexes 3 to 7 is taken below. Entries 0 to 2
    // and 8 are not compared.
    ASSERT_EQ(info.size(), 9u);
    // The progress part; this scene has no task manager, so the task index reads "0".
    EXPECT_EQ(std::vector<std::string>(info.begin() + 3, info.begin() + 8),
              (std::vector<std::string>{"1", "1", "0", "0", "0"}));

    // Each of these calls saves at once: the store is read back without a step or an explicit
    // save.
    player->AthenaLevelUp();
    player->SetDestoryResource(4);
    player->SetStartTimeLine(true);
    EXPECT_EQ(Stored("AthenaLevel"), 1);
    EXPECT_EQ(Stored("DestoryResource"), 4);
    EXPECT_TRUE(ESDataSave::Inst().Load<bool>("StartTimeLine", false));
}

TEST_F(PlayerManagerTest, AChangeIsSavedThenAnnouncedUnlessTheDropAnnouncesIt) {
    ESDataSave::Inst().Save<int>("Resource_Wood", 3);
    ESDataSave::Inst().Save<int>("HummerLv", 4);
    PlayerManager* player = Start();
    EXPECT_EQ(player->HummerLv(), 4);
    ResourceManager& stock = player->resourceManager;
    const int wood = static_cast<int>(ResourceId::Wood);
    struct Case {
        int amount;
        bool animated;
        int stored;
        std::vector<std::string> raised;
    };
    // The amounts run on from the saved 3: 3 - 5 = -2, so stock may go below zero, then -2 + 4 =
    // 2, then 2 + 0 = 2. The animated change leaves out UpdateResource, while a change of 0 is
    // still announced. The order of the rows therefore matters.
    const Case cases[] = {
        {-5, false, -2, {"ShowTaskCostRes", "UpdateResource -5 " + std::to_string(wood)}},
        {4, true, 2, {"ShowTaskCostRes"}},
        {0, false, 2, {"ShowTaskCostRes", "UpdateResource 0 " + std::to_string(wood)}},
    };
    for (const Case& c : cases) {
        raised.clear();
        // With the key removed first, the value read afterwards must come from this very change,
        // even when the amount is 0 and the stock stays the same.
        ESDataSave::Inst().DeleteKey("Resource_Wood");
        stock.ChangeResource(ResourceId::Wood, c.amount, c.animated);
        EXPECT_EQ(stock.GetResourceById(ResourceId::Wood)->amount, c.stored) << c.amount;
        EXPECT_EQ(Stored("Resource_Wood"), c.stored) << c.amount;
        EXPECT_EQ(raised, c.raised) << c.amount;
    }
    raised.clear();
    // PurpleGem is the last record, so removing the tail is what leaves that id without one.
    stock.resources.pop_back();  // an id without a record: nothing saved or raised
    stock.ChangeResource(ResourceId::PurpleGem, 1, false);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Stored("Resource_PurpleGem"), -100);

    player->AddResourceMax();
    // The 999 is added, not set: wood stood at 2 and reaches 1001, while red gems go from 0 to
    // 999.
    EXPECT_EQ(stock.GetResourceById(ResourceId::Wood)->amount, 1001);
    EXPECT_EQ(Stored("Resource_RedGem"), 999);
}

TEST_F(PlayerManagerTest, ALevelIsMaximalFromTheLevelOfTheRowNumberedByTheRowCount) {
    auto data = GameTest::AddConfigured<Brask::GameData>(world(), "Data", [](Brask::GameData& d) {
        auto tools = std::make_shared<MC_ToolExcelData>();
        // The list has to be created before rows can be added through it.
        tools->items.emplace();
        for (int id = 1; id <= 5; ++id) tools->items->push_back(Row<MC_ToolExcelItem>(id, id));
        d.SetMCToolExcelData(tools);
        auto weapons = std::make_shared<MC_WeaponExcelData>();
        weapons->items.emplace();
        // Three rows make 3 the ID that is looked up, and the IDs 1, 2 and 7 do not contain it.
        for (int id : {1, 2, 7}) weapons->items->push_back(Row<MC_WeaponExcelItem>(id, 5));  // no row 3
        d.SetMCWeaponExcelData(weapons);
    });
    ASSERT_NE(data, nullptr);
    PlayerManager* player = Start();
    // Five rows lead to the row with ID 5, whose Level is 5. Level 4 is below that, 5 reaches it,
    // and 6 shows that going past the maximum still counts as maximal.
    const std::pair<int, bool> hammer[] = {{4, false}, {5, true}, {6, true}};
    for (auto [level, max] : hammer) {
        player->SetHummerLv(level);
        EXPECT_EQ(player->IsHummerLvMax(), max) << level;
    }
    player->SetWeaponLv(1);
    EXPECT_TRUE(player->IsWeaponLvMax());  // no row 3: maximum 0
    // Dropping the row with ID 7 leaves a count of 2, which now matches an existing ID. The
    // maximum becomes 5, so weapon level 2 falls short of it. Init() follows because the list was
    // edited directly.
    data->MCWeaponExcelData()->items->pop_back();
    data->MCWeaponExcelData()->Init();  // rows 1 and 2: row 2's level 5
    player->SetWeaponLv(2);
    EXPECT_FALSE(player->IsWeaponLvMax());
}

TEST(PlayerManagerFormatTest, NumbersTakeAThousandsSuffixAndAtMostTwoDecimals) {
    // 2345678 / 1000000 = 2.345678 is rounded to 2.35, and 1500 gives 1.5 without a trailing zero.
    // 1e15 stays at 1000T instead of moving to a further suffix, and a negative number is scaled
    // by its size and keeps its sign.
    const std::pair<double, const char*> cases[] = {
        {999, "999"}, {1500, "1.5K"}, {2345678, "2.35M"}, {1e15, "1000T"}, {-1500, "-1.5K"}, {0, "0"}, {1e9, "1B"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(PlayerManager::FormatNumber(number), text) << number;
}

TEST_F(PlayerManagerTest, DebugCommandsWarnWhileDebugModeIsOffAndSetTheHerosCriticalChance) {
    PlayerManager* player = Start();
    // Seven commands and exactly seven warnings mean one warning for each. The Athena level
    // staying 0 shows that the unlock command stopped before changing anything.
    for (auto command : {&PlayerManager::DebugUnlockCritSkill, &PlayerManager::DebugSetCritRate100,
                         &PlayerManager::DebugSetCritRate50, &PlayerManager::DebugSetCritRate0,
                         &PlayerManager::DebugCheckCritRate, &PlayerManager::DebugTestCritSound,
                         &PlayerManager::DebugCheckCritSoundCooldown})
        (player->*command)();
    EXPECT_EQ(log.Count("[调试] 调试模式未开启，请在PlayerManager中启用globalDebugMode", LogType::Warning), 7);
    EXPECT_EQ(player->AthenaLevel(), 0);

    player->globalDebugMode = true;
    EXPECT_TRUE(PlayerManager::IsDebugMode());
    // Debug mode is on but no hero exists yet, so these commands pass the mode check and stop at
    // their own lookup with a warning instead of failing.
    player->DebugSetCritRate100();
    player->DebugTestCritSound();
    EXPECT_TRUE(log.Contains("[调试] 玩家单位未找到，无法设置暴击率", LogType::Warning));
    EXPECT_TRUE(log.Contains("[调试] 玩家行为组件未找到，无法播放暴击音效", LogType::Warning));
    // The hero is created only now, so the same kind of command finds its unit and the new chance
    // can be read from the unit's attribute.
    PlayerBehaviour* hero = Hero();
    player->DebugSetCritRate50();
    EXPECT_EQ(hero->Unit()->attribute->Crit(), 50);
    EXPECT_TRUE(log.Contains("[调试] 暴击率设为50%，当前暴击率: 50%"));
    player->DebugUnlockCritSkill();
    EXPECT_EQ(Stored("AthenaLevel"), 5);
    EXPECT_TRUE(log.Contains("[调试] 雅典娜等级设为5，暴击技能已解锁"));
}

}  // namespace
