/*
 * Runs a defence around a monster spawner and a statue. OnEnter finds both, starts the spawner and
 * subscribes to its events; deaths move the progress. The end of the wave is noticed either by the
 * spawner's completion event or by the check in Update, and both lead to CompleteTask, which a
 * flag limits to one run. It releases the statue from its defend state and starts a one-second
 * healing routine on it.
 */
#include "game/Script/Game/Task/DefendTask.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/Task/TaskPatchNumbers.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/loop/Time.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using UnitType = Brask::GameEnum::UnitType;

// Duration and kill count are accepted but not used; the wave decides the end. The target of 1
// stands until OnEnter reads the spawner's total.
DefendTask::DefendTask(int id, int actorId, float /*defendDuration*/, int /*targetKillCount*/)
    : BaseTask(id, actorId, TaskType::Defend, "守卫任务") {
    SetProgressTarget(1);
}

// The handlers capture this task, so they must be gone before it is, or the spawner would call
// into freed memory. A spawner already destroyed has nothing left to unsubscribe.
DefendTask::~DefendTask() {
    if (MonsterSpawner* spawner = _monsterSpawner.Get()) {
        spawner->OnMonsterDeath.RemoveAll(this);
        spawner->OnSpawnerCompleted.RemoveAll(this);
    }
}

void DefendTask::OnEnter() {
    BRASK_PATCH_HOOK_VOID(PatchNo::DefendTask_OnEnter);
    MapManager* map = MapManager::I();
    spawnerUnit = map ? map->GetUnitById(ActorId(), UnitType::Object) : nullptr;
    if (Unit* unit = spawnerUnit.Get()) {
        _monsterSpawner = unit->GetComponent<MonsterSpawner>();
        if (MonsterSpawner* spawner = _monsterSpawner.Get()) {
            spawner->SetIsActive(true);
            _deathHandlers.push_back(
                spawner->OnMonsterDeath.Add(this, [this](EnemyBehaviour* e) { OnMonsterDeath(e); }));
            _completedHandlers.push_back(
                spawner->OnSpawnerCompleted.Add(this, [this](MonsterSpawner* s) { OnSpawnerCompleted(s); }));
        }
    }
    MonsterSpawner* spawner = _monsterSpawner.Get();
    if (!spawner) Qor::D::Warning("[DefendTask] 任务 {0}: 目标 {1} 没有怪物生成器，任务无法完成", Id(), ActorId());

    // The statue is named by the current task's row.
    const TaskManger* chain = TaskManger::I();
    const ITask* current = chain ? chain->CurrentTask() : nullptr;
    const Brask::GameData* data = Brask::GameData::I();
    const TaskExcelData* table = data ? data->TaskExcelData().get() : nullptr;
    // The id falls back to this task's own when the chain has no current task, and the statue id
    // is 0 when there is no table.
    const int statueId = table ? table->GetTask_Param2(current ? current->Id() : Id()) : 0;
    athenaUnit = map ? map->GetUnitById(statueId, UnitType::Athena) : nullptr;
    if (Unit* statue = athenaUnit.Get())
        if (auto* athena = dynamic_cast<AthenaBehaviour*>(statue->Behaviour())) {
            athena->EnterDefendState();
            athena->SetMonsterSpawner(spawner);
        }

    // Without a spawner the target stays at 1 and is never reached.
    if (spawner) SetProgressTarget(static_cast<float>(spawner->TotalMonstersToSpawn()));
    SetProgress(0);
}

void DefendTask::Update() {
    // Replaces the base step without calling it, so progress is announced only by the explicit
    // RaiseProgress calls here. This check also catches a wave whose end did not complete the task
    // through the event.
    if (!_isTaskCompleted && _monsterSpawner) CheckTaskCompletion();
}

void DefendTask::CheckTaskCompletion() {
    const MonsterSpawner* spawner = _monsterSpawner.Get();
    if (spawner && spawner->IsCompleted() && spawner->GetRemainingMonsterCount() == 0 &&
        spawner->IsSpawnerCompletedAndAllMonstersDead())
        CompleteTask();
}

void DefendTask::OnMonsterDeath(EnemyBehaviour* /*enemy*/) {
    const MonsterSpawner* spawner = _monsterSpawner.Get();
    if (!spawner) return;
    // A game resumed mid wave enters this task before the wave's object is first switched on, when
    // the spawner has not yet counted its monsters: the target is read again with every death.
    SetProgressTarget(static_cast<float>(spawner->TotalMonstersToSpawn()));
    // With 12 monsters to spawn and 5 killed, listeners get 5 of 12.
    SetProgress(static_cast<float>(spawner->TotalMonstersKilled()));
    RaiseProgress();
}

void DefendTask::OnSpawnerCompleted(MonsterSpawner* spawner) {
    if (spawner && spawner->AreAllMonstersDead()) CompleteTask();
}

void DefendTask::CompleteTask() {
    BRASK_PATCH_HOOK_VOID(PatchNo::DefendTask_CompleteTask);
    // Several paths arrive here: Update, the spawner's event and OnCompleted. Without this guard
    // the statue would leave its defend state and celebrate more than once.
    if (_isTaskCompleted) return;
    SetProgress(ProgressTarget());
    RaiseProgress();
    Unit* statue = athenaUnit.Get();
    if (::Behaviour* behaviour = statue ? statue->Behaviour() : nullptr) {
        auto* athena = dynamic_cast<AthenaBehaviour*>(behaviour);
        if (athena) athena->ExitDefendState();
        // This clears athenaUnit, which is why the celebration below uses the local pointer taken
        // earlier.
        StartAthenaHealthRegeneration();
        if (athena) athena->PlayShieldHealCelebrationAnimation();
    } else {
        athenaUnit = nullptr;
    }
    _isTaskCompleted = true;
    SetConditionFinished(true);
    RemoveHandlers();
}

void DefendTask::OnCompleted() {
    BRASK_PATCH_HOOK_VOID(PatchNo::DefendTask_OnCompleted);
    SetConditionFinished(true);
    BaseTask::OnCompleted();
    // Covers a task set finished from outside before the wave ended: the statue still leaves its
    // defend state. After a normal end the call returns at its guard.
    CompleteTask();
    RemoveHandlers();
}

// Takes the newest handler off each event, matching the one pair that an OnEnter adds. Empty lists
// make a repeated call harmless.
void DefendTask::RemoveHandlers() {
    MonsterSpawner* spawner = _monsterSpawner.Get();
    if (!spawner) return;
    if (!_deathHandlers.empty()) {
        spawner->OnMonsterDeath.Remove(_deathHandlers.back());
        _deathHandlers.pop_back();
    }
    if (!_completedHandlers.empty()) {
        spawner->OnSpawnerCompleted.Remove(_completedHandlers.back());
        _completedHandlers.pop_back();
    }
}

void DefendTask::StartAthenaHealthRegeneration() {
    Unit* statue = athenaUnit.Get();
    const Attribute* stats = statue ? statue->attribute.Get() : nullptr;
    // Runs on the statue, not the task, and only when health is below the maximum. The handle is
    // dropped either way.
    if (stats && stats->Health() < stats->HealthMax())
        statue->StartCoroutine(AthenaHealthRegenerationCoroutine(statue));
    athenaUnit = nullptr;
}

// Uses only its own parameter and locals, no task members, so it does not depend on the task
// living through the healing. The statue may vanish during any yield, so its stats are fetched
// again through the handle after each one.
Host::Routine DefendTask::AthenaHealthRegenerationCoroutine(Host::Ref<Unit> statue) {
    auto stats = [&]() -> Attribute* { return statue ? statue->attribute.Get() : nullptr; };
    auto redraw = [&] {
        if (HealthBar* bar = statue ? statue->healthBar.Get() : nullptr) bar->ChangeHp();
    };
    if (!stats()) co_return;
    const float start = stats()->Health();
    const float target = stats()->HealthMax();
    const float duration = 1;
    float elapsed = 0;
    if (target <= start) co_return;
    Qor::D::Log("开始雅典娜血量恢复：从 {0} 恢复到 {1}", start, target);
    while (elapsed < duration) {
        elapsed += Host::Time::DeltaTime();
        if (!stats()) co_return;
        // From 40 to 100, an elapsed time of 0.25 gives 40 + 60 * 0.25 = 55. The clamp keeps a
        // long last frame, say 1.1, at 100 instead of 106.
        stats()->SetHealth(start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        redraw();
        co_yield nullptr;
    }
    if (!stats()) co_return;
    // Sets the exact maximum, free of rounding from the interpolation.
    stats()->SetHealth(target);
    redraw();
    Qor::D::Log("雅典娜血量恢复完成：当前血量 {0}/{1}", stats()->Health(), stats()->HealthMax());
}
