#include "game/Script/Game/Task/ActivateTask.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Map/MonsterWaveTrigger.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"
#include "host/physics/Collider.h"

namespace PatchNo = Brask::HotFix::PatchNo;

ActivateTask::ActivateTask(int id, int actorId)
    : MarkTask(id, actorId, TaskType::Activate, "激活  波敌人", PatchNo::ActivateTask_TriggerCondition) {}

void ActivateTask::OnEnter() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ActivateTask_OnEnter, Id());
    Unit* unit = TaskInputs::ActorUnit(ActorId());
    if (!unit) return;
    _monsterWaveTrigger = unit->GetComponent<MonsterWaveTrigger>();
    if (MonsterWaveTrigger* zone = _monsterWaveTrigger.Get()) zone->gameObject()->SetActive(true);
}

void ActivateTask::OnCompleted() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ActivateTask_OnCompleted, Id());
    BaseTask::OnCompleted();
    MonsterWaveTrigger* zone = _monsterWaveTrigger.Get();
    if (!zone) return;
    // A zone on the very object of the wave it starts: hiding the object would take down the wave
    // the next task defends, so only the zone goes (its panel hidden, its volume and itself off).
    if (!zone->GetComponent<MonsterSpawner>()) {
        zone->gameObject()->SetActive(false);
        return;
    }
    if (Host::GameObject* panel = zone->_startWaveUI.Get()) panel->SetActive(false);
    if (Host::Collider* volume = zone->GetComponent<Host::Collider>()) volume->SetEnabled(false);
    zone->SetEnabled(false);
}
