/*
 * Runs the task chain against saved progress and condition counters. Chain() builds the manager,
 * which takes its position from the save; a counter mark then completes the current task when the
 * chain next tests its condition, in a frame or on request. A completion raises its events, saves
 * the new position, moves the arrows to the next task's actor and shows that task half a second
 * later. Tests set tasks, units and any saved position before calling Chain(), because starting
 * the chain already enters a task.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "game/Script/Game/UI/UI_Defeat.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/TaskFixture.h"
#include "host/testing/LogCapture.h"

namespace {

using Brask::ESDataSave;
using GameTest::CallRecorder;
using Strings = std::vector<std::string>;
// Used both as the task type in a row and as the key of the counter mark that completes it.
constexpr int Explore = 3;

class TaskChainTest : public GameTest::TaskFixture {
protected:
    // Two explore tasks about actors 50 and 60, with a unit for each (two for actor 50).
    void TwoExploreTasks() {
        SetTasks({Row(1, Explore, 50), Row(2, Explore, 60)});
        Actor(50, Type::Object, {0, 0, 0}, "A");
        Actor(50, Type::Player, {4, 0, 0}, "B");
        Actor(60, Type::Object, {8, 0, 0}, "C");
        Actor(50, Type::NavPoint, {9, 0, 0}, "Point");
    }
    // any_cast matches the exact stored type, so a name recorded as a string_view and one recorded
    // as a string each need a try of their own. At most one of the two succeeds per call.
    static std::vector<std::string> SoundNames(const CallRecorder& calls) {
        std::vector<std::string> names;
        for (const CallRecorder::Call& c : calls.calls) {
            if (c.number != Brask::HotFix::PatchNo::SoundManager_PlaySoundEffect || c.args.empty()) continue;
            if (const auto* v = std::any_cast<std::string_view>(&c.args[0])) names.emplace_back(*v);
            if (const auto* s = std::any_cast<std::string>(&c.args[0])) names.push_back(*s);
        }
        return names;
    }
    // A member, so it already captures when a test builds its chain and sees the lines logged at
    // the start.
    Host::Testing::LogCapture log;
};

TEST_F(TaskChainTest, AnEmptySaveEntersTheFirstTaskOnceWithOneArrowPerUnitOfItsActor) {
    TwoExploreTasks();
    TaskManger* chain = Chain();
    EXPECT_EQ(chain->CurrentTaskIndex(), 0);
    ASSERT_NE(chain->CurrentTask(), nullptr);
    EXPECT_EQ(chain->CurrentTask()->Id(), 1);
    EXPECT_FALSE(chain->IsFinish());
    // Two units of actor 50 besides its navigation point; a second entry would double them.
    EXPECT_EQ(Arrows(), 2);
    // The search goes by id and not by position: id 2 sits at index 1. An unknown id gives null.
    EXPECT_EQ(chain->GetTaskById(2), chain->Tasks()[1].get());
    EXPECT_EQ(chain->GetTaskById(9), nullptr);
}

TEST_F(TaskChainTest, ACompletionAnnouncesSavesEntersTheNextAndShowsItHalfASecondLater) {
    TwoExploreTasks();
    TaskManger* chain = Chain();
    // Drops what entering the first task raised, so the list below holds the completion alone.
    raised.clear();
    CallRecorder calls;
    Counters().Trigger(Explore, 50);
    Step();
    EXPECT_EQ(raised, (Strings{"OnTaskCompleted 1", "PlayTaskAnim TaskFinish", "ShowTaskProgress 1/1"}));
    EXPECT_EQ(SoundNames(calls), Strings{"ui_taskfinish"});
    EXPECT_EQ(chain->CurrentTaskIndex(), 1);
    // The fallback of -1 tells a position that was never saved from a saved 0.
    EXPECT_EQ(ESDataSave::Inst().Load<int>("CurrentTaskIndex", -1), 1);
    EXPECT_EQ(Arrows(), 1);  // the old two gone, one over actor 60
    EXPECT_EQ(calls.Only({Brask::HotFix::PatchNo::TaskManger_ShowTaskArrow}).size(), 1u);
    EXPECT_EQ(log.Count("任务 1 完成: 探索指定区域"), 2);  // the task base and the runner
    raised.clear();
    StepSeconds(0.5f);
    EXPECT_EQ(raised, (Strings{"PlayTaskAnim TaskStart", "ShowTaskInfo"}));
}

TEST_F(TaskChainTest, TheLastCompletionSavesTheLengthPlacesNoArrowAndStillShows) {
    SetTasks({Row(1, Explore, 50)});
    Actor(50, Type::Object);
    TaskManger* chain = Chain();
    Counters().Trigger(Explore, 50);
    // Clearing after Trigger loses nothing: setting the mark completes no task, and the events
    // come with the frames that follow.
    raised.clear();
    StepSeconds(0.6f);
    EXPECT_TRUE(chain->IsFinish());
    EXPECT_EQ(chain->CurrentTask(), nullptr);
    EXPECT_EQ(ESDataSave::Inst().Load<int>("CurrentTaskIndex", -1), 1);
    EXPECT_TRUE(log.Contains("所有任务已完成"));
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(raised, (Strings{"OnTaskCompleted 1", "PlayTaskAnim TaskFinish", "ShowTaskProgress 1/1",
                               "PlayTaskAnim TaskStart", "ShowTaskInfo"}));
}

TEST_F(TaskChainTest, ANextTaskAlreadyMetCompletesByTheDelayedTestAtTheLatest) {
    TwoExploreTasks();
    TaskManger* chain = Chain();
    // The second task's mark is set while the first is current. It has to be remembered, as
    // nothing triggers it again later.
    Counters().Trigger(Explore, 60);
    Counters().Trigger(Explore, 50);
    // One test completes one task at most: the index stops at 1 although the second condition is
    // already met, and the rest follows within the half second.
    chain->CheckTaskCondition();
    EXPECT_EQ(chain->CurrentTaskIndex(), 1);
    StepSeconds(0.5f);
    EXPECT_EQ(chain->CurrentTaskIndex(), 2);
    EXPECT_EQ(ESDataSave::Inst().Load<int>("CurrentTaskIndex", -1), 2);
}

TEST_F(TaskChainTest, ASavedPositionPastTheEndIsAFinishedChainAndANegativeOneReadsAsZero) {
    SetTasks({Row(1, Explore, 50), Row(2, Explore, 60)});
    // The chain has two tasks, so 5 is past the end. It counts as finished, and the index stays 5
    // and is not pulled back to 2.
    ESDataSave::Inst().Save<int>("CurrentTaskIndex", 5);
    TaskManger* finished = Chain();
    EXPECT_TRUE(finished->IsFinish());
    EXPECT_EQ(finished->CurrentTask(), nullptr);
    EXPECT_TRUE(log.Contains("所有任务已完成"));
    finished->CompleteCurrentTask();  // nothing to complete
    EXPECT_EQ(finished->CurrentTaskIndex(), 5);

    ESDataSave::Inst().Save<int>("CurrentTaskIndex", -3);
    // A new manager reads the save again: -3 becomes 0, with a warning that names the bad value.
    TaskManger* damaged = Chain();
    EXPECT_EQ(damaged->CurrentTaskIndex(), 0);
    ASSERT_NE(damaged->CurrentTask(), nullptr);
    EXPECT_EQ(damaged->CurrentTask()->Id(), 1);
    EXPECT_TRUE(log.Contains("-3", Host::LogType::Warning));
}

TEST_F(TaskChainTest, AnArrowOverAMarkedUnitGoesToItsArrowPointAndAnyOtherIsRaisedByTwo) {
    SetTasks({Row(1, Explore, 50)});
    Unit* resource = Actor(50, Type::Resource, {1, 0, 0}, "Rock");
    Host::GameObject* point = CreateChild("ArrowPoint", resource->gameObject());
    point->transform()->SetPosition({1, 5, 0});
    Unit* trigger = Actor(50, Type::Object, {3, 0, 0}, "Gate");
    trigger->gameObject()->SetTag("Trigger");  // marked, but without a point
    Actor(50, Type::Enemy, {5, 0, 0}, "Foe");
    Host::GameObject* plainPoint = CreateChild("ArrowPoint", Actor(50, Type::Npc, {7, 0, 0}, "Farmer")->gameObject());
    plainPoint->transform()->SetPosition({7, 9, 0});
    Chain();
    std::vector<float> heights;
    for (Host::Transform* t : world().FindObjectsOfType<Host::Transform>())
        if (t->gameObject()->name().rfind("TaskArrow", 0) == 0) {
            heights.push_back(t->position().y);
            EXPECT_NE(t->parent(), nullptr);
        }
    // Sorted because the search order is not part of the check. Rock's point gives 5; Gate has no
    // point, Foe is not marked, and Farmer's point at 9 is ignored as he is not marked either, so
    // those three stand at 0 + 2.
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<float>{2, 2, 2, 5}));
}

TEST_F(TaskChainTest, TheDefeatViewRestartsTheStatueNamedByTheCurrentDefendTaskOnly) {
    MakeUnit(
        Type::Athena,
        [&](Host::GameObject& g) {
            AddAttribute(g, 100);
            AddAnimator(g);
            g.AddComponent<AthenaBehaviour>();
        },
        "Statue")
        ->SetID(70);
    // The recorder lives for one click, so each call counts the restarts of that click alone.
    auto restarts = [&] {
        CallRecorder calls;
        Create("Defeat")->AddComponent<UI_Defeat>()->OnClickTouchBtn();
        return calls.Only({Brask::HotFix::PatchNo::AthenaBehaviour_ReStartAthenaDefend}).size();
    };
    // Names the statue's id in both places but has the wrong type, so no restart may happen; the
    // type 10 row below gives exactly one.
    SetTasks({Row(1, Explore, 70, 70)});
    Chain();
    EXPECT_EQ(restarts(), 0u);
    SetTasks({Row(1, 10, 0, 70)});
    Chain();
    EXPECT_EQ(restarts(), 1u);
}

}  // namespace
