// ActivateTask: start a wave: entry finds the wave's start zone on the actor's map object and
// shows it; once marked the task is done; completion hides the zone again (not the wave, when the
// zone sits on the wave's own object). Main thread.
#pragma once

#include "game/Script/Game/Task/MarkTask.h"
#include "host/object/Object.h"

class MonsterWaveTrigger;

class ActivateTask : public MarkTask {
public:
    ActivateTask(int id, int actorId);
    void OnCompleted() override;
    void OnEnter() override;

private:
    Host::Ref<MonsterWaveTrigger> _monsterWaveTrigger;
};
