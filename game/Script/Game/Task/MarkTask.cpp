#include "game/Script/Game/Task/MarkTask.h"

#include "game/Script/Game/Task/TaskInputs.h"

MarkTask::MarkTask(int id, int actorId, TaskType type, std::string description)
    : BaseTask(id, actorId, type, std::move(description)) {
    SetProgressTarget(1);
}

void MarkTask::TriggerCondition() {
    if (!TaskInputs::IsTriggered(Type(), ActorId())) return;
    SetProgress(1);
    SetConditionFinished(true);
    OnMarked();
}
