/*
 * Holds progress back until the mark is found, then finishes the condition before the subclass's
 * OnMarked runs.
 */
#include "game/Script/Game/Task/MarkTask.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Task/TaskInputs.h"

MarkTask::MarkTask(int id, int actorId, TaskType type, std::string description, int triggerPatch)
    : BaseTask(id, actorId, type, std::move(description)), _triggerPatch(triggerPatch) {
    SetProgressTarget(1);
}

void MarkTask::TriggerCondition() {
    BRASK_PATCH_HOOK_VOID(_triggerPatch, Id());
    // The type is part of the lookup, not the actor id alone.
    if (!TaskInputs::IsTriggered(Type(), ActorId())) return;
    SetProgress(1);
    SetConditionFinished(true);
    OnMarked();
}
