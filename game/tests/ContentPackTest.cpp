// The packaged content against itself and against the game's code: every reference between the
// tables, the scenes, the templates, the views, the sounds and the timelines leads somewhere, and
// the check names exactly the broken references of a pack that holds some.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/Script/Game/Unit/Tool.h"
#include "game/tests/ContentCheck.h"
#include "game/tests/GameViews.h"
#include "host/base/Json.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/testing/ContentFixture.h"

namespace {

using Json = nlohmann::json;

TEST(ContentPackTest, ThePackagedContentHasNoBrokenReference) {
    const std::string content = Host::Folders::DefaultPackaged();
    // Stops the test at once when the folder is wrong, and prints the path that was tried, since
    // the steps below all read from it.
    ASSERT_TRUE(std::filesystem::is_directory(content + "/Excel")) << content;
    // The checks of the scene's side run only when the build lists the game scene: it must.
    const auto list = Host::ReadWholeFile(content + "/Scenes/BuildList.json");
    // The optional is dereferenced on the next line, so a missing build list has to end the test
    // here.
    ASSERT_TRUE(list.has_value());
    // A list without a "scenes" key becomes an empty array, so the search below fails as an
    // ordinary expectation and prints the file.
    const Json scenes = Json::parse(*list).value("scenes", Json::array());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "GameScene"), scenes.end()) << *list;
    // Each broken reference becomes a failure of its own, so one run shows them all instead of
    // stopping at the first.
    for (const std::string& line : Brask::Testing::CheckContent(content)) ADD_FAILURE() << line;
}

// A copy of the packaged tables, broken in a few places, and a small game scene beside them.
class BrokenPackTest : public Host::Testing::ContentFixture {
protected:
    // The packaged table `sheet` with `edit` applied to its rows.
    template <typename Edit>
    void WriteTable(const std::string& sheet, Edit&& edit) {
        // The source is the packaged table, not the copy in the test's folder. A second call for
        // the same sheet therefore starts afresh and drops the edits of the first, which is why
        // each test puts all its edits to one sheet into a single call.
        const std::string file = "Excel/" + sheet + ".json";
        Json table = Json::parse(*Host::ReadWholeFile(Host::Folders::DefaultPackaged() + "/" + file));
        // The rows go in by reference: the edit changes the table in place, before it is written
        // out.
        edit(table["rows"]);
        WriteContent(file, table.dump());
    }
    // Answers a reference into the table, so that assigning to a field of the result edits the row
    // itself. The first row with the ID wins. An ID that the packaged table no longer has throws,
    // which fails the test instead of letting an edit go missing.
    static Json& Row(Json& rows, int id) {
        for (Json& row : rows)
            if (row["ID"] == id) return row;
        throw std::logic_error("no row " + std::to_string(id));
    }
    // The tables, and a sprite for each portrait the dialogue names.
    void CopyTables() {
        // The file's stem is the sheet's name: Task.json gives "Task". The empty edit leaves the
        // rows as they are.
        for (const auto& entry : std::filesystem::directory_iterator(Host::Folders::DefaultPackaged() + "/Excel"))
            WriteTable(entry.path().stem().string(), [](Json&) {});
        WriteTable("dialogue", [&](Json& rows) {
            for (const Json& row : rows)
                WriteContent("Resources/" + row["Fgimage_Res"].get<std::string>() + ".json",
                             R"({"asset": "Host.Sprite", "fields": {}})");
        });
    }
    // One scene object in the form the scene and template files use. Children nest through the
    // last argument, and the check names a nested object by its path, such as "Fogs/B".
    static Json Object(const std::string& name, Json components, Json children = Json::array()) {
        return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    }
    // The enemy templates pass "Enemy" as the type; scene actors keep the default.
    static Json Unit(int id, const std::string& type = "Object") {
        return {{"type", "Unit"}, {"fields", {{"ID", id}, {"unitType", type}}}};
    }
    // A reference holds the path below Resources without the extension: "Audio/x" stands for the
    // file Resources/Audio/x.json.
    static Json Asset(const std::string& path) { return {{"asset", path}}; }
    // Takes the same path as Asset(), so a clip and the reference to it are made from one string.
    void WriteClip(const std::string& path) {
        WriteContent("Resources/" + path + ".json", R"({"asset": "Host.AudioClip", "fields": {"length": 1}})");
    }
};

TEST_F(BrokenPackTest, EachBrokenTableReferenceIsOneLine) {
    CopyTables();
    WriteTable("Task", [](Json& rows) {
        // Rows are looked up by their present ID, so from here on this row answers to 20, and the
        // report names it by that number.
        Row(rows, 21)["ID"] = 20;              // the repair, no longer above 20
        Row(rows, 27)["Task_Param2"] = 30001;  // a defence of another statue
        Row(rows, 23)["Task_Param3"] = 11;     // more wood than the gate takes
    });
    // One edit, two lines. Task row 31 loses the statue row 21002 it needs, and the moved row
    // breaks its own rule: its level is 2, so its ID has to be 21000 + 2 = 21002, not 21005.
    WriteTable("Building", [](Json& rows) { Row(rows, 21002)["ID"] = 21005; });
    WriteTable("Item", [](Json& rows) { Row(rows, 7)["Nav_Target"] = 0; });
    // Row 3 is edited before row 2, yet the report has row 2 first: its order does not follow the
    // order of the edits.
    WriteTable("Trigger", [](Json& rows) {
        Row(rows, 3)["Event_Param1"] = "wave";
        Row(rows, 2)["Trigger_Param1"] = 99;
    });
    WriteTable("Effect", [](Json& rows) { Row(rows, 2)["Effect_Des"] = "Effect_9_Des"; });
    WriteTable("dialogue", [](Json& rows) { Row(rows, 3)["Fgimage_Res"] = "Icon/portrait_stranger"; });
    // The array is never closed, so the parse fails. The whole table then counts as one fault,
    // with no further lines about single enemies.
    WriteContent("Excel/Enemy.json", "{\"rows\": [");
    // With no game scene in the list the scene's side is not checked, so the absent scene, views
    // and sounds add nothing to the expected lines.
    WriteContent("Scenes/BuildList.json", R"({"scenes": []})");

    // Compares the whole vector: an extra line, a missing one or a changed order fails as much as
    // a wrong text.
    EXPECT_EQ(Brask::Testing::CheckContent(ContentDir()),
              (std::vector<std::string>{
                  "Excel/Enemy.json: the table does not read",
                  "Excel/Task.json row 20: a statue task needs an ID above 20",
                  "Excel/Task.json row 23: the Building row 22001 takes less than 11 of item 2, the task can "
                  "never complete",
                  "Excel/Task.json row 27: the defended statue is 30009, not 30001",
                  "Excel/Task.json row 31: no statue Building row 21002",
                  "Excel/Building.json row 21005: a statue row's ID is 21000 + its level 2",
                  "Excel/Effect.json row 2: no Text row \"Effect_9_Des\"",
                  "Excel/Item.json row 7: Nav_Target names no workshop",
                  "Excel/Trigger.json row 2: no Task row 99",
                  "Excel/Trigger.json row 3: the monster \"wave\" is not an actor id",
                  "Excel/dialogue.json row 3: no portrait \"Icon/portrait_stranger\"",
              }));
}

TEST_F(BrokenPackTest, EachBrokenSceneReferenceIsOneLine) {
    CopyTables();
    // A unit for every task's actor, so that only the faults below remain.
    std::set<int> actors;
    // Reads the test's own copy, so CopyTables has to run first. Several tasks may share an actor;
    // the set keeps one unit for each.
    const Json tasks = Json::parse(*Host::ReadWholeFile(ContentDir() + "/Excel/Task.json"));
    for (const Json& row : tasks["rows"]) actors.insert(row["Task_Param1"].get<int>());
    // Actors 22001 and 70001 get no plain unit here because the Gate and Wave objects below carry
    // those IDs.
    Json units = Json::array();
    for (int id : actors)
        if (id != 22001 && id != 70001) units.push_back(Object("Actor" + std::to_string(id), {Unit(id)}));

    // "Tutorial" stays out of the manager's list, while the next loop still writes its template.
    // The one fault left is the missing registration.
    Json views = Json::array();
    for (const Brask::Testing::View& view : Brask::Testing::kGameViews)
        if (std::string(view.name) != "Tutorial")
            views.push_back({{"name", view.name}, {"uiPerfab", Asset("prefab/UI/" + std::string(view.name))}});
    for (const Brask::Testing::View& view : Brask::Testing::kGameViews)
        WriteContent("Resources/prefab/UI/" + std::string(view.name) + ".json",
                     Json{{"template", {{"name", view.name}}}}.dump());
    // "ui_defeat" gets neither a clip nor an entry in the manager, and yields a single line.
    Json sounds = Json::array();
    for (const char* name : Brask::Testing::SoundNames())
        if (std::string(name) != "ui_defeat") {
            WriteClip("Audio/" + std::string(name));
            sounds.push_back(Asset("Audio/" + std::string(name)));
        }
    // These two are added by name to the sounds from SoundNames(), and neither appears among the
    // expected faults.
    for (const char* name : {"wood_break", "stone_break"}) {
        WriteClip("Audio/" + std::string(name));
        sounds.push_back(Asset("Audio/" + std::string(name)));
    }
    // Trigger row 8 asks for the timeline "SealOpen", which is left out of this list on purpose
    // and so gives a line of its own.
    Json timelines = Json::array();
    for (const char* name : {"Opening", "RescueCutIn"}) {
        WriteContent("Resources/Timelines/" + std::string(name) + ".json",
                     R"({"asset": "Host.TimelineAsset", "fields": {"duration": 1}})");
        timelines.push_back(Asset("Timelines/" + std::string(name)));
    }
    // The swordsman names a hit sound that no clip has; of the number templates the critical one is missing.
    Json swordsman = {{"type", "EnemyBehaviour"},
                      {"fields", {{"swordsmanSoundConfig", {{"hitSoundClips", {"woodbox_hit", "Enemy_hit_09"}}}}}}};
    // The fault sits in a template and not in the scene, so its line starts with the template's
    // file. Of the two hit sounds just "Enemy_hit_09" is reported.
    WriteContent("Resources/prefab/Enemy_1.json",
                 Json{{"template", Object("Enemy_1", {Unit(1, "Enemy"), swordsman})}}.dump());
    // The hit effect's path comes from the game's own constant, so this file moves along when the
    // constant changes.
    for (const char* path : {"prefab/DamageObj", Tool::kHitEffectPath})
        WriteContent("Resources/" + std::string(path) + ".json", Json{{"template", Object("Fx", {})}}.dump());
    // The file is called Enemy_2 but its unit has ID 3. The check goes by the unit, so the spawn
    // entry for monster 2 is reported.
    WriteContent("Resources/prefab/Enemy_2.json", Json{{"template", Object("Enemy_2", {Unit(3, "Enemy")})}}.dump());

    Json managers = Object("Managers", {{{"type", "UIManager"}, {"fields", {{"uis", views}}}},
                                        {{"type", "SoundManager"}, {"fields", {{"soundEffects", sounds}}}},
                                        {{"type", "TimelineManager"}, {"fields", {{"assets", timelines}}}}});
    // Two faults in one object: a taskID of 6 where 7 is due, and two repair items that share the
    // name "Mat". The first "Mat" is accepted and the second reported.
    Json gate = Object("Gate", {Unit(22001), {{"type", "Gate"}, {"fields", {{"taskID", 6}}}}},
                       {Object("Mat", {{{"type", "UI_RepairItem"}}}), Object("Mat", {{{"type", "UI_RepairItem"}}})});
    // The report names a spawn entry by its monsterId, not by its position: the second and third
    // entries both appear as "spawn entry 2", the fourth as "spawn entry 5". The third leaves out
    // its spawnCount, which still counts as above 0, so with weight 0 its wave can never end. The
    // fourth asks for 0 monsters, so having no prefab costs it nothing and just the absent Enemy
    // row is reported.
    Json wave = Object("Wave", {Unit(70001),
                                {{"type", "MonsterSpawner"},
                                 {"fields",
                                  {{"monsterConfigs",
                                    {{{"monsterId", 1}, {"monsterPrefab", Asset("prefab/Enemy_1")}, {"spawnCount", 3}},
                                     {{"monsterId", 2}, {"monsterPrefab", Asset("prefab/Enemy_2")}, {"spawnCount", 2}},
                                     {{"monsterId", 2}, {"monsterPrefab", Asset("prefab/Enemy_9")}, {"weight", 0}},
                                     {{"monsterId", 5}, {"spawnCount", 0}}}}}}},
                                {{"type", "UI_StartWave"}, {"fields", {{"_actorId", 70009}}}}});
    // Both fogs take the same name and the later one is reported. With no other fog in the scene,
    // Trigger row 7 finds no "Fog_Seal".
    Json fogs = Object("Fogs", {},
                       {Object("A", {{{"type", "FogObject"}, {"fields", {{"_fogName", "Fog_Gate"}}}}}),
                        Object("B", {{{"type", "FogObject"}, {"fields", {{"_fogName", "Fog_Gate"}}}}})});
    // A renderer without its filter, one without a material, a mesh whose file is not there, and a
    // bare image beside a coloured one and one with a sprite.
    WriteContent("Resources/Meshes/Crate.json", R"({"asset": "Host.Mesh", "fields": {"file": "Models/Crate.glb"}})");
    // The crate's mesh asset exists, so the reference itself holds; what fails is the model file
    // that the asset names.
    Json crate = {{"type", "Host.MeshFilter"}, {"fields", {{"mesh", Asset("Meshes/Crate")}}}};
    // "Bare" lacks both filter and material and gives two lines; "Crate" has its filter and gives
    // one, as an empty material list counts as none. "Blank" sets neither sprite nor colour and is
    // reported, while "Shade" and "Badge" each have one of the two and pass.
    Json props =
        Object("Props", {},
               {Object("Bare", {{{"type", "Host.MeshRenderer"}}}),
                Object("Crate", {{{"type", "Host.MeshRenderer"}, {"fields", {{"materials", Json::array()}}}}, crate}),
                Object("Blank", {{{"type", "Host.Image"}, {"fields", {{"raycastTarget", false}}}}}),
                Object("Shade", {{{"type", "Host.Image"}, {"fields", {{"color", {0, 0, 0, 0.5}}}}}}),
                Object("Badge", {{{"type", "Host.Image"}, {"fields", {{"sprite", Asset("Icon/Badge")}}}}})});
    // Without this file the reference of "Badge" would lead nowhere and add a line.
    WriteContent("Resources/Icon/Badge.json", R"({"asset": "Host.Sprite", "fields": {}})");
    Json objects = units;
    // Each object is copied into the array here, so a change made to one of them after this loop
    // would not reach the scene file.
    for (Json* o : {&managers, &gate, &wave, &fogs, &props}) objects.push_back(*o);
    WriteContent("Scenes/GameScene.json", Json{{"objects", objects}}.dump());
    WriteContent("Scenes/BuildList.json", R"({"scenes": ["GameScene"]})");

    const std::string scene = "Scenes/GameScene.json ";
    // The lines are grouped by check and not by object, so "Wave" turns up in several places, and
    // its missing prefab comes before everything else.
    EXPECT_EQ(Brask::Testing::CheckContent(ContentDir()),
              (std::vector<std::string>{
                  scene + "\"Wave\" (MonsterSpawner): the asset \"prefab/Enemy_9\" is not there",
                  scene + "\"Gate\": the gate's taskID must be 7 (the chain index after its Finish task), not 6",
                  scene + "\"Wave\": no Task row of type Activate names actor 70009",
                  scene + "\"Fogs/B\": a second fog named \"Fog_Gate\"",
                  scene + "\"Wave\" spawn entry 2: the template \"prefab/Enemy_2\" is not enemy 2",
                  scene + "\"Wave\" spawn entry 2: the wave can never complete (weight 0, count above 0)",
                  scene + "\"Wave\" spawn entry 2: the wave can never complete (no enemy template)",
                  scene + "\"Wave\" spawn entry 5: no Enemy row 5",
                  scene + "\"Gate/Mat\": a second UI_RepairItem named \"Mat\"",
                  "Excel/Trigger.json row 7: no fog named \"Fog_Seal\"",
                  "Excel/Trigger.json row 8: no timeline named \"SealOpen\"",
                  "GameScene: no view named \"Tutorial\"",
                  "GameScene: no sound named \"ui_defeat\"",
                  "Resources/prefab/Enemy_1.json \"Enemy_1\" (EnemyBehaviour): no sound named \"Enemy_hit_09\"",
                  "GameScene: no template \"prefab/CritDamageObj\"",
                  scene + "\"Props/Bare\": a mesh renderer without a mesh filter",
                  scene + "\"Props/Bare\": a mesh renderer without a material",
                  scene + "\"Props/Crate\": a mesh renderer without a material",
                  scene + "\"Props/Blank\": an image with neither a sprite nor a colour",
                  "the mesh \"Meshes/Crate\" names the file \"Models/Crate.glb\", which is not there",
              }));
}

}  // namespace
