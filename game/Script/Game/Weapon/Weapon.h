// Weapon: the ranged weapon of the hero and of the statue. Fires a pooled projectile from its fire
// point at a unit's hurt point by a ballistic or a curved flight, decides and fires skill shots,
// and fans out piercing projectiles where a skill shot hits. Main thread.
#pragma once

#include <memory>

#include "host/assets/Template.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

class Bullet;
class SkillBullet;
class Unit;

class Weapon : public Host::Behaviour {
public:
    // Damage 0: the attack of the player's weapon level; a positive damage is used unchanged.
    void Shoot(Unit* target, float damage);
    // True on about skillAttackChance of the calls while skill 1 is unlocked and both skill
    // templates are set.
    bool ShouldTriggerSkillAttack();
    // Damage 0: the attack of this weapon's own level × 1.2.
    void ShootSkill(Unit* target, float damage);
    // The piercing fan from `hitPoint` away along the line toward `enemyPosition`.
    void FirePenetratingBullets(Host::Vector3 hitPoint, Host::Vector3 enemyPosition, Unit* targetUnit);
    static Host::Vector3 CalculateBezierPoint(Host::Vector3 start, Host::Vector3 control, Host::Vector3 end, float t);
    void Collect() {}

    Bullet* CachedBullet() const { return cachedBullet.Get(); }
    SkillBullet* CachedSkillBullet() const;

    // Set per scene object.
    Host::Ref<Host::Transform> firePoint;
    std::shared_ptr<Host::Template> bulletPrefab;
    float damage = 0;  // not read
    int level = 1;
    float curveSmoothness = 0.5f;
    bool predictTargetMovement = true;  // not read
    float maxPredictionTime = 2;        // not read
    float initialVelocity = 20;
    bool usePhysicsTrajectory = false;
    float launchAngle = 45;
    float forceMultiplier = 1;
    float skillAttackChance = 0.3f;
    std::shared_ptr<Host::Template> skillBulletPrefab;
    std::shared_ptr<Host::Template> penetratingBulletPrefab;
    int penetratingBulletCount = 5;
    float penetratingSpreadAngle = 45;  // degrees
    float skillBulletSpeed = 15;
    float penetratingBulletSpeed = 25;
    float penetratingBulletLifetime = 3;
    float penetratingBulletHeight = 1.5f;
    Host::Ref<Unit> ownerUnit;

private:
    static const Host::TypeRegistration reflection_;
    // Gives the projectile the side, owner and fire point of this weapon and starts its flight.
    void Launch(Bullet& bullet, Host::Vector3 start, Host::Vector3 end, float speed);

    Host::Ref<Bullet> cachedBullet;
    Host::Ref<Bullet> cachedSkillBullet;
};
