/*
 * Progress mirrors the saved submitted amount of one resource, read when the task is made and
 * again on each TriggerCondition, so amounts submitted earlier already count.
 */
#include "game/Script/Game/Task/DeliverTask.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "host/base/Format.h"

DeliverTask::DeliverTask(int id, int actorId, Brask::GameEnum::ResourceId resourceId, int deliverAmount)
    : BaseTask(id, actorId, TaskType::Deliver,
               Host::Format("提交 {0} 个 {1} actorId {2}", deliverAmount, resourceId, actorId)),
      _resourceId(resourceId) {
    SetProgressTarget(static_cast<float>(deliverAmount));
    SetProgress(static_cast<float>(TaskInputs::SubmitAmount(resourceId)));
}

void DeliverTask::TriggerCondition() {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::DeliverTask_TriggerCondition, Id());
    SetProgress(static_cast<float>(TaskInputs::SubmitAmount(_resourceId)));
    // Below the target the new progress is kept but not raised: 3 of 5 leaves the condition unset.
    if (Progress() < ProgressTarget()) return;
    RaiseProgress();
    SetConditionFinished(true);
}
