/*
 * Runs a wave through two kinds of routine that meet in shared fields. SpawnRoutine waits for
 * activation, then makes one attempt per interval: a weighted pick gives an entry index,
 * SpawnMonster builds the object, and only then are the entry and the totals changed and the enemy
 * listed. Each listed enemy gets a DeathPoll, which takes it off the list and counts the kill.
 * SpawnRoutine ends when it wakes and _currentState is not Running; DeathPoll discards its result
 * when _listGeneration has moved on. A replay needs ResetSpawner before StartSpawner, because
 * starting alone refills no entry.
 */
#include "game/Script/Game/Map/MonsterSpawner.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "host/base/Format.h"
#include "host/effects/Random.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"
#include "host/scene/Instantiate.h"

namespace PatchNo = Brask::HotFix::PatchNo;

// Only the values set per scene object are registered; the state, the totals and the live list are
// left out.
const Host::TypeRegistration MonsterSpawner::reflection_ =
    Host::RegisterType<MonsterSpawner>("MonsterSpawner")
        .Base<Host::Behaviour>()
        .Field("spawnerId", &MonsterSpawner::spawnerId)
        .Field("monsterConfigs", &MonsterSpawner::monsterConfigs)
        .Field("spawnInterval", &MonsterSpawner::spawnInterval)
        .Field("initialDelay", &MonsterSpawner::initialDelay)
        .Field("autoStart", &MonsterSpawner::autoStart)
        .Field("spawnPoints", &MonsterSpawner::spawnPoints)
        .Field("useRandomSpawnPoint", &MonsterSpawner::useRandomSpawnPoint)
        .Field("spawnRadius", &MonsterSpawner::spawnRadius)
        .Field("defaultTarget", &MonsterSpawner::defaultTarget)
        .Field("onSpawnCompleted", &MonsterSpawner::onSpawnCompleted);

namespace {
bool Living(const EnemyBehaviour* enemy) {
    return enemy && enemy->IsLife();
}
}  // namespace

void MonsterSpawner::Awake() {
    // Dropped before the counting below, so that the total to spawn covers only entries that can
    // spawn.
    DropUnusableEntries();
    for (MonsterSpawnConfig& config : monsterConfigs) {
        _totalMonstersToSpawn += config.spawnCount;
        config.Initialize();
    }
    // A target set in the scene wins over the hero. With no map or no hero yet, the target stays
    // empty until SetDefaultTarget is called.
    if (!defaultTarget)
        if (MapManager* map = MapManager::I())
            if (PlayerBehaviour* hero = map->player.Get()) defaultTarget = hero->transform();
}

void MonsterSpawner::DropUnusableEntries() {
    const Brask::GameData* data = Brask::GameData::I();
    const EnemyExcelData* table = data ? data->EnemyExcelData().get() : nullptr;
    // The row check applies only with a filled table; otherwise a table that is missing or empty
    // would cost the wave all its entries.
    const bool tableLoaded = table && table->items && !table->items->empty();
    // Counts the entries as they are tested, so the errors name the position in the scene's list
    // rather than the position after earlier ones were dropped.
    std::size_t row = 0;
    std::erase_if(monsterConfigs, [&](const MonsterSpawnConfig& config) {
        const std::size_t at = row++;
        if (!config.monsterPrefab) {
            Qor::D::Error("[MonsterSpawner] 怪物预制体为空: ID_{0}, 配置 {1} (怪物 {2})，本波不生成它", spawnerId, at,
                          config.monsterId);
            return true;
        }
        if (tableLoaded && !table->GetEnemyExcelItem(config.monsterId)) {
            Qor::D::Error("[MonsterSpawner] 敌人表没有怪物 {0}: ID_{1}, 配置 {2} ({3})，本波不生成它", config.monsterId,
                          spawnerId, at, config.monsterPrefab->name());
            return true;
        }
        return false;
    });
}

void MonsterSpawner::Start() {
    if (autoStart) StartSpawner();
}

void MonsterSpawner::OnDestroy() {
    StopSpawner();
}

// ---- running the wave ----

void MonsterSpawner::StartSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_StartSpawner);
    if (_currentState == SpawnerState::Running) {
        Qor::D::Warning("[MonsterSpawner] 生成器已在运行中: ID_{0}", spawnerId);
        return;
    }
    // Set before the routine is started, because SpawnRoutine ends as soon as it checks the state
    // and finds anything but Running.
    _currentState = SpawnerState::Running;
    _spawnCoroutine = StartCoroutine(SpawnRoutine());
}

void MonsterSpawner::StopSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_StopSpawner);
    if (_spawnCoroutine) {
        StopCoroutine(_spawnCoroutine);
        // The handle is emptied so that a second stop, such as the one from OnDestroy, does not
        // stop the same routine again.
        _spawnCoroutine = {};
    }
    if (_currentState == SpawnerState::Running) _currentState = SpawnerState::Idle;
}

void MonsterSpawner::PauseSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_PauseSpawner);
    if (_currentState != SpawnerState::Running) return;
    _currentState = SpawnerState::Paused;
    Qor::D::Log("[MonsterSpawner] 暂停生成器: ID_{0}", spawnerId);
}

void MonsterSpawner::ResumeSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_ResumeSpawner);
    if (_currentState != SpawnerState::Paused) return;
    _currentState = SpawnerState::Running;
    Qor::D::Log("[MonsterSpawner] 恢复生成器: ID_{0}", spawnerId);
}

void MonsterSpawner::ResetSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_ResetSpawner);
    // Stopping comes first, so the old routine cannot spawn into the refilled entries.
    StopSpawner();
    for (MonsterSpawnConfig& config : monsterConfigs) config.Initialize();
    _totalMonstersSpawned = 0;
    _totalMonstersKilled = 0;
    // StopSpawner turns only Running into Idle; this line also brings Paused and Completed back.
    _currentState = SpawnerState::Idle;
    ClearMonsterList();
    Qor::D::Log("[MonsterSpawner] 重置生成器: ID_{0}", spawnerId);
}

void MonsterSpawner::ClearMonsterList() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_ClearMonsterList);
    // Enemies whose object is already gone resolve to null and are skipped. Destroying the others
    // is no kill: neither the kill total nor OnMonsterDeath is touched here.
    for (const Host::Ref<EnemyBehaviour>& ref : _spawnedMonsters)
        if (EnemyBehaviour* enemy = ref.Get()) enemy->gameObject()->world().Destroy(enemy->gameObject());
    _spawnedMonsters.clear();
    ++_listGeneration;  // the polls of the enemies cleared here end without counting
    Qor::D::Log("[MonsterSpawner] 清空怪物列表: ID_{0}", spawnerId);
}

// The end is noticed on the wake after the last spawn, one interval late. With three enemies, no
// initial delay and an interval of 2, spawns come at 0, 2 and 4 seconds after activation and
// completion at 6.
Host::Routine MonsterSpawner::SpawnRoutine() {
    while (!_isActive) co_yield Host::WaitForEndOfFrame{};
    if (initialDelay > 0) co_yield Host::WaitForSeconds(initialDelay);
    while (true) {
        // Checked after every wait, including the initial delay, since the state can change while
        // the routine sleeps.
        if (_currentState != SpawnerState::Running) co_return;
        // Tested before spawning, so a wave without entries completes without an attempt.
        if (IsAllMonstersSpawned()) {
            CompleteSpawner();
            co_return;
        }
        SpawnRandomMonster();
        co_yield Host::WaitForSeconds(spawnInterval);
    }
}

void MonsterSpawner::CompleteSpawner() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_CompleteSpawner);
    // The state changes before the listeners run, so one that asks IsCompleted during the event
    // already gets true. The scene's own event fires before the listeners added from code.
    _currentState = SpawnerState::Completed;
    onSpawnCompleted.Invoke();
    OnSpawnerCompleted.Raise(this);
    Qor::D::Log("[MonsterSpawner] 生成器完成: ID_{0}, 总生成数: {1}", spawnerId, _totalMonstersSpawned);
}

// ---- one spawn ----

void MonsterSpawner::SpawnRandomMonster() {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterSpawner_SpawnRandomMonster);
    std::vector<int> available;
    // Collects indices into monsterConfigs, not positions in a filtered copy, so the pick can be
    // used on the entry list directly. The condition is the same as in IsAllMonstersSpawned; if
    // the two differed, the routine could go on with nothing to pick or complete too early.
    for (std::size_t i = 0; i < monsterConfigs.size(); ++i)
        if (!monsterConfigs[i].isCompleted && monsterConfigs[i].remainingCount > 0)
            available.push_back(static_cast<int>(i));
    if (available.empty()) {
        Qor::D::Warning("[MonsterSpawner] 没有可用的怪物配置: ID_{0}", spawnerId);
        return;
    }
    const int index = SelectRandomConfigIndex(available);
    if (index < 0) return;
    Host::GameObject* monster = SpawnMonster(index);
    // A failed spawn leaves the entry and the totals as they were, so the same enemy is still due
    // at the next attempt.
    if (!monster) return;
    monsterConfigs[static_cast<std::size_t>(index)].DecreaseCount();
    ++_totalMonstersSpawned;
    AddMonsterToList(monster);
    // Raised after the totals and the list are updated, so listeners that read the counts find
    // this enemy included.
    OnMonsterSpawned.Raise(monster);
    Qor::D::Log("[MonsterSpawner] 生成怪物: {0}, 剩余: {1}, 存活: {2}", monster->name(), GetRemainingMonsterCount(),
                AliveMonsterCount());
}

int MonsterSpawner::SelectRandomConfigIndex(const std::vector<int>& available) const {
    BRASK_PATCH_HOOK(PatchNo::MonsterSpawner_SelectRandomConfigIndex, int);
    if (available.empty()) return -1;
    int total = 0;
    for (int i : available) total += monsterConfigs[static_cast<std::size_t>(i)].weight;
    if (total < 1) return -1;
    // The upper bound is exclusive: a total of 6 gives rolls 0 to 5, which keeps the roll below
    // the last running sum.
    return IndexForRoll(available, Host::Random::Range(0, total));
}

// With weights 3, 1 and 2 the running sums are 3, 4 and 6: rolls 0 to 2 take the first entry, 3
// the second, 4 and 5 the third. A weight of 0 does not raise the sum, so that entry is passed
// over. The last entry is the fallback for a roll at or above the total.
int MonsterSpawner::IndexForRoll(const std::vector<int>& available, int roll) const {
    if (available.empty()) return -1;
    int sum = 0;
    for (int i : available) {
        sum += monsterConfigs[static_cast<std::size_t>(i)].weight;
        if (sum > roll) return i;
    }
    return available.back();
}

Host::GameObject* MonsterSpawner::SpawnMonster(int index) {
    if (index < 0 || index >= static_cast<int>(monsterConfigs.size())) {
        Qor::D::Error("[MonsterSpawner] 配置索引无效: {0}", index);
        return nullptr;
    }
    const MonsterSpawnConfig& config = monsterConfigs[static_cast<std::size_t>(index)];
    if (!config.monsterPrefab) {
        Qor::D::Error("[MonsterSpawner] 怪物预制体为空: ID_{0}", spawnerId);
        return nullptr;
    }
    Host::GameObject* monster = Host::Instantiate(
        *config.monsterPrefab, {.position = GetSpawnPosition(), .rotation = Host::Quaternion::identity()});
    if (!monster) return nullptr;
    SetMonsterTarget(monster, config);
    // The suffix is the number spawned so far, read before the caller raises it, so the first
    // enemy of a wave ends in _0. A reset starts the numbering again.
    monster->SetName(Host::Format("{0}_{1}", config.monsterPrefab->name(), _totalMonstersSpawned));
    return monster;
}

Host::Vector3 MonsterSpawner::GetSpawnPosition() const {
    if (!spawnPoints.empty()) {
        const int count = static_cast<int>(spawnPoints.size());
        // Without the random choice the first point serves every spawn; the others are ignored.
        const int i = useRandomSpawnPoint ? Host::Random::Range(0, count) : 0;
        // A point that is gone leaves the spawner's own place.
        const Host::Transform* point = spawnPoints[static_cast<std::size_t>(i)].Get();
        return point ? point->position() : transform()->position();
    }
    const Host::Vector2 p = Host::Random::insideUnitCircle();
    // The circle's y becomes the world's z, so enemies spread over the ground at the spawner's
    // height. With a radius of 5, the point (0.6, -0.4) gives an offset of (3, 0, -2).
    return transform()->position() + Host::Vector3(p.x * spawnRadius, 0, p.y * spawnRadius);
}

void MonsterSpawner::SetMonsterTarget(Host::GameObject* monster, const MonsterSpawnConfig& config) {
    Host::Transform* target = defaultTarget.Get();
    if (!target) return;
    auto* enemy = monster->GetComponent<EnemyBehaviour>();
    if (!enemy) return;
    enemy->SetSkipSpawnAnimation(config.SkipSpawnAnimation());
    // The leading :: selects the global Behaviour, not the Host::Behaviour this class derives
    // from.
    auto* behaviour = target->gameObject()->GetComponent<::Behaviour>();
    // Only an object with an AthenaBehaviour or a PlayerBehaviour is accepted as a target; for
    // others the enemy has just its animation flag set.
    if (!dynamic_cast<AthenaBehaviour*>(behaviour) && !dynamic_cast<PlayerBehaviour*>(behaviour)) return;
    enemy->SetCurrentTarget(behaviour, false);
    enemy->SetMonsterBaseAttributes(config.monsterId);
}

void MonsterSpawner::AddMonsterToList(Host::GameObject* monster) {
    auto* enemy = monster->GetComponent<EnemyBehaviour>();
    // An object without an EnemyBehaviour is neither listed nor polled, though the caller has
    // already counted it as spawned.
    if (!enemy) return;
    _spawnedMonsters.emplace_back(enemy);
    // The poll carries the generation current at listing, which ties it to this filling of the
    // list.
    StartCoroutine(DeathPoll(enemy, _listGeneration));
    Qor::D::Log("[MonsterSpawner] 添加怪物到列表: {0}, 当前列表数量: {1}", monster->name(),
                static_cast<int>(_spawnedMonsters.size()));
}

Host::Routine MonsterSpawner::DeathPoll(Host::Ref<EnemyBehaviour> enemy, int generation) {
    while (Living(enemy.Get())) co_yield Host::WaitForSeconds(0.1f);
    // Without this check, an enemy destroyed by ClearMonsterList would be counted as a kill of the
    // next wave.
    if (generation != _listGeneration) co_return;
    // A destroyed enemy can no longer be told from another destroyed one; each poll takes one
    // such entry, so the counts come out the same.
    EnemyBehaviour* live = enemy.Get();
    auto at = live ? std::find(_spawnedMonsters.begin(), _spawnedMonsters.end(), live)
                   : std::find_if(_spawnedMonsters.begin(), _spawnedMonsters.end(),
                                  [](const Host::Ref<EnemyBehaviour>& r) { return r.WasDestroyed(); });
    // SpawnedMonsters hands out the list itself, so the entry may have been removed elsewhere; no
    // kill is counted then.
    if (at == _spawnedMonsters.end()) co_return;
    _spawnedMonsters.erase(at);
    ++_totalMonstersKilled;
    // The argument is null when the object was destroyed before the poll woke, so listeners must
    // check it.
    OnMonsterDeath.Raise(live);
    Qor::D::Log("[MonsterSpawner] 怪物死亡，从列表移除: {0}, 剩余存活: {1}, 总死亡数: {2}",
                live ? live->gameObject()->name() : std::string(), AliveMonsterCount(), _totalMonstersKilled);
}

// ---- counts ----

bool MonsterSpawner::IsAllMonstersSpawned() const {
    // An entry marked completed stays out even if SetRemainingCount later gives it a positive
    // count; Initialize is what brings it back.
    return std::none_of(monsterConfigs.begin(), monsterConfigs.end(),
                        [](const MonsterSpawnConfig& c) { return !c.isCompleted && c.remainingCount > 0; });
}

int MonsterSpawner::GetRemainingMonsterCount() const {
    int sum = 0;
    for (const MonsterSpawnConfig& config : monsterConfigs) sum += config.remainingCount;
    return sum;
}

// A dead enemy stays listed until its poll next wakes, so this count can drop before
// OnMonsterDeath is raised.
int MonsterSpawner::GetAliveMonsterCount() const {
    return static_cast<int>(std::count_if(_spawnedMonsters.begin(), _spawnedMonsters.end(),
                                          [](const Host::Ref<EnemyBehaviour>& r) { return Living(r.Get()); }));
}

bool MonsterSpawner::AreAllMonstersDead() const {
    // The first condition keeps a wave that has not spawned yet from passing as beaten. The result
    // can be true between two spawns, so the end of a wave also needs IsCompleted.
    return _totalMonstersSpawned > 0 && AliveMonsterCount() == 0;
}

std::string MonsterSpawner::GetDeathStatistics() const {
    // The cast avoids integer division: 3 kills of 8 give 37.5, not 0. With nothing spawned the
    // result is 0 instead of a division by zero.
    const double percent =
        _totalMonstersSpawned > 0 ? static_cast<double>(_totalMonstersKilled) / _totalMonstersSpawned * 100 : 0.0;
    return Host::Format("死亡统计: {0}/{1} ({2:F1}%)", _totalMonstersKilled, _totalMonstersSpawned, percent);
}

std::string MonsterSpawner::GetSpawnerInfo() const {
    return Host::Format("生成器ID: {0}, 状态: {1}, 已生成: {2}/{3}, 剩余: {4}, 存活: {5}, 死亡: {6}", spawnerId,
                        _currentState, _totalMonstersSpawned, _totalMonstersToSpawn, GetRemainingMonsterCount(),
                        AliveMonsterCount(), _totalMonstersKilled);
}

// ---- set-up from code ----

std::string MonsterSpawner::AppendConfig(std::shared_ptr<Host::Template> prefab, int count, int weight,
                                         bool skipSpawnAnimation) {
    // Read before the template pointer is moved into the entry below.
    std::string name = prefab ? prefab->name() : std::string();
    // The size is taken before the entry is added, so the third entry gets id 2.
    monsterConfigs.emplace_back(static_cast<int>(monsterConfigs.size()), std::move(prefab), count, weight, 0.0f, 0.0f,
                                skipSpawnAnimation);
    _totalMonstersToSpawn += count;
    return name;
}

void MonsterSpawner::AddMonsterConfig(std::shared_ptr<Host::Template> prefab, int count, int weight,
                                      float warningDistance, float attackDistance) {
    const std::string name = AppendConfig(std::move(prefab), count, weight, false);
    Qor::D::Log("[MonsterSpawner] 添加怪物配置: {0}, 数量: {1}, 权重: {2}, 警戒距离: {3}, 攻击距离: {4}", name, count,
                weight, warningDistance, attackDistance);
}

void MonsterSpawner::AddMonsterConfig(std::shared_ptr<Host::Template> prefab, int count, int weight,
                                      float warningDistance, float attackDistance, bool skipSpawnAnimation) {
    const std::string name = AppendConfig(std::move(prefab), count, weight, skipSpawnAnimation);
    Qor::D::Log(
        "[MonsterSpawner] 添加怪物配置: {0}, 数量: {1}, 权重: {2}, 警戒距离: {3}, 攻击距离: {4}, 跳过出生动画: {5}",
        name, count, weight, warningDistance, attackDistance, skipSpawnAnimation);
}

// Enemies already spawned, their list and the other totals stay. A running routine finds nothing
// left to spawn at its next check and completes the wave.
void MonsterSpawner::ClearMonsterConfigs() {
    monsterConfigs.clear();
    _totalMonstersToSpawn = 0;
    Qor::D::Log("[MonsterSpawner] 清除所有怪物配置: ID_{0}", spawnerId);
}

void MonsterSpawner::SetSpawnInterval(float interval) {
    spawnInterval = interval;
    Qor::D::Log("[MonsterSpawner] 设置生成间隔: {0}", interval);
}

// Affects enemies spawned from now on; those already out keep their target. Null is accepted and
// leaves later enemies without one.
void MonsterSpawner::SetDefaultTarget(Host::Transform* target) {
    defaultTarget = target;
    Qor::D::Log(std::string("[MonsterSpawner] 设置默认目标: ") + (target ? target->gameObject()->name() : ""));
}

// The routine reads the delay once, when it finds the spawner active; a later change counts only
// for the next start.
void MonsterSpawner::SetInitialDelay(float delay) {
    initialDelay = delay;
    Qor::D::Log("[MonsterSpawner] 设置初始延迟: {0}", delay);
}

// The spawned total stays, so GetDeathStatistics then measures new kills against all enemies
// spawned since the last reset.
void MonsterSpawner::ResetDeathCount() {
    _totalMonstersKilled = 0;
    Qor::D::Log("[MonsterSpawner] 死亡计数已重置: ID_{0}", spawnerId);
}
