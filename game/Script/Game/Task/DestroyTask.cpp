/*
 * Hands CountTask the saved delete amount as its reader and destroyAmount as the target, adding no
 * step of its own.
 */
#include "game/Script/Game/Task/DestroyTask.h"

#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "host/base/Format.h"

DestroyTask::DestroyTask(int id, int actorId, int destroyAmount)
    : CountTask(id, actorId, TaskType::Destroy, Host::Format("摧毁 {0} 个 {1}", destroyAmount, actorId), destroyAmount,
                &TaskInputs::DeleteAmount, Brask::HotFix::PatchNo::DestroyTask_TriggerCondition) {}
