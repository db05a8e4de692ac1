// MarkTask: the common part of the tasks that wait for a mark of their type and actor id
// (explore, finish, repair, activate, pray): the target is 1, and once the mark is set the
// progress is 1, the task is done and its own step for the mark runs. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Task/BaseTask.h"

class MarkTask : public BaseTask {
public:
    // `triggerPatch`: the patch number of the type's TriggerCondition.
    MarkTask(int id, int actorId, TaskType type, std::string description, int triggerPatch);
    void TriggerCondition() final;

protected:
    // Runs once the mark is found and the condition is set.
    virtual void OnMarked() {}

private:
    int _triggerPatch;
};
