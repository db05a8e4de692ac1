/*
 * Moves a projectile by hand at a fixed height and damages the units it passes through. Enabling
 * clears the flight state, and StartStraightFlight then begins a flight; until it does, contacts
 * are ignored and the step merely turns the object along its body's velocity. During a flight
 * FixedUpdate sets the position, while OnTriggerEnter notes each struck object in damagedTargets.
 * When the lifetime runs out DestroyObject resets the state and passes the object to the base end.
 */
#include "game/Script/Game/Weapon/Bullet/PenetratingBullet.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/WeaponPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration PenetratingBullet::reflection_ =
    Host::RegisterType<PenetratingBullet>("PenetratingBullet")
        .Base<Bullet>()
        .Field("lifetime", &PenetratingBullet::lifetime)
        .Field("flightHeight", &PenetratingBullet::flightHeight)
        .Field("trailRenderer", &PenetratingBullet::trailRenderer)
        .Field("penetratingTrailTime", &PenetratingBullet::penetratingTrailTime);

void PenetratingBullet::Awake() {
    if (!trailRenderer) trailRenderer = GetComponent<Host::TrailRenderer>();
}

// The reset also runs on enabling, so an instance reused from the pool starts with an empty
// damagedTargets. The lifetime and flightHeight are not part of it and keep their last values
// until the firer sets them.
void PenetratingBullet::OnEnable() {
    Bullet::OnEnable();
    ResetPenetratingBullet();
}

void PenetratingBullet::OnDisable() {
    ResetPenetratingBullet();
}

void PenetratingBullet::ResetPenetratingBullet() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PenetratingBullet_ResetPenetratingBullet);
    isFlying = false;
    lifeTimer = 0;
    damagedTargets.clear();
    // Zero time before the clear: the old points go and no new ones stay while the object is moved
    // to its next start.
    if (Host::TrailRenderer* trail = trailRenderer.Get()) {
        trail->SetTime(0);
        trail->Clear();
    }
    if (auto* body = GetComponent<Host::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->SetIsKinematic(false);
    }
    DropCurvedFlight();
}

// Begins the flight but does not empty damagedTargets; that is left to the reset, so a second call
// within one activation still spares the units already hit.
void PenetratingBullet::StartStraightFlight(Host::Vector3 direction, float speed) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PenetratingBullet_StartStraightFlight, speed);
    const float length = direction.Magnitude();
    flyDirection = length > 0.00001f ? direction / length : Host::Vector3();
    flySpeed = speed;
    isFlying = true;
    lifeTimer = 0;
    if (Host::TrailRenderer* trail = trailRenderer.Get()) trail->SetTime(0);
    // A setup still waiting from an earlier start would switch the trail on too soon for this one.
    if (trailSetup) StopCoroutine(trailSetup);
    trailSetup = StartCoroutine(DelayedTrailSetup());
    if (auto* body = GetComponent<Host::Rigidbody>()) {
        // The body becomes kinematic because FixedUpdate writes the position itself; gravity and
        // collisions would otherwise pull it off the line.
        body->SetVelocity({});
        body->SetIsKinematic(true);
    }
    DropCurvedFlight();
}

// Keeps the trail off for the first 0.05 s, which at 25 metres per second is the first 1.25 m of
// the flight.
Host::Routine PenetratingBullet::DelayedTrailSetup() {
    co_yield Host::WaitForSeconds(0.05f);
    if (Host::TrailRenderer* trail = trailRenderer.Get()) trail->SetTime(penetratingTrailTime);
}

void PenetratingBullet::FixedUpdate() {
    // In place of the base step: the base's lifetime does not apply to the straight flight.
    if (ended) return;
    const float dt = Host::Time::FixedDeltaTime();
    if (!isFlying) {
        if (auto* body = GetComponent<Host::Rigidbody>(); body && body->velocity().Magnitude() > 0.1f)
            transform()->SetRotation(Host::Quaternion::LookRotation(body->velocity()));
        return;
    }
    // The time is checked before the move, so the step that reaches the lifetime ends the
    // projectile where it stands.
    lifeTimer += dt;
    if (lifeTimer >= lifetime) {
        DestroyObject();
        return;
    }
    // Only x and z follow the heading. The height is overwritten at each step, so a vertical part
    // in flyDirection does not lift the projectile but does shorten the ground it covers.
    Host::Vector3 at = transform()->position();
    at.x += flyDirection.x * flySpeed * dt;
    at.z += flyDirection.z * flySpeed * dt;
    at.y = flightHeight;
    transform()->SetPosition(at);
    if (flyDirection.SqrMagnitude() > 0) transform()->SetRotation(Host::Quaternion::LookRotation(flyDirection));
}

void PenetratingBullet::OnTriggerEnter(Host::Collider* other) {
    if (!isFlying || ended || !other) return;
    Host::GameObject* hit = other->gameObject();
    if (hit->CompareTag("Enemy") || hit->CompareTag("Player")) {
        Unit* unit = OtherSideUnit(hit);
        // The id is that of the struck scene object, so several colliders on one object count as
        // one hit.
        if (!unit || damagedTargets.contains(hit->GetInstanceID())) return;
        PlayHitEffect(transform()->position(), hit->transform());
        PlayHitSound();
        // Recorded before the damage is dealt, so a contact raised while Trigger runs already
        // finds the object listed.
        damagedTargets.insert(hit->GetInstanceID());
        Trigger(unit, damage);
        return;
    }
    if (hit->CompareTag("Ground")) {
        PlayHitEffect(transform()->position(), hit->transform());
        PlayHitSound();
    }
}

void PenetratingBullet::Trigger(Unit* unit, float hitDamage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PenetratingBullet_Trigger, hitDamage);
    DealPlainDamage(unit, hitDamage);
}

void PenetratingBullet::DestroyObject() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PenetratingBullet_DestroyObject);
    // Ends once: a repeated call must not reset the object or hand it to the base end again.
    if (ended) return;
    ResetPenetratingBullet();
    Bullet::DestroyObject();
}
