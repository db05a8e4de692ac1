// The fog volumes (the fades, the navigation obstacle and area, the registration keys) and the
// gates (their materials, repair panel and bridges), with the map's lookup of a component by
// object name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Map/FogObject.h"
#include "game/Script/Game/Map/Gate.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/UI_Repair.h"
#include "game/Script/Game/Unit/Behaviour/AreaUnlock.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/tests/ZoneFixture.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"

namespace {

using GameTest::AddConfigured;
using GameTest::ZoneFixture;
using ResourceId = Brask::GameEnum::ResourceId;
using Type = Unit::UnitType;

// Drives fogs and gates through real frames of a small test world and checks what a player would
// meet: renderer, obstacle, collider, panel and log. Each test builds its objects through a
// fixture helper, which sets the fields in a callback, then steps frames so that starts and fades
// can run. The fog tests follow a fade of one second at a tenth of a second a frame. The gate
// tests compare a gate's task number with the task chain's index, which must be in place or loaded
// before the gate's bridge can be judged.
class FogTest : public ZoneFixture {
protected:
    // A fog with a renderer and material (unless `drawn` is false) that `setup` fills first.
    FogObject* Fog(const std::string& name, const std::function<void(FogObject&)>& setup = {}, bool drawn = true) {
        return AddConfigured<FogObject>(world(), "Fog_" + name, [&](FogObject& f) {
            // The registered fog name lacks the "Fog_" prefix of the object's name, so a lookup by
            // the one never succeeds by way of the other.
            f._fogName = name;
            if (drawn) {
                f.gameObject()->AddComponent<Host::MeshRenderer>();
                f._fogMaterial = std::make_shared<Host::Material>("Fog");
            }
            if (setup) setup(f);
        });
    }
    static Host::Renderer* Drawn(FogObject* f) { return f->GetComponent<Host::Renderer>(); }
    static Host::NavMeshObstacle* Obstacle(FogObject* f) { return f->GetComponent<Host::NavMeshObstacle>(); }
    // Reads the renderer's own material, not the one given to the fog, because the fade shows only
    // there. A fog made with `drawn` false has no renderer, so this must not be called on it.
    static float Alpha(FogObject* f) { return Drawn(f)->material()->color().a; }
    // The hero whose area 2 a lift may unlock.
    AreaUnlock* HeroAreas() {
        AreaUnlock* unlock = nullptr;
        PlayerBehaviour* h = nullptr;
        MakeUnit(
            Type::Player,
            [&](Host::GameObject& g) {
                AddAttribute(g, 100);
                h = g.AddComponent<PlayerBehaviour>();
                unlock = g.AddComponent<AreaUnlock>();
                unlock->area1ID = 2;
            },
            "Hero");
        map->player = h;
        return unlock;
    }
};

TEST_F(FogTest, ALiftUnlocksTheHerosAreaAndFreesTheWayAtOnceThenFadesOut) {
    AreaUnlock* areas = HeroAreas();
    struct Case {
        int navAgentType;
        int mask;
    };
    // Both cases share one hero, so the mask adds up: lifting with agent type 0 leaves 1, then
    // type 2 adds bit 2 and gives 1 | 4 = 5. Swapping the cases would break the expected masks.
    for (const Case c : {Case{0, 1}, Case{2, 1 | 1 << 2}}) {
        SCOPED_TRACE(c.navAgentType);
        FogObject* fog = Fog("River" + std::to_string(c.navAgentType));
        ASSERT_NE(Obstacle(fog), nullptr);  // added, as the fog keeps agents out
        fog->ForceSetActive(true);
        EXPECT_EQ(Alpha(fog), 0.8f);
        Step();  // the lift comes during play, a frame's time after the last
        EXPECT_TRUE(map->DeactivateFog(fog->FogName(), c.navAgentType));
        EXPECT_EQ(areas->UnlockedMask(), c.mask);
        // The obstacle goes in the same call as the lift, before another frame runs; only the
        // renderer waits for the fade.
        EXPECT_FALSE(Obstacle(fog)->enabled()) << "the way is free while the bank fades";
        EXPECT_TRUE(Drawn(fog)->enabled());
        Step(4);  // 0.5 s of frames with the start's
        // Half of the fade has run: 0.8 * (1 - 0.5) = 0.4. The tolerance takes up the rounding of
        // the summed frame times.
        EXPECT_NEAR(Alpha(fog), 0.4f, 0.01f);
        EXPECT_TRUE(Drawn(fog)->enabled());
        EXPECT_FALSE(Obstacle(fog)->enabled());
        EXPECT_FALSE(logs().Contains("[FogObject] 迷雾 '" + fog->FogName() + "' 反激活完成"));
        // Six more frames bring the fade to about 1.1 s, past its full second, so its end has
        // switched the renderer off and written the log line.
        Step(6);
        EXPECT_FALSE(Drawn(fog)->enabled());
        EXPECT_FALSE(Obstacle(fog)->enabled());
        EXPECT_TRUE(logs().Contains("[FogObject] 迷雾 '" + fog->FogName() + "' 反激活完成"));
        EXPECT_FALSE(fog->IsActive());
    }
}

TEST_F(FogTest, AFogStandingAgainWhileItFadesOutStaysDrawnAndInTheWay) {
    FogObject* fog = Fog("Ford");
    fog->ForceSetActive(true);
    Step();
    fog->Deactivate(0);
    // Stops halfway, with the fade-out still running, so that standing again has something to
    // cancel.
    Step(4);
    fog->Activate();
    EXPECT_TRUE(Obstacle(fog)->enabled());
    // A fade-out left running would need about half a second more to hide the renderer and log its
    // end. The wait also outlasts a whole new fade-in, so the alpha must have settled.
    StepSeconds(1.5f);  // past where the lift's fade would have ended
    EXPECT_TRUE(Drawn(fog)->enabled());
    EXPECT_TRUE(Obstacle(fog)->enabled());
    EXPECT_EQ(Alpha(fog), 0.8f);
    EXPECT_FALSE(logs().Contains("[FogObject] 迷雾 'Ford' 反激活完成"));
    // And a lift cut short by a forced stand leaves it standing.
    fog->Deactivate(0);
    Step(2);
    // Unlike the activation above, the forced stand interrupts the lift after only two frames; the
    // old fade must not go on lowering the alpha or hide the fog later.
    fog->ForceSetActive(true);
    StepSeconds(1.5f);
    EXPECT_TRUE(Drawn(fog)->enabled());
    EXPECT_EQ(Alpha(fog), 0.8f);
}

TEST_F(FogTest, AFogMadeLiftedChangesNothingAtCreationAndFadesInFromNothing) {
    // The flag is cleared in the callback, so the fog starts as lifted without a call to lift it,
    // and nothing has faded it before the activation.
    FogObject* fog = Fog("Pass", [](FogObject& f) { f._isActive = false; });
    EXPECT_TRUE(Drawn(fog)->enabled());  // as the scene gave it
    EXPECT_EQ(Drawn(fog)->sharedMaterial()->shaderName(), "Fog");
    Step();
    fog->Activate();
    EXPECT_TRUE(fog->IsActive());
    // The activation runs the first step of the fade at once with the last frame's tenth of a
    // second: 0.8 * 0.1 = 0.08. That is why a frame is stepped before it.
    EXPECT_NEAR(Alpha(fog), 0.08f, 1e-4);
    Step(4);
    EXPECT_NEAR(Alpha(fog), 0.4f, 0.01f);
    Step(6);
    // Compared exactly, since the fade must end on the full alpha itself and not on the last
    // interpolated value.
    EXPECT_EQ(Alpha(fog), 0.8f);
    EXPECT_TRUE(Obstacle(fog)->enabled());
    EXPECT_TRUE(logs().Contains("[FogObject] 迷雾 'Pass' 已激活"));

    // The colour changes at once while it stands, the obstacle follows the flag.
    fog->SetFogColor({1, 0, 0, 0.5f});
    EXPECT_EQ(Drawn(fog)->material()->color(), (Host::Color{1, 0, 0, 0.5f}));
    fog->SetAffectNavigation(false);
    // The fog still stands here; the flag alone takes the obstacle away, and setting it again
    // brings the obstacle back without a new activation.
    EXPECT_FALSE(Obstacle(fog)->enabled());
    fog->SetAffectNavigation(true);
    EXPECT_TRUE(Obstacle(fog)->enabled());
}

TEST_F(FogTest, FogsSharingTheScenesMaterialFadeAlone) {
    auto shared = std::make_shared<Host::Material>("Fog");
    FogObject* lifted = Fog("A", [&](FogObject& f) { f._fogMaterial = shared; });
    FogObject* standing = Fog("B", [&](FogObject& f) { f._fogMaterial = shared; });
    standing->ForceSetActive(true);
    Step();
    lifted->Deactivate(0);
    // Longer than the one-second fade, so the lifted fog is done and any change leaking into the
    // other would be complete.
    StepSeconds(1.2f);
    EXPECT_EQ(Alpha(standing), 0.8f);
    // The material both fogs were given keeps its untouched white: each fade writes to its
    // renderer's own copy.
    EXPECT_EQ(shared->color(), Host::Color::white());
    EXPECT_FALSE(Drawn(lifted)->enabled());
}

TEST_F(FogTest, TheMapKeepsTheKeysAFogRegisteredUnderAndAFogWithoutMaterialLiftsAtOnce) {
    FogObject* fog = Fog("Old", [](FogObject& f) { f._fogId = 5; });
    // The new name and id change the fog's own values only. The map goes on finding it under "Old"
    // and 5, and "New" finds nothing.
    fog->SetFogName("New");
    fog->SetFogId(6);
    EXPECT_EQ(map->GetFogByName("Old"), fog);
    EXPECT_EQ(map->GetFogById(5), fog);
    EXPECT_EQ(map->GetFogByName("New"), nullptr);

    FogObject* bare = Fog("Bare", {}, false);
    EXPECT_TRUE(map->DeactivateFog("Bare", 2));  // no hero: nothing to unlock
    EXPECT_FALSE(Obstacle(bare)->enabled());
    // No frame is stepped after the lift: with nothing to fade, the end is reached and logged
    // within the call.
    EXPECT_TRUE(logs().Contains("[FogObject] 迷雾 'Bare' 反激活完成"));
    bare->ForceSetActive(true);
    EXPECT_TRUE(Obstacle(bare)->enabled());
    EXPECT_TRUE(bare->IsActive());
}

TEST_F(FogTest, AComponentIsFoundByItsObjectsNameOrWarnedAbout) {
    FogObject* fog = Fog("Named");
    EXPECT_EQ(map->FindComponentByName<FogObject>("Fog_Named"), fog);
    EXPECT_EQ(map->FindComponentByName<Gate>("Fog_Named"), nullptr);
    EXPECT_TRUE(logs().Contains("[MapManager] 物体 'Fog_Named' 上没有找到 Gate 组件", Host::LogType::Warning));
    EXPECT_EQ(map->FindComponentByName<Gate>("Nowhere"), nullptr);
    // Only the lookup that found the object but not the component writes this warning; the one for
    // "Nowhere" finds no object and must not add a second.
    EXPECT_EQ(logs().Count("上没有找到"), 1);
}

// ---- gates ----

class GateTest : public ZoneFixture {
protected:
    // Gate 43's Building row: (Wood 20), (item 0, 5), (Stone 10), and a fourth material gates skip.
    void GateRow() {
        // Task data set earlier by a test is kept; an empty list is used only to bring `data` into
        // being.
        if (!data) SetTasks({});
        auto table = std::make_shared<BuildingExcelData>();
        table->items.emplace();
        BuildingExcelItem row;
        // The id ties the row to the unit made in MakeGate, which is given 43 as well.
        row.ID = 43;
        row.Mat1_ItemID = static_cast<int>(ResourceId::Wood);
        row.Mat1_Num = 20;
        row.Mat2_ItemID = 0;
        row.Mat2_Num = 5;
        row.Mat3_ItemID = static_cast<int>(ResourceId::Stone);
        row.Mat3_Num = 10;
        row.Mat4_ItemID = static_cast<int>(ResourceId::Iron);
        row.Mat4_Num = 3;
        table->items->push_back(row);
        data->SetBuildingExcelData(table);
        data->InitTables();
    }
    // A chain standing at index `index` of ten never finishing tasks.
    void ChainAt(int index) {
        std::vector<TaskExcelItem> rows;
        for (int i = 0; i < 10; ++i) rows.push_back(Row(i + 1, 8, 900 + i));
        SetTasks(rows);
        // The counters of the first `index` tasks are met before the chain exists, so it runs
        // through them by itself; the rest are never triggered and hold it there.
        for (int i = 0; i < index; ++i) Counters().Trigger(8, 900 + i);
        Chain();
        // Two frames for each finished task and two to spare: index 7 takes 16.
        Step(2 * index + 2);
        ASSERT_EQ(TaskManger::I()->CurrentTaskIndex(), index);
    }
    Gate* MakeGate(int taskId) {
        Gate* gate = nullptr;
        // Each call replaces `panel` and `repair`, so after a second gate is made the checks look
        // at that gate's panel.
        panel = Create("RepairPanel");
        repair = panel->AddComponent<UI_Repair>();
        MakeUnit(Type::Object, [&](Host::GameObject& g) {
            Volume(g);
            gate = g.AddComponent<Gate>();
            gate->_repairUI = panel;
            gate->_oldBridge = Create("Old");
            gate->_newBridge = Create("New");
            gate->_newBridge->SetActive(false);
            gate->_brtidgeAnim = Create("Build");
            gate->_brtidgeAnim->SetActive(false);
            gate->taskID = taskId;
        })->SetID(43);
        // Lets the gate's start run, so callers get it with its materials read and its bridge
        // chosen.
        Step();
        return gate;
    }
    // True only when the new bridge shows and the old one is hidden; having both or neither on
    // counts as not built.
    static bool Bridge(Gate* gate) { return gate->_newBridge->activeSelf() && !gate->_oldBridge->activeSelf(); }

    Host::GameObject* panel = nullptr;
    UI_Repair* repair = nullptr;
};

TEST_F(GateTest, AGateRequiresTheRowsFullMaterialPairsAndShowsItsPanelWhileTheHeroStandsThere) {
    GateRow();
    Gate* gate = MakeGate(8);
    const std::vector<Resource>& needs = gate->GetRequiredResources();
    // Of the four pairs two are left: item 0 is dropped despite its amount of 5, and the fourth,
    // Iron 3, is not taken though it is valid.
    ASSERT_EQ(needs.size(), 2u);
    EXPECT_EQ(needs[0].resourceId, ResourceId::Wood);
    EXPECT_EQ(needs[0].amount, 20);
    EXPECT_EQ(needs[1].resourceId, ResourceId::Stone);
    EXPECT_EQ(needs[1].amount, 10);
    EXPECT_EQ(repair->Resources().size(), 2u);
    EXPECT_EQ(repair->Unit(), gate->GetComponent<Unit>());
    EXPECT_FALSE(panel->activeSelf());
    WalkTo({});
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(repair->DrawCount(), 1);
    Leave();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(GateTest, AGateTheChainHasReachedShowsTheNewBridgeFromTheStartAndNeverItsPanel) {
    // Rows are numbered from 1 and the index from 0, so index 7 means tasks 1 to 7 are done: a
    // gate of task 7 is reached, one of task 8 is still ahead.
    ChainAt(7);
    Gate* reached = MakeGate(7);
    EXPECT_TRUE(Bridge(reached));
    // A bridge already built at the start appears without its building animation; ShowNewBridge
    // below, called during play, does switch it on.
    EXPECT_FALSE(reached->_brtidgeAnim->activeSelf());
    EXPECT_FALSE(reached->GetComponent<Host::Collider>()->enabled());
    WalkTo({});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(repair->DrawCount(), 0);
    Leave();
    // The first gate is taken out of the world so that only the second can answer the next walk.
    reached->gameObject()->SetActive(false);

    Gate* ahead = MakeGate(8);
    EXPECT_FALSE(Bridge(ahead));
    WalkTo({});
    EXPECT_TRUE(panel->activeSelf());
    Leave();
    ahead->ShowNewBridge();
    EXPECT_TRUE(Bridge(ahead));
    EXPECT_TRUE(ahead->_brtidgeAnim->activeSelf());
    WalkTo({});
    EXPECT_FALSE(panel->activeSelf());
}

// The chain loads its tasks in its own start: a gate that starts first must not read it as finished.
class GateBeforeChainTest : public GateTest {
protected:
    Gate* GateThenChain(int saved) {
        // Saved before the chain is created, since the chain reads its index when it starts.
        Brask::ESDataSave::Inst().Save<int>("CurrentTaskIndex", saved);
        std::vector<TaskExcelItem> rows;
        for (int i = 0; i < 10; ++i) rows.push_back(Row(i + 1, 8, 900 + i));
        SetTasks(rows);
        panel = Create("RepairPanel");
        repair = panel->AddComponent<UI_Repair>();
        Gate* gate = nullptr;
        MakeUnit(Type::Object, [&](Host::GameObject& g) {
            Volume(g);
            gate = g.AddComponent<Gate>();
            gate->_repairUI = panel;
            gate->_oldBridge = Create("Old");
            gate->_newBridge = Create("New");
            gate->_newBridge->SetActive(false);
            gate->taskID = 7;
        })->SetID(43);
        // No frame is stepped between making the gate and the chain. A step in between would let
        // the gate start with no chain at all, which is another case.
        Chain();
        Step(2);
        EXPECT_EQ(TaskManger::I()->CurrentTaskIndex(), saved);
        return gate;
    }
};

TEST_F(GateBeforeChainTest, ANewGameKeepsTheBrokenBridgeAndItsPanel) {
    Gate* gate = GateThenChain(0);
    EXPECT_FALSE(Bridge(gate));
    EXPECT_TRUE(gate->GetComponent<Host::Collider>()->enabled());
    WalkTo({});
    EXPECT_TRUE(panel->activeSelf());
}

// Index 7 covers task 7, but the gate can learn it only after the chain has loaded; by then it
// must swap the bridge and switch its collider off.
TEST_F(GateBeforeChainTest, AChainSavedPastTheGateShowsTheNewBridgeOnceLoaded) {
    Gate* gate = GateThenChain(7);
    EXPECT_TRUE(Bridge(gate));
    EXPECT_FALSE(gate->GetComponent<Host::Collider>()->enabled());
    WalkTo({});
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(GateTest, AGateWithoutUnitOrPanelSaysSoAndOpensNothing) {
    Gate* lone = AddConfigured<Gate>(world(), "LoneGate", [](Gate&) {});
    Step();
    EXPECT_TRUE(logs().Contains("Gate组件需要一个Unit组件!", Host::LogType::Error));
    // Three setups, each one step further: no unit, then a unit without a panel, then a panel
    // lacking its UI_Repair. Each gets its own error text.
    MakeUnit(Type::Object, [&](Host::GameObject& g) { g.AddComponent<Gate>(); })->SetID(44);
    Step();
    EXPECT_TRUE(logs().Contains("未设置提交UI引用!", Host::LogType::Error));
    Host::GameObject* bare = Create("BarePanel");
    MakeUnit(Type::Object, [&](Host::GameObject& g) {
        Volume(g);
        g.AddComponent<Gate>()->_repairUI = bare;
    })->SetID(45);
    Step();
    EXPECT_TRUE(logs().Contains("提交UI上未找到UI_Repair组件!", Host::LogType::Error));
    // Even a panel the gate can't use is hidden at the start, and walking into the volume must not
    // open it.
    EXPECT_FALSE(bare->activeSelf());
    WalkTo({});
    EXPECT_FALSE(bare->activeSelf());
    (void)lone;
}

}  // namespace
