#include "game/Script/Game/Map/MonsterSpawner.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration MonsterSpawner::reflection_ = Host::RegisterType<MonsterSpawner>("MonsterSpawner")
                                                               .Base<Host::Behaviour>()
                                                               .Field("spawnerId", &MonsterSpawner::spawnerId)
                                                               .Field("autoStart", &MonsterSpawner::autoStart);

void MonsterSpawner::Start() {
    if (autoStart) StartSpawner();
}

void MonsterSpawner::OnDestroy() {
    StopSpawner();
}

void MonsterSpawner::StartSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_StartSpawner);
    if (_currentState == SpawnerState::Running) {
        Qor::D::Warning("[MonsterSpawner] 生成器已在运行中: ID_{0}", spawnerId);
        return;
    }
    _currentState = SpawnerState::Running;
}

void MonsterSpawner::StopSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_StopSpawner);
    if (_currentState == SpawnerState::Running) _currentState = SpawnerState::Idle;
}

void MonsterSpawner::ResetSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_ResetSpawner);
    StopSpawner();
    _totalMonstersSpawned = 0;
    _totalMonstersKilled = 0;
    _currentState = SpawnerState::Idle;
    ClearMonsterList();
    Qor::D::Log("[MonsterSpawner] 重置生成器: ID_{0}", spawnerId);
}

void MonsterSpawner::ClearMonsterList() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_ClearMonsterList);
    for (const Host::Ref<EnemyBehaviour>& ref : _spawnedMonsters)
        if (EnemyBehaviour* enemy = ref.Get()) enemy->gameObject()->world().Destroy(enemy->gameObject());
    _spawnedMonsters.clear();
    Qor::D::Log("[MonsterSpawner] 清空怪物列表: ID_{0}", spawnerId);
}
