/*
 * Checks how table text becomes rows and then lookups: LoadFrom reads the JSON and Init builds the
 * index by id that the getters use. The GameData holder does the same for its tables when it is
 * added to an object, and InitTables runs the indexing again on tables that a test puts in. Bad or
 * missing files leave an empty table and one logged error, whereas a repeated id throws. The last
 * tests cover raw sheet rows and the packaged tables.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/Script/Excel/ExcelMediumData.h"
#include "game/Script/Game/Data/GameData.h"
#include "host/object/World.h"
#include "host/testing/ContentFixture.h"

namespace {

// A Res_Actor row with every column; only ID, Level, Actor_Name and Walk-free ints vary.
std::string ActorRow(int id, int level, const char* name = "\"Tree\"") {
    // The name goes in as raw JSON, so callers bring their own quotes; passing a bare 5 gives a
    // number in a text column.
    return "{\"ID\": " + std::to_string(id) + ", \"Level\": " + std::to_string(level) + ", \"Actor_Name\": " + name +
           R"(, "Actor_Icon": "icon", "Sound_Name": null, "Die_Prefab": "", "Actor_Type": 1, "Res_Type": 2,
           "Task_Mark": 0, "Task_Type": 0, "Info": "", "Actor_HP": 30, "Res1_ItemID": 2, "Res1_Num": 3,
           "Res2_ItemID": 0, "Res2_Num": 0, "Res3_ItemID": 0, "Res3_Num": 0})";
}

// Wraps the rows in the object that LoadFrom expects, with commas only between them.
std::string Rows(std::initializer_list<std::string> rows) {
    std::string out = "{\"rows\": [";
    bool first = true;
    for (const std::string& row : rows) {
        if (!first) out += ", ";
        out += row;
        first = false;
    }
    return out + "]}";
}

using ExcelTablesTest = Host::Testing::ContentFixture;

TEST_F(ExcelTablesTest, LookupsFindRowsByIdAndMissingIdsGiveTheDefaults) {
    Res_ActorExcelData actors;
    EXPECT_EQ(actors.GetLevel(1), 0);  // before Init nothing is found
    ASSERT_TRUE(actors.LoadFrom(Rows({ActorRow(0, 4, "\"Zero\""), ActorRow(7, 2)}), "Res_Actor.json"));
    actors.Init();

    EXPECT_EQ(actors.GetLevel(0), 4);  // a row with id 0 is found
    // Found text, a null cell and a missing id must stay distinct: "Zero", an empty string and no
    // value.
    EXPECT_EQ(actors.GetActor_Name(0), "Zero");
    EXPECT_EQ(actors.GetRes_ActorExcelItem(7), &(*actors.items)[1]);  // the row itself, not a copy
    EXPECT_EQ(actors.GetSound_Name(7), "");                           // a null text cell reads as empty
    EXPECT_EQ(actors.GetLevel(8), 0);
    EXPECT_EQ(actors.GetActor_Name(-1), std::nullopt);
    EXPECT_EQ(actors.GetRes_ActorExcelItem(8), nullptr);

    EnemyExcelData enemies;
    EXPECT_EQ(enemies.GetWalk_Speed(1), 0.0f);
    enemies.Init();  // no data: nothing indexed
    EXPECT_EQ(enemies.GetEnemy_Name(1), std::nullopt);

    // Init again rebuilds the same lookup.
    actors.Init();
    // Two entries, not four: the index is cleared first, as adding the ids again would count as
    // repeats.
    EXPECT_EQ(actors.itemDic.size(), 2u);
    EXPECT_EQ(actors.GetLevel(7), 2);
}

TEST_F(ExcelTablesTest, ARepeatedIdStopsTheSetUpThereAndLaterTablesStayUnindexed) {
    Brask::GameData* data = Create("data")->AddComponent<Brask::GameData>();
    auto actors = std::make_shared<Res_ActorExcelData>();
    // Id 2 stands in the second and fifth rows with levels 2 and 5, so the level read back tells
    // which row was indexed.
    ASSERT_TRUE(actors->LoadFrom(
        Rows({ActorRow(1, 1), ActorRow(2, 2), ActorRow(3, 3), ActorRow(4, 4), ActorRow(2, 5), ActorRow(6, 6)}),
        "Res_Actor.json"));
    data->SetResActorExcelData(actors);
    auto tools = std::make_shared<MC_ToolExcelData>();
    ASSERT_TRUE(tools->LoadFrom(R"({"rows": [{"ID": 1, "Level": 1, "Icon_Name": "h", "Res1_ItemID": 0, "Res1_Num": 0,
        "Res2_ItemID": 0, "Res2_Num": 0, "Res3_ItemID": 0, "Res3_Num": 0, "Time": 0, "Attack": 5, "Statue_Level": 0}]})",
                                "MC_Tool.json"));
    data->SetMCToolExcelData(tools);

    try {
        data->InitTables();
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        // The message must name the repeated id.
        EXPECT_NE(std::string(e.what()).find("Key: 2"), std::string::npos) << e.what();
    }
    // The four rows before the repeat remain usable, since indexing stops without undoing them.
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(actors->GetLevel(id), id);  // the first row of id 2 stays
    // Its row comes after the repeat and was not reached.
    EXPECT_EQ(actors->GetLevel(6), 0);
    // The row holds an attack of 5, so 0 means that the index was not built.
    EXPECT_EQ(tools->GetAttack(1), 0);  // after Res_Actor in the order: not indexed
}

TEST_F(ExcelTablesTest, ABadTableFileIsOneErrorNamingFileRowAndColumnAndTheTableStaysEmpty) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The first row is good and the second is not; the table must still end up empty, without
    // keeping the good one.
    const std::string wrongType = Rows({ActorRow(1, 1), ActorRow(2, 2, "5")});
    // 2^32 does not fit in 32 bits and would wrap to 0, which is a usable id.
    const std::string outOfRange = Rows({"{\"ID\": 4294967296}"});
    // Row numbers in the messages count from 1. For the truncated text only the fixed start of the
    // message is given, since the rest describes the parse error.
    const Case cases[] = {
        {"wrong type", wrongType,
         "table file Res_Actor.json, row 2, column Actor_Name: the cell is not a text or null"},
        {"missing cell", Rows({"{\"ID\": 1, \"Level\": 1}"}),
         "table file Res_Actor.json, row 1, column Actor_Name: the cell is missing"},
        {"id too large", outOfRange, "table file Res_Actor.json, row 1, column ID: the cell is not an integer"},
        {"float for int", Rows({ActorRow(1, 1).replace(ActorRow(1, 1).find("\"Level\": 1"), 10, "\"Level\": 1.5")}),
         "table file Res_Actor.json, row 1, column Level: the cell is not an integer"},
        {"truncated", wrongType.substr(0, wrongType.size() / 2), "table file Res_Actor.json is not a table: "},
        {"no rows", "{\"row\": []}", "table file Res_Actor.json is not a table: it has no \"rows\" list"},
        {"row not an object", "{\"rows\": [1]}", "table file Res_Actor.json, row 1: the row is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, as the counts below expect exactly one error.
        logs().Clear();
        Res_ActorExcelData actors;
        EXPECT_FALSE(actors.LoadFrom(c.text, "Res_Actor.json"));
        actors.Init();
        // After a failed load the list exists and is empty, so Init and callers can go through it.
        ASSERT_TRUE(actors.items.has_value());
        EXPECT_TRUE(actors.items->empty());
        // The first count rules out further errors, and the second shows that the one logged is
        // the expected one.
        EXPECT_EQ(logs().Count("[GameData] ", Host::LogType::Error), 1);
        EXPECT_EQ(logs().Count("[GameData] " + c.error, Host::LogType::Error), 1)
            << testing::PrintToString(logs().Messages());
    }

    // A missing packaged file: the holder logs it, keeps the table empty and indexes the rest.
    WriteContent("Excel/Text.json", R"({"rows": [{"ID": 3, "info": "k", "EN_Text": "Hello"}]})");
    logs().Clear();
    // Adding the component already loads and indexes the tables; no call to InitTables is needed.
    Brask::GameData* data = Create("data")->AddComponent<Brask::GameData>();
    EXPECT_EQ(data->TextExcelData()->GetEN_Text(3), "Hello");
    EXPECT_EQ(logs().Count("Excel/Enemy.json cannot be read", Host::LogType::Error), 1);
    EXPECT_TRUE(data->EnemyExcelData()->items->empty());
}

TEST_F(ExcelTablesTest, SheetRowsSkipCommentRowsAndColumnsAndShortRowsGiveNone) {
    ExcelMediumData sheet;
    EXPECT_EQ(sheet.GetAllRowItemDicList(), std::nullopt);
    // "Name" appears twice on purpose, at positions 1 and 4, to show which column wins.
    sheet.propertyNameArray = {"ID", "Name", "Note", "Level", "Name"};
    EXPECT_EQ(sheet.GetAllRowItemDicList(), std::nullopt);  // no rows
    // Of the five rows only the first and last survive: the second is marked as a comment, the
    // third is absent and the fourth is empty.
    sheet.allRowItemList = {std::vector<std::string>{"1", "a", "x", "3", "b"}, std::vector<std::string>{"2", "comment"},
                            std::nullopt, std::vector<std::string>{}, std::vector<std::string>{"4", "d"}};
    // Rows and columns are counted from 0, so these mark the row with "comment" and the column
    // "Note".
    sheet.annotationRowList = {1};
    sheet.annotationColList = {2};
    const auto rows = sheet.GetAllRowItemDicList();
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    const ExcelMediumData::RowItemDic& first = (*rows)[0];
    EXPECT_FALSE(first.Contains("Note"));
    EXPECT_EQ(first.At("Name"), "b");  // a later column of the same name overwrites
    EXPECT_EQ(first.At("Level"), "3");
    const ExcelMediumData::RowItemDic& last = (*rows)[1];
    EXPECT_EQ(last.At("ID"), "4");
    EXPECT_EQ(last.At("Level"), std::nullopt);
    // The row does have "d" in the first Name column, but the second one lies beyond its end and
    // overwrites it with no value.
    EXPECT_EQ(last.At("Name"), std::nullopt);
}

// Uses the plain host fixture and writes no content of its own, so the tables read are the
// packaged ones.
class PackagedTablesTest : public Host::Testing::HostFixture {};

TEST_F(PackagedTablesTest, EveryPackagedTableReadsAndIndexes) {
    Brask::GameData* data = Create("data")->AddComponent<Brask::GameData>();
    // Asks for no message of any level, so a warning fails the test too.
    EXPECT_EQ(logs().Count("[GameData]"), 0) << testing::PrintToString(logs().Messages());
    EXPECT_FALSE(data->TaskExcelData()->items->empty());
    // Equal sizes mean that every row was indexed under an id of its own.
    EXPECT_EQ(data->EffectExcelData()->itemDic.size(), data->EffectExcelData()->items->size());
}

}  // namespace
