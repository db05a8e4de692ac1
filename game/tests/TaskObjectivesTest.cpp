/*
 * Checks how each kind of task turns saved counters, trigger marks and player levels into
 * progress, a met condition and side effects. Tables of cases write the inputs, make a task from a
 * row and call its steps by hand; the last two tests let the runner do so. The same inputs are
 * used again with patches answering the steps, to show that a patch replaces a step entirely.
 * Inputs live in the player and the map, not in the task, so what a case leaves behind is still
 * there for the next one unless it is cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/Script/Game/Map/Gate.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Map/MonsterWaveTrigger.h"
#include "game/Script/Game/Task/BaseTask.h"
#include "game/Script/Game/Task/TaskFactory.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/TaskFixture.h"
#include "game/tests/ViewRequests.h"
#include "host/testing/LogCapture.h"

namespace {

using GameTest::CallRecorder;
using GameTest::ViewRequests;
using R = Brask::GameEnum::ResourceId;
using Strings = std::vector<std::string>;

class TaskObjectivesTest : public GameTest::TaskFixture {
protected:
    // Goes past the table and the runner, so nothing calls the task's steps except the test
    // itself.
    std::shared_ptr<ITask> Make(const TaskExcelItem& row) { return TaskFactory::CreateTask(row); }
    int Stock(R id) { return player->resourceManager.GetResourceById(id)->amount; }
    // The hero with a hammer, whose level is the player's.
    void HeroWithHammer() {
        // The upgrade task needs a hero as well as a level. Tests of that type call this first;
        // for the others the level or counter is enough.
        PlayerBehaviour* hero = Hero();
        Host::GameObject* hammer = CreateChild("Hammer", hero->gameObject());
        hammer->AddComponent<Tool>();
        hero->hummer = hammer;
    }
    // Collects over the whole test, not per case, so counts in a loop cover the cases before as
    // well.
    Host::Testing::LogCapture log;
};

// What a case writes before its task is made.
struct Inputs {
    // References, so a case changes the live player and map that the task will read.
    Brask::TaskDataManager& counters;
    PlayerManager& player;
    MapManager& map;
    std::function<void()> heroWithHammer;
};

struct Case {
    const char* name;
    TaskExcelItem row;
    // Writes the saved counters, marks and levels before the task is made.
    std::function<void(Inputs&)> before;
    // Progress is taken twice, after creation and after TriggerCondition. Counter and level tasks
    // already read their value at creation, while mark tasks start at 0 and jump to 1 only when
    // the condition runs.
    float progressAtStart, progress, target;
    bool done;
};

TEST_F(TaskObjectivesTest, EachTypeReadsItsCountersIntoProgressAndItsCondition) {
    using T = Inputs;
    Inputs inputs{Counters(), *player, *map, [this] { HeroWithHammer(); }};
    // Some rows pin down which key is read. Collect looks up the resource id in the second
    // parameter, not actor 44, and stays at 0 of 3 with 2 gathered because its progress moves only
    // once the amount is reached. Exchange counts Copper alone, so 4 Coin give 0 of 4. The statue
    // row reaches level 2 for a target of 1: progress is not capped, and passing the target is
    // enough.
    const std::vector<Case> cases = {
        {"destroy met", Row(1, 1, 40, 3), [](T& t) { t.counters.SetDeleteAmount(40, 3); }, 3, 3, 3, true},
        {"destroy short", Row(1, 1, 40, 3), [](T& t) { t.counters.SetDeleteAmount(40, 2); }, 2, 2, 3, false},
        {"upgrade met", Row(2, 2, 0, 2),
         [](T& t) {
             t.heroWithHammer();
             t.player.SetHummerLv(2);
         },
         2, 2, 2, true},
        {"upgrade without hero", Row(2, 2, 0, 1),
         [](T& t) {
             // The level is above the target, but without a hero on the map progress reads 0. No
             // later row in this list puts the hero back.
             t.map.player = nullptr;
             t.player.SetHummerLv(3);
         },
         0, 0, 1, false},
        {"explore marked", Row(3, 3, 41), [](T& t) { t.counters.Trigger(3, 41); }, 0, 1, 1, true},
        {"explore other actor", Row(3, 3, 41), [](T& t) { t.counters.Trigger(3, 42); }, 0, 0, 1, false},
        {"deliver met", Row(4, 4, 0, 2, 5), [](T& t) { t.counters.SetSubmitAmount(R::Wood, 5); }, 5, 5, 5, true},
        {"finish marked", Row(5, 5, 43), [](T& t) { t.counters.Trigger(5, 43); }, 0, 1, 1, true},
        {"collect short", Row(6, 6, 44, 2, 3), [](T& t) { t.counters.AddCollectAmount(2, 2); }, 0, 0, 3, false},
        {"rescue short", Row(7, 7, 45, 2), [](T& t) { t.counters.SetDeleteAmount(45, 1); }, 1, 1, 2, false},
        {"repair marked", Row(8, 8, 46), [](T& t) { t.counters.Trigger(8, 46); }, 0, 1, 1, true},
        {"activate marked", Row(9, 9, 47), [](T& t) { t.counters.Trigger(9, 47); }, 0, 1, 1, true},
        {"defend stays open", Row(10, 10, 48), [](T&) {}, 0, 0, 1, false},
        {"weapon short", Row(11, 11, 0, 3), [](T& t) { t.player.SetWeaponLv(2); }, 2, 2, 3, false},
        {"exchange of copper", Row(12, 12, 0, 4), [](T& t) { t.counters.AddExchangeAmount(R::Copper, 4); }, 4, 4, 4,
         true},
        {"exchange of another", Row(12, 12, 0, 4), [](T& t) { t.counters.AddExchangeAmount(R::Coin, 4); }, 0, 0, 4,
         false},
        {"pray marked", Row(13, 13, 49, 6), [](T& t) { t.counters.Trigger(13, 49); }, 0, 1, 1, true},
        {"statue met", Row(14, 14, 0, 1), [](T& t) { t.player.SetAthenaLevel(2); }, 2, 2, 1, true},
        {"three gems", Row(15, 15, 0),
         [](T& t) {
             // Three of the four gems, with BlueGem left out, give 3 of 4. Each gem adds one.
             for (R gem : {R::RedGem, R::YellowGem, R::PurpleGem}) t.counters.SetSubmitAmount(gem, 1);
         },
         3, 3, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears counters and marks only. Player levels and the hero carry over, so the rows that
        // depend on a level set it themselves.
        Counters().ClearAllData();
        // Has to run before the task is made, since progressAtStart checks what the task reads at
        // creation.
        c.before(inputs);
        std::shared_ptr<ITask> task = Make(c.row);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(static_cast<int>(task->Type()), c.row.Task_Type);
        EXPECT_EQ(task->Id(), c.row.ID);
        EXPECT_EQ(task->ActorId(), c.row.Task_Param1);
        EXPECT_FLOAT_EQ(task->Progress(), c.progressAtStart);
        task->TriggerCondition();
        EXPECT_FLOAT_EQ(task->Progress(), c.progress);
        EXPECT_FLOAT_EQ(task->ProgressTarget(), c.target);
        EXPECT_EQ(task->ConditionFinished(), c.done);
        // The condition answers only for the task's own id. With the id shifted by 100 it stays
        // false even for a case whose inputs are met.
        EXPECT_EQ(task->CheckCondition(c.row.ID), c.done);
        EXPECT_FALSE(task->CheckCondition(c.row.ID + 100));
    }
}

// Every step of every type is patchable by a number of its own type (the base's where the type
// keeps the base's step), given the task's id; a patch in place of the condition holds the task
// even with its inputs met.
TEST_F(TaskObjectivesTest, APatchStandsInForEachTypesOwnSteps) {
    namespace P = Brask::HotFix::PatchNo;
    using T = Inputs;
    Inputs inputs{Counters(), *player, *map, [this] { HeroWithHammer(); }};
    struct Patched {
        const char* name;
        TaskExcelItem row;
        std::function<void(Inputs&)> met;
        std::vector<int> steps;  // after OnEnter, Update, TriggerCondition and OnCompleted
    };
    // Types that keep the base's step report these two numbers. Cases with three entries have no
    // numbered OnEnter; those with four have one of their own.
    const int update = P::BaseTask_Update, completed = P::BaseTask_OnCompleted;
    const std::vector<Patched> cases = {
        {"destroy",
         Row(1, 1, 40, 1),
         [](T& t) { t.counters.SetDeleteAmount(40, 1); },
         {update, P::DestroyTask_TriggerCondition, completed}},
        {"upgrade",
         Row(2, 2, 0, 1),
         [](T& t) {
             t.heroWithHammer();
             t.player.SetHummerLv(1);
         },
         {P::UpgradeTask_Update, P::UpgradeTask_TriggerCondition, completed}},
        {"explore",
         Row(3, 3, 41),
         [](T& t) { t.counters.Trigger(3, 41); },
         {update, P::ExploreTask_TriggerCondition, completed}},
        {"deliver",
         Row(4, 4, 0, 2, 1),
         [](T& t) { t.counters.SetSubmitAmount(R::Wood, 1); },
         {update, P::DeliverTask_TriggerCondition, completed}},
        {"finish",
         Row(5, 5, 43),
         [](T& t) { t.counters.Trigger(5, 43); },
         {update, P::FinishTask_TriggerCondition, completed}},
        {"collect",
         Row(6, 6, 44, 2, 1),
         [](T& t) { t.counters.AddCollectAmount(2, 1); },
         {P::CollectTask_OnEnter, update, P::CollectTask_TriggerCondition, completed}},
        {"rescue",
         Row(7, 7, 45, 1),
         [](T& t) { t.counters.SetDeleteAmount(45, 1); },
         {update, P::RescueVillagerTask_TriggerCondition, completed}},
        {"repair",
         Row(8, 8, 46),
         [](T& t) { t.counters.Trigger(8, 46); },
         {P::RepairTask_OnEnter, P::RepairTask_Update, P::RepairTask_TriggerCondition, completed}},
        {"activate",
         Row(9, 9, 47),
         [](T& t) { t.counters.Trigger(9, 47); },
         {P::ActivateTask_OnEnter, update, P::ActivateTask_TriggerCondition, P::ActivateTask_OnCompleted}},
        {"weapon",
         Row(11, 11, 0, 1),
         [](T& t) { t.player.SetWeaponLv(1); },
         {P::WeaponUpgradeTask_Update, P::WeaponUpgradeTask_TriggerCondition, completed}},
        {"exchange",
         Row(12, 12, 0, 1),
         [](T& t) { t.counters.AddExchangeAmount(R::Copper, 1); },
         {update, P::ExchangeTask_TriggerCondition, completed}},
        {"pray",
         Row(13, 13, 49, 6),
         [](T& t) { t.counters.Trigger(13, 49); },
         {P::PrayTask_OnEnter, update, P::PrayTask_TriggerCondition, P::PrayTask_OnCompleted}},
        {"statue",
         Row(14, 14, 0, 1),
         [](T& t) { t.player.SetAthenaLevel(1); },
         {P::AthenaUpgradeTask_Update, P::AthenaUpgradeTask_TriggerCondition, completed}},
        {"gems",
         Row(15, 15, 0),
         [](T& t) {
             for (R gem : {R::RedGem, R::YellowGem, R::BlueGem, R::PurpleGem}) t.counters.SetSubmitAmount(gem, 1);
         },
         {update, P::GemsTask_TriggerCondition, completed}},
    };
    for (const Patched& c : cases) {
        SCOPED_TRACE(c.name);
        Counters().ClearAllData();
        // The inputs are met in full, so without a patch the condition would come out true. That
        // gives the false result at the end its meaning.
        c.met(inputs);
        std::shared_ptr<ITask> task = Make(c.row);
        CallRecorder calls;
        // Answers the whole range of task numbers, so no original step body runs, whichever type
        // is being tested.
        for (int number = 10041; number <= 10067; ++number) calls.Answer(number);
        task->OnEnter();
        task->Update();
        task->TriggerCondition();
        task->OnCompleted();
        std::vector<int> steps;
        for (const CallRecorder::Call& call : calls.calls) {
            // The recorder may also hold calls from outside the task range; they are dropped so
            // that the list compares only the task's own steps.
            if (call.number < 10041 || call.number > 10067) continue;
            steps.push_back(call.number);
            // The id must be the only integer argument of the first call with that number.
            EXPECT_EQ(calls.IntArgs(call.number).front(), std::vector<std::int64_t>{c.row.ID}) << call.number;
            EXPECT_TRUE(P::IsKnown(call.number)) << call.number;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_FALSE(task->ConditionFinished()) << "the patch held the condition";
        // The log spans all cases, so a zero here means that no completion line has been written
        // since the test began.
        EXPECT_EQ(log.Count("完成:"), 0) << "nor did the completion's own line run";
    }

    // The finished flag's setter: patched, the task stays open and completes nothing.
    std::shared_ptr<ITask> task = Make(Row(7, 3, 1));
    CallRecorder calls;
    // Only the setter is answered here. A single recorded call shows that the setter was replaced
    // and did not go on to the completion step.
    calls.Answer(P::BaseTask_SetIsFinished);
    task->SetIsFinished(true);
    EXPECT_FALSE(task->IsFinished());
    ASSERT_EQ(calls.calls.size(), 1u);
    // The new value is the second argument and must be held as a plain bool, since any_cast throws
    // on any other type.
    EXPECT_EQ(std::any_cast<bool>(calls.calls[0].args[1]), true);
    // The numbers just outside the range on both sides, 10040 and 10068, must be unknown, so
    // widening the range by mistake fails here.
    for (int number : {10040, 10068, 10099}) EXPECT_FALSE(P::IsKnown(number)) << number;
}

TEST_F(TaskObjectivesTest, TheFactorySkipsRowsOutsideTheTypesAndTheIndicesCloseUp) {
    // Types run from 1 to 15, so the rows with 0 and 16 are dropped. Ids 1, 3 and 5 remain at
    // indices 0, 1 and 2: an index in the result is not an index in the table, and an id is not
    // derived from either.
    SetTasks({Row(1, 3, 1), Row(2, 0, 1), Row(3, 3, 2), Row(4, 16, 1), Row(5, 1, 1, 1)});
    std::vector<std::shared_ptr<ITask>> tasks = TaskFactory::CreateTasks(*data->TaskExcelData()->items);
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[1]->Id(), 3);
    EXPECT_EQ(tasks[2]->Id(), 5);
    // A single row of an unknown type gives null, so callers of CreateTask must check the result.
    EXPECT_EQ(TaskFactory::CreateTask(Row(9, -1, 1)), nullptr);
}

TEST_F(TaskObjectivesTest, SettingIsFinishedRunsTheCompletionOncePerChangeToTrue) {
    std::shared_ptr<ITask> task = Make(Row(7, 3, 1));
    const char* line = "任务 7 完成: 探索指定区域";
    task->SetIsFinished(true);
    // Setting true on a finished task is no change and must not run the completion again.
    task->SetIsFinished(true);
    EXPECT_EQ(log.Count(line), 1);
    // Going back to false completes nothing by itself but arms the task, so the next true writes
    // the line a second time.
    task->SetIsFinished(false);
    task->SetIsFinished(true);
    EXPECT_EQ(log.Count(line), 2);
}

TEST_F(TaskObjectivesTest, TheFrameStepAnnouncesAChangeOfProgressOnceAndTheLevelTasksNever) {
    Counters().SetDeleteAmount(40, 1);
    std::shared_ptr<ITask> destroy = Make(Row(1, 1, 40, 3));
    // The task already holds progress 1 from its creation, yet the first Update announces it. The
    // second finds the same value and stays silent, which leaves one line for two frames.
    destroy->Update();
    destroy->Update();
    EXPECT_EQ(raised, Strings{"ShowTaskProgress 1/3"});
    raised.clear();
    player->SetWeaponLv(2);
    std::shared_ptr<ITask> weapon = Make(Row(2, 11, 0, 5));
    // The level moves from 2 to 4 after creation, so only Update can bring the progress to 4. It
    // does so without raising an event.
    player->SetWeaponLv(4);
    weapon->Update();
    EXPECT_FLOAT_EQ(weapon->Progress(), 4);
    EXPECT_TRUE(raised.empty());
}

TEST_F(TaskObjectivesTest, ADeliveryAnnouncesWhenItsTargetIsReached) {
    std::shared_ptr<ITask> deliver = Make(Row(4, 4, 0, 3, 2));
    // With nothing delivered the condition runs silently: a delivery speaks up when it reaches its
    // amount, here 2 of 2.
    deliver->TriggerCondition();
    EXPECT_TRUE(raised.empty());
    Counters().SetSubmitAmount(R::Stone, 2);
    deliver->TriggerCondition();
    EXPECT_EQ(raised, Strings{"ShowTaskProgress 2/2"});
}

TEST_F(TaskObjectivesTest, ACollectionStocksHidesThePickUpShowsOneOfNAndOpensDropForTheBagAndGems) {
    struct Pick {
        R id;
        bool drop;
    };
    // The first three ids must open the drop view; the last two stock the item without it.
    for (Pick p : {Pick{R::ToolBag, true}, Pick{R::RedGem, true}, Pick{R::PurpleGem, true}, Pick{R::Wood, false},
                   Pick{R::SpearBadge, false}}) {
        SCOPED_TRACE(static_cast<int>(p.id));
        Counters().ClearAllData();
        ViewRequests views;
        Unit* pickUp = Actor(44, Type::Object);
        // Hidden beforehand, so finding it active later proves that OnEnter showed it.
        pickUp->gameObject()->SetActive(false);
        // The same player serves every turn of the loop, so the stock is compared with its earlier
        // amount, not with zero.
        const int before = Stock(p.id);
        std::shared_ptr<ITask> task = Make(Row(6, 6, 44, static_cast<int>(p.id), 3));
        task->OnEnter();
        task->OnEnter();  // the runner may enter twice
        EXPECT_TRUE(pickUp->gameObject()->activeSelf());
        // The counter is kept under the resource id, the row's second parameter, and not under the
        // pick-up's actor id.
        Counters().AddCollectAmount(static_cast<int>(p.id), 3);
        task->TriggerCondition();
        EXPECT_TRUE(task->ConditionFinished());
        // Progress becomes 1 although three were gathered, so the display reads 1 of 3 while the
        // condition is met. The stock still gains the full 3.
        EXPECT_FLOAT_EQ(task->Progress(), 1);
        EXPECT_FLOAT_EQ(task->ProgressTarget(), 3);
        EXPECT_EQ(Stock(p.id), before + 3);
        EXPECT_FALSE(pickUp->gameObject()->activeSelf());
        // May be null for the ids that open no view, hence the guard below after the count has
        // been checked.
        const Brask::Domain::ViewRequest* drop = views.Last("Drop");
        ASSERT_EQ(views.Count("Drop"), p.drop ? 1 : 0);
        if (drop) {
            EXPECT_EQ(drop->resourceId, p.id);
        }
        // The next turn creates another actor with id 44. The old one is destroyed and a frame is
        // run first, so that two never stand under one id.
        world().Destroy(pickUp->gameObject());
        Step();
    }
}

TEST_F(TaskObjectivesTest, APrayerPaysOneDropsItFromTheSpotAndHidesTheSpotOnCompletion) {
    Unit* spot = Actor(49, Type::Object, {2, 0, 0}, "Spot");
    spot->gameObject()->SetActive(false);
    std::shared_ptr<ITask> pray = Make(Row(13, 13, 49, static_cast<int>(R::Coin)));
    pray->OnEnter();
    EXPECT_TRUE(spot->gameObject()->activeSelf());
    // Made after OnEnter, so only the drop caused by the condition is counted.
    CallRecorder calls;
    Counters().Trigger(13, 49);
    // The reward is paid here, when the condition is met, and not at completion: one Coin in stock
    // and one item drop.
    pray->TriggerCondition();
    EXPECT_EQ(Stock(R::Coin), 1);
    EXPECT_EQ(calls.Only({Brask::HotFix::PatchNo::MapManager_CreateItemDrop}).size(), 1u);
    // Setting the flag already runs the completion, so the direct call after it is a second one.
    // The stock must stay at 1 through both.
    pray->SetIsFinished(true);
    pray->OnCompleted();  // the runner's own call: no second reward
    EXPECT_EQ(Stock(R::Coin), 1);
    EXPECT_FALSE(spot->gameObject()->activeSelf());
}

TEST_F(TaskObjectivesTest, AFinishedRepairShowsTheNewBridgeAndAnActivationShowsAndHidesItsZone) {
    Unit* gateUnit = Actor(43, Type::Object, {}, "Gate");
    Gate* gate = gateUnit->gameObject()->AddComponent<Gate>();
    gate->_oldBridge = Create("Old");
    gate->_newBridge = Create("New");
    // The new bridge starts hidden, so that its being visible afterwards can only come from the
    // finish task.
    gate->_newBridge.Get()->SetActive(false);
    std::shared_ptr<ITask> finish = Make(Row(5, 5, 43));
    Counters().Trigger(5, 43);
    // The bridges are swapped as soon as the condition sees the mark; the task need not be
    // completed first.
    finish->TriggerCondition();
    EXPECT_FALSE(gate->_oldBridge.Get()->activeSelf());
    EXPECT_TRUE(gate->_newBridge.Get()->activeSelf());

    Unit* wave = Actor(47, Type::Object, {}, "Wave");
    wave->gameObject()->AddComponent<MonsterWaveTrigger>();
    std::shared_ptr<ITask> activate = Make(Row(9, 9, 47));
    activate->OnEnter();
    EXPECT_TRUE(wave->gameObject()->activeSelf());
    // With no spawner on the object, completion hides the whole object. The second call must leave
    // it hidden.
    activate->OnCompleted();
    activate->OnCompleted();
    EXPECT_FALSE(wave->gameObject()->activeSelf());

    // A zone on the wave's own object: only the zone and its panel go, the wave stays.
    Unit* both = Actor(48, Type::Object, {}, "WaveWithZone");
    // The spawner on the same object is what changes the outcome. Hiding the object would take the
    // wave with it, so the zone component is disabled and its panel hidden instead.
    both->gameObject()->AddComponent<MonsterSpawner>();
    auto* zone = both->gameObject()->AddComponent<MonsterWaveTrigger>();
    zone->_startWaveUI = Create("StartWave");
    std::shared_ptr<ITask> start = Make(Row(10, 9, 48));
    start->OnEnter();
    start->OnCompleted();
    EXPECT_TRUE(both->gameObject()->activeSelf());
    EXPECT_FALSE(zone->enabled());
    EXPECT_FALSE(zone->_startWaveUI->activeSelf());
}

TEST_F(TaskObjectivesTest, TasksWhoseActorIsMissingStillCompleteInTheChain) {
    // No unit is created for actors 90 to 93. The last row needs a mark that is never set, so the
    // chain stops at index 4 instead of running off its end.
    SetTasks({Row(1, 6, 90, 2, 1), Row(2, 13, 91, 6), Row(3, 5, 92), Row(4, 9, 93), Row(5, 3, 1)});
    TaskManger* chain = Chain();
    Counters().AddCollectAmount(2, 1);
    Counters().Trigger(13, 91);
    Counters().Trigger(5, 92);
    Counters().Trigger(9, 93);
    StepSeconds(0.5f);
    EXPECT_EQ(chain->CurrentTaskIndex(), 4);
    // The prayer pays its Coin even with no spot to drop it from.
    EXPECT_EQ(Stock(R::Coin), 1);
}

TEST_F(TaskObjectivesTest, AnUpgradeAlreadyReachedCompletesAtTheNextPhysicsStepAndGemsFinishAtTheFourth) {
    HeroWithHammer();
    // Three gems are stored before the chain starts, so the gem task finds them when its turn
    // comes and begins at 3.
    for (R gem : {R::RedGem, R::YellowGem, R::BlueGem}) Counters().SetSubmitAmount(gem, 1);
    SetTasks({Row(1, 3, 1), Row(2, 2, 0, 1), Row(3, 15, 0)});
    TaskManger* chain = Chain();
    // One mark moves the chain by two tasks in one step: the explore task completes, and the
    // upgrade after it is already met. The chain then waits at index 2 for the last gem.
    Counters().Trigger(3, 1);
    Step();
    EXPECT_EQ(chain->CurrentTaskIndex(), 2);
    EXPECT_FLOAT_EQ(chain->CurrentTask()->Progress(), 3);
    Counters().SetSubmitAmount(R::PurpleGem, 1);
    Step();
    EXPECT_TRUE(chain->IsFinish());
}

}  // namespace
