// CollectTask: pick up so many of a resource: once the collected count under the resource id
// reaches the amount, the amount joins the stock, the pick-up hides, the progress shows 1 and the
// task is done; the tool bag and the gems open the "Drop" view. Entry shows the pick-up. Main
// thread.
#pragma once

#include "game/Script/Game/Task/BaseTask.h"

class CollectTask : public BaseTask {
public:
    CollectTask(int id, int actorId, Brask::GameEnum::ResourceId resourceId, int collectAmount);
    Brask::GameEnum::ResourceId ResourceId() const { return _resourceId; }
    void TriggerCondition() override;
    void OnEnter() override;

private:
    Brask::GameEnum::ResourceId _resourceId;
    int _collectAmount;
};
