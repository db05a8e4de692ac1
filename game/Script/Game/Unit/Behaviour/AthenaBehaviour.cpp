/*
 * Drives the statue's defence: while its state is not None, each physics step turns the aura,
 * picks the nearest spawned monster and fires when the interval has passed. The state is the
 * switch, set by EnterDefendState, ExitDefendState and ReStartAthenaDefend. Damage goes out
 * through the weapon, using the attack that LoadAthenaStats took from the building table. Short
 * effects come from the object pool and go back after a delay, while the shield celebration
 * animates an existing object by coroutine.
 */
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "game/Script/Game/Weapon/Weapon.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration AthenaBehaviour::reflection_ =
    Host::RegisterType<AthenaBehaviour>("AthenaBehaviour")
        .Base<Behaviour>()
        .Field("attackAura", &AthenaBehaviour::attackAura)
        .Field("_shieldEffectPrefab", &AthenaBehaviour::_shieldEffectPrefab)
        .Field("defaultWeapon", &AthenaBehaviour::defaultWeapon)
        .Field("_attackDistance", &AthenaBehaviour::_attackDistance)
        .Field("_attackInterval", &AthenaBehaviour::_attackInterval)
        .Field("_attackEffectDuration", &AthenaBehaviour::_attackEffectDuration)
        .Field("_hitEffectDuration", &AthenaBehaviour::_hitEffectDuration)
        .Method("OnHit", &AthenaBehaviour::OnHit);

::MonsterSpawner* AthenaBehaviour::MonsterSpawner() const {
    return _monsterSpawner.Get();
}

void AthenaBehaviour::SetMonsterSpawner(::MonsterSpawner* spawner) {
    _monsterSpawner = spawner;
}

// The base set-up runs first, and the closing ExitDefendState leaves the statue idle until a
// defence is started.
void AthenaBehaviour::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_Init);
    Behaviour::Init();
    LoadAthenaStats();
    if (AttackAuraComponent* aura = attackAura.Get()) aura->Init();
    ::Unit* unit = Unit();
    if (unit && !unit->attribute) {
        Attribute* stats = GetComponent<Attribute>();
        unit->attribute = stats ? stats : gameObject()->AddComponent<Attribute>();
    }
    ExitDefendState();
}

// Sets current health as well as the maximum, so loading the stats also heals the statue
// completely. Without an attribute nothing is loaded.
void AthenaBehaviour::LoadAthenaStats() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_LoadAthenaStats);
    ::Unit* unit = Unit();
    Attribute* stats = unit ? unit->attribute.Get() : nullptr;
    if (!stats) return;
    // The defaults stand unless the level is at least 1 and the building table has a row for it.
    float attack = DefaultAttack;
    float health = DefaultHealth;
    const PlayerManager* player = PlayerManager::I();
    if (const int level = player ? player->AthenaLevel() : 0; level >= 1)
        if (const BuildingExcelItem* row = GameUtil::GetAthenaBuildingTable(level)) {
            attack = static_cast<float>(row->Building_Attack);
            health = static_cast<float>(row->Building_HP);
        }
    stats->SetAttack(attack);
    stats->SetHealth(health);
    stats->SetHealthMax(health);
    // Redrawn last, once both health and its maximum are in place.
    if (HealthBar* bar = unit->healthBar.Get()) bar->ChangeHp();
}

void AthenaBehaviour::EnterDefendState() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_EnterDefendState);
    ChangeState(UnitState::AthenaDefend);
}

void AthenaBehaviour::ExitDefendState() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_ExitDefendState);
    ChangeState(UnitState::None);
}

// Starts a lost defence over: the state is set explicitly because ReLife restores health only, and
// the spawner is reset before it starts again.
void AthenaBehaviour::ReStartAthenaDefend() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_ReStartAthenaDefend);
    ChangeState(UnitState::AthenaDefend);
    if (::MonsterSpawner* spawner = _monsterSpawner.Get()) {
        spawner->ResetSpawner();
        spawner->StartSpawner();
    }
    ::Unit* unit = Unit();
    if (Attribute* stats = unit ? unit->attribute.Get() : nullptr) stats->ReLife();
}

void AthenaBehaviour::FixedUpdate() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_FixedUpdate);
    if (CurrentState() == UnitState::None) return;
    if (AttackAuraComponent* aura = attackAura.Get()) aura->UpdateRotation();
    ::MonsterSpawner* spawner = _monsterSpawner.Get();
    // Chosen afresh each step, so a target that died or left the range is not kept. The candidates
    // are the spawner's own monsters.
    SetCurrentTarget(GetNearestEnemy(_attackDistance, spawner ? &spawner->SpawnedMonsters() : nullptr));
    // With an interval of 2 and a shot at 10.0, the next comes on the first step at or after 12.0.
    // If no target was there by then, the first one to appear is shot at once.
    if (CurrentTarget() && Host::Time::time() - _lastAttackTime >= _attackInterval) PerformAttack();
}

void AthenaBehaviour::PerformAttack() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_PerformAttack);
    // Stamped before anything else, so the interval also applies when there is no weapon or the
    // victim has no attribute.
    _lastAttackTime = Host::Time::time();
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr) animator->SetTrigger("Attack");
    PlayPooledEffect(_attackEffectPrefab, _attackEffectDuration);
    // Read at each shot, so a change of the stats counts from the next one.
    const float attack = unit && unit->attribute ? unit->attribute->Attack() : 0.0f;
    Behaviour* target = CurrentTarget();
    ::Unit* victim = target ? target->Unit() : nullptr;
    // No health is lowered here; the weapon receives the victim and the amount. Trigger and effect
    // have played by now, whether or not a shot follows.
    if (Weapon* weapon = defaultWeapon.Get(); weapon && victim && victim->attribute) weapon->Shoot(victim, attack);
    Qor::D::Log("雅典娜攻击敌人，造成伤害: {0}", attack);
}

void AthenaBehaviour::OnHit() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_OnHit);
    PlayPooledEffect(_hitEffectPrefab, _hitEffectDuration);
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("athena_hit");
}

// The effect appears at the statue's position and rotation at this moment. Without a prefab or a
// pool nothing is shown.
void AthenaBehaviour::PlayPooledEffect(const std::shared_ptr<Host::Template>& prefab, float duration) {
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (!prefab || !pool) return;
    Host::GameObject* effect = pool->SpawnObject(prefab.get(), transform()->position(), transform()->rotation());
    if (effect) StartCoroutine(ReleaseAfter(effect, duration));
}

// The effect is held as a Ref taken by value: it has to outlast the caller, and the object may be
// destroyed during the wait. The pool is looked up again for the same reason.
Host::Routine AthenaBehaviour::ReleaseAfter(Host::Ref<Host::GameObject> effect, float seconds) {
    co_yield Host::WaitForSeconds(seconds);
    if (Host::GameObject* e = effect.Get())
        if (ObjectPoolManager* pool = ObjectPoolManager::I()) pool->ReleaseObject(e);
}

void AthenaBehaviour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_OnDie);
    // One defeat, one screen: the screen sets the flag while it is shown.
    if (MapManager* map = MapManager::I(); map && map->IsDefeat()) return;
    Brask::Domain::AskForView("Defeat");
}

// Scales the referenced shield object itself; unlike the attack and hit effects, nothing is
// spawned.
void AthenaBehaviour::PlayShieldHealCelebrationAnimation() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_PlayShieldHealCelebrationAnimation);
    if (Host::GameObject* shield = _shieldEffectPrefab.Get()) StartCoroutine(ShieldCelebration(shield));
}

// Runs about 1.8 seconds in three phases: shrink to 70 percent, pulse around that size, grow back
// to the starting scale. If the shield disappears on the way, the remaining steps change nothing.
Host::Routine AthenaBehaviour::ShieldCelebration(Host::Ref<Host::GameObject> shield) {
    constexpr float kShrink = 0.5f, kPulse = 1, kGrow = 0.3f;  // seconds
    constexpr float kPulseHz = 3, kPulseIntensity = 0.05f;
    const auto scale = [&](Host::Vector3 s) {
        if (Host::GameObject* g = shield.Get()) g->transform()->SetLocalScale(s);
    };
    const auto current = [&] {
        Host::GameObject* g = shield.Get();
        return g ? g->transform()->localScale() : Host::Vector3();
    };
    const Host::Vector3 start = current();
    Qor::D::Log("开始护盾回血庆祝动画 - 原始Scale: {0}", start);
    const Host::Vector3 shrunk = start * 0.7f;
    float elapsed = 0;
    while (elapsed < kShrink) {
        elapsed += Host::Time::DeltaTime();
        // The min stops a long frame from overshooting: 0.52 of 0.5 seconds counts as 1.
        scale(start + (shrunk - start) * std::min(elapsed / kShrink, 1.0f));
        co_yield nullptr;
    }
    scale(shrunk);
    elapsed = 0;
    while (elapsed < kPulse) {
        elapsed += Host::Time::DeltaTime();
        // Three swings in the one second, each 5 percent either way, so between 0.665 and 0.735 of
        // the starting scale.
        scale(shrunk * (1 + kPulseIntensity * std::sin(2 * std::numbers::pi_v<float> * kPulseHz * elapsed)));
        co_yield nullptr;
    }
    // The last pulse frame rarely lands exactly on the end of a swing, so growth starts from the
    // scale actually reached and doesn't jump.
    const Host::Vector3 pulseEnd = current();
    elapsed = 0;
    while (elapsed < kGrow) {
        elapsed += Host::Time::DeltaTime();
        scale(pulseEnd + (start - pulseEnd) * std::min(elapsed / kGrow, 1.0f));
        co_yield nullptr;
    }
    // Sets the exact starting scale, so rounding can't add up over repeated celebrations.
    scale(start);
    Qor::D::Log("护盾回血庆祝动画完成 - 最终Scale: {0}", current());
}
