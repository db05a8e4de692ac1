/*
 * Mirrors an outside count into the task's progress through a plain function pointer, called with
 * the actor id.
 */
#include "game/Script/Game/Task/CountTask.h"

#include "game/HotFix/Runtime/PatchHook.h"

CountTask::CountTask(int id, int actorId, TaskType type, std::string description, int target, CountReader read,
                     int triggerPatch)
    : BaseTask(id, actorId, type, std::move(description)), _read(read), _triggerPatch(triggerPatch) {
    SetProgressTarget(static_cast<float>(target));
    // A count already at its target does not finish the task here; the next TriggerCondition does.
    SetProgress(static_cast<float>(_read(actorId)));
}

void CountTask::TriggerCondition() {
    BRASK_PATCH_HOOK_VOID(_triggerPatch, Id());
    SetProgress(static_cast<float>(_read(ActorId())));
    if (Progress() >= ProgressTarget()) SetConditionFinished(true);
}
