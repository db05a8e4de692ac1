// EnemyBehaviour: an enemy's behaviour. Its own ChangeState clears a Giant's smash flags before
// any change but to Attack and then makes the base change; its ChangeBaseState is the base one.
// Its per-frame step replaces the base's, so its action-slot states are never run per frame. The
// hooks here (hit reaction, hate, death) are what damage intake and the states call; the enemy's
// own behaviour fills them. Main thread.
#pragma once

#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/base/EnumNames.h"
#include "host/reflect/TypeRegistration.h"

enum class EnemyType { Swordman = 0, Mage = 1, Archer = 2, Giant = 3, King = 4 };
HOST_ENUM_NAMES(EnemyType, Swordman, Mage, Archer, Giant, King);

class EnemyBehaviour : public Behaviour {
public:
    void ChangeState(UnitState state);
    void ChangeBaseState(UnitState state);

    EnemyType EnemyKind() const { return enemyKind; }
    void SetEnemyKind(EnemyType kind) { enemyKind = kind; }
    bool IsPerformingSmash() const { return isPerformingSmash; }
    void SetIsPerformingSmash(bool v) { isPerformingSmash = v; }
    bool SmashRotationLocked() const { return smashRotationLocked; }
    bool SmashCompleted() const { return smashCompleted; }

    // Damage intake's reaction to a hit, and the hate it adds for `attacker`.
    void OnHitFeedback();
    void ProcessHateFromAttack(Behaviour* attacker, float damage);
    // The Dead state's handler.
    void OnDie();
    // The lock marker over the enemy: shown while the hero's targeting holds it.
    void ShowLockedHint(bool show);
    bool IsLockedHintShown() const { return lockedHintActive; }

protected:
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    EnemyType enemyKind = EnemyType::Swordman;
    bool isPerformingSmash = false;
    bool smashRotationLocked = false;
    bool smashCompleted = false;
    bool lockedHintActive = false;
};
