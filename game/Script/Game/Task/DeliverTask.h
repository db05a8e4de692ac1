// DeliverTask: deliver so much of a resource: progress is its saved submitted amount; at the target the progress is
// announced and the task is done. Main thread.
#pragma once

#include "game/Script/Game/Task/BaseTask.h"

class DeliverTask : public BaseTask {
public:
    DeliverTask(int id, int actorId, Brask::GameEnum::ResourceId resourceId, int deliverAmount);
    void TriggerCondition() override;

private:
    Brask::GameEnum::ResourceId _resourceId;
};
