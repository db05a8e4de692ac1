/*
 * Turns changes of a task's flags and progress into effects: finishing runs the completion step,
 * and a new progress value raises an event for listeners.
 */
#include "game/Script/Game/Task/BaseTask.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

BaseTask::BaseTask(int id, int actorId, TaskType type, std::string description)
    : _id(id), _actorId(actorId), _type(type), _description(std::move(description)) {}

void BaseTask::SetIsFinished(bool value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::BaseTask_SetIsFinished, _id, value);
    if (value == _isFinished) return;
    // Stored before OnCompleted runs, so setting true again from inside the completion step
    // returns early instead of recursing.
    _isFinished = value;
    if (value) OnCompleted();
}

void BaseTask::OnCompleted() {
    BRASK_PATCH_HOOK_VOID(PatchNo::BaseTask_OnCompleted, _id);
    Qor::D::Log("任务 {0} 完成: {1}", _id, _description);
}

void BaseTask::Update() {
    BRASK_PATCH_HOOK_VOID(PatchNo::BaseTask_Update, _id);
    // Only the progress is compared; a new target alone raises nothing until the progress moves
    // too.
    if (_progress == _progressLast) return;
    _progressLast = _progress;
    RaiseProgress();
}

void BaseTask::RaiseProgress() const {
    EventManager* events = EventManager::I();
    if (!events) return;
    EventData data;
    data.AddParameter("progress", _progress);
    data.AddParameter("progressTarget", _progressTarget);
    events->TriggerEvent("ShowTaskProgress", &data);
}
