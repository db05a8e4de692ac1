// WeaponUpgradeTask: reach the weapon level. Main thread.
#pragma once

#include "game/Script/Game/Task/LevelTask.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"

// Differs from UpgradeTask just in what it hands to LevelTask: the WeaponUpgrade type,
// TaskInputs::WeaponLevel as the reader, and its own pair of patch numbers.
class WeaponUpgradeTask : public LevelTask {
public:
    WeaponUpgradeTask(int id, int actorId, int level)
        : LevelTask(id, actorId, TaskType::WeaponUpgrade, level, &TaskInputs::WeaponLevel,
                    Brask::HotFix::PatchNo::WeaponUpgradeTask_TriggerCondition,
                    Brask::HotFix::PatchNo::WeaponUpgradeTask_Update) {}
};
