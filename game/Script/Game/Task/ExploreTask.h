// ExploreTask: reach a place: done once the place's volume has marked the actor id. Main thread.
#pragma once

#include "game/Script/Game/Task/MarkTask.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"

class ExploreTask : public MarkTask {
public:
    ExploreTask(int id, int actorId)
        : MarkTask(id, actorId, TaskType::Explore, "探索指定区域",
                   Brask::HotFix::PatchNo::ExploreTask_TriggerCondition) {}
};
