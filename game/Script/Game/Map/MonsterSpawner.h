// MonsterSpawner: one wave of enemies on a map object. This form holds the wave's state, its
// counts, its live list of spawned enemies and its listeners, and is started, reset and switched
// active by the defend task and the statue; the weighted spawning, the death polls and the
// completion come with the waves' own work. Main thread.
#pragma once

#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "host/base/Event.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class EnemyBehaviour;

class MonsterSpawner : public Host::Behaviour {
public:
    using SpawnerState = Brask::GameEnum::SpawnerState;

    // Idle, Paused or Completed becomes Running; in Running only the warning is logged.
    void StartSpawner();
    // Running becomes Idle; the other states stay.
    void StopSpawner();
    // Stopped, counts to 0, Idle, and every listed enemy's object destroyed.
    void ResetSpawner();
    void ClearMonsterList();

    int SpawnerId() const { return spawnerId; }
    SpawnerState CurrentState() const { return _currentState; }
    bool IsCompleted() const { return _currentState == SpawnerState::Completed; }
    int TotalMonstersSpawned() const { return _totalMonstersSpawned; }
    int TotalMonstersKilled() const { return _totalMonstersKilled; }
    // The live list itself: enemies spawned and not yet seen dead.
    std::vector<Host::Ref<EnemyBehaviour>>& SpawnedMonsters() { return _spawnedMonsters; }
    // The spawning does not begin before this is set.
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool v) { _isActive = v; }

    Host::Event<MonsterSpawner*> OnSpawnerCompleted;
    Host::Event<EnemyBehaviour*> OnMonsterDeath;

    // Set per scene object.
    int spawnerId = 0;
    bool autoStart = true;

protected:
    // Starts the wave when set to start by itself.
    void Start() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    SpawnerState _currentState = SpawnerState::Idle;
    int _totalMonstersSpawned = 0;
    int _totalMonstersKilled = 0;
    std::vector<Host::Ref<EnemyBehaviour>> _spawnedMonsters;
    bool _isActive = false;
};
