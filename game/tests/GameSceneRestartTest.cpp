// Quitting the packaged game scene part-way through the chain and starting again on the same save:
// a workshop countdown resumes with the time that was left, the gate stays repaired with its fog
// lifted, a Defend task enters its wave again from the start, and a defeat while defending stops
// the game until the defeat view's button replays the wave, after which the chain goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/FogObject.h"
#include "game/Script/Game/Map/Gate.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Map/WorkshopUpgrade.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/UI/ResourceIcon.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/Script/Game/UI/UI_Repair.h"
#include "game/Script/Game/UI/UI_RepairItem.h"
#include "game/Script/Game/UI/UI_StartWave.h"
#include "game/Script/Game/UI/UI_WorkshopLevelUp.h"
#include "game/Script/Game/UI/UI_WorkshopUpgradeProgress.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AreaUnlock.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/tests/GameSceneFixture.h"
#include "host/input/InputInjector.h"
#include "host/loop/Time.h"
#include "host/physics/Collider.h"
#include "host/render/Screen.h"
#include "host/ui/Button.h"

namespace {

using ItemStatus = Brask::GameEnum::ItemStatus;
using ResourceId = Brask::GameEnum::ResourceId;
using SpawnerState = Brask::GameEnum::SpawnerState;
using TaskType = Brask::GameEnum::TaskType;
using UnitType = Brask::GameEnum::UnitType;

constexpr float kFrame = 1.0f / 30;
constexpr int kToolWorkshop = 20002, kGate = 22001, kWave = 70001, kStatue = 30009;

class GameSceneRestartTest : public GameSceneFixture {
protected:
    // The game scene from the build list, a second and more into play (the savers have their
    // baselines by then).
    void Play(int frames = 40) {
        ASSERT_NO_FATAL_FAILURE(PlayGameScene(frames));
        ASSERT_NE(Wave(), nullptr);
        ASSERT_TRUE(Wave()->autoStart) << "the Defend task wakes a wave that started itself";
        ASSERT_NE(TaskManger::I(), nullptr);
        ASSERT_NE(MapManager::I(), nullptr);
        ASSERT_NE(PlayerManager::I(), nullptr);
    }
    // Quits as the app does (the components' quit handlers save) and starts again on the save.
    void QuitAndPlayAgain(int frames = 40) {
        RestartHost();
        logs().Clear();
        ASSERT_NO_FATAL_FAILURE(Play(frames));
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    static int CurrentTaskId() {
        const ITask* task = TaskManger::I()->CurrentTask();
        return task ? task->Id() : -1;
    }
    static Unit* UnitOf(int actorId, UnitType type) { return MapManager::I()->GetUnitById(actorId, type); }
    static PlayerBehaviour* Hero() { return MapManager::I()->player.Get(); }
    static void Give(ResourceId id, int amount) {
        PlayerManager::I()->resourceManager.ChangeResource(id, amount, false);
    }
    static Brask::TaskDataManager& Records() { return PlayerManager::I()->taskDataManager; }
    // The wave of the Defend task under way, else the first wave.
    MonsterSpawner* Wave() {
        const ITask* task = TaskManger::I() ? TaskManger::I()->CurrentTask() : nullptr;
        Unit* unit = UnitOf(task && task->Type() == TaskType::Defend ? task->ActorId() : kWave, UnitType::Object);
        return unit ? unit->GetComponent<MonsterSpawner>() : nullptr;
    }
    std::vector<EnemyBehaviour*> LiveEnemies() {
        std::vector<EnemyBehaviour*> out;
        for (EnemyBehaviour* e : world().FindObjectsOfType<EnemyBehaviour>())
            if (e->Unit() && e->Unit()->attribute && e->Unit()->attribute->Health() > 0) out.push_back(e);
        return out;
    }
    // A tap at the middle of the screen: pressed on one frame, released on the next.
    void TapScreenCentre() {
        Host::InputInjector::PressMouseAt({Host::Screen::width() / 2.0f, Host::Screen::height() / 2.0f});
        Step(1, kFrame);
        Host::InputInjector::ReleaseMouseButton();
        Step(1, kFrame);
    }
    // The one button of an open view, pressed.
    void PressTheButtonOf(const std::string& view) {
        Host::GameObject* open = UIManager::I()->GetOpenView(view);
        ASSERT_NE(open, nullptr) << view;
        const std::vector<Host::Button*> buttons = open->GetComponentsInChildren<Host::Button>();
        ASSERT_EQ(buttons.size(), 1u) << view;
        buttons[0]->onClick().Invoke();
        Step(1, kFrame);
        EXPECT_FALSE(UIManager::I()->IsViewOpen(view));
    }
    // A row of the gate's repair panel: "GateMat_Wood" or "GateMat_Stone".
    static UI_RepairItem* GateRow(const char* name) {
        Gate* gate = UnitOf(kGate, UnitType::Object)->GetComponent<Gate>();
        Host::Transform* row = gate && gate->_repairUI ? gate->_repairUI->transform()->Find(name) : nullptr;
        return row ? row->gameObject()->GetComponent<UI_RepairItem>() : nullptr;
    }
    bool ChainReaches(int taskId, float seconds = 3) {
        for (int frame = 0; frame * kFrame < seconds; ++frame) {
            if (CurrentTaskId() == taskId) return true;
            Step(1, kFrame);
        }
        return CurrentTaskId() == taskId;
    }

    // The hero stands in the tool workshop with what the next hammer level asks, and presses the
    // level-up view's button: the countdown view opens.
    void StartToolUpgrade() {
        WorkshopUpgrade* workshop = MapManager::I()->GetWorkshopById(kToolWorkshop);
        ASSERT_NE(workshop, nullptr);
        for (const ResourceId id : {ResourceId::Wood, ResourceId::Stone, ResourceId::Iron}) Give(id, 20);
        Hero()->transform()->SetPosition(workshop->transform()->position());
        Step(3, kFrame);
        Host::GameObject* view = UIManager::I()->GetOpenView("ToolUpgrade");
        ASSERT_NE(view, nullptr) << "the hero in the workshop opens its level-up view";
        auto* levelUp = view->GetComponent<UI_WorkshopLevelUp>();
        ASSERT_NE(levelUp, nullptr);
        ASSERT_NE(levelUp->_levelUpBtn.Get(), nullptr);
        levelUp->_levelUpBtn->onClick().Invoke();
        Step(1, kFrame);
        ASSERT_NE(ToolCountdown(), nullptr);
    }
    UI_WorkshopUpgradeProgress* ToolCountdown() {
        Host::GameObject* view = UIManager::I()->GetOpenView("ToolUpgradeProgress");
        return view ? view->GetComponent<UI_WorkshopUpgradeProgress>() : nullptr;
    }

    // Completes the current task the way play does it, and waits for the chain to move on.
    void CompleteCurrentTask() {
        ITask* task = TaskManger::I()->CurrentTask();
        ASSERT_NE(task, nullptr);
        const int id = task->Id(), actor = task->ActorId();
        const int next =
            TaskManger::I()->Tasks()[static_cast<std::size_t>(TaskManger::I()->CurrentTaskIndex()) + 1]->Id();
        SCOPED_TRACE("task " + std::to_string(id));
        switch (task->Type()) {
            case TaskType::Destroy:  // each felled tree records itself
                for (int i = 0; i < static_cast<int>(task->ProgressTarget()); ++i) Records().AddDeleteAmount(actor, 1);
                break;
            case TaskType::Explore:  // the place's volume marks it
                Records().Trigger(static_cast<int>(task->Type()), actor);
                break;
            case TaskType::Repair:  // the statue's repair view reports the work done
                EventManager::I()->TriggerEvent("AthenaLevelUpEnd");
                break;
            case TaskType::Collect:  // the pick-up volume counts under the row's resource
                Records().AddCollectAmount(Brask::GameData::I()->TaskExcelData()->GetTask_Param2(id), 1);
                break;
            case TaskType::Upgrade: {
                ASSERT_NO_FATAL_FAILURE(StartToolUpgrade());
                UI_WorkshopUpgradeProgress* countdown = ToolCountdown();
                StepSeconds(countdown->Time() + 0.5f);
                ASSERT_TRUE(countdown->IsLevelUp());
                countdown->levelUpBtn->onClick().Invoke();
                Step(1, kFrame);
                ASSERT_NO_FATAL_FAILURE(PressTheButtonOf("ToolUpgradeSucess"));
                break;
            }
            case TaskType::Deliver:
            case TaskType::Finish: {
                // The hero at the gate opens its panel; its rows, each paid for, then its repair
                // button.
                Hero()->transform()->SetPosition(UnitOf(kGate, UnitType::Object)->transform()->position());
                Step(3, kFrame);
                UI_RepairItem* row = GateRow(task->Type() == TaskType::Deliver ? "GateMat_Wood" : "GateMat_Stone");
                ASSERT_NE(row, nullptr);
                ASSERT_TRUE(row->gameObject()->activeInHierarchy()) << "the hero at the gate shows its panel";
                Give(row->GetResource().resourceId, row->GetResource().amount);
                row->_repairButton->onClick().Invoke();
                if (task->Type() == TaskType::Finish) {
                    // The packaged rows' arrival clips raise no end event, so the panel redraws
                    // when the hero walks out and in again.
                    StepSeconds(2);
                    Gate* gate = UnitOf(kGate, UnitType::Object)->GetComponent<Gate>();
                    Hero()->transform()->SetPosition(gate->transform()->position() + Host::Vector3{0, 0, -8});
                    Step(3, kFrame);
                    Hero()->transform()->SetPosition(gate->transform()->position());
                    Step(3, kFrame);
                    const UI_Repair* panel = gate->_repairUI->GetComponent<UI_Repair>();
                    Host::Button* repair = panel ? panel->_repairBtn.Get() : nullptr;
                    ASSERT_NE(repair, nullptr);
                    ASSERT_TRUE(repair->gameObject()->activeSelf()) << "every row delivered shows the repair button";
                    repair->onClick().Invoke();
                }
                break;
            }
            case TaskType::Rescue: {
                const std::vector<NpcBehaviour*> villagers = world().FindObjectsOfType<NpcBehaviour>();
                ASSERT_EQ(villagers.size(), 1u);
                villagers[0]->TriggerRescueTask();
                break;
            }
            case TaskType::Activate: {
                // The hero in the wave's start zone shows its panel, whose button starts the wave.
                Hero()->transform()->SetPosition(UnitOf(actor, UnitType::Object)->transform()->position());
                Step(3, kFrame);
                const std::vector<UI_StartWave*> starts = world().FindObjectsOfType<UI_StartWave>();
                ASSERT_EQ(starts.size(), 1u) << "the panel shows";
                EXPECT_EQ(starts[0]->ActorId(), actor);
                const std::vector<Host::Button*> buttons = starts[0]->GetComponentsInChildren<Host::Button>();
                ASSERT_EQ(buttons.size(), 1u);
                buttons[0]->onClick().Invoke();
                break;
            }
            case TaskType::Defend: ASSERT_NO_FATAL_FAILURE(BeatTheWave()); break;
            default: FAIL() << "no way to play task type " << static_cast<int>(task->Type());
        }
        ASSERT_TRUE(ChainReaches(next)) << "the chain moves on from task " << id;
    }
    void PlayUpTo(int taskId) {
        while (CurrentTaskId() != taskId && !TaskManger::I()->IsFinish()) {
            ASSERT_NO_FATAL_FAILURE(CompleteCurrentTask());
        }
        ASSERT_EQ(CurrentTaskId(), taskId);
    }

    // Every enemy of the wave falls to the hero as it comes, until the wave is over.
    void BeatTheWave(float seconds = 30) {
        MonsterSpawner* wave = Wave();
        ASSERT_NE(wave, nullptr);
        Unit* hero = Hero()->Unit();
        for (int frame = 0; frame * kFrame < seconds && !wave->IsSpawnerCompletedAndAllMonstersDead(); ++frame) {
            for (EnemyBehaviour* e : LiveEnemies()) e->Unit()->attribute->TakeDamage(1e6f, hero);
            Step(1, kFrame);
        }
        ASSERT_TRUE(wave->IsSpawnerCompletedAndAllMonstersDead()) << wave->GetSpawnerInfo();
    }
    // Steps until the wave has spawned `count` enemies since its last reset.
    bool WaveSpawned(int count, float seconds = 10) {
        for (int frame = 0; frame * kFrame < seconds; ++frame) {
            if (Wave() && Wave()->TotalMonstersSpawned() >= count) return true;
            Step(1, kFrame);
        }
        return false;
    }

    void QuitDuringTheToolCountdown(bool ranOut);
    void DefeatWhileDefending(bool statueFalls);
};

// Quit a third of the way through the tool workshop's countdown of task 22, or after it ran out:
// the next start opens the countdown view at once, without the hero at the workshop, with the time
// its last report saved (reports come about once a second), and its level-up finishes the task.
void GameSceneRestartTest::QuitDuringTheToolCountdown(bool ranOut) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(PlayUpTo(22));
    ASSERT_NO_FATAL_FAILURE(StartToolUpgrade());
    const float full = ToolCountdown()->Time();
    ASSERT_GT(full, 3);
    const float played = ranOut ? full + 1 : full / 3;
    StepSeconds(played);
    const float left = ranOut ? 0 : full - played;
    const int hammer = PlayerManager::I()->HummerLv();

    ASSERT_NO_FATAL_FAILURE(QuitAndPlayAgain(2));
    EXPECT_EQ(CurrentTaskId(), 22);
    UI_WorkshopUpgradeProgress* countdown = ToolCountdown();
    ASSERT_NE(countdown, nullptr) << "the countdown reopens without the hero at the workshop";
    EXPECT_GE(countdown->Time(), left - 3 * kFrame) << "not lost";
    EXPECT_LE(countdown->Time(), ranOut ? 0 : left + 1 + kFrame) << "not started over";
    EXPECT_EQ(countdown->IsLevelUp(), ranOut);
    EXPECT_EQ(countdown->levelUpBtn->gameObject()->activeSelf(), ranOut);
    EXPECT_EQ(PlayerManager::I()->HummerLv(), hammer) << "no level comes before the button";
    StepSeconds(countdown->Time() + 0.5f);
    ASSERT_TRUE(countdown->IsLevelUp());
    countdown->levelUpBtn->onClick().Invoke();
    EXPECT_EQ(PlayerManager::I()->HummerLv(), hammer + 1);
    EXPECT_TRUE(ChainReaches(23));
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// The map's harvestables by name, felled or not (a felled one is inactive, so a plain find misses it).
Host::GameObject* Harvestable(const char* name) {
    Host::GameObject* root = Host::GameObject::Find("Resources");
    Host::Transform* found = root ? root->transform()->Find(name) : nullptr;
    return found ? found->gameObject() : nullptr;
}

// Two trees and a rock felled, then a quit before the next save pass: on the same save they are
// still felled, the others still stand, and the first task counts the felled trees, so one more
// tree completes it. Nothing brings a felled harvestable back.
TEST_F(GameSceneRestartTest, FelledTreesAndRocksStayFelledAfterAQuit) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_EQ(CurrentTaskId(), 1) << "the chain opens with chopping trees";
    const std::vector<const char*> felled = {"Tree1", "Tree2", "Rock1"}, standing = {"Tree3", "Rock2", "Crate1"};
    for (const char* name : felled) {
        Host::GameObject* object = Harvestable(name);
        ASSERT_NE(object, nullptr) << name;
        Unit* unit = object->GetComponent<Unit>();
        ASSERT_TRUE(unit && unit->attribute) << name;
        unit->attribute->TakeDamage(unit->attribute->HealthMax() * 2, nullptr);
    }
    StepSeconds(0.5f);
    for (const char* name : felled) ASSERT_FALSE(Harvestable(name)->activeSelf()) << name << " is felled";
    const int wood = PlayerManager::I()->resourceManager.GetResourceById(ResourceId::Wood)->amount;
    ASSERT_GT(wood, 0);

    ASSERT_NO_FATAL_FAILURE(QuitAndPlayAgain());
    for (const char* name : felled) {
        Host::GameObject* object = Harvestable(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_FALSE(object->activeSelf()) << name << " stays felled";
    }
    for (const char* name : standing) EXPECT_TRUE(Harvestable(name)->activeSelf()) << name << " still stands";
    EXPECT_EQ(PlayerManager::I()->resourceManager.GetResourceById(ResourceId::Wood)->amount, wood);
    ASSERT_EQ(CurrentTaskId(), 1);
    EXPECT_EQ(TaskManger::I()->CurrentTask()->Progress(), 2);

    // A second quit, a while later, keeps them felled too (the saved state is not lost by a run
    // that changes nothing).
    StepSeconds(2);
    ASSERT_NO_FATAL_FAILURE(QuitAndPlayAgain());
    for (const char* name : felled) EXPECT_FALSE(Harvestable(name)->activeSelf()) << name << " stays felled";

    Unit* third = Harvestable("Tree3")->GetComponent<Unit>();
    third->attribute->TakeDamage(third->attribute->HealthMax() * 2, nullptr);
    EXPECT_TRUE(ChainReaches(2)) << "the third tree completes the first task";
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// The material slots the task panel shows: each shown slot's amount, and whether the amount is
// shown ("counted") or the slot is ticked as at hand ("done"), as "10 done".
std::vector<std::string> TaskPanelMaterials() {
    std::vector<std::string> out;
    for (UI_InGame* hud : Host::GameObject::Find("Canvas")->GetComponentsInChildren<UI_InGame>())
        for (const Host::Ref<Host::GameObject>& slot : hud->_costResItems) {
            ResourceIcon* icon = slot ? slot->GetComponent<ResourceIcon>() : nullptr;
            if (!icon || !slot->activeInHierarchy()) continue;
            const bool counted = icon->numText && icon->numText->gameObject()->activeInHierarchy();
            const bool done = icon->finishIcon && icon->finishIcon->activeInHierarchy();
            out.push_back((icon->numText ? icon->numText->text() : std::string("?")) + (counted ? " counted" : "") +
                          (done ? " done" : ""));
        }
    return out;
}

// The hero with plenty of every material repairs the broken statue at its panel: the repair takes
// what the panels show for it.
TEST_F(GameSceneRestartTest, TheStatuesRepairTakesWhatItsPanelsShow) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(PlayUpTo(21));
    StepSeconds(2);  // the task panel shows the new task
    const std::vector<ResourceId> kinds = {ResourceId::Wood, ResourceId::Stone, ResourceId::Iron};
    for (const ResourceId id : kinds) Give(id, 20);
    std::vector<int> before;
    for (const ResourceId id : kinds) before.push_back(PlayerManager::I()->resourceManager.GetResourceById(id)->amount);
    Hero()->transform()->SetPosition(UnitOf(kStatue, UnitType::Athena)->transform()->position());
    Step(3, kFrame);
    ASSERT_TRUE(UIManager::I()->IsViewOpen("AthenaFix"));
    // The repair panel is its one button, and the task panel shows no material for the repair.
    Host::GameObject* fix = UIManager::I()->GetOpenView("AthenaFix");
    ASSERT_NE(fix, nullptr);
    EXPECT_TRUE(fix->GetComponentsInChildren<ResourceIcon>().empty());
    EXPECT_EQ(TaskPanelMaterials(), std::vector<std::string>{});
    ASSERT_NO_FATAL_FAILURE(PressTheButtonOf("AthenaFix"));
    EXPECT_EQ(PlayerManager::I()->AthenaLevel(), 1);
    std::vector<int> after;
    for (const ResourceId id : kinds) after.push_back(PlayerManager::I()->resourceManager.GetResourceById(id)->amount);
    EXPECT_EQ(after, before) << "the repair takes nothing that its panels do not show";
    ASSERT_TRUE(ChainReaches(22));
    // The next task's panel, once it is shown, does show its materials (the hammer's), at hand.
    StepSeconds(2);
    EXPECT_EQ(TaskPanelMaterials(), (std::vector<std::string>{"10 done", "2 done"}));
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_F(GameSceneRestartTest, AWorkshopCountdownQuitMidwayResumesWithTheTimeThatWasLeft) {
    QuitDuringTheToolCountdown(false);
}

TEST_F(GameSceneRestartTest, AWorkshopCountdownQuitAfterItRanOutReopensAtZeroWithItsButton) {
    QuitDuringTheToolCountdown(true);
}

// After the gate (task 24 done): the chain resumes at the rescue, the gate's fog stays lifted with
// the area behind it open, both repair rows stay delivered and the new bridge stands.
TEST_F(GameSceneRestartTest, AfterTheGateTheChainTheLiftedFogTheRowsAndTheRepairedBridgeResume) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(PlayUpTo(25));
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(CurrentTaskId(), 25);
        Host::GameObject* fog = world().Find("Fog_Gate");
        ASSERT_NE(fog, nullptr);
        EXPECT_FALSE(fog->GetComponent<FogObject>()->IsActive());
        EXPECT_NE(Hero()->GetComponent<AreaUnlock>()->UnlockedMask() & 1 << 1, 0) << "the area behind the gate is open";
        for (const char* name : {"GateMat_Wood", "GateMat_Stone"}) {
            UI_RepairItem* row = GateRow(name);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->ItemStatus(), ItemStatus::Owned) << row->SaveKey();
        }
        const Gate* gate = UnitOf(kGate, UnitType::Object)->GetComponent<Gate>();
        EXPECT_TRUE(gate->_newBridge->activeSelf());
        EXPECT_FALSE(gate->_oldBridge->activeSelf());
        EXPECT_FALSE(gate->GetComponent<Host::Collider>()->enabled()) << "the gate's panel no longer opens";
    };
    check("before quitting");
    ASSERT_NO_FATAL_FAILURE(QuitAndPlayAgain());
    check("after starting again");
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// Quit mid Defend with some of the wave fallen: the next start enters the Defend task again from
// the start, its wave spawns again in full, and beating it moves the chain on.
TEST_F(GameSceneRestartTest, QuitMidDefendStartsItsWaveAgainAndTheChainGoesOnOnceItIsBeaten) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(PlayUpTo(27));
    MonsterSpawner* wave = Wave();
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(wave->gameObject()->activeInHierarchy());
    EXPECT_TRUE(wave->IsActive()) << "the Defend task woke the wave";
    ASSERT_TRUE(WaveSpawned(2)) << wave->GetSpawnerInfo();
    Step(1, kFrame);
    for (EnemyBehaviour* e : LiveEnemies()) e->Unit()->attribute->TakeDamage(1e6f, Hero()->Unit());
    Step(10, kFrame);
    ASSERT_GE(wave->TotalMonstersKilled(), 2);
    EXPECT_GE(TaskManger::I()->CurrentTask()->Progress(), 2);

    ASSERT_NO_FATAL_FAILURE(QuitAndPlayAgain(2));
    EXPECT_EQ(CurrentTaskId(), 27);
    ITask* defend = TaskManger::I()->CurrentTask();
    wave = Wave();
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(wave->gameObject()->activeInHierarchy()) << "the trigger rules show the wave of the current task";
    EXPECT_TRUE(wave->IsActive());
    EXPECT_EQ(wave->TotalMonstersKilled(), 0);
    EXPECT_EQ(defend->Progress(), 0) << "the task enters again from the start";
    const Unit* statue = UnitOf(kStatue, UnitType::Athena);
    ASSERT_NE(statue, nullptr);
    EXPECT_EQ(statue->Behaviour()->CurrentState(), Brask::GameEnum::UnitState::AthenaDefend);
    ASSERT_TRUE(WaveSpawned(1)) << wave->GetSpawnerInfo();
    EXPECT_EQ(wave->TotalMonstersSpawned(), 1) << "the wave starts over";
    LiveEnemies()[0]->Unit()->attribute->TakeDamage(1e6f, Hero()->Unit());
    ASSERT_TRUE(StepUntil([&] { return wave->TotalMonstersKilled() == 1; }, kFrame));
    EXPECT_EQ(defend->Progress(), 1);
    EXPECT_EQ(defend->ProgressTarget(), wave->TotalMonstersToSpawn()) << "the progress counts the whole wave";
    ASSERT_NO_FATAL_FAILURE(BeatTheWave());
    EXPECT_EQ(wave->TotalMonstersKilled(), wave->TotalMonstersToSpawn());
    EXPECT_TRUE(ChainReaches(28));
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// A defeat while defending, the statue's or the hero's: the defeat view stops game time, and with
// it the wave and a running workshop countdown; its button brings both back to full health, plays
// the wave again from the start, and beating it moves the chain on to task 28.
void GameSceneRestartTest::DefeatWhileDefending(bool statueFalls) {
    {
        ASSERT_NO_FATAL_FAILURE(Play());
        ASSERT_NO_FATAL_FAILURE(PlayUpTo(27));
        MonsterSpawner* wave = Wave();
        ASSERT_TRUE(WaveSpawned(2)) << wave->GetSpawnerInfo();
        ASSERT_NO_FATAL_FAILURE(StartToolUpgrade());  // the hammer's next level, counting down
        UI_WorkshopUpgradeProgress* countdown = ToolCountdown();
        Unit* statue = UnitOf(kStatue, UnitType::Athena);
        ASSERT_NE(statue, nullptr);
        Unit* hero = Hero()->Unit();
        Unit* enemy = LiveEnemies().at(0)->Unit();
        logs().Clear();

        (statueFalls ? statue : hero)->attribute->TakeDamage(1e6f, enemy);
        ASSERT_TRUE(StepUntil([] { return UIManager::I()->IsViewOpen("Defeat"); }, kFrame));
        EXPECT_EQ(Host::Time::TimeScale(), 0);
        EXPECT_TRUE(MapManager::I()->IsDefeat());
        const float left = countdown->Time();
        const int spawned = wave->TotalMonstersSpawned();
        StepSeconds(3);
        EXPECT_FLOAT_EQ(countdown->Time(), left) << "the countdown stands still";
        EXPECT_EQ(wave->TotalMonstersSpawned(), spawned) << "no enemy comes";
        EXPECT_EQ(CurrentTaskId(), 27);

        TapScreenCentre();  // the defeat view's button fills the middle of the screen
        EXPECT_FALSE(UIManager::I()->IsViewOpen("Defeat"));
        EXPECT_EQ(Host::Time::TimeScale(), 1);
        EXPECT_FALSE(MapManager::I()->IsDefeat());
        EXPECT_EQ(hero->attribute->Health(), hero->attribute->HealthMax());
        EXPECT_EQ(statue->attribute->Health(), statue->attribute->HealthMax());
        EXPECT_EQ(statue->Behaviour()->CurrentState(), Brask::GameEnum::UnitState::AthenaDefend);
        EXPECT_EQ(wave->TotalMonstersSpawned(), 0) << "the wave starts over";
        EXPECT_EQ(wave->TotalMonstersKilled(), 0);
        StepSeconds(1);
        EXPECT_LT(countdown->Time(), left) << "the countdown goes on";
        ASSERT_NO_FATAL_FAILURE(BeatTheWave());
        EXPECT_TRUE(ChainReaches(28));
        EXPECT_EQ(Complaints(), std::vector<std::string>{});
    }
}

TEST_F(GameSceneRestartTest, TheStatueFallingInTheDefendTaskStopsTimeUntilTheDefeatButtonReplaysTheWave) {
    DefeatWhileDefending(true);
}

TEST_F(GameSceneRestartTest, TheHeroFallingInTheDefendTaskStopsTimeUntilTheDefeatButtonReplaysTheWave) {
    DefeatWhileDefending(false);
}

// The last wave is lost as the first is: a save standing at its Defend task starts it again, the
// statue's fall opens the defeat view, its button replays the wave from the start, and beating it
// moves the chain on to the gems.
TEST_F(GameSceneRestartTest, TheLastWaveCanBeLostAndItsDefeatButtonReplaysIt) {
    constexpr int kLastDefend = 39, kLastWave = 70004;
    ASSERT_NO_FATAL_FAILURE(Play());
    const auto& tasks = TaskManger::I()->Tasks();
    const auto at = std::find_if(tasks.begin(), tasks.end(), [](const auto& t) { return t->Id() == kLastDefend; });
    ASSERT_NE(at, tasks.end());
    Brask::ESDataSave::Inst().Save<int>("CurrentTaskIndex", static_cast<int>(at - tasks.begin()));
    ASSERT_NO_FATAL_FAILURE(QuitAndPlayAgain());
    ASSERT_EQ(CurrentTaskId(), kLastDefend);
    MonsterSpawner* wave = Wave();
    ASSERT_EQ(wave, UnitOf(kLastWave, UnitType::Object)->GetComponent<MonsterSpawner>());
    EXPECT_TRUE(wave->gameObject()->activeInHierarchy()) << "the trigger rules show the last wave";
    EXPECT_EQ(wave->TotalMonstersToSpawn(), 30);
    ASSERT_TRUE(WaveSpawned(3)) << wave->GetSpawnerInfo();
    Unit* statue = UnitOf(kStatue, UnitType::Athena);
    ASSERT_NE(statue, nullptr);
    statue->attribute->TakeDamage(1e6f, LiveEnemies().at(0)->Unit());
    ASSERT_TRUE(StepUntil([] { return UIManager::I()->IsViewOpen("Defeat"); }, kFrame));
    EXPECT_EQ(Host::Time::TimeScale(), 0);
    TapScreenCentre();
    EXPECT_FALSE(UIManager::I()->IsViewOpen("Defeat"));
    EXPECT_EQ(statue->attribute->Health(), statue->attribute->HealthMax());
    EXPECT_EQ(wave->TotalMonstersSpawned(), 0) << "the wave starts over";
    ASSERT_NO_FATAL_FAILURE(BeatTheWave(60));
    EXPECT_EQ(wave->TotalMonstersKilled(), 30);
    EXPECT_TRUE(ChainReaches(32));
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

}  // namespace
