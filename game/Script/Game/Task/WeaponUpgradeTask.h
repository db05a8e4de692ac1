// WeaponUpgradeTask: reach the weapon level. Main thread.
#pragma once

#include "game/Script/Game/Task/LevelTask.h"
#include "game/Script/Game/Task/TaskInputs.h"

class WeaponUpgradeTask : public LevelTask {
public:
    WeaponUpgradeTask(int id, int actorId, int level)
        : LevelTask(id, actorId, TaskType::WeaponUpgrade, level, &TaskInputs::WeaponLevel) {}
};
