/*
 * Drives one task at a time through an index into the task list. Start builds the list and enters
 * the task at the saved index; Update then steps that task and FixedUpdate tests it. A passed test
 * leads to CompleteCurrentTask, which finishes the old task, moves the index, enters the next task
 * and starts a delayed announcement. Since the helpers look up the current task through the index,
 * their order around its increment matters.
 */
#include "game/Script/Game/Task/TaskManger.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Task/TaskFactory.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"
#include "host/scene/Instantiate.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration TaskManger::reflection_ = Host::RegisterType<TaskManger>("TaskManger")
                                                           .Base<Host::Behaviour>()
                                                           .Field("_taskArrowPrefab", &TaskManger::_taskArrowPrefab)
                                                           .Field("delayTime", &TaskManger::delayTime);

namespace {
constexpr const char* kAllDone = "所有任务已完成";
}  // namespace

// The negative test must come before the cast, which would turn -1 into a huge unsigned value. The
// returned pointer is owned by the list, so it must not be kept across a rebuild in
// InitializeTasks.
ITask* TaskManger::CurrentTask() const {
    if (_currentTaskIndex < 0 || static_cast<std::size_t>(_currentTaskIndex) >= tasks.size()) return nullptr;
    return tasks[static_cast<std::size_t>(_currentTaskIndex)].get();
}

// An empty chain counts as finished too, since index 0 is already at its size.
bool TaskManger::IsFinish() const {
    return _currentTaskIndex >= static_cast<int>(tasks.size());
}

ITask* TaskManger::GetTaskById(int id) const {
    for (const std::shared_ptr<ITask>& task : tasks)
        if (task->Id() == id) return task.get();
    return nullptr;
}

void TaskManger::Start() {
    InitializeTasks();
}

void TaskManger::Update() {
    if (ITask* task = CurrentTask()) task->Update();
}

void TaskManger::FixedUpdate() {
    CheckTaskCondition();
}

void TaskManger::InitializeTasks() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TaskManger_InitializeTasks);
    Brask::GameData* data = Brask::GameData::I();
    const std::shared_ptr<::TaskExcelData>* table = data ? &data->TaskExcelData() : nullptr;
    // Without a table the existing list is left as it is, which on a first run means empty.
    if (table && *table && (*table)->items) tasks = TaskFactory::CreateTasks(*(*table)->items);
    _currentTaskIndex = Brask::ESDataSave::Inst().Load<int>("CurrentTaskIndex", 0);
    // Only negative positions are corrected. One at or past the end stays and reads as a finished
    // chain, which is also how a completed game loads.
    if (_currentTaskIndex < 0) {
        Qor::D::Warning("[TaskManger] 存档中的任务位置无效: {0}，从 0 开始", _currentTaskIndex);
        _currentTaskIndex = 0;
    }
    ActivateCurrentTask();
}

void TaskManger::ActivateCurrentTask() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TaskManger_ActivateCurrentTask);
    ITask* task = CurrentTask();
    if (!task) {
        Qor::D::Log(kAllDone);
        return;
    }
    // Runs for a resumed task as well, so OnEnter is called again after each load and not just
    // when the chain first reaches the task.
    task->OnEnter();
    ShowTaskArrow(task->ActorId());
}

void TaskManger::CheckTaskCondition() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TaskManger_CheckTaskCondition);
    ITask* task = CurrentTask();
    // Stops a task already marked finished from being completed a second time.
    if (!task || task->IsFinished()) return;
    // Gives the task a chance to evaluate its own condition first; once that is met, just the
    // check below is repeated.
    if (!task->ConditionFinished()) task->TriggerCondition();
    if (!task->CheckCondition(task->Id())) return;
    // Marked before completion, because the events raised there may lead back into this method
    // while the index still points to this task.
    task->SetIsFinished(true);
    CompleteCurrentTask();
}

void TaskManger::RaiseTaskAnim(const char* animName) {
    EventManager* events = EventManager::I();
    if (!events) return;
    EventData data;
    data.AddParameter("animName", std::string(animName));
    events->TriggerEvent("PlayTaskAnim", &data);
}

// Everything up to the arrow removal concerns the old task and must run before the index moves;
// everything after it concerns the next one.
void TaskManger::CompleteCurrentTask() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TaskManger_CompleteCurrentTask);
    ITask* task = CurrentTask();
    if (!task) return;
    if (EventManager* events = EventManager::I()) {
        EventData data;
        data.AddParameter("taskId", task->Id());
        events->TriggerEvent("OnTaskCompleted", &data);
    }
    RaiseTaskAnim("TaskFinish");
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("ui_taskfinish");
    task->OnCompleted();
    // Reads CurrentTask, so after the increment it would report the next task's progress instead
    // of the final numbers of this one.
    UpdateTaskProgress();
    // Must come before the next task's arrows are placed, because it clears the whole arrow list.
    HideTaskArrow(task->ActorId());
    ++_currentTaskIndex;
    ITask* next = CurrentTask();
    if (next) {
        next->OnEnter();
        // Steps the new task at once, so its state is current before the next frame's Update.
        next->Update();
    }
    // Stores the position after the increment. Finishing the last of three tasks, index 2, stores
    // 3, so the next load finds no current task and does not replay the last one.
    Brask::ESDataSave::Inst().Save<int>("CurrentTaskIndex", _currentTaskIndex);
    if (next)
        ShowTaskArrow(next->ActorId());
    else
        Qor::D::Log(kAllDone);
    StartCoroutine(DelayShowTask());
}

void TaskManger::UpdateTaskProgress() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TaskManger_UpdateTaskProgress);
    ITask* task = CurrentTask();
    EventManager* events = EventManager::I();
    if (!task || !events) return;
    EventData data;
    data.AddParameter("progress", task->Progress());
    data.AddParameter("progressTarget", task->ProgressTarget());
    events->TriggerEvent("ShowTaskProgress", &data);
}

void TaskManger::ShowTaskArrow(int actorId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TaskManger_ShowTaskArrow, actorId);
    using T = Brask::GameEnum::UnitType;
    if (!_taskArrowPrefab) return;
    for (Unit* unit : gameObject()->world().FindObjectsOfType<Unit>()) {
        if (unit->ID() != actorId || unit->unitType == T::NavPoint) continue;
        Host::Transform* at = unit->transform();
        // The default spot is two units above the unit: one at (3, 0, 5) gets its arrow at (3, 2,
        // 5).
        Host::Vector3 position = at->position() + Host::Vector3{0, 2, 0};
        // Resources, and objects or statues tagged "Trigger", may supply their own spot through a
        // child named "ArrowPoint"; without that child the default stays.
        const bool marked =
            unit->unitType == T::Resource ||
            ((unit->unitType == T::Object || unit->unitType == T::Athena) && unit->gameObject()->CompareTag("Trigger"));
        if (marked)
            if (Host::Transform* point = at->Find("ArrowPoint")) position = point->position();
        Host::GameObject* arrow = Host::Instantiate(*_taskArrowPrefab, {.position = position});
        if (!arrow) continue;
        // Parenting makes the arrow move with its unit.
        arrow->transform()->SetParent(at, true);
        _taskArrows.emplace_back(arrow);
    }
}

void TaskManger::HideTaskArrow(int actorId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TaskManger_HideTaskArrow, actorId);
    // An arrow that no longer exists reads as null through its reference and is skipped.
    for (const Host::Ref<Host::GameObject>& ref : _taskArrows)
        if (Host::GameObject* arrow = ref.Get()) arrow->world().Destroy(arrow);
    _taskArrows.clear();
}

Host::Routine TaskManger::DelayShowTask() {
    co_yield Host::WaitForSeconds(delayTime);
    RaiseTaskAnim("TaskStart");
    if (EventManager* events = EventManager::I()) events->TriggerEvent("ShowTaskInfo");
    // The chain may have moved on during the wait, so the current task is looked up afresh here.
    // If the test passes, completion starts another delayed announcement.
    if (CurrentTask()) CheckTaskCondition();
}
