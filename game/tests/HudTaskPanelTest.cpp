// The HUD's task panel and what hangs off it: the task's text, progress and material slots (the
// committed upgrade among them), the sub-panels the companion chooses, the hand hint's timer, the
// task buttons' camera previews, the skill bar and levels, and the material flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Camera/PreviewCamera.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/Resource/Resource.h"
#include "game/Script/Game/Unit/ControlMoveDirection.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "game/tests/HudFixture.h"
#include "host/testing/ExpectNear.h"
#include "host/ui/Canvas.h"
#include "host/ui/PointerEventData.h"

namespace GameTest {
namespace {

using Host::LogType;
using Host::Testing::ExpectNear;
using ResourceId = Brask::GameEnum::ResourceId;
using TaskType = Brask::GameEnum::TaskType;
using UnitState = Brask::GameEnum::UnitState;
using Slots = std::vector<std::string>;

// The table rows store item ids as plain integers, so the enum values are converted once here.
constexpr int kWood = static_cast<int>(ResourceId::Wood);
constexpr int kIron = static_cast<int>(ResourceId::Iron);
constexpr int kCopper = static_cast<int>(ResourceId::Copper);

// Tests set up tasks, tables and stock first, then call Chain and Hud, and mostly step once so
// that the panel is drawn from that data.
class HudTaskPanelTest : public HudFixture {
protected:
    // The three (item, amount) pairs of an upgrade row, for whichever of the three tables.
    template <typename Row>
    static Row Upgrade(int id, std::vector<std::pair<int, int>> pairs) {
        Row row;
        row.ID = id;
        // Pads missing pairs with (0, 0), which the panel treats as an unused slot: two wanted
        // materials give a third slot of "-".
        pairs.resize(3);
        row.Res1_ItemID = pairs[0].first;
        row.Res1_Num = pairs[0].second;
        row.Res2_ItemID = pairs[1].first;
        row.Res2_Num = pairs[1].second;
        row.Res3_ItemID = pairs[2].first;
        row.Res3_Num = pairs[2].second;
        return row;
    }
    template <typename Table, typename Row>
    static std::shared_ptr<Table> TableOf(std::vector<Row> rows) {
        // The table type has to be named by the caller, while the row type follows from the vector
        // passed in.
        auto table = std::make_shared<Table>();
        table->items.emplace(std::move(rows));
        return table;
    }
    // The level is what a hammer must reach to break the actor. `yields` says which resource a
    // node gives and stays None for actors that are not a source.
    static Res_ActorExcelItem ActorRow(int id, int level, ResourceId yields = ResourceId::None) {
        Res_ActorExcelItem row;
        row.ID = id;
        row.Level = level;
        row.Res_Type = static_cast<int>(yields);
        row.Actor_HP = 10;
        return row;
    }
    // An upgrade task (hammer level 2 wanted) whose MC_Tool row asks for `materials`, with the
    // HUD past the panel's first drawing.
    void UpgradeTask(std::vector<std::pair<int, int>> materials, std::vector<Res_ActorExcelItem> actors = {}) {
        // The wanted level 2 is also the id of the MC_Tool row made below; the two must agree for
        // the materials to be found.
        SetTasks({PanelRow(1, 2, 40, 2, [](TaskExcelItem& r) {
            r.Progress_Mark = 1;
            r.ResTip_Mark = 1;
        })});
        // The task's own actor, 40, is added to whatever actors the test passes, so its level 1 is
        // there to compare the hammer with.
        actors.push_back(ActorRow(40, 1));
        Tables([&](Brask::GameData& d) {
            d.SetMCToolExcelData(TableOf<MC_ToolExcelData>(std::vector{Upgrade<MC_ToolExcelItem>(2, materials)}));
            d.SetResActorExcelData(TableOf<Res_ActorExcelData>(actors));
        });
        // The chain comes after the tasks and tables it works from, and the HUD after the chain
        // whose task it shows.
        Chain();
        Hud();
        Step();
    }
    // A resource node of the Res_Actor row `id` at `at` (the id set before the node reads its row).
    void Node(int id, Host::Vector3 at) {
        Host::GameObject* g = Create("Node" + std::to_string(id));
        // Held inactive while the component is added and filled in, so its start-up runs at
        // SetActive(true) with position, type and id ready.
        g->SetActive(false);
        g->transform()->SetPosition(at);
        Unit* unit = g->AddComponent<Unit>();
        unit->unitType = Type::Resource;
        unit->SetID(id);
        g->SetActive(true);
    }
    // A unit of `id` at `at` whose behaviour is in `state`.
    Unit* Standing(int id, Host::Vector3 at, UnitState state) {
        Unit* unit = Actor(id, Type::Npc, at, "Villager");
        auto* behaviour = unit->gameObject()->AddComponent<::Behaviour>();
        // Unit and behaviour are linked in both directions before the state changes, so code
        // reaching one from the other finds it.
        behaviour->SetUnit(unit);
        unit->SetBehaviour(behaviour);
        behaviour->ChangeState(state);
        return unit;
    }
    ITask* Task() { return TaskManger::I()->CurrentTask(); }
    // Goes through the button's own pointer handler with default event data, as a click by the
    // player would.
    void Click(Host::Button* button) {
        Host::PointerEventData click;
        button->OnPointerClick(click);
    }
    // The hero with a movement control, at the origin.
    ControlMoveDirection* HeroWithControl() {
        PlayerBehaviour* hero = Hero();
        return hero->gameObject()->AddComponent<ControlMoveDirection>();
    }
    // One value per button in their order, so a single comparison covers the whole set and a
    // failure shows which button differs.
    std::vector<bool> ButtonsLive() {
        std::vector<bool> live;
        for (Host::Button* b : buttons) live.push_back(b->IsInteractable());
        return live;
    }
};

// Follows one upgrade task from lacking a material, through having enough, to having paid.
TEST_F(HudTaskPanelTest, ThePanelShowsTheTaskItsProgressAndTheMaterialsItStillLacks) {
    Store(ResourceId::Wood, 5);
    Store(ResourceId::Iron, 1);
    // In store are 5 of 5 wood and 1 of 3 iron. The lacking slot shows the full amount wanted,
    // "3", not the 2 that are still missing.
    UpgradeTask({{kWood, 5}, {kCopper, 0}, {kIron, 3}});
    EXPECT_TRUE(taskRoot->activeSelf());
    EXPECT_EQ(tips->text(), "Task 1");
    EXPECT_TRUE(progressRoot->activeSelf());
    EXPECT_EQ(progressText->text(), "0/2");
    EXPECT_EQ(progressBar->fillAmount(), 0);
    // The companion showed the materials (ResTip_Mark 1), not the tool (ToolTip_Mark 0).
    EXPECT_TRUE(resRoot->activeSelf());
    EXPECT_FALSE(toolRoot->activeSelf());
    EXPECT_FALSE(statueBar->activeSelf());
    // Enough wood, no copper asked for (the slot is hidden and names nothing), iron lacking.
    EXPECT_EQ(SeenSlots(), (Slots{"done", "-", "3"}));
    EXPECT_EQ(hud->NeedCostResourceId(), ResourceId::Iron);
    EXPECT_EQ(slots[2]->icon->sprite(), GameUtil::LoadResourceSprite(kIron));
    // The hammer (level 0 without a hero) is below the actor's level 1.
    EXPECT_FALSE(toolFinish->activeSelf());
    EXPECT_EQ(toolLevel->text(), "Lv.0");
    EXPECT_EQ(hudToolLevel->text(), "Lv.0");

    // Iron goes from 1 to 3, just enough. No step follows, so the change of stock itself must
    // redraw the slots.
    player->resourceManager.ChangeResource(ResourceId::Iron, 2, false);
    EXPECT_EQ(SeenSlots(), (Slots{"done", "-", "done"}));
    EXPECT_EQ(hud->NeedCostResourceId(), ResourceId::None);

    // Paid for: the store may hold less now, the marks stay, and the last lacking material is
    // still the one the task button looks for.
    Task()->SetIsCommit(true);
    // Leaves 0 of 3 iron and 1 of 5 wood. Without the commit both slots would fall back to their
    // amounts.
    player->resourceManager.ChangeResource(ResourceId::Iron, -3, false);
    player->resourceManager.ChangeResource(ResourceId::Wood, -4, false);
    EXPECT_EQ(SeenSlots(), (Slots{"done", "-", "done"}));
    EXPECT_EQ(hud->NeedCostResourceId(), ResourceId::Iron);
}

// Uses the same two materials in both rounds, so the same slots must appear whichever table the
// task's type points to.
TEST_F(HudTaskPanelTest, EachUpgradeKindTakesItsMaterialsFromItsOwnTable) {
    struct Case {
        // The task type together with the step that fills the table this type reads.
        int type;
        std::function<void(Brask::GameData&)> table;
    };
    const std::vector<std::pair<int, int>> wants{{kWood, 4}, {kIron, 2}};
    const Case cases[] = {
        {11,
         [&](Brask::GameData& d) {
             d.SetMCWeaponExcelData(TableOf<MC_WeaponExcelData>(std::vector{Upgrade<MC_WeaponExcelItem>(2, wants)}));
         }},
        {14,
         [&](Brask::GameData& d) {
             BuildingExcelItem row;
             // Statue levels share the building table with other rows, so level 2 is stored at the
             // base id plus 2. Its columns have their own names, which is why Upgrade cannot fill
             // this row.
             row.ID = UI_InGame::kStatueRowBase + 2;
             row.Mat1_ItemID = kWood;
             row.Mat1_Num = 4;
             row.Mat2_ItemID = kIron;
             row.Mat2_Num = 2;
             d.SetBuildingExcelData(TableOf<BuildingExcelData>(std::vector{row}));
         }},
    };
    // One wood is less than the 4 wanted, so both used slots lack something in each round.
    Store(ResourceId::Wood, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetTasks({PanelRow(1, c.type, 40, 2, [](TaskExcelItem& r) { r.ResTip_Mark = 1; })});
        Tables(c.table);
        Chain();
        Hud();
        Step();
        EXPECT_EQ(SeenSlots(), (Slots{"4", "2", "-"}));
        // Wood is lacking too, but the later slot wins: the last lacking material is the one
        // remembered.
        EXPECT_EQ(hud->NeedCostResourceId(), ResourceId::Iron);
        // The next round needs a fresh HUD and task manager. The step lets the destruction finish
        // before they are made again.
        world().Destroy(hud->gameObject());
        world().Destroy(TaskManger::I()->gameObject());
        Step();
    }
}

// TaskStart puts the sub-panels away; TaskFinish has the companion choose them anew, and here that
// brings the tool panel back.
TEST_F(HudTaskPanelTest, TheCompanionPlaysTheClipsAndChoosesTheSubPanelsAgainWhenATaskFinishes) {
    SetTasks({PanelRow(1, 2, 40, 2, [](TaskExcelItem& r) { r.ToolTip_Mark = 1; })});
    Chain();
    Hud();
    Step();
    EXPECT_FALSE(resRoot->activeSelf());
    EXPECT_TRUE(toolRoot->activeSelf());
    for (const char* clip : {"TaskStart", "TaskFinish"}) {
        // Cleared for each clip, so the count below covers the events of this trigger alone.
        raised.clear();
        EventData d;
        d.AddParameter("animName", std::string(clip));
        EventManager::I()->TriggerEvent("PlayTaskAnim", &d);
        EXPECT_TRUE(taskClips->IsPlaying(clip)) << clip;
        const bool finish = std::string(clip) == "TaskFinish";
        EXPECT_EQ(toolRoot->activeSelf(), finish) << clip;
        // Finishing redraws the panel through "ShowTaskInfo".
        EXPECT_EQ(std::count(raised.begin(), raised.end(), "ShowTaskInfo"), finish ? 1 : 0) << clip;
    }
    // The clip name is required: without it the exception passes through TriggerEvent to whoever
    // raised the event.
    EventData empty;
    EXPECT_THROW(EventManager::I()->TriggerEvent("PlayTaskAnim", &empty), EventParameterNotFound);
}

// The hint shows from 0.1 s to about 3.1 s, and the 5 s timer brings it back at about 5.1 s. The
// checks lie on both sides of these moments.
TEST_F(HudTaskPanelTest, ASecondShowTaskInfoForTheSameTaskNeitherRestartsNorStopsTheHandHint) {
    SetTasks({PanelRow(1, 2, 40, 2, [](TaskExcelItem& r) {
        r.Start_HandTip = 1;
        r.TaskTip_Time = 5;
    })});
    Chain();
    Hud();
    Step();  // 0.1 s: the panel is drawn and the hint shows for 3 s
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(handClips->isPlaying());
    StepSeconds(1.9f);
    // Comes at 2.0 s, in the middle of the hint. A restart here would keep the hand up until about
    // 5 s and move the next round to about 7 s; stopping would hide it at once.
    EventManager::I()->TriggerEvent("ShowTaskInfo");
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(hud->HandTipCoroutine().IsRunning());
    StepSeconds(1.3f);  // 3.3 s
    EXPECT_FALSE(hand->activeSelf());
    StepSeconds(1.6f);  // 4.9 s
    EXPECT_FALSE(hand->activeSelf());
    StepSeconds(0.5f);  // 5.4 s: the timer's first round, counted from 0.1 s
    EXPECT_TRUE(hand->activeSelf());

    // Switching the HUD off stops the timer and hides the hint.
    hud->gameObject()->SetActive(false);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(hud->HandTipCoroutine().IsRunning());
}

// The search has two ways: copper's item row names a place to go, so that place wins over ore
// nearby; iron has no such row, so the nearest suitable node is taken.
TEST_F(HudTaskPanelTest, TheTaskButtonPreviewsTheSourceOfTheLackingMaterialAndFreezesTheButtonsAndTheHero) {
    MakeRig();
    ControlMoveDirection* control = HeroWithControl();
    // Level 1 decides between the iron nodes: 62 has level 1 and can be broken, 61 has level 3 and
    // cannot.
    player->SetHummerLv(1);
    // Covers the 3 iron wanted, so copper is the one material lacking at first.
    Store(ResourceId::Iron, 3);
    auto items = std::make_shared<ItemExcelData>();
    ItemExcelItem copper;
    copper.ID = 7;
    // Points at actor 500, placed at x = 30 below, far beyond the copper node at x = 2.
    copper.Nav_Target = 500;
    items->items.emplace(std::vector{copper});
    // Copper ore close by, iron too strong for the hammer closer than the one it can break, and
    // stone closest of all.
    UpgradeTask({{kCopper, 1}, {kIron, 3}}, {ActorRow(60, 0, ResourceId::Copper), ActorRow(61, 3, ResourceId::Iron),
                                             ActorRow(62, 1, ResourceId::Iron), ActorRow(63, 0, ResourceId::Stone)});
    Tables([&](Brask::GameData& d) { d.SetItemExcelData(items); });
    Actor(500, Type::Object, {30, 0, 0}, "CopperWorkshop");
    for (auto [id, at] : {std::pair{60, Host::Vector3{2, 0, 0}}, {61, {3, 0, 0}}, {62, {20, 0, 0}}, {63, {1, 0, 0}}})
        Node(id, at);
    // Asserted, since the preview checks that follow mean nothing if another material is being
    // looked for.
    ASSERT_EQ(hud->NeedCostResourceId(), ResourceId::Copper);

    Click(buttons[0]);
    EXPECT_TRUE(PreviewCamera::IsActive());
    EXPECT_EQ(ButtonsLive(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(control->IsActive());
    Click(buttons[1]);  // ignored while the preview runs
    // After one second the camera target has arrived; after three more the preview is over and has
    // given the buttons and the hero's control back.
    StepSeconds(1);
    ExpectNear(previewTarget->position(), {30, 0, 0});
    StepSeconds(3);
    EXPECT_FALSE(PreviewCamera::IsActive());
    EXPECT_EQ(ButtonsLive(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(control->IsActive());

    // Copper is now 1 of 1 and iron 0 of 3, which turns the search from copper to iron. It is
    // started by another button this time.
    player->resourceManager.ChangeResource(ResourceId::Copper, 1, false);
    player->resourceManager.ChangeResource(ResourceId::Iron, -3, false);
    ASSERT_EQ(hud->NeedCostResourceId(), ResourceId::Iron);
    Click(buttons[2]);
    EXPECT_TRUE(PreviewCamera::IsActive());
    // Both warnings belong to a search that finds nothing, so neither may appear when a node was
    // chosen.
    EXPECT_FALSE(logs().Contains("No valid ResourceBehavicour found with filter", LogType::Warning));
    EXPECT_FALSE(logs().Contains("No ResourceBehavicour components found in scene", LogType::Warning));
    StepSeconds(1);
    // Node 62. Node 61 at x = 3 is nearer but too strong, and node 63 at x = 1 gives stone.
    ExpectNear(previewTarget->position(), {20, 0, 0});
}

// Three villagers separate the conditions: the nearest, at x = 1, has the wrong id, the next has
// the right id but is idle, and the one at x = 10 fits both.
TEST_F(HudTaskPanelTest, ARescueTaskPreviewsOnlyVillagersUnderAttack) {
    MakeRig();
    SetTasks({PanelRow(1, 7, 31, 1)});
    Chain();
    Standing(31, {2, 0, 0}, UnitState::Idle);
    Unit* attacked = Standing(31, {10, 0, 0}, UnitState::BeAttack);
    Standing(32, {1, 0, 0}, UnitState::BeAttack);
    Hud();
    Step();
    hud->FindNearestActor();
    StepSeconds(1);
    ExpectNear(previewTarget->position(), {10, 0, 0});
    StepSeconds(3);
    // The first preview must have ended, or the later check could not tell a new preview from the
    // old one.
    ASSERT_FALSE(PreviewCamera::IsActive());

    // No villager fits any more, so the search must warn and leave the camera alone rather than
    // fall back to an idle one.
    attacked->Behaviour()->ChangeState(UnitState::Idle);
    hud->FindNearestActor();
    EXPECT_FALSE(PreviewCamera::IsActive());
    EXPECT_TRUE(logs().Contains("No valid Unit found with filter", LogType::Warning));
}

// Skill 1 unlocks at level 1, skill 2 at level 2 and skill 3 at level 3, so statue level 2 leaves
// just the third one locked.
TEST_F(HudTaskPanelTest, TheSkillBarShowsFromStatueLevelTwoWithTheLockedSkillsGreyed) {
    Tables([](Brask::GameData& d) {
        std::vector<EffectExcelItem> rows;
        for (int id = 1; id <= 3; ++id) {
            EffectExcelItem row;
            row.ID = id;
            row.Unlock_Level = id;
            rows.push_back(row);
        }
        d.SetEffectExcelData(TableOf<EffectExcelData>(rows));
    });
    Hero();
    // The levels are set before the skill manager and the HUD are made, and the checks come
    // without a step, so the bar is expected to be right from the start.
    player->SetAthenaLevel(2);
    player->SetWeaponLv(3);
    Create("Skills")->AddComponent<Brask::SkillManager>();
    Hud();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(skillIcons[i]->activeSelf());
        const bool locked = i == 2;
        EXPECT_EQ(skillIcons[i]->transform()->Find("LockMark")->gameObject()->activeSelf(), locked);
        // A locked icon is darkened to half brightness but keeps its full opacity.
        EXPECT_EQ(skillIcons[i]->transform()->Find("SkillIcon")->gameObject()->GetComponent<Host::Image>()->color(),
                  locked ? (Host::Color{0.5f, 0.5f, 0.5f, 1}) : (Host::Color{1, 1, 1, 1}));
    }
    EXPECT_TRUE(skillBarClips->isPlaying());
    EXPECT_EQ(weaponLevel->text(), "Lv.3");
    EventManager::I()->TriggerEvent("ShowSkillAnimation");
    EXPECT_TRUE(skillClips->isPlaying());

    // At statue level 1 neither the bar nor the flash plays.
    player->SetAthenaLevel(1);
    // Clips still playing from before, or an icon still showing, would hide what the two events
    // do, so both are reset first.
    for (Host::Animation* a : {skillBarClips, skillClips}) a->Stop();
    skillIcons[0]->SetActive(false);
    EventManager::I()->TriggerEvent("ShowSkillBarAnimation");
    EventManager::I()->TriggerEvent("ShowSkillAnimation");
    EXPECT_FALSE(skillIcons[0]->activeSelf());
    EXPECT_FALSE(skillBarClips->isPlaying());
    EXPECT_FALSE(skillClips->isPlaying());
}

// The flight is a copy of the emitter placed on the canvas, so the emitter itself stays as it was
// for later flights.
TEST_F(HudTaskPanelTest, AMaterialFlightStartsOnTheCanvasAtTheBarIconAndReportsItsFirstParticleOnce) {
    auto* canvas = Create("Canvas")->AddComponent<Host::Canvas>();
    // Set before the event, because the copy is parented to the UI manager's canvas.
    UIManager::I()->canvas = canvas;
    Hud();
    Host::Transform* from = Create("From")->transform();
    from->SetPosition({4, 5, 0});
    Host::Transform* to = Create("To")->transform();
    std::vector<Host::GameObject*> arrived;
    EventData d;
    // The parameters are looked up by these exact names, so they must be spelled as the HUD spells
    // them, "targerTrans" included.
    d.AddParameter("ownTrans", from);
    d.AddParameter("res", Resource{ResourceId::Iron, 4});
    d.AddParameter("targerTrans", to);
    d.AddParameter("callFun",
                   std::function<void(Host::GameObject*)>([&](Host::GameObject* g) { arrived.push_back(g); }));
    EventManager::I()->TriggerEvent("ShowTips", &d);
    ASSERT_EQ(canvas->transform()->childCount(), 1);
    Host::GameObject* copy = canvas->transform()->GetChild(0)->gameObject();
    auto* particle = copy->GetComponent<UIParticle>();
    ASSERT_NE(particle, nullptr);
    EXPECT_NE(copy, emitter->gameObject());
    EXPECT_TRUE(particle->isPlaying());
    EXPECT_EQ(particle->sprite, GameUtil::LoadResourceSprite(kIron));
    EXPECT_EQ(particle->attractorTarget.Get(), to);
    // The rate follows the amount of the resource, here 4.
    EXPECT_EQ(particle->rateOverLifetime, 4);
    ExpectNear(copy->transform()->position(), {4, 5, 0});
    StepSeconds(2);
    // Several particles reach the target within these two seconds, but the callback may run once,
    // with the copy as its argument.
    EXPECT_EQ(arrived, std::vector<Host::GameObject*>{copy});

    // A flight without its target parameter fails before anything is made.
    d.Parameters.erase("targerTrans");
    EXPECT_THROW(EventManager::I()->TriggerEvent("ShowTips", &d), EventParameterNotFound);
    // The one child is the copy from the first flight; a failed event must not leave a half-made
    // second one behind.
    EXPECT_EQ(canvas->transform()->childCount(), 1);
}

}  // namespace
}  // namespace GameTest
