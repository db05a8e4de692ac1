/*
 * Both steps read the level through the function pointer given at construction, but only
 * TriggerCondition can finish the condition; Update just keeps the shown progress current.
 */
#include "game/Script/Game/Task/LevelTask.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "host/base/Format.h"

LevelTask::LevelTask(int id, int actorId, TaskType type, int level, LevelReader read, int triggerPatch, int updatePatch)
    : BaseTask(id, actorId, type, Host::Format("升级 {0} 级 {1}", level, actorId)),
      _level(level),
      _read(read),
      _triggerPatch(triggerPatch),
      _updatePatch(updatePatch) {
    SetProgressTarget(static_cast<float>(level));
    SetProgress(static_cast<float>(_read()));
}

void LevelTask::TriggerCondition() {
    BRASK_PATCH_HOOK_VOID(_triggerPatch, Id());
    const int level = _read();
    SetProgress(static_cast<float>(level));
    // A level that jumps past the target counts too: level 6 finishes a target of 5.
    if (level >= _level) SetConditionFinished(true);
}

void LevelTask::Update() {
    BRASK_PATCH_HOOK_VOID(_updatePatch, Id());
    SetProgress(static_cast<float>(_read()));
}
