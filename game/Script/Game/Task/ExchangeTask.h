// ExchangeTask: exchange so much copper, counted by the saved exchanged amount of Copper. Main
// thread.
#pragma once

#include "game/Script/Game/Task/CountTask.h"

class ExchangeTask : public CountTask {
public:
    ExchangeTask(int id, int actorId, int exchangeCount);
};
