// MonsterSpawner: one wave of enemies on a map object. Once switched active it spawns one enemy
// every spawnInterval from an entry picked by weight until every entry is used up, watches each
// spawned enemy until it dies, and tells its listeners of every spawn, every death and its
// completion. The defend task activates it and follows it; the statue aims at its live enemies
// and replays it after a defeat. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Map/MonsterSpawnConfig.h"
#include "host/assets/Template.h"
#include "host/base/Event.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/reflect/SceneEvent.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

class EnemyBehaviour;

class MonsterSpawner : public Host::Behaviour {
public:
    using SpawnerState = Brask::GameEnum::SpawnerState;

    // Idle, Paused or Completed becomes Running with a new spawning routine (counts stay as they
    // are); in Running only the warning is logged.
    void StartSpawner();
    // Stops the spawning routine; Running becomes Idle, the other states stay.
    void StopSpawner();
    // Running becomes Paused: the routine ends at its next wake.
    void PauseSpawner();
    // Paused becomes Running; no routine is started, StartSpawner is refused in Running.
    void ResumeSpawner();
    // Stopped, entries refilled, counts to 0, Idle, and every listed enemy's object destroyed.
    // The total to spawn and the active flag keep their values.
    void ResetSpawner();
    void ClearMonsterList();

    // True when no entry has enemies left to spawn (also for no entries).
    bool IsAllMonstersSpawned() const;
    int GetRemainingMonsterCount() const;
    // Listed enemies whose object exists and whose unit is alive.
    int GetAliveMonsterCount() const;
    int AliveMonsterCount() const { return GetAliveMonsterCount(); }
    // At least one enemy spawned since the last reset and none alive.
    bool AreAllMonstersDead() const;
    bool IsSpawnerCompletedAndAllMonstersDead() const { return IsCompleted() && AreAllMonstersDead(); }

    // Appends an entry (its id is its index) and adds its count to the total; the distances are
    // only logged.
    void AddMonsterConfig(std::shared_ptr<Host::Template> prefab, int count, int weight, float warningDistance,
                          float attackDistance);
    void AddMonsterConfig(std::shared_ptr<Host::Template> prefab, int count, int weight, float warningDistance,
                          float attackDistance, bool skipSpawnAnimation);
    void ClearMonsterConfigs();
    // Seconds; used from the next wait on.
    void SetSpawnInterval(float interval);
    void SetDefaultTarget(Host::Transform* target);
    void SetInitialDelay(float delay);
    void ResetDeathCount();
    // "死亡统计: killed/spawned (percent%)".
    std::string GetDeathStatistics() const;
    std::string GetSpawnerInfo() const;

    // The weighted pick over `available` (entry indices): the first index whose running sum of
    // weights is above a uniform roll in [0, total); -1 for none or a total below 1.
    int SelectRandomConfigIndex(const std::vector<int>& available) const;
    // The same pick for a given roll.
    int IndexForRoll(const std::vector<int>& available, int roll) const;

    int SpawnerId() const { return spawnerId; }
    SpawnerState CurrentState() const { return _currentState; }
    bool IsCompleted() const { return _currentState == SpawnerState::Completed; }
    int TotalMonstersSpawned() const { return _totalMonstersSpawned; }
    int TotalMonstersToSpawn() const { return _totalMonstersToSpawn; }
    int TotalMonstersKilled() const { return _totalMonstersKilled; }
    // The live list itself: enemies spawned and not yet seen dead.
    std::vector<Host::Ref<EnemyBehaviour>>& SpawnedMonsters() { return _spawnedMonsters; }
    // The spawning does not begin before this is set.
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool v) { _isActive = v; }

    Host::Event<MonsterSpawner*> OnSpawnerCompleted;
    Host::Event<Host::GameObject*> OnMonsterSpawned;
    Host::Event<EnemyBehaviour*> OnMonsterDeath;

    // Set per scene object.
    int spawnerId = 0;
    std::vector<MonsterSpawnConfig> monsterConfigs;
    float spawnInterval = 2;  // seconds after every attempt
    float initialDelay = 0;   // seconds before the first attempt, counted from activation
    bool autoStart = true;
    std::vector<Host::Ref<Host::Transform>> spawnPoints;
    bool useRandomSpawnPoint = true;
    float spawnRadius = 5;                     // world units, without spawn points
    Host::Ref<Host::Transform> defaultTarget;  // the hero when left unset
    Host::SceneEvent<> onSpawnCompleted;

protected:
    void Awake() override;
    // Starts the wave when set to start by itself.
    void Start() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine SpawnRoutine();
    Host::Routine DeathPoll(Host::Ref<EnemyBehaviour> enemy, int generation);
    void SpawnRandomMonster();
    Host::GameObject* SpawnMonster(int index);
    Host::Vector3 GetSpawnPosition() const;
    void SetMonsterTarget(Host::GameObject* monster, const MonsterSpawnConfig& config);
    void AddMonsterToList(Host::GameObject* monster);
    void CompleteSpawner();
    // Drops, with one error each, the scene's entries that could never spawn: no template (its
    // asset did not load) or an enemy the loaded Enemy table has no row for. The wave is made of
    // the others, so that it can still complete.
    void DropUnusableEntries();
    // Appends an entry whose id is its index and counts it in; the template's name.
    std::string AppendConfig(std::shared_ptr<Host::Template> prefab, int count, int weight, bool skipSpawnAnimation);

    SpawnerState _currentState = SpawnerState::Idle;
    Host::RoutineHandle _spawnCoroutine;
    int _totalMonstersSpawned = 0;
    int _totalMonstersToSpawn = 0;
    int _totalMonstersKilled = 0;
    std::vector<Host::Ref<EnemyBehaviour>> _spawnedMonsters;
    bool _isActive = false;
    int _listGeneration = 0;  // counts the clearings of the live list
};
