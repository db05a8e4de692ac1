#include "game/Script/Game/Task/LevelTask.h"

#include "host/base/Format.h"

LevelTask::LevelTask(int id, int actorId, TaskType type, int level, LevelReader read)
    : BaseTask(id, actorId, type, Host::Format("升级 {0} 级 {1}", level, actorId)), _level(level), _read(read) {
    SetProgressTarget(static_cast<float>(level));
    SetProgress(static_cast<float>(_read()));
}

void LevelTask::TriggerCondition() {
    const int level = _read();
    SetProgress(static_cast<float>(level));
    if (level >= _level) SetConditionFinished(true);
}

void LevelTask::Update() {
    SetProgress(static_cast<float>(_read()));
}
