// MonsterSpawnConfig: one weighted entry of a wave: the enemy template, how many of it one wave
// spawns, its weight in the random pick and how many are still to come. A plain record, edited as
// an element of the spawner's entry list. Main thread.
#pragma once

#include <memory>

#include "host/assets/Template.h"
#include "host/reflect/TypeRegistration.h"

class MonsterSpawnConfig {
public:
    MonsterSpawnConfig() = default;
    // The two distances are taken for the callers' sake and not kept.
    MonsterSpawnConfig(int id, std::shared_ptr<Host::Template> prefab, int count, int weight, float warningDist,
                       float attackDist, bool skipAnim);

    // Refills the entry for a new wave.
    void Initialize();
    // One spawned: true while some are left, otherwise the entry is marked completed.
    bool DecreaseCount();
    int GetRemainingCount() const { return remainingCount; }
    // A count of 0 or below marks the entry completed; a positive one leaves the mark as it was.
    void SetRemainingCount(int count);
    bool SkipSpawnAnimation() const { return skipSpawnAnimation; }
    void SetSkipSpawnAnimation(bool skip) { skipSpawnAnimation = skip; }

    int monsterId = 0;  // the Enemy table row whose stats a spawned enemy takes
    std::shared_ptr<Host::Template> monsterPrefab;
    int spawnCount = 1;
    int weight = 1;  // 0: never picked
    bool skipSpawnAnimation = false;
    bool isCompleted = false;
    int remainingCount = 0;

private:
    static const Host::TypeRegistration reflection_;
};
