/*
 * Gives the tasks one null-tolerant way to read game state. The counter readers go through Data(),
 * while the level and unit readers ask the player or map manager directly. Nothing is cached here,
 * so each call sees the managers as they are at that moment.
 */
#include "game/Script/Game/Task/TaskInputs.h"

#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/Script/Game/Unit/Unit.h"

// The result points into the player manager itself, so it must not outlive that manager; the
// readers below fetch it anew on each call.
Brask::TaskDataManager* TaskInputs::Data() {
    PlayerManager* player = PlayerManager::I();
    return player ? &player->taskDataManager : nullptr;
}

// False covers both an unset mark and an absent player manager; callers cannot tell the two apart.
bool TaskInputs::IsTriggered(Brask::GameEnum::TaskType type, int actorId) {
    Brask::TaskDataManager* data = Data();
    return data && data->IsTriggered(static_cast<int>(type), actorId);
}

int TaskInputs::DeleteAmount(int actorId) {
    Brask::TaskDataManager* data = Data();
    return data ? data->GetDeleteAmount(actorId) : 0;
}

int TaskInputs::SubmitAmount(ResourceId id) {
    Brask::TaskDataManager* data = Data();
    return data ? data->GetSubmitAmount(id) : 0;
}

int TaskInputs::ExchangeAmount(ResourceId id) {
    Brask::TaskDataManager* data = Data();
    return data ? data->GetExchangeAmount(id) : 0;
}

int TaskInputs::CollectAmount(int key) {
    Brask::TaskDataManager* data = Data();
    return data ? data->GetCollectAmount(key) : 0;
}

// Map, hero and tool can each be absent, so every link is tested before the next is followed.
int TaskInputs::HammerLevel() {
    MapManager* map = MapManager::I();
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    Tool* tool = hero ? hero->HummerTool() : nullptr;
    return tool ? tool->HummerLv() : 0;
}

int TaskInputs::WeaponLevel() {
    PlayerManager* player = PlayerManager::I();
    return player ? player->WeaponLv() : 0;
}

int TaskInputs::AthenaLevel() {
    PlayerManager* player = PlayerManager::I();
    return player ? player->AthenaLevel() : 0;
}

Unit* TaskInputs::ActorUnit(int actorId) {
    MapManager* map = MapManager::I();
    return map ? map->GetUnitById(actorId, Brask::GameEnum::UnitType::Object) : nullptr;
}

void TaskInputs::SetShown(Unit* unit, bool shown) {
    if (unit) unit->gameObject()->SetActive(shown);
}
