// Attribute: the stats of a unit (attack, health, maximum health, move speed, level, critical
// chance in percent) and TakeDamage, the one way damage lowers health and the only way into the
// Dead state. The amount comes final from the dealer: no defence, minimum or cap here. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class Unit;

class Attribute : public Host::Behaviour {
public:
    float Attack() const { return attack; }
    void SetAttack(float v) { attack = v; }
    // Plain: no clamping, no event, no health-bar refresh.
    float Health() const { return health; }
    void SetHealth(float v) { health = v; }
    float HealthMax() const { return healthMax; }
    void SetHealthMax(float v) { healthMax = v; }
    float MoveSpeed() const { return speed; }
    void SetMoveSpeed(float v) { speed = v; }
    int Level() const { return lv; }
    void SetLevel(int v) { lv = v; }
    float Crit() const { return crit; }
    // Stored within 0 to 100.
    void SetCrit(float value);

    // Lowers health by `damage` (may go below 0) and, once the attribute has found its unit, runs
    // the hit reactions, redraws the health bar and at 0 or below puts the behaviour into Dead.
    // `attacker` may be null.
    void TakeDamage(float damage, Unit* attacker);
    // Health back to the maximum; the state stays as it is.
    void ReLife();

protected:
    // Finds the unit of the same object.
    void Start() override;

private:
    static const Host::TypeRegistration reflection_;
    float attack = 0;
    float health = 0;
    float healthMax = 0;
    float speed = 0;
    int lv = 0;
    float crit = 0;
    Host::Ref<Unit> unit;
};
