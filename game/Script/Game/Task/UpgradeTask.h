// UpgradeTask: reach the hero's hammer level. Main thread.
#pragma once

#include "game/Script/Game/Task/LevelTask.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"

// Adds no logic of its own: it hands LevelTask the target level, TaskInputs::HammerLevel as the
// reader to compare with, and its own two patch numbers.
class UpgradeTask : public LevelTask {
public:
    UpgradeTask(int id, int actorId, int level)
        : LevelTask(id, actorId, TaskType::Upgrade, level, &TaskInputs::HammerLevel,
                    Brask::HotFix::PatchNo::UpgradeTask_TriggerCondition, Brask::HotFix::PatchNo::UpgradeTask_Update) {}
};
