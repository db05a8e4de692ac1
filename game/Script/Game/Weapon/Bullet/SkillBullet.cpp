/*
 * Handles the contacts of a skill shot, which ends at the first unit of the other side or ground
 * it meets. SetShooter has to run before the flight, since a hit asks the stored weapon for the
 * fan. A hit stops the curved flight, plays the effects, deals the damage and fires the fan, and
 * DestroyObject then forgets the shooter.
 */
#include "game/Script/Game/Weapon/Bullet/SkillBullet.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/Weapon.h"
#include "game/Script/Game/Weapon/WeaponPatchNumbers.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration SkillBullet::reflection_ = Host::RegisterType<SkillBullet>("SkillBullet").Base<Bullet>();

void SkillBullet::SetShooter(Unit* target, Weapon* firedBy) {
    targetUnit = target;
    weapon = firedBy;
}

void SkillBullet::OnTriggerEnter(Host::Collider* other) {
    if (ended || !other) return;
    Host::GameObject* hit = other->gameObject();
    // Sensor volumes (ranges, triggers, detectors) are flown through.
    const std::string name = hit->name();
    // A case-sensitive search anywhere in the name: "AttackRange" is flown through, "range" is
    // not. It comes before the tag checks, so it also applies to objects tagged as units.
    for (const char* sensor : {"Range", "Trigger", "Detector"})
        if (name.find(sensor) != std::string::npos) return;
    Host::Template* effect = skillHitEffectPrefab ? skillHitEffectPrefab.get() : hitEffectPrefab.get();
    if (hit->CompareTag("Enemy") || hit->CompareTag("Player")) {
        Unit* unit = OtherSideUnit(hit);
        if (!unit) return;
        DropCurvedFlight();
        const Host::Vector3 at = transform()->position();
        PlaySkillHitEffect(at, hit->transform(), effect);
        PlayHitSound();
        // Read before the damage, which may kill the unit; the fan still needs the place where it
        // stood.
        const Host::Vector3 enemyAt = hit->transform()->position();
        Trigger(unit, damage);
        // Must come before DestroyObject, which clears the weapon. The unit passed on is the one
        // struck, not targetUnit; if the hit killed it, null goes instead and the fan uses the
        // weapon's fixed height.
        if (Weapon* firedBy = weapon.Get())
            firedBy->FirePenetratingBullets(at, enemyAt, Host::IsAlive(unit) ? unit : nullptr);
        DestroyObject();
        return;
    }
    if (hit->CompareTag("Ground")) {
        DropCurvedFlight();
        PlaySkillHitEffect(transform()->position(), hit->transform(), effect);
        PlayHitSound();
        DestroyObject();
    }
}

void SkillBullet::PlaySkillHitEffect(Host::Vector3 position, Host::Transform* parent, Host::Template* prefab) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillBullet_PlaySkillHitEffect);
    if (prefab) PlayPooledEffect(prefab, position, parent);
}

void SkillBullet::Trigger(Unit* unit, float hitDamage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillBullet_Trigger, hitDamage);
    DealPlainDamage(unit, hitDamage);
}

void SkillBullet::DestroyObject() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillBullet_DestroyObject);
    targetUnit = nullptr;
    weapon = nullptr;
    // The base end returns a pooled projectile to its pool (destroying it would leave the pool one
    // dead instance per skill shot).
    Bullet::DestroyObject();
}
