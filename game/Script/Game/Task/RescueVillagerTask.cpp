/*
 * Counts through the same DeleteAmount reader as DestroyTask, so rescued villagers and destroyed
 * actors with the same actor id draw on one saved amount.
 */
#include "game/Script/Game/Task/RescueVillagerTask.h"

#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "host/base/Format.h"

RescueVillagerTask::RescueVillagerTask(int id, int actorId, int rescueTargetCount)
    : CountTask(id, actorId, TaskType::Rescue, Host::Format("解救 {0} 个村民 actorId {1}", rescueTargetCount, actorId),
                rescueTargetCount, &TaskInputs::DeleteAmount,
                Brask::HotFix::PatchNo::RescueVillagerTask_TriggerCondition) {}
