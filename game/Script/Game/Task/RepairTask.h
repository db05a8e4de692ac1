// RepairTask: repair the statue: done once the statue's level-up has marked the actor id; no entry
// or frame step. Main thread.
#pragma once

#include "game/Script/Game/Task/MarkTask.h"

class RepairTask : public MarkTask {
public:
    RepairTask(int id, int actorId) : MarkTask(id, actorId, TaskType::Repair, "修复神像") {}
    void OnEnter() override {}
    void Update() override {}
};
