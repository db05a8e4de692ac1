// PrayTask: pray at a spot: entry finds and shows the prayer spot; once marked the task is done,
// one of the reward joins the stock and drops from the spot; completion hides the spot. Main
// thread.
#pragma once

#include "game/Script/Game/Task/MarkTask.h"
#include "host/object/Object.h"

class Unit;

class PrayTask : public MarkTask {
public:
    PrayTask(int id, int actorId, Brask::GameEnum::ResourceId resourcesId);
    void OnCompleted() override;
    void OnEnter() override;

protected:
    void OnMarked() override;

private:
    Host::Ref<Unit> _targetUnit;
    Brask::GameEnum::ResourceId _resourcesId;
};
