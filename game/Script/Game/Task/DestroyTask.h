// DestroyTask: destroy so many of a map actor, counted by the saved destroyed count of the actor
// id. Main thread.
#pragma once

#include "game/Script/Game/Task/CountTask.h"

class DestroyTask : public CountTask {
public:
    DestroyTask(int id, int actorId, int destroyAmount);
};
