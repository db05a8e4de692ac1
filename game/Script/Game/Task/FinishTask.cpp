/*
 * MarkTask tests the mark and finishes the condition before OnMarked runs here, so a missing gate
 * skips the sound and the bridge but does not hold the task back.
 */
#include "game/Script/Game/Task/FinishTask.h"

#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/Gate.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"

FinishTask::FinishTask(int id, int actorId)
    : MarkTask(id, actorId, TaskType::Finish, "完成任务", Brask::HotFix::PatchNo::FinishTask_TriggerCondition) {}

void FinishTask::OnMarked() {
    Unit* gate = TaskInputs::ActorUnit(ActorId());
    if (!gate) return;
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("ui_fixbridge");
    if (Gate* g = gate->GetComponent<Gate>()) g->ShowNewBridge();
}
