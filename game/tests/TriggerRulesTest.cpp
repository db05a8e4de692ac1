/*
 * Checks the rules that act when a task finishes or the game is entered, the volumes that feed
 * task counters, and the triggers that run an event on a condition. Rule tests fill a table,
 * create the trigger system, start the task chain with Chain() and raise events by hand. What ran
 * is read from a CallRecorder, which notes patchable calls by number. Volume tests call the entry
 * handler directly instead of moving bodies. Trigger tests step the world and compare a counter
 * bumped by the trigger's event. The table must be set before the trigger system is made, since
 * the rules are loaded from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Manager/TimelineManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "game/Script/Game/Trigger/EnterDistanceTrigger.h"
#include "game/Script/Game/Trigger/NoneTrigger.h"
#include "game/Script/Game/Trigger/TargetLostTrigger.h"
#include "game/Script/Game/Trigger/TaskTrigger.h"
#include "game/Script/Game/Trigger/TriggerPatchNumbers.h"
#include "game/Script/Game/Trigger/TriggerSystem.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/TaskFixture.h"
#include "host/physics/BoxCollider.h"
#include "host/testing/LogCapture.h"

namespace {

using GameTest::CallRecorder;
using Strings = std::vector<std::string>;
namespace PatchNo = Brask::HotFix::PatchNo;

// IDs come from one static counter, so they differ across the whole run and depend on which tests
// ran before; no expectation may rest on them. `agent` fills the second event parameter and stays
// 0 unless a test cares.
TriggerExcelItem Rule(int kind, int task, int event, std::string param, int agent = 0) {
    static int next = 1;
    TriggerExcelItem row;
    row.ID = next++;
    row.Trigger_Type = kind;
    row.Trigger_Param1 = task;
    row.Event_Type = event;
    row.Event_Param1 = std::move(param);
    row.Event_Param2 = agent;
    return row;
}
// Raw table numbers, kept as ints because the row's fields take ints. Kind 2 and event 9 have no
// name here and are written as literals where a test needs a rule no event runs or an action that
// is not supported.
constexpr int TaskFinish = 1, GameEnter = 3, TaskFinishOnce = 4;
constexpr int Timeline = 1, Fog = 2, Monster = 3;

class TriggerRulesTest : public GameTest::TaskFixture {
protected:
    // The base goes first because it builds the world in which Create then places the timeline
    // manager.
    void SetUp() override {
        TaskFixture::SetUp();
        Create("Timelines")->AddComponent<TimelineManager>();
    }
    void SetRules(const std::vector<TriggerExcelItem>& rows) {
        auto table = std::make_shared<TriggerExcelData>();
        table->items = rows;
        data->SetTriggerExcelData(table);
    }
    // The rules' actions in the order they ran: "fog F3", "monster 77", "timeline Open".
    static Strings Actions(const CallRecorder& calls) {
        // Recording order is kept, so comparing with a list checks order as well as content.
        // Numbers other than these three are dropped, which lets the recorder see unrelated calls
        // without upsetting a test.
        Strings out;
        for (const CallRecorder::Call& c : calls.calls) {
            const char* kind = c.number == PatchNo::MapManager_DeactivateFogByName ? "fog "
                               : c.number == PatchNo::MapManager_ActivateMonster   ? "monster "
                               : c.number == PatchNo::TimelineManager_PlayTimeline ? "timeline "
                                                                                   : nullptr;
            // The argument check comes before args[0] is read; a call recorded without arguments
            // would otherwise index an empty list.
            if (!kind || c.args.empty()) continue;
            std::string text;
            // The pointer form of any_cast gives null on another type instead of throwing, so at
            // most one of the two lines sets the text. An argument of neither type leaves only the
            // prefix, such as "fog ".
            if (const auto* v = std::any_cast<std::string_view>(&c.args[0])) text = *v;
            if (const auto* s = std::any_cast<std::string>(&c.args[0])) text = *s;
            out.push_back(kind + text);
        }
        return out;
    }
    // Raises the event alone: the task chain does not move, so any task ID can be finished at any
    // time and repeatedly. The data lives on the stack and is gone once the listeners return.
    static void Completed(int taskId) {
        EventData d;
        d.AddParameter("taskId", taskId);
        EventManager::I()->TriggerEvent("OnTaskCompleted", &d);
    }
    Host::Testing::LogCapture log;
};

// Of eight rules four act. F3, F5 and F7 belong to finished-task rules up to task 7, and monster
// 77 to task 7 itself. F9 lies ahead, monster 55 belongs to an earlier task, T5 is a timeline, and
// X3 is of the once kind; none of these is replayed.
TEST_F(TriggerRulesTest, SavedProgressReplaysTheFogUpToTheCurrentTaskAndOnlyItsMonsters) {
    SetTasks({Row(3, 3, 1), Row(5, 3, 1), Row(7, 3, 1), Row(9, 3, 1)});
    SetRules({Rule(TaskFinish, 3, Fog, "F3"), Rule(TaskFinish, 9, Fog, "F9"), Rule(TaskFinish, 5, Monster, "55"),
              Rule(TaskFinish, 5, Fog, "F5", 2), Rule(TaskFinish, 7, Monster, "77"),
              Rule(TaskFinish, 5, Timeline, "T5"), Rule(TaskFinishOnce, 3, Fog, "X3"), Rule(TaskFinish, 7, Fog, "F7")});
    // The saved value is a position, not a task ID: 2 picks the third row, task 7. It must be
    // stored before the chain starts and reads it.
    Brask::ESDataSave::Inst().Save<int>("CurrentTaskIndex", 2);
    CallRecorder calls;
    // Made before the runner: its first frame still follows the runner's.
    Create("Triggers")->AddComponent<TriggerSystem>();
    Chain();
    EXPECT_EQ(Actions(calls), (Strings{"fog F3", "fog F5", "monster 77", "fog F7"}));
    // F5 is in the list above although deactivating it failed: the recorder notes that the call
    // was made, not that it worked. The rules after it still ran.
    EXPECT_TRUE(log.Contains("[TriggerSystem] 迷雾 'F5' 反激活失败", Host::LogType::Warning));
}

// With an empty task list there is no current task, and the rule for task 1 is left out of the
// configs altogether. Neither a completion nor a manual call can then reach it.
TEST_F(TriggerRulesTest, WithoutACurrentTaskNoRuleIsLoaded) {
    SetTasks({});
    SetRules({Rule(TaskFinish, 1, Fog, "F1")});
    TriggerSystem* rules = Create("Triggers")->AddComponent<TriggerSystem>();
    Chain();
    EXPECT_TRUE(rules->TriggerConfigs().empty());
    CallRecorder calls;
    Completed(1);
    // Index 0 is already out of range in an empty list and must be ignored.
    rules->ManualTrigger(0);
    EXPECT_TRUE(Actions(calls).empty());
}

// A game-entry rule acts on entering the game and again on each finished task, until the player's
// timeline flag is set. Hence "timeline Open" twice in the first list: once from OnEnterGame, once
// from task 4, ahead of that task's own rules because it stands first in the table.
TEST_F(TriggerRulesTest, RulesRunOnTheirOccasionInListOrderAndGameEntryUntilTheTimelineStarted) {
    SetTasks({Row(1, 3, 1), Row(4, 3, 1)});
    SetRules({Rule(GameEnter, 0, Timeline, "Open"), Rule(TaskFinishOnce, 4, Fog, "A"),
              Rule(TaskFinish, 4, Monster, "12"), Rule(TaskFinish, 1, 9, "x"), Rule(2, 4, Fog, "Never")});
    TriggerSystem* rules = Create("Triggers")->AddComponent<TriggerSystem>();
    Chain();
    // Made after Chain(), so anything replayed while the rules load stays out of the lists below.
    CallRecorder calls;
    EventManager::I()->TriggerEvent("OnEnterGame");
    Completed(4);
    EXPECT_EQ(Actions(calls), (Strings{"timeline Open", "timeline Open", "fog A", "monster 12"}));
    calls.Clear();
    // Task 1 has a rule with event 9, which only logs a warning. The game-entry rule still runs,
    // giving the one "timeline Open" in the next list.
    Completed(1);
    EXPECT_TRUE(log.Contains("未支持的事件类型: 9", Host::LogType::Warning));
    // From here the entry rule is silent: neither OnEnterGame nor the second finish of task 4 adds
    // another "timeline Open". Fog A does come again, so the once kind also acts on a repeated
    // completion.
    player->SetStartTimeLine(true);
    EventManager::I()->TriggerEvent("OnEnterGame");
    Completed(4);
    EXPECT_EQ(Actions(calls), (Strings{"timeline Open", "fog A", "monster 12"}));  // the first from task 1
    calls.Clear();
    // The argument is a zero-based position in the loaded list, not a rule ID. 4 is the last of
    // five rules and runs even though no event raised here reaches its kind; 5 and -1 fall outside
    // and do nothing.
    rules->ManualTrigger(4);
    rules->ManualTrigger(5);
    rules->ManualTrigger(-1);
    EXPECT_EQ(Actions(calls), Strings{"fog Never"});
}

// Rules from the table never wait; a finished-task rule that code gives a delay acts that many
// seconds of game time after its task, and not at all once the system is gone.
TEST_F(TriggerRulesTest, AFinishedTaskRuleWithADelayActsThatManySecondsLater) {
    using TT = Brask::GameEnum::TriggerType;
    using ET = Brask::GameEnum::TriggerEventType;
    SetTasks({Row(1, 3, 1), Row(4, 3, 1)});
    SetRules({Rule(TaskFinish, 4, Fog, "Now")});
    TriggerSystem* rules = Create("Triggers")->AddComponent<TriggerSystem>();
    Chain();
    ASSERT_EQ(rules->TriggerConfigs().size(), 1u);
    EXPECT_EQ(rules->TriggerConfigs()[0].delay, 0.0f);
    EXPECT_TRUE(rules->TriggerConfigs()[0].triggerOnce);
    // Added to the loaded configs directly, because a rule from the table has a delay of 0. It
    // stands after "Now" in the list and waits 1 s.
    rules->MutableTriggerConfigs().push_back({.triggerType = TT::TaskFinish,
                                              .triggerParameter = 4,
                                              .eventType = ET::Monster,
                                              .eventParameter = "12",
                                              .delay = 1.0f});
    // Same delay, other kind: this one acts at once, which shows that the delay is read for
    // TaskFinish and not for TaskFinishOnce.
    rules->MutableTriggerConfigs().push_back({.triggerType = TT::TaskFinishOnce,
                                              .triggerParameter = 4,
                                              .eventType = ET::FogDeactivate,
                                              .eventParameter = "Once",
                                              .delay = 1.0f});
    CallRecorder calls;
    Completed(4);
    EXPECT_EQ(Actions(calls), (Strings{"fog Now", "fog Once"})) << "the delay is the finished-task kind's only";
    Step(8);  // 0.8 s
    EXPECT_EQ(Actions(calls).size(), 2u);
    // Three more steps of 0.1 s make 1.1 s since the completion, past the 1 s delay; at 0.8 s the
    // monster had not come.
    Step(3);
    EXPECT_EQ(Actions(calls), (Strings{"fog Now", "fog Once", "monster 12"}));

    calls.Clear();
    // Two completions in the same instant start two waits. The second neither replaces nor
    // restarts the first, so both monsters arrive after the undelayed actions of both.
    Completed(4);
    Completed(4);
    StepSeconds(1.1f);
    EXPECT_EQ(Actions(calls), (Strings{"fog Now", "fog Once", "fog Now", "fog Once", "monster 12", "monster 12"}))
        << "each completion waits on its own";
    calls.Clear();
    Completed(4);
    // Destroyed while the monster rule is still waiting. The two immediate actions are already
    // recorded, and 1.5 s later the delayed one has not followed.
    world().Destroy(rules->gameObject());
    StepSeconds(1.5f);
    EXPECT_EQ(Actions(calls), (Strings{"fog Now", "fog Once"}));
}

// A volume whose entry the test drives.
class Volume : public TaskTrigger {
public:
    using TaskTrigger::OnTriggerEnter;
};

// Built on the rule fixture for its task helpers. Entries are passed straight to the handler, so
// neither positions nor physics steps matter.
class TaskVolumeTest : public TriggerRulesTest {
protected:
    Volume* MakeVolume(Brask::GameEnum::TaskType type, int actorId) {
        return GameTest::AddConfigured<Volume>(world(), "Volume", [&](Volume& v) {
            v.taskType = type;
            v.SetActorId(actorId);
        });
    }
    // The tag is also the object's name. The handler receives the collider, and it is the tag on
    // its object that separates the player from others.
    Host::Collider* Body(const char* tag) {
        Host::GameObject* g = Create(tag);
        g->SetTag(tag);
        return g->AddComponent<Host::BoxCollider>();
    }
};

// The first task needs two entries by the player into the volume for actor 44. An entry counts
// only while a task of the volume's type is current: the same exploration volume is ignored at
// first and accepted once the chain has moved on.
TEST_F(TaskVolumeTest, ACollectVolumeCountsEachEntryAndOnlyThePlayerActs) {
    using T = Brask::GameEnum::TaskType;
    SetTasks({Row(1, 6, 44, 2, 2), Row(2, 3, 41)});
    TaskManger* chain = Chain();
    Volume* collect = MakeVolume(T::Collect, 44);
    Volume* explore = MakeVolume(T::Explore, 41);
    explore->OnTriggerEnter(Body("Player"));
    EXPECT_FALSE(Counters().IsTriggered(3, 41));  // the current task is a collection
    collect->OnTriggerEnter(Body("Enemy"));
    EXPECT_EQ(Counters().GetCollectAmount(2), 0);
    collect->OnTriggerEnter(Body("Player"));
    EXPECT_FALSE(chain->CurrentTask()->ConditionFinished());
    collect->OnTriggerEnter(Body("Player"));
    EXPECT_TRUE(chain->CurrentTask()->ConditionFinished());
    // The chain advances during a step, not inside the entry. The finished condition is therefore
    // read before stepping, while CurrentTask() is still the collection.
    Step();
    EXPECT_EQ(chain->CurrentTaskIndex(), 1);
    explore->OnTriggerEnter(Body("Player"));
    EXPECT_TRUE(Counters().IsTriggered(3, 41));
    EXPECT_TRUE(chain->CurrentTask()->ConditionFinished());
}

class BehaviourTriggerTest : public GameTest::MapFixture {
protected:
    // The event holds a reference to `fired`, so the counter has to outlive the trigger or at
    // least its last step.
    template <typename T>
    T* Make(Brask::GameEnum::TriggerMode mode, int& fired) {
        return GameTest::AddConfigured<T>(world(), "Trigger", [&](T& t) {
            t.Mode = mode;
            t.engrelEvent.Add([&fired] { ++fired; });
        });
    }
};

// The trigger sits at the origin with its default distance. A hero at exactly 5 counts as inside,
// and a multiple trigger re-arms only when a step finds the hero farther away than that.
TEST_F(BehaviourTriggerTest, TheHeroExactlyAtTheDistanceFiresAndOnlyGoingBeyondReArms) {
    using M = Brask::GameEnum::TriggerMode;
    PlayerBehaviour* hero = Hero({5, 0, 0});
    int multiple = 0, once = 0;
    Make<EnterDistanceTrigger>(M::Multiple, multiple);
    EnterDistanceTrigger* single = Make<EnterDistanceTrigger>(M::Once, once);
    Step();
    EXPECT_EQ(multiple, 1);
    EXPECT_EQ(once, 1);
    EXPECT_TRUE(single->IsDisabled());
    // Another point at distance 5: the hero moved but never went beyond, so the trigger stays
    // spent.
    hero->transform()->SetPosition({0, 0, 5});
    Step();
    EXPECT_EQ(multiple, 1);
    // The square root of 9 + 16.0801 is about 5.008, just outside, so this step re-arms. The next
    // point, (3, 4, 0), is at exactly 5 again and fires.
    hero->transform()->SetPosition({0, 3, 4.01f});
    Step();
    hero->transform()->SetPosition({3, 4, 0});
    Step();
    EXPECT_EQ(multiple, 2);
    EXPECT_EQ(once, 1);
    // An explicit reset arms the trigger without the hero leaving, so the following step fires at
    // once.
    single->Reset();
    Step();
    EXPECT_EQ(once, 2);  // within range, without having left
}

// Here a target counts as lost when its object is inactive. The root is hidden as soon as the
// trigger is made and shown when it fires. Mode is left at its default, under which the trigger
// stays enabled and can fire again.
TEST_F(BehaviourTriggerTest, ALostTargetFiresOnEachLossAndANoneTriggerFiresOnItsFirstFrameAndStep) {
    using M = Brask::GameEnum::TriggerMode;
    Host::GameObject* target = Create("Target");
    Host::GameObject* root = Create("Root");
    int lost = 0, none = 0;
    TargetLostTrigger* watch = GameTest::AddConfigured<TargetLostTrigger>(world(), "Watch", [&](TargetLostTrigger& t) {
        t.target = target->transform();
        t.root = root;
        t.engrelEvent.Add([&lost] { ++lost; });
    });
    EXPECT_FALSE(root->activeSelf());
    Step();
    EXPECT_EQ(lost, 0);
    target->SetActive(false);
    Step();
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(root->activeSelf());
    // A step with the target back is needed between the losses: the trigger looks at its target
    // only while stepping, and a change undone between two steps would go unseen.
    target->SetActive(true);
    Step();
    target->SetActive(false);
    Step();
    EXPECT_EQ(lost, 2);
    EXPECT_FALSE(watch->IsDisabled());

    // One Step() covers both the first frame and the trigger's step, giving 2. The step's firing
    // then disables it in Once mode, so the next Step() adds nothing.
    NoneTrigger* first = Make<NoneTrigger>(M::Once, none);
    Step();
    EXPECT_EQ(none, 2);
    Step();
    EXPECT_EQ(none, 2);
    EXPECT_TRUE(first->IsDisabled());
}

// A loaded patch stands in for each step of a trigger and of its condition; the steps run in
// the order the base gives them.
TEST_F(BehaviourTriggerTest, APatchStandsInForEachStepOfATrigger) {
    using M = Brask::GameEnum::TriggerMode;
    struct Case {
        const char* name;
        const char* kind;  // "none", "distance" (a hero on it, or none) or "lost" (no target)
        bool hero;
        int patched;
        // What the patch returns in place of the body: a bool for the condition checks, empty for
        // steps that return nothing.
        Host::Any answer;
        int firedAfterTwoSteps;
        // Compared only for the "lost" kind; for the others the root belongs to no trigger.
        bool rootShown;
    };
    // Unpatched, a "none" trigger reaches 2: first frame plus one step. Patching either part, or
    // answering false on the step, leaves 1. For a lost target, patching the finishing step still
    // lets the event fire but keeps the root hidden, while patching Awake leaves the root visible
    // from the start. The last row patches a number this trigger does not use, so it behaves as if
    // unpatched.
    const Case cases[] = {
        // Once mode: a trigger left alone fires once on its step, a trigger without condition
        // also on its first frame.
        {"the step itself", "none", false, PatchNo::UnitBehaviourTriggerBase_FixedUpdate, {}, 1, false},
        {"the first frame of a trigger without condition", "none", false, PatchNo::NoneTrigger_Start, {}, 1, false},
        {"a condition answering false", "none", false, PatchNo::NoneTrigger_CheckAndTrigger, false, 1, false},
        {"a hero within reach", "distance", true, PatchNo::EnterDistanceTrigger_OnReset, {}, 1, false},
        {"a hero never looked for", "distance", true, PatchNo::EnterDistanceTrigger_Start, {}, 0, false},
        {"a distance met without a hero", "distance", false, PatchNo::EnterDistanceTrigger_CheckAndTrigger, true, 1,
         false},
        {"the loss of a target never set", "lost", false, PatchNo::TargetLostTrigger_CheckAndTrigger, false, 0, false},
        {"the finishing step", "lost", false, PatchNo::TargetLostTrigger_OnFinish, {}, 1, false},
        {"the hiding of the root", "lost", false, PatchNo::TargetLostTrigger_Awake, {}, 1, true},
        {"a patch for another number", "lost", false, PatchNo::NoneTrigger_Start, {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder per case, so that an answer given for one row does not reach the next.
        CallRecorder calls;
        calls.Answer(c.patched, c.answer);
        int fired = 0;
        PlayerBehaviour* hero = c.hero ? Hero() : nullptr;
        Host::GameObject* root = Create("Root");
        UnitBehaviourTriggerBase* trigger = nullptr;
        if (std::string_view(c.kind) == "none") trigger = Make<NoneTrigger>(M::Once, fired);
        if (std::string_view(c.kind) == "distance") trigger = Make<EnterDistanceTrigger>(M::Once, fired);
        if (std::string_view(c.kind) == "lost")
            trigger = GameTest::AddConfigured<TargetLostTrigger>(world(), "Trigger", [&](TargetLostTrigger& t) {
                t.Mode = M::Once;
                t.root = root;
                t.engrelEvent.Add([&fired] { ++fired; });
            });
        // The second step would expose a Once trigger that fired again.
        Step(2);
        EXPECT_EQ(fired, c.firedAfterTwoSteps);
        if (std::string_view(c.kind) == "lost") {
            EXPECT_EQ(root->activeSelf(), c.rootShown);
        }
        for (int number : {PatchNo::UnitBehaviourTriggerBase_FixedUpdate, PatchNo::NoneTrigger_CheckAndTrigger,
                           PatchNo::EnterDistanceTrigger_CheckAndTrigger, PatchNo::TargetLostTrigger_CheckAndTrigger})
            EXPECT_TRUE(Brask::HotFix::PatchNo::IsKnown(number));
        // Removed at once rather than left to the fixture: the trigger refers to this round's
        // `fired` and would go on being stepped during the next case.
        world().DestroyImmediate(trigger->gameObject());
        world().DestroyImmediate(root);
        if (hero) {
            // The map lets go of the hero before it is destroyed. Otherwise it would keep pointing
            // at a dead object, and the case without a hero might not start without one.
            map->player = nullptr;
            world().DestroyImmediate(hero->gameObject());
        }
    }

    // The order of one firing of a lost target, and the reset that arms it again.
    CallRecorder calls;
    int fired = 0;
    // Neither target nor root is set. A target never given counts as lost, so the first step
    // fires.
    TargetLostTrigger* watch = GameTest::AddConfigured<TargetLostTrigger>(world(), "Watch", [&](TargetLostTrigger& t) {
        t.Mode = M::Once;
        t.engrelEvent.Add([&fired] { ++fired; });
    });
    Step();
    const std::initializer_list<int> steps = {
        PatchNo::UnitBehaviourTriggerBase_FixedUpdate, PatchNo::TargetLostTrigger_CheckAndTrigger,
        PatchNo::TargetLostTrigger_OnFinish, PatchNo::UnitBehaviourTriggerBase_Reset,
        PatchNo::TargetLostTrigger_OnReset};
    std::vector<int> ran = calls.Only(steps);
    // Stops the test before begin() + 3 could run past the end of a shorter list.
    ASSERT_GE(ran.size(), 3u);
    EXPECT_EQ(std::vector<int>(ran.begin(), ran.begin() + 3),
              (std::vector<int>{PatchNo::UnitBehaviourTriggerBase_FixedUpdate,
                                PatchNo::TargetLostTrigger_CheckAndTrigger, PatchNo::TargetLostTrigger_OnFinish}));
    // Only the first three calls are compared exactly above, since the base step may be recorded
    // further times; the count pins that the condition was tested once.
    EXPECT_EQ(std::count(ran.begin(), ran.end(), PatchNo::TargetLostTrigger_CheckAndTrigger), 1)
        << "disabled after its one firing: the later steps test nothing";
    calls.Clear();
    // Reset works immediately, without a step: the base part runs first and then calls the
    // trigger's own OnReset.
    watch->Reset();
    EXPECT_EQ(calls.Only(steps),
              (std::vector<int>{PatchNo::UnitBehaviourTriggerBase_Reset, PatchNo::TargetLostTrigger_OnReset}));
    // Patched only after the real reset has armed the trigger, so this step still fires and brings
    // the count to 2. The next Reset() is swallowed by the patch, and the trigger remains
    // disabled.
    calls.Answer(PatchNo::UnitBehaviourTriggerBase_Reset);
    Step();
    EXPECT_EQ(fired, 2);
    watch->Reset();
    Step();
    EXPECT_EQ(fired, 2) << "the patched reset leaves it disabled";
    EXPECT_TRUE(watch->IsDisabled());
    for (int number : {10100, 10112, 10119}) EXPECT_FALSE(Brask::HotFix::PatchNo::IsKnown(number)) << number;
}

}  // namespace
