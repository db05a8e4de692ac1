/*
 * Checks the static GameUtil helpers: clock text, language lookup, the statue rows of the building
 * table, and loading templates and icons. Apart from the clock, they find their input through
 * scene components, so the tests first ask with no GameData or GameResourceManager present and
 * expect a fallback, then add the component and ask again. That order matters, since the fallback
 * can no longer be seen once a holder exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Loader/GameResourceManager.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/testing/ContentFixture.h"

namespace {

// Fractions are cut off, not rounded: 3725.9 is 1 h, 2 min and 5 s, and 59.99 stays at 59. Hours
// do not wrap at a day and may outgrow two digits, as 360000 / 3600 = 100 shows.
TEST(GameUtilTest, TheClockTextOfWholeSeconds) {
    const std::vector<std::pair<float, std::string>> cases = {
        {3725.9f, "01:02:05"}, {360000.0f, "100:00:00"}, {59.99f, "00:00:59"}, {0.0f, "00:00:00"}, {61.0f, "00:01:01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameUtil::ConvertSecondsToTimeFormat(seconds), text) << seconds;
}

class GameUtilHostTest : public Host::Testing::ContentFixture {
protected:
    // Adds a new holder on each call, so a test calls it once and keeps the pointer if it needs to
    // swap tables later.
    Brask::GameData* Data() { return Create("Data")->AddComponent<Brask::GameData>(); }
    static BuildingExcelItem Building(int type, int level) {
        BuildingExcelItem row;
        row.Building_Type = type;
        row.Building_Level = level;
        return row;
    }
};

TEST_F(GameUtilHostTest, TextsMatchTheInfoColumnAndTheFirstRowWins) {
    EXPECT_EQ(GameUtil::GetLanguageByKey("ToolLevelTips"), std::nullopt);  // no data holder
    auto text = std::make_shared<TextExcelData>();
    text->items.emplace();
    // The IDs run 7 then 3, so "first" can win only by its place in the table, not by the lower
    // ID.
    for (auto [id, info, en] : {std::tuple{7, "ToolLevelTips", "first"}, std::tuple{3, "ToolLevelTips", "second"},
                                std::tuple{1, "Other", "other"}}) {
        TextExcelItem row;
        row.ID = id;
        row.info = info;
        row.EN_Text = en;
        text->items->push_back(row);
    }
    Data()->SetTextExcelData(text);
    EXPECT_EQ(GameUtil::GetLanguageByKey("ToolLevelTips"), "first");
    EXPECT_EQ(GameUtil::GetLanguageByKey("toolleveltips"), std::nullopt);
    EXPECT_EQ(GameUtil::GetLanguageByKey("7"), std::nullopt);  // the id is not a key
}

TEST_F(GameUtilHostTest, TheStatueRowsOfTheBuildingTable) {
    EXPECT_EQ(GameUtil::GetMaxAthenaLevelFromBuildingTable(), 10);  // no data holder
    Brask::GameData* data = Data();
    data->SetBuildingExcelData(nullptr);
    EXPECT_EQ(GameUtil::GetMaxAthenaLevelFromBuildingTable(), 10);
    EXPECT_EQ(GameUtil::GetAthenaBuildingTable(1), nullptr);

    auto buildings = std::make_shared<BuildingExcelData>();
    // Type 1 is not the statue's: its level 30 must not leak into the maximum, which falls to 1
    // here, not to the 10 given when there is no table.
    buildings->items.emplace({Building(1, 30)});
    data->SetBuildingExcelData(buildings);
    EXPECT_EQ(GameUtil::GetMaxAthenaLevelFromBuildingTable(), 1);  // no statue rows

    for (int level = 1; level <= 12; ++level) buildings->items->push_back(Building(2, level));
    // A lower level in last place shows that the maximum is searched for, not read off the final
    // row.
    buildings->items->push_back(Building(2, 5));
    EXPECT_EQ(GameUtil::GetMaxAthenaLevelFromBuildingTable(), 12);
    // Index 0 holds the type 1 row, so statue level n sits at index n; the second level 5 is at
    // index 13. The result points into the table itself, so adding rows could leave it dangling.
    EXPECT_EQ(GameUtil::GetAthenaBuildingTable(5), &(*buildings->items)[5]);  // the first of two
    EXPECT_EQ(GameUtil::GetAthenaBuildingTable(13), nullptr);
}

TEST_F(GameUtilHostTest, TemplatesAndIconsLoadByTheirPathsThroughTheCache) {
    WriteContent("Resources/prefab/DamageObj.json", R"({"template": {"name": "DamageObj", "components": []}})");
    WriteContent("Resources/Icon/Tex.json", R"({"asset": "Host.Texture2D", "fields": {"width": 8, "height": 8}})");
    for (const char* name : {"Itemicon_3", "Effect_12", "Hammer2"})
        WriteContent(std::string("Resources/Icon/") + name + ".json",
                     R"({"asset": "Host.Sprite", "fields": {"texture": {"asset": "Icon/Tex"},
                         "rect": {"x": 0, "y": 0, "width": 8, "height": 8}}})");
    EXPECT_EQ(GameUtil::GetPrefab("DamageObj"), nullptr);  // no resource front yet
    auto* resources = Create("Resources")->AddComponent<GameResourceManager>();
    ASSERT_NE(GameUtil::GetPrefab("DamageObj"), nullptr);
    EXPECT_TRUE(resources->IsCached("prefab/DamageObj"));
    EXPECT_NE(GameUtil::LoadResourceSprite(3), nullptr);
    EXPECT_NE(GameUtil::LoadActorSprite(3), nullptr);
    EXPECT_NE(GameUtil::LoadEffectSprite(12), nullptr);
    // Only Itemicon_3 exists with that number, so the effect loader does not fall back to another
    // prefix.
    EXPECT_EQ(GameUtil::LoadEffectSprite(3), nullptr);

    // A template name from data that would leave the template folder loads nothing.
    EXPECT_EQ(GameUtil::GetPrefab("../Icon/Hammer2"), nullptr);
    // Hammer2 does exist in the Icon folder, so the single error shows that the path was refused,
    // not that a file was lacking.
    EXPECT_EQ(logs().Count("资源路径不安全", Host::LogType::Error), 1);

    auto tools = std::make_shared<MC_ToolExcelData>();
    tools->items.emplace();
    MC_ToolExcelItem hammer;
    hammer.ID = 2;
    hammer.Icon_Name = "Hammer2";
    tools->items->push_back(hammer);
    tools->Init();
    Data()->SetMCToolExcelData(tools);
    // Here the number is a row ID, not part of the file name: 2 leads to Icon_Name "Hammer2" and
    // so to Icon/Hammer2.
    EXPECT_NE(GameUtil::LoadToolSprite(2), nullptr);
    EXPECT_EQ(GameUtil::LoadToolSprite(9), nullptr);
    EXPECT_FALSE(resources->IsCached("Icon/"));  // a missing row asks for "Icon/", which holds nothing
}

}  // namespace
