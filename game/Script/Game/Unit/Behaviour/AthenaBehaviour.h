// AthenaBehaviour: the guardian statue's behaviour. Its attack and health come from the Building
// row of the player's statue level; while a defend task runs it is in AthenaDefend and, every
// physics step, shoots the nearest monster of the task's spawner within reach at a fixed
// interval. Its death opens the defeat view, whose restart puts it back into defence with a fresh
// wave. It runs the base's per-frame step. Main thread.
#pragma once

#include <limits>
#include <memory>

#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"
#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/assets/Template.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class MonsterSpawner;
class Weapon;

class AthenaBehaviour : public Behaviour {
public:
    // Level 0 (or a level without a Building row): attack 10 and health 100.
    static constexpr float DefaultAttack = 10;
    static constexpr float DefaultHealth = 100;

    // Loads the stats, hides the ring and leaves defence.
    void Init() override;
    // Attack, health and maximum health of the statue's level (a reload heals fully).
    void LoadAthenaStats();
    void EnterDefendState();
    void ExitDefendState();
    // After a defeat: defence again, the wave reset and started, full health.
    void ReStartAthenaDefend();
    // The shield shrinks, pulses and grows back (its scale only).
    void PlayShieldHealCelebrationAnimation();
    // The hit effect and sound; for scene and animation events.
    void OnHit();
    // The Dead state's handler: the view "Defeat" opens, unless the map's defeat flag is set.
    void OnDie();

    float AttackDistance() const { return _attackDistance; }
    float AttackInterval() const { return _attackInterval; }
    Host::GameObject* ShieldEffectPrefab() const { return _shieldEffectPrefab.Get(); }
    ::MonsterSpawner* MonsterSpawner() const;
    void SetMonsterSpawner(::MonsterSpawner* spawner);
    float LastAttackTime() const { return _lastAttackTime; }

    // Set per scene object; may be missing.
    Host::Ref<AttackAuraComponent> attackAura;
    Host::Ref<Host::GameObject> _shieldEffectPrefab;
    std::shared_ptr<Host::Template> _attackEffectPrefab;
    std::shared_ptr<Host::Template> _hitEffectPrefab;
    Host::Ref<Weapon> defaultWeapon;
    float _attackDistance = 10;       // metres
    float _attackInterval = 2;        // seconds
    float _attackEffectDuration = 2;  // seconds
    float _hitEffectDuration = 1;     // seconds

protected:
    void FixedUpdate() override;

private:
    static const Host::TypeRegistration reflection_;
    void PerformAttack();
    void PlayPooledEffect(const std::shared_ptr<Host::Template>& prefab, float duration);
    Host::Routine ReleaseAfter(Host::Ref<Host::GameObject> effect, float seconds);
    Host::Routine ShieldCelebration(Host::Ref<Host::GameObject> shield);

    float _lastAttackTime = -std::numeric_limits<float>::infinity();
    Host::Ref<::MonsterSpawner> _monsterSpawner;
};
