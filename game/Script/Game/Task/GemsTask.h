// GemsTask: set the four gems, counted by the sum of the four gems' submitted amounts, done at 4.
// Main thread.
#pragma once

#include "game/Script/Game/Task/CountTask.h"

class GemsTask : public CountTask {
public:
    GemsTask(int id, int actorId);
};
