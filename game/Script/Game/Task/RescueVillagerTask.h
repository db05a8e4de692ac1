// RescueVillagerTask: rescue so many villagers, counted by the saved rescued count of the actor
// id. Main thread.
#pragma once

#include "game/Script/Game/Task/CountTask.h"

class RescueVillagerTask : public CountTask {
public:
    RescueVillagerTask(int id, int actorId, int rescueTargetCount);
};
