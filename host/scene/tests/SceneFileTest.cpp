/*
 * Writes scene files as JSON, loads them through SceneManager and compares the objects, log lines
 * and call order that result. ExpectLevel holds the checks for the Level scene, so the same ones
 * run on the original file and on the copy SceneWriter makes of it. The other tests cover single,
 * additive and held loads, faulty files, render settings and the build list. A scene must be
 * registered or named by the build list before it can be loaded, and a single load destroys the
 * objects of earlier scenes, so pointers to them must not be used after it.
 */
#include <gtest/gtest.h>

#include "host/object/Layers.h"
#include "host/object/World.h"
#include "host/render/Material.h"
#include "host/render/RenderSettings.h"
#include "host/scene/SceneManager.h"
#include "host/scene/SceneWriter.h"
#include "host/scene/tests/SceneTypes.h"
#include "host/testing/ContentFixture.h"

namespace SceneTest {
namespace {

using namespace Host;
using Host::Testing::Calls;

// Boss names hero before hero appears in the file, and hero names enemy and its own child gun the
// same way, so ids can be resolved only after all the objects exist. The text also covers a layer
// given by name and one by number, a null inside a list, a loot entry without its count and a
// field that is private in the class.
constexpr const char* kLevel = R"({"objects": [
  {"id": "boss", "name": "Boss", "components": [{"type": "Test.Manager", "fields": {"player": {"ref": "hero", "component": 0}}}]},
  {"id": "hero", "name": "Hero", "tag": "Player", "layer": "UI",
   "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Test.Unit", "fields": {
      "speed": 3.5, "hp": 7, "title": "勇者", "home": [4, 5, 6], "facing": [0, 0, 0, 1], "tint": [1, 0, 0, 0.5],
      "team": "Blue", "path": [3, 1, 2], "loot": [{"item": "gem", "count": 2}, {"item": "key"}],
      "target": {"ref": "enemy"}, "buddy": {"ref": "enemy"}, "firePoint": {"ref": "gun"},
      "allies": [{"ref": "enemy"}, null, {"ref": "boss"}], "drop": {"asset": "prefab/Coin"}, "secret_": 99}}],
   "children": [{"id": "gun", "name": "Gun", "transform": {"position": [0, 1, 0]}}]},
  {"id": "enemy", "name": "Enemy", "active": false, "static": true, "layer": 4,
   "components": [{"type": "Test.Unit", "enabled": false, "fields": {"hp": 3}}]}
]})";

class SceneFileTest : public Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Calls().clear();
        WriteContent("Scenes/Level.json", kLevel);
        WriteContent("Resources/prefab/Coin.json", R"({"template": {"name": "Coin"}})");
        // This only ties the name to the path. Each test decides itself when and how to load the
        // scene.
        SceneManager::RegisterFile("Level", "Scenes/Level.json");
    }
    void TearDown() override {
        Calls().clear();
        ContentFixture::TearDown();
    }
    // Every object of the running world, by name, with what the test checks of it.
    GameObject* Named(const std::string& name) {
        // Goes through all objects of the world, so it also finds inactive ones such as Enemy.
        // Where several share a name, the first in the world's order is returned.
        for (GameObject* g : world().AllObjects())
            if (g->name() == name) return g;
        return nullptr;
    }
};

// A failed assert leaves this helper only, and the calling test goes on. The null checks come
// first because everything after them dereferences these pointers.
void ExpectLevel(GameObject* hero, GameObject* enemy, GameObject* boss) {
    ASSERT_TRUE(hero && enemy && boss);
    Unit* u = hero->GetComponent<Unit>();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(hero->tag(), "Player");
    // The file gives the layer by its name, "UI", which is layer number 5.
    EXPECT_EQ(hero->layer(), 5);
    EXPECT_EQ(hero->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(hero->transform()->localRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(hero->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(u->speed, 3.5f);
    EXPECT_EQ(u->hp, 7);
    EXPECT_EQ(u->title, "勇者");
    EXPECT_EQ(u->home, Vector3(4, 5, 6));
    EXPECT_EQ(u->tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(u->team, Team::Blue);
    EXPECT_EQ(u->path, (std::vector<int>{3, 1, 2}));
    // The "key" entry has no count in the file and keeps 0.
    EXPECT_EQ(u->loot, (std::vector<Loot>{{"gem", 2}, {"key", 0}}));
    EXPECT_EQ(u->Secret(), 99);
    EXPECT_EQ(u->target.Get(), enemy);
    // The file names only the enemy object here. Because the field holds a Unit, the reference
    // resolves to that object's Unit, whereas target above takes the object itself.
    EXPECT_EQ(u->buddy.Get(), enemy->GetComponent<Unit>());
    ASSERT_EQ(hero->transform()->childCount(), 1);
    EXPECT_EQ(u->firePoint.Get(), hero->transform()->GetChild(0));
    EXPECT_EQ(u->firePoint->localPosition(), Vector3(0, 1, 0));
    ASSERT_EQ(u->allies.size(), 3u);
    EXPECT_EQ(u->allies[0].Get(), enemy);
    // The null in the file keeps its slot, so the list still has three entries and boss stays at
    // index 2.
    EXPECT_EQ(u->allies[1].Get(), nullptr);
    EXPECT_EQ(u->allies[2].Get(), boss);
    ASSERT_NE(u->drop, nullptr);
    EXPECT_EQ(u->drop->path(), "prefab/Coin");
    // This reference picks the component by index: component 0 of hero is its Unit.
    EXPECT_EQ(boss->GetComponent<Manager>()->player.Get(), u);
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_TRUE(enemy->isStatic());
    EXPECT_FALSE(enemy->GetComponent<Unit>()->enabled());
    EXPECT_EQ(enemy->GetComponent<Unit>()->hp, 3);
}

TEST_F(SceneFileTest, SceneFileLoadsAndRoundTrips) {
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    Scene* level = SceneManager::GetActiveScene();
    ASSERT_EQ(level->name(), "Level");
    ExpectLevel(Named("Hero"), Named("Enemy"), Named("Boss"));
    EXPECT_EQ(Named("Hero")->GetComponent<Unit>()->afterLoads, 1);
    // The manager wakes first by execution order, after the whole scene exists; the inactive
    // enemy's unit waits for activation.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Boss.Awake", "Boss.OnEnable", "Hero.Awake", "Hero.OnEnable"}));
    EXPECT_TRUE(logs().Messages(LogType::Warning).empty());

    // Written out and read back, the scene is the same, and writing it again gives the same file.
    const nlohmann::json written = SceneWriter::WriteScene(*level);
    // Writing runs the before-save step on the live objects, once for this one write.
    EXPECT_EQ(Named("Hero")->GetComponent<Unit>()->beforeSaves, 1);
    WriteContent("Scenes/Copy.json", written.dump(2));
    SceneManager::RegisterFile("Copy", "Scenes/Copy.json");
    ASSERT_TRUE(SceneManager::LoadScene("Copy"));
    // The names are the same in both scenes, so this makes sure the Hero found is the one built
    // from the copy before its fields are compared.
    EXPECT_EQ(Named("Hero")->scene()->name(), "Copy");
    ExpectLevel(Named("Hero"), Named("Enemy"), Named("Boss"));
    // Compares the whole JSON value, so a field lost or changed on the way through the file would
    // show even if ExpectLevel does not look at it.
    EXPECT_EQ(SceneWriter::WriteScene(*SceneManager::GetActiveScene()), written);
    EXPECT_TRUE(logs().Messages(LogType::Warning).empty());
}

TEST_F(SceneFileTest, SingleLoadsReplaceAndAdditiveLoadsAdd) {
    // Title is built by a function and not from a file. GameBoot is marked to survive loads, while
    // Logo belongs to the scene and goes with it.
    SceneManager::Register("Title", [](Scene&) {
        World::Current()->DontDestroyOnLoad(GameObject::Create("GameBoot"));
        GameObject::Create("Logo");
    });
    std::vector<std::pair<std::string, LoadSceneMode>> loaded;
    SceneManager::SceneLoaded().Add([&](Scene* s, LoadSceneMode m) { loaded.emplace_back(s->name(), m); });

    ASSERT_TRUE(SceneManager::LoadScene("Title"));
    ASSERT_TRUE(SceneManager::LoadScene("Level", LoadSceneMode::Additive));
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Title");
    // A Ref turns false once its object is destroyed, which a plain pointer could not tell. The
    // checks after the next load depend on that.
    Ref<GameObject> logo(Named("Logo")), hero(Named("Hero"));
    EXPECT_TRUE(logo && hero);
    EXPECT_EQ(hero->scene()->name(), "Level");

    // A single load removes both loaded scenes, even though one of them has the same name as the
    // scene being loaded.
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_FALSE(logo);
    EXPECT_FALSE(hero);  // the additive copy went too; a new one was built
    EXPECT_NE(Named("Hero"), nullptr);
    EXPECT_NE(Named("GameBoot"), nullptr);
    // The surviving GameBoot does not count as a scene of its own here.
    EXPECT_EQ(world().Scenes().size(), 1u);
    // One event for each load, in order. The last entry shows that a load without a given mode is
    // a single one.
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, LoadSceneMode>>{{"Title", LoadSceneMode::Single},
                                                                          {"Level", LoadSceneMode::Additive},
                                                                          {"Level", LoadSceneMode::Single}}));
}

TEST_F(SceneFileTest, AsyncLoadHoldsActivationUntilAllowed) {
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    // The new scene will have a Hero of the same name, so only a Ref to the old one can tell
    // whether the old scene is still there.
    Ref<GameObject> oldHero(Named("Hero"));
    int raised = 0;
    SceneManager::SceneLoaded().Add([&](Scene*, LoadSceneMode) { ++raised; });
    auto op = SceneManager::LoadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    // The hold is set before the first step, while nothing has been loaded and progress is still
    // 0.
    op->SetAllowSceneActivation(false);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    Step();
    // A load that is ready but not allowed to activate rests at 0.9. The five further steps below
    // must not move it, touch the old scene or raise the event.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    Step(5);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_TRUE(oldHero);
    EXPECT_EQ(raised, 0);

    Calls().clear();
    op->SetAllowSceneActivation(true);
    // One step after permission is enough: progress goes to 1, the old scene is destroyed, the
    // event is raised and the new objects wake.
    Step();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(op->scene()->name(), "Level");
    EXPECT_FALSE(oldHero);
    EXPECT_EQ(raised, 1);
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "Boss.Awake"), Calls().end());

    // A name that is not registered gives no operation at all, so callers must check for null
    // before using the result.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(logs().Contains("Nowhere", LogType::Error));
}

TEST_F(SceneFileTest, BrokenFilesFailCleanly) {
    struct Case {
        std::string text;
        const char* error;
    };
    // Each round opens an object and a list, so 300 rounds give 600 levels, and the outer object
    // and list make it 602, well over the limit of 256. The text is otherwise valid JSON, so the
    // depth is its only fault.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
    for (int i = 0; i < 300; ++i) deep += "]}";
    deep += "]}";
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "Broken.json at line 2, column 16"},
        {"{\"objects\": [{\"name\": \"A\"}]\n\n  \"x\"", "Broken.json at line 3, column 5"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": {"type": "Test.Unit"}}]}]})",
         "objects[0].children[0].components is not a list"},
        {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "objects[1].id \"a\" is used twice"},
        {R"({"objects": {}})", "objects is not a list"},
        {R"({"renderSettings": [1], "objects": [{"name": "A"}]})", "Broken.json: renderSettings is not an object"},
        // A number no double holds, and nesting deeper than a reader walks.
        {R"({"objects": [{"name": "A", "layer": 1e999}]})", "Broken.json at line 1, column 37: number overflow"},
        {deep, "Broken.json: it nests deeper than 256 levels"},
    };
    // A good scene is loaded first so that there is something a failed load could damage.
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    const std::size_t before = world().AllObjects().size();
    for (const Case& c : cases) {
        logs().Clear();
        WriteContent("Scenes/Broken.json", c.text);
        SceneManager::RegisterFile("Broken", "Scenes/Broken.json");
        EXPECT_FALSE(SceneManager::LoadScene("Broken")) << c.text;
        EXPECT_TRUE(logs().Contains(c.error, LogType::Error)) << c.text;
        // Unlike an unknown name, a broken file does give an operation. It finishes after one step
        // with no scene.
        auto op = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
        Step();
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->scene(), nullptr);
        // Nothing was built and the loaded scene stays.
        EXPECT_EQ(world().AllObjects().size(), before) << c.text;
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
        EXPECT_EQ(world().Scenes().size(), 1u);
    }
}

// A bad part costs only itself: the load succeeds, the unknown component is left out, and the Unit
// beside it is still built with the fields that could be read.
TEST_F(SceneFileTest, UnknownTypesAndFieldsAreWarnedAboutAndSkipped) {
    WriteContent("Scenes/Odd.json", R"({"objects": [{"name": "Odd", "components": [
        {"type": "Test.Missing"},
        {"type": "Test.Unit", "fields": {"hp": "lots", "speed": 4, "colour": [1, 1, 1], "team": "Green",
                                          "target": {"ref": "nobody"}}}]}]})");
    SceneManager::RegisterFile("Odd", "Scenes/Odd.json");
    ASSERT_TRUE(SceneManager::LoadScene("Odd"));
    GameObject* odd = Named("Odd");
    ASSERT_NE(odd, nullptr);
    Unit* u = odd->GetComponent<Unit>();
    ASSERT_NE(u, nullptr);
    EXPECT_FLOAT_EQ(u->speed, 4.0f);
    // The value "lots" is refused, so hp stays at the 10 a new Unit has. In the same way the
    // unknown team "Green" leaves Red.
    EXPECT_EQ(u->hp, 10);
    EXPECT_EQ(u->team, Team::Red);
    for (const char* warning : {"Unknown component type 'Test.Missing' on \"Odd\"", "Field 'hp' of type 'Test.Unit'",
                                "Unknown field 'colour' of type 'Test.Unit'", "Field 'team' of type 'Test.Unit'",
                                "Field 'target' of type 'Test.Unit'"})
        EXPECT_TRUE(logs().Contains(warning, LogType::Warning)) << warning;
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
}

// Loads three scenes in turn and follows the shared RenderSettings. Each scene changes just the
// values it names, so the order of the loads matters: later checks expect values left by Foggy.
TEST_F(SceneFileTest, ASceneLoadedAloneBringsTheRenderSettingsItNamesAndKeepsTheRest) {
    WriteContent("Resources/Materials/Sky.json",
                 R"({"asset": "Host.Material", "fields": {"shader": "Skybox/Procedural"}})");
    WriteContent("Scenes/Foggy.json", R"({"renderSettings": {"fog": true, "fogMode": "Linear", "fogColor": [1, 0, 0, 1],
        "fogStartDistance": 2, "fogEndDistance": 40, "fogDensity": 0.5, "ambientLight": [0, 0.5, 0, 1],
        "skybox": {"asset": "Materials/Sky"}, "comment": "a scene by the river"}, "objects": [{"name": "A"}]})");
    // Only the density, and a value of the wrong type: warned about, the rest as the last scene left it.
    WriteContent("Scenes/Thick.json",
                 R"({"renderSettings": {"fogDensity": 0.9, "fogEndDistance": "far"}, "objects": []})");
    WriteContent("Scenes/Clear.json",
                 R"({"renderSettings": {"fog": false, "ambientLight": [1, 1, 1, 1]}, "objects": []})");
    SceneManager::RegisterFile("Foggy", "Scenes/Foggy.json");
    SceneManager::RegisterFile("Thick", "Scenes/Thick.json");
    SceneManager::RegisterFile("Clear", "Scenes/Clear.json");

    ASSERT_TRUE(SceneManager::LoadScene("Foggy"));
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    EXPECT_EQ(RenderSettings::fogColor(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 2);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 40);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.5f);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0, 0.5f, 0, 1));
    // The asset path leaves out the Resources folder and the .json ending of the file written
    // above.
    ASSERT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::skybox()->shaderName(), "Skybox/Procedural");
    EXPECT_TRUE(logs().Contains("Unknown field 'comment' of type 'Host.SceneRenderSettings'", LogType::Warning));

    logs().Clear();
    ASSERT_TRUE(SceneManager::LoadScene("Thick"));
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.9f);
    // Still 40 from Foggy: the text "far" is refused with a warning, while the density beside it
    // is taken.
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 40);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_TRUE(logs().Contains("Field 'fogEndDistance' of type 'Host.SceneRenderSettings'", LogType::Warning));

    // A scene added to the loaded one keeps the loaded one's settings.
    ASSERT_TRUE(SceneManager::LoadScene("Clear", LoadSceneMode::Additive));
    // Clear asks for no fog and white light, but it was added to the loaded scene, so neither is
    // applied.
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0, 0.5f, 0, 1));
    // The same file loaded alone does apply its settings, so the mode of the load makes the
    // difference and not the content.
    ASSERT_TRUE(SceneManager::LoadScene("Clear"));
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::ambientLight(), Color::white());
}

TEST_F(SceneFileTest, BuildListFromContent) {
    // The build list is static state, so it is emptied before reading one from the file.
    SceneManager::ClearBuildList();
    WriteContent("Scenes/BuildList.json", R"({"scenes": ["Level", "Boot"]})");
    WriteContent("Scenes/Boot.json", R"({"objects": [{"name": "Start"}]})");
    ASSERT_TRUE(SceneManager::LoadBuildListFile());
    EXPECT_EQ(SceneManager::BuildList(), (std::vector<std::string>{"Level", "Boot"}));
    // Boot was not registered by this test. Being named in the list is enough to load it, here by
    // its index 1.
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_NE(Named("Start"), nullptr);

    // Names that would leave the scenes folder are refused, and nothing of such a list is taken.
    SceneManager::ClearBuildList();
    WriteContent("Scenes/BuildList.json", R"({"scenes": ["Boot", "../Resources/x"]})");
    // "Boot" is a valid name and comes first, yet the list stays empty: one refused name rejects
    // the whole list.
    EXPECT_FALSE(SceneManager::LoadBuildListFile());
    EXPECT_TRUE(SceneManager::BuildList().empty());
}

// Built on HostFixture and not on ContentFixture: the test writes no files and loads the content
// it finds.
class ShippedContentTest : public Testing::HostFixture {};

TEST_F(ShippedContentTest, TheFirstSceneLoadsFromTheBuildList) {
    ASSERT_TRUE(SceneManager::LoadBuildListFile());
    ASSERT_FALSE(SceneManager::BuildList().empty());
    EXPECT_EQ(SceneManager::BuildList().front(), "Boot");
    // Index 0 is the front of the list, so this loads the Boot scene checked above.
    ASSERT_TRUE(SceneManager::LoadScene(0));
    EXPECT_NE(GameObject::Find("GameBoot"), nullptr);
    // The boot object's component is the game's: without the game library the object loads
    // without it, and that is the only warning.
    for (const std::string& warning : logs().Messages(LogType::Warning))
        EXPECT_EQ(warning.rfind("Unknown component type 'GameBoot'", 0), 0u) << warning;
    // A missing component type is a warning, not an error, so this must hold with or without the
    // game library.
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
}

}  // namespace
}  // namespace SceneTest
