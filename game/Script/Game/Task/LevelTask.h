// LevelTask: the common part of the tasks that wait for a level (hammer, weapon, statue): the
// progress is the level, read when the task is made, on every test and every frame, and the task
// is done once the level reaches its target. The frame step announces nothing. Main thread.
#pragma once

#include "game/Script/Game/Task/BaseTask.h"

class LevelTask : public BaseTask {
public:
    using LevelReader = int (*)();

    // `triggerPatch`, `updatePatch`: the patch numbers of the type's TriggerCondition and Update.
    LevelTask(int id, int actorId, TaskType type, int level, LevelReader read, int triggerPatch, int updatePatch);
    void TriggerCondition() override;
    void Update() override;

private:
    int _level;
    LevelReader _read;
    int _triggerPatch;
    int _updatePatch;
};
