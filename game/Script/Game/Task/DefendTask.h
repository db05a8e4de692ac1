// DefendTask: defend the statue against its wave. This form has the task's identity and stays
// open: its wave, progress and end come with the defence work. Main thread.
#pragma once

#include "game/Script/Game/Task/BaseTask.h"

class DefendTask : public BaseTask {
public:
    DefendTask(int id, int actorId) : BaseTask(id, actorId, TaskType::Defend, "守卫任务") {}
    void TriggerCondition() override {}
    void Update() override {}
};
