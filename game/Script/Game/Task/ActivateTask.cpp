#include "game/Script/Game/Task/ActivateTask.h"

#include "game/Script/Game/Map/MonsterWaveTrigger.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"

ActivateTask::ActivateTask(int id, int actorId) : MarkTask(id, actorId, TaskType::Activate, "激活  波敌人") {}

void ActivateTask::OnEnter() {
    Unit* unit = TaskInputs::ActorUnit(ActorId());
    if (!unit) return;
    _monsterWaveTrigger = unit->GetComponent<MonsterWaveTrigger>();
    if (MonsterWaveTrigger* zone = _monsterWaveTrigger.Get()) zone->gameObject()->SetActive(true);
}

void ActivateTask::OnCompleted() {
    BaseTask::OnCompleted();
    if (MonsterWaveTrigger* zone = _monsterWaveTrigger.Get()) zone->gameObject()->SetActive(false);
}
