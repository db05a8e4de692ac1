// AthenaUpgradeTask: reach the statue level. Main thread.
#pragma once

#include "game/Script/Game/Task/LevelTask.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"

class AthenaUpgradeTask : public LevelTask {
public:
    // Adds no steps of its own: it hands the shared level task the reader for the statue's level
    // and this type's patch numbers for the trigger and frame steps.
    AthenaUpgradeTask(int id, int actorId, int level)
        : LevelTask(id, actorId, TaskType::AthenaUpgrade, level, &TaskInputs::AthenaLevel,
                    Brask::HotFix::PatchNo::AthenaUpgradeTask_TriggerCondition,
                    Brask::HotFix::PatchNo::AthenaUpgradeTask_Update) {}
};
