// RepairTask: repair the statue: done once the statue's level-up has marked the actor id; no entry
// or frame step. Main thread.
#pragma once

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Task/MarkTask.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"

class RepairTask : public MarkTask {
public:
    RepairTask(int id, int actorId)
        : MarkTask(id, actorId, TaskType::Repair, "修复神像", Brask::HotFix::PatchNo::RepairTask_TriggerCondition) {}
    void OnEnter() override { BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::RepairTask_OnEnter, Id()); }
    void Update() override { BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::RepairTask_Update, Id()); }
};
