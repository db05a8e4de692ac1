// SkillBullet: the skill shot, a projectile that knows its target and the weapon that fired it,
// so that its hit can fan out the weapon's piercing projectiles. Main thread.
#pragma once

#include "game/Script/Game/Weapon/Bullet/Bullet.h"

class Weapon;

class SkillBullet : public Bullet {
public:
    // What its hit needs to fan out: the unit aimed at and the weapon that fired it.
    void SetShooter(Unit* target, Weapon* firedBy);

    Host::Ref<Unit> targetUnit;
    Host::Ref<Weapon> weapon;

private:
    static const Host::TypeRegistration reflection_;
};
