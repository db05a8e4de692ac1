/*
 * Keeps the countdown of one wave entry: Initialize fills it, and each successful spawn takes one
 * off until the entry is marked completed.
 */
#include "game/Script/Game/Map/MonsterSpawnConfig.h"

// isCompleted and remainingCount are registered as well, but the spawner's Awake overwrites both
// through Initialize.
const Host::TypeRegistration MonsterSpawnConfig::reflection_ =
    Host::RegisterType<MonsterSpawnConfig>("MonsterSpawnConfig")
        .Field("monsterId", &MonsterSpawnConfig::monsterId)
        .Field("monsterPrefab", &MonsterSpawnConfig::monsterPrefab)
        .Field("spawnCount", &MonsterSpawnConfig::spawnCount)
        .Field("weight", &MonsterSpawnConfig::weight)
        .Field("skipSpawnAnimation", &MonsterSpawnConfig::skipSpawnAnimation)
        .Field("isCompleted", &MonsterSpawnConfig::isCompleted)
        .Field("remainingCount", &MonsterSpawnConfig::remainingCount);

// remainingCount starts at the full count, so an entry added from code can spawn without a call to
// Initialize.
MonsterSpawnConfig::MonsterSpawnConfig(int id, std::shared_ptr<Host::Template> prefab, int count, int weight_,
                                       float /*warningDist*/, float /*attackDist*/, bool skipAnim)
    : monsterId(id),
      monsterPrefab(std::move(prefab)),
      spawnCount(count),
      weight(weight_),
      skipSpawnAnimation(skipAnim),
      remainingCount(count) {}

void MonsterSpawnConfig::Initialize() {
    remainingCount = spawnCount;
    isCompleted = false;
}

bool MonsterSpawnConfig::DecreaseCount() {
    // With a spawnCount of 2, the first call leaves 1 and returns true, the second leaves 0 and
    // marks the entry.
    if (--remainingCount > 0) return true;
    isCompleted = true;
    return false;
}

void MonsterSpawnConfig::SetRemainingCount(int count) {
    remainingCount = count;
    if (count <= 0) isCompleted = true;
}
