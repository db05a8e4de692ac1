/*
 * Completes in a single step: until the collected count reaches the amount, a test changes
 * nothing; then stock, pick-up, progress and condition flag are all updated in one call.
 */
#include "game/Script/Game/Task/CollectTask.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "host/base/Format.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
// True for id 101 and for 106 to 109 inclusive; 105 and 110 give false, and the task then ends
// without a view.
bool OpensDropView(Brask::GameEnum::ResourceId id) {
    const int v = static_cast<int>(id);
    return v == 101 || (v >= 106 && v <= 109);
}
}  // namespace

CollectTask::CollectTask(int id, int actorId, Brask::GameEnum::ResourceId resourceId, int collectAmount)
    : BaseTask(id, actorId, TaskType::Collect,
               Host::Format("收集 {0} 个 {1} actorId {2}", collectAmount, resourceId, actorId)),
      _resourceId(resourceId),
      _collectAmount(collectAmount) {
    SetProgressTarget(static_cast<float>(collectAmount));
}

void CollectTask::OnEnter() {
    BRASK_PATCH_HOOK_VOID(PatchNo::CollectTask_OnEnter, Id());
    TaskInputs::SetShown(TaskInputs::ActorUnit(ActorId()), true);
}

void CollectTask::TriggerCondition() {
    BRASK_PATCH_HOOK_VOID(PatchNo::CollectTask_TriggerCondition, Id());
    // With an amount of 5, a count of 4 returns here, while 5 or more goes on. The stock then
    // gains the task's amount, not the count.
    if (TaskInputs::CollectAmount(static_cast<int>(_resourceId)) < _collectAmount) return;
    if (PlayerManager* player = PlayerManager::I())
        player->resourceManager.ChangeResource(_resourceId, _collectAmount, false);
    TaskInputs::SetShown(TaskInputs::ActorUnit(ActorId()), false);
    SetProgress(1);
    SetConditionFinished(true);
    // Tested last, so the view is asked for once the condition is already set.
    if (!OpensDropView(_resourceId)) return;
    Brask::Domain::ViewRequest request{.name = "Drop", .resourceId = _resourceId};
    Brask::Domain::AskForView(request);
}
