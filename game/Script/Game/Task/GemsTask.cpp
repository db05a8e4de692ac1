/*
 * Gives CountTask a fixed target of 4 and a reader that adds up four resources.
 */
#include "game/Script/Game/Task/GemsTask.h"

#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"

namespace {
// RedGem, YellowGem, BlueGem and PurpleGem, summed in that order.
int GemSum(int) {
    using R = TaskInputs::ResourceId;
    // Only the total matters: amounts of 2, 1, 1 and 0 also give 4.
    int sum = 0;
    for (R gem : {R::RedGem, R::YellowGem, R::BlueGem, R::PurpleGem}) sum += TaskInputs::SubmitAmount(gem);
    return sum;
}
}  // namespace

GemsTask::GemsTask(int id, int actorId)
    : CountTask(id, actorId, TaskType::Gems, "宝石", 4, &GemSum, Brask::HotFix::PatchNo::GemsTask_TriggerCondition) {}
