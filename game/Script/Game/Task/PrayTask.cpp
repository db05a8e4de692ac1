#include "game/Script/Game/Task/PrayTask.h"

#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Format.h"
#include "host/object/Transform.h"

PrayTask::PrayTask(int id, int actorId, Brask::GameEnum::ResourceId resourcesId)
    : MarkTask(id, actorId, TaskType::Pray, Host::Format("祈祷 {0}", actorId)), _resourcesId(resourcesId) {}

void PrayTask::OnEnter() {
    _targetUnit = TaskInputs::ActorUnit(ActorId());
    TaskInputs::SetShown(_targetUnit.Get(), true);
}

void PrayTask::OnMarked() {
    if (PlayerManager* player = PlayerManager::I()) player->resourceManager.ChangeResource(_resourcesId, 1, false);
    Unit* spot = _targetUnit.Get();
    MapManager* map = MapManager::I();
    if (spot && map) map->CreateItemDrop(spot->transform()->position(), Resource(_resourcesId, 1));
}

void PrayTask::OnCompleted() {
    BaseTask::OnCompleted();
    TaskInputs::SetShown(_targetUnit.Get(), false);
}
