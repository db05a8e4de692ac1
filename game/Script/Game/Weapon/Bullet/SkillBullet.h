// SkillBullet: the skill shot, a projectile that knows its target and the weapon that fired it.
// Sensor volumes do not stop it; a unit of the other side takes its damage and makes the weapon
// fan out its piercing projectiles from the point of impact; the ground ends it without a fan.
// At its end it goes back to its pool like the other kinds. Main thread.
#pragma once

#include <memory>

#include "game/Script/Game/Weapon/Bullet/Bullet.h"

class Weapon;

class SkillBullet : public Bullet {
public:
    // What its hit needs to fan out: the unit aimed at and the weapon that fired it.
    void SetShooter(Unit* target, Weapon* firedBy);
    // Damage without a critical roll, a plain number and the Hit state; none (a curved flight that
    // landed without contact) does nothing, and the projectile lives on.
    void Trigger(Unit* unit, float hitDamage) override;
    void DestroyObject() override;
    // The impact effect from `prefab` (nothing without one) at `position` under `parent`.
    void PlaySkillHitEffect(Host::Vector3 position, Host::Transform* parent, Host::Template* prefab);

    Host::Ref<Unit> targetUnit;
    Host::Ref<Weapon> weapon;
    // Set per scene object; the hit effect serves when it is not set.
    std::shared_ptr<Host::Template> skillHitEffectPrefab;

protected:
    void OnTriggerEnter(Host::Collider* other) override;

private:
    static const Host::TypeRegistration reflection_;
};
