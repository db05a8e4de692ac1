// DefendTask: hold out against the wave of the task's map object while the statue defends. Entry
// wakes the object's spawner, puts the statue named by the row's second parameter into defence
// and counts the spawner's kills as progress; the task completes once the spawner has spawned
// everything and every enemy it spawned is dead, then the statue leaves defence, refills its
// health over one second and celebrates. Main thread.
#pragma once

#include <vector>

#include "game/Script/Game/Task/BaseTask.h"
#include "host/base/CallbackList.h"
#include "host/object/Object.h"
#include "host/routine/Routine.h"

class EnemyBehaviour;
class MonsterSpawner;
class Unit;

class DefendTask : public BaseTask {
public:
    // The last two arguments are taken for the callers' sake and not used.
    DefendTask(int id, int actorId, float defendDuration = 0, int targetKillCount = 0);
    ~DefendTask() override;

    // Activates the spawner, follows its deaths and completion, and starts the statue's defence.
    // A second entry repeats all of it (each handler then runs twice, with the same result).
    void OnEnter() override;
    // Completes the task once the wave is over and every enemy is dead.
    void Update() override;
    void TriggerCondition() override {}
    void OnCompleted() override;

    void OnMonsterDeath(EnemyBehaviour* enemy);
    void OnSpawnerCompleted(MonsterSpawner* spawner);
    bool IsTaskCompleted() const { return _isTaskCompleted; }

private:
    void CheckTaskCompletion();
    // Runs once: full progress, the statue out of defence with its health refilled, done.
    void CompleteTask();
    void StartAthenaHealthRegeneration();
    static Host::Routine AthenaHealthRegenerationCoroutine(Host::Ref<Unit> statue);
    // Removes one copy of each handler from the spawner's events.
    void RemoveHandlers();

    Host::Ref<MonsterSpawner> _monsterSpawner;
    bool _isTaskCompleted = false;
    Host::Ref<Unit> spawnerUnit;
    Host::Ref<Unit> athenaUnit;
    std::vector<Host::ListenerId> _deathHandlers;
    std::vector<Host::ListenerId> _completedHandlers;
};
