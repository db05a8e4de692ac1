// CountTask: the common part of the tasks that wait for a saved count (destroyed, rescued,
// exchanged, the gems set): the progress is the count, read when the task is made and on every
// test, and the task is done once it reaches the target. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Task/BaseTask.h"

class CountTask : public BaseTask {
public:
    using CountReader = int (*)(int actorId);

    // `triggerPatch`: the patch number of the type's TriggerCondition.
    CountTask(int id, int actorId, TaskType type, std::string description, int target, CountReader read,
              int triggerPatch);
    void TriggerCondition() override;

private:
    CountReader _read;
    int _triggerPatch;
};
