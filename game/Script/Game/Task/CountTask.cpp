#include "game/Script/Game/Task/CountTask.h"

CountTask::CountTask(int id, int actorId, TaskType type, std::string description, int target, CountReader read)
    : BaseTask(id, actorId, type, std::move(description)), _read(read) {
    SetProgressTarget(static_cast<float>(target));
    SetProgress(static_cast<float>(_read(actorId)));
}

void CountTask::TriggerCondition() {
    SetProgress(static_cast<float>(_read(ActorId())));
    if (Progress() >= ProgressTarget()) SetConditionFinished(true);
}
