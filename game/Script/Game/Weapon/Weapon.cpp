/*
 * Spawns projectiles from the pool, fills in their damage and side, and starts their flight. Shoot
 * and ShootSkill both aim at the target's hurt point and end in Launch, which hands over the data
 * for either kind of flight. ShouldTriggerSkillAttack only decides; the caller picks the shot.
 * When a skill shot hits a unit, its projectile calls back into FirePenetratingBullets, which
 * starts its straight flights without Launch.
 */
#include "game/Script/Game/Weapon/Weapon.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/Bullet/PenetratingBullet.h"
#include "game/Script/Game/Weapon/Bullet/SkillBullet.h"
#include "game/Script/Game/Weapon/WeaponDamageCalculator.h"
#include "game/Script/Game/Weapon/WeaponPatchNumbers.h"
#include "host/effects/Random.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Weapon::reflection_ =
    Host::RegisterType<Weapon>("Weapon")
        .Base<Host::Behaviour>()
        .Field("firePoint", &Weapon::firePoint)
        .Field("bulletPrefab", &Weapon::bulletPrefab)
        .Field("skillBulletPrefab", &Weapon::skillBulletPrefab)
        .Field("penetratingBulletPrefab", &Weapon::penetratingBulletPrefab)
        .Field("damage", &Weapon::damage)
        .Field("level", &Weapon::level)
        .Field("curveSmoothness", &Weapon::curveSmoothness)
        .Field("predictTargetMovement", &Weapon::predictTargetMovement)
        .Field("maxPredictionTime", &Weapon::maxPredictionTime)
        .Field("initialVelocity", &Weapon::initialVelocity)
        .Field("usePhysicsTrajectory", &Weapon::usePhysicsTrajectory)
        .Field("launchAngle", &Weapon::launchAngle)
        .Field("forceMultiplier", &Weapon::forceMultiplier)
        .Field("skillAttackChance", &Weapon::skillAttackChance)
        .Field("penetratingBulletCount", &Weapon::penetratingBulletCount)
        .Field("penetratingSpreadAngle", &Weapon::penetratingSpreadAngle)
        .Field("skillBulletSpeed", &Weapon::skillBulletSpeed)
        .Field("penetratingBulletSpeed", &Weapon::penetratingBulletSpeed)
        .Field("penetratingBulletLifetime", &Weapon::penetratingBulletLifetime)
        .Field("penetratingBulletHeight", &Weapon::penetratingBulletHeight)
        .Field("ownerUnit", &Weapon::ownerUnit);

namespace {
constexpr int kSkillAttack = 1;
// Falls back to the unit's own position when it has no hurt point. The target is dereferenced
// unchecked, so callers test it with IsAlive first.
Host::Vector3 HurtPoint(Unit* target) {
    Host::GameObject* hurt = target->hurtPoint.Get();
    return (hurt ? hurt->transform() : target->transform())->position();
}
}  // namespace

// The cast holds because ShootSkill is the one writer of this reference and stores a SkillBullet
// or null. Storing another kind of Bullet there would break it.
SkillBullet* Weapon::CachedSkillBullet() const {
    return static_cast<SkillBullet*>(cachedSkillBullet.Get());
}

// Side, owner and fire point are set before the flight starts, since contacts are judged by them.
// The owner given is this weapon's scene object, not ownerUnit; without an ownerUnit the layers
// are 0. Both launch descriptions are filled and usePhysicsTrajectory picks the one flown.
void Weapon::Launch(Bullet& bullet, Host::Vector3 start, Host::Vector3 end, float speed) {
    Unit* owner = ownerUnit.Get();
    bullet.ownerLayers = owner ? owner->ownerLayers : 0;
    bullet.owner = gameObject();
    bullet.point = firePoint.Get();
    const float distance = Host::Vector3::Distance(start, end);
    const LaunchPhysics physics{start, end, launchAngle, distance, forceMultiplier, speed};
    const LaunchBezier bezier{start, end, distance, curveSmoothness, speed};
    bullet.LaunchWithSelectedMethod(usePhysicsTrajectory, physics, bezier);
}

void Weapon::Shoot(Unit* target, float shotDamage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Weapon_Shoot, shotDamage);
    // Without a pool, a template, a fire point or a target nothing is fired.
    ObjectPoolManager* pool = ObjectPoolManager::I();
    Host::Transform* muzzle = firePoint.Get();
    if (!pool || !bulletPrefab || !muzzle || !Host::IsAlive(target)) return;
    const Host::Vector3 end = HurtPoint(target);
    const Host::Vector3 start = muzzle->position();
    Host::GameObject* instance = pool->SpawnObject(bulletPrefab.get(), start, Host::Quaternion::identity());
    Bullet* bullet = instance ? instance->GetComponent<Bullet>() : nullptr;
    // Stored before the null check, so a failed spawn clears the previous projectile instead of
    // leaving it cached.
    cachedBullet = bullet;
    if (!bullet) return;
    bullet->damage = WeaponDamageCalculator::CalculateDamageWithSkillBonus(shotDamage, ownerUnit.Get());
    Launch(*bullet, start, end, initialVelocity);
}

bool Weapon::ShouldTriggerSkillAttack() {
    BRASK_PATCH_HOOK(PatchNo::Weapon_ShouldTriggerSkillAttack, bool);
    if (!skillBulletPrefab || !penetratingBulletPrefab) return false;
    // With a chance of 0.3 a roll of 0.29 goes on and one of 0.3 is refused. The roll comes before
    // the unlock check, so a random number is drawn even while the skill is locked.
    if (Host::Random::value() >= skillAttackChance) return false;
    Brask::SkillManager* skills = Brask::SkillManager::I();
    return skills && skills->IsSkillUnlocked(kSkillAttack);
}

void Weapon::ShootSkill(Unit* target, float shotDamage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Weapon_ShootSkill, shotDamage);
    if (!skillBulletPrefab) {
        // The plain shot takes the unscaled damage, so a 0 here resolves by the player's weapon
        // level and without the 1.2.
        Shoot(target, shotDamage);
        return;
    }
    ObjectPoolManager* pool = ObjectPoolManager::I();
    Host::Transform* muzzle = firePoint.Get();
    if (!pool || !muzzle || !Host::IsAlive(target)) return;
    const Host::Vector3 end = HurtPoint(target);
    const Host::Vector3 start = muzzle->position();
    Host::GameObject* instance = pool->SpawnObject(skillBulletPrefab.get(), start, Host::Quaternion::identity());
    SkillBullet* bullet = instance ? instance->GetComponent<SkillBullet>() : nullptr;
    cachedSkillBullet = bullet;
    if (!bullet) return;
    // The factor also scales an explicit damage: 10 becomes 12.
    bullet->damage = WeaponDamageCalculator::CalculateDamageWithSkillBonus(shotDamage, level, 1.2f, ownerUnit.Get());
    // Before the launch, so that the weapon is known by the time of the first contact.
    bullet->SetShooter(target, this);
    Launch(*bullet, start, end, skillBulletSpeed);
}

// Turns the flattened line from hit point to enemy about the vertical axis, once per projectile,
// to spread the fan evenly. An unset template, a count below 1 or no pool fires nothing.
void Weapon::FirePenetratingBullets(Host::Vector3 hitPoint, Host::Vector3 enemyPosition, Unit* targetUnit) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Weapon_FirePenetratingBullets);
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (!penetratingBulletPrefab || penetratingBulletCount < 1 || !pool) return;
    // One height serves the whole fan, both as spawn height and as flightHeight: the hurt point of
    // a living target, else penetratingBulletHeight.
    Host::GameObject* hurt = Host::IsAlive(targetUnit) ? targetUnit->hurtPoint.Get() : nullptr;
    const float h = hurt ? hurt->transform()->position().y : penetratingBulletHeight;
    // For d = (3, 4, 0) the length is 5 and the base (0.6, 0, 0). StartStraightFlight normalises
    // it again, so the slope does not slow the projectile; it only shortens the spawn offset
    // below, here to 0.3 m instead of 0.5 m.
    const Host::Vector3 d = enemyPosition - hitPoint;
    const float length = d.Magnitude();
    // Normalised in 3D, then flattened without normalising again.
    const Host::Vector3 base = length > 0.00001f ? Host::Vector3(d.x / length, 0, d.z / length) : Host::Vector3();
    const int n = penetratingBulletCount;
    const float spread = penetratingSpreadAngle;
    // Five projectiles over 45 degrees are 11.25 apart, at -22.5, -11.25, 0, 11.25 and 22.5. The
    // test for two or more avoids a division by zero.
    const float step = n >= 2 ? spread / static_cast<float>(n - 1) : 0.0f;
    for (int i = 0; i < n; ++i) {
        const float yaw = step * static_cast<float>(i) - spread / 2;
        const Host::Vector3 dir = Host::Quaternion::AngleAxis(yaw, Host::Vector3::up()) * base;
        const Host::Vector3 at(hitPoint.x + 0.5f * dir.x, h, hitPoint.z + 0.5f * dir.z);
        // A zero heading has no direction to look along, so it takes the identity rotation.
        const Host::Quaternion facing =
            dir.SqrMagnitude() > 0 ? Host::Quaternion::LookRotation(dir) : Host::Quaternion::identity();
        Host::GameObject* instance = pool->SpawnObject(penetratingBulletPrefab.get(), at, facing);
        auto* bullet = instance ? instance->GetComponent<PenetratingBullet>() : nullptr;
        // A failed spawn leaves a gap in the fan; the others keep their angles.
        if (!bullet) continue;
        Unit* owner = ownerUnit.Get();
        bullet->ownerLayers = owner ? owner->ownerLayers : 0;
        // The 0.8f must stay a float: an int in its place would select the overload that reads it
        // as a weapon level. The damage comes from the player's weapon level, not from this
        // weapon's own, so an attack of 100 gives 80 before the skill bonus.
        bullet->damage = WeaponDamageCalculator::CalculateDamageWithSkillBonus(0, 0.8f, owner);
        bullet->owner = gameObject();
        bullet->point = firePoint.Get();
        bullet->lifetime = penetratingBulletLifetime;
        bullet->flightHeight = h;
        // Last, because it sets isFlying, and from then on contacts use the damage and side set
        // above.
        bullet->StartStraightFlight(dir, penetratingBulletSpeed);
    }
}

// Quadratic curve whose three weights add up to 1: t = 0 gives the start, t = 1 the end, and t =
// 0.5 a quarter of each plus half of the control point. t is not clamped, so values outside 0 to 1
// run past the ends.
Host::Vector3 Weapon::CalculateBezierPoint(Host::Vector3 start, Host::Vector3 control, Host::Vector3 end, float t) {
    const float u = 1 - t;
    return start * (u * u) + control * (2 * u * t) + end * (t * t);
}
