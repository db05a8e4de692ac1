/*
 * OnEnter looks up the spot once and keeps it in _targetUnit, which OnMarked uses for the drop
 * position and OnCompleted for hiding. OnEnter therefore has to run before the other two for the
 * drop and the hiding to have a unit.
 */
#include "game/Script/Game/Task/PrayTask.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Task/TaskInputs.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Format.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

PrayTask::PrayTask(int id, int actorId, Brask::GameEnum::ResourceId resourcesId)
    : MarkTask(id, actorId, TaskType::Pray, Host::Format("祈祷 {0}", actorId), PatchNo::PrayTask_TriggerCondition),
      _resourcesId(resourcesId) {}

void PrayTask::OnEnter() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PrayTask_OnEnter, Id());
    _targetUnit = TaskInputs::ActorUnit(ActorId());
    TaskInputs::SetShown(_targetUnit.Get(), true);
}

void PrayTask::OnMarked() {
    // The stock grows even when the spot or the map is missing; only the drop below needs both.
    if (PlayerManager* player = PlayerManager::I()) player->resourceManager.ChangeResource(_resourcesId, 1, false);
    Unit* spot = _targetUnit.Get();
    MapManager* map = MapManager::I();
    if (spot && map) map->CreateItemDrop(spot->transform()->position(), Resource(_resourcesId, 1));
}

void PrayTask::OnCompleted() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PrayTask_OnCompleted, Id());
    // The base completion runs first, then the spot is hidden.
    BaseTask::OnCompleted();
    TaskInputs::SetShown(_targetUnit.Get(), false);
}
