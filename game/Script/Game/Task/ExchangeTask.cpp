/*
 * Hands CountTask a reader that ignores the id it is given and reads Copper, so actorId does not
 * select what is counted.
 */
#include "game/Script/Game/Task/ExchangeTask.h"

#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "host/base/Format.h"

ExchangeTask::ExchangeTask(int id, int actorId, int exchangeCount)
    : CountTask(
          id, actorId, TaskType::Exchange, Host::Format("兑换 {0}", actorId), exchangeCount,
          [](int) { return TaskInputs::ExchangeAmount(TaskInputs::ResourceId::Copper); },
          Brask::HotFix::PatchNo::ExchangeTask_TriggerCondition) {}
