/*
 * Carries a projectile from launch to its end. A launch sets up one of three flights: a velocity
 * given to the rigid body, a curve stepped by hand, or a level flight that homes in on a target.
 * FixedUpdate counts the lifetime and steps the flight. Contact, the end of a curve and a run-out
 * lifetime all lead to DestroyObject, where the ended flag lets only the first call through until
 * OnEnable clears it. Instances are reused from a pool, so DestroyObject also clears the flight
 * state.
 */
#include "game/Script/Game/Weapon/Bullet/Bullet.h"

#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/WeaponPatchNumbers.h"
#include "host/effects/ParticleSystem.h"
#include "host/effects/Random.h"
#include "host/effects/SelfDestroyTimer.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/Collider.h"
#include "host/render/LineRenderer.h"
#include "host/render/TrailRenderer.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Bullet::reflection_ = Host::RegisterType<Bullet>("Bullet")
                                                       .Base<Host::Behaviour>()
                                                       .Field("hitEffectPrefab", &Bullet::hitEffectPrefab)
                                                       .Field("hitSoundName", &Bullet::hitSoundName)
                                                       .Field("maxLifetime", &Bullet::maxLifetime)
                                                       .Field("horizontalInitialSpeed", &Bullet::horizontalInitialSpeed)
                                                       .Field("horizontalAcceleration", &Bullet::horizontalAcceleration)
                                                       .Field("horizontalMaxSpeed", &Bullet::horizontalMaxSpeed)
                                                       .Field("horizontalTrackingTime", &Bullet::horizontalTrackingTime)
                                                       .Field("gravity", &Bullet::gravity);

namespace {
constexpr float kPi = 3.14159265358979f;
// Callers first check that the vector is not zero, since a zero vector gives no direction to look
// along.
void Face(Host::Transform* t, Host::Vector3 along) {
    t->SetRotation(Host::Quaternion::LookRotation(along));
}
}  // namespace

Bullet::~Bullet() = default;

void Bullet::OnEnable() {
    // A pooled projectile comes back here for every shot, launched or not: its lifetime starts anew.
    ended = false;
    lifetimeTimer = 0;
}

// --- Launch ---------------------------------------------------------------------------------------

void Bullet::LaunchWithSelectedMethod(bool usePhysicsTrajectory, const std::optional<LaunchPhysics>& physics,
                                      const LaunchBezier& bezier) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Bullet_LaunchWithSelectedMethod, usePhysicsTrajectory);
    // Time between enabling and launch does not count against the flight.
    lifetimeTimer = 0;
    rb = GetComponent<Host::Rigidbody>();
    // A Rigidbody is required even for the curved flight, which does not use its velocity to move.
    if (!rb.Get()) return;
    // Asking for physics without giving its parameters falls back to the curve.
    if (usePhysicsTrajectory && physics) {
        // A curve left in place would go on setting the position in UpdateProjectiles and override
        // the body's motion.
        bezierProjectile.reset();
        LaunchWithPhysics(rb.Get(), *physics);
    } else {
        LaunchWithBezier(bezier);
    }
}

// Solves the launch speed that carries the body from start to end at the given angle: v = sqrt(r²
// g / (r sin 2θ - 2 dy cos² θ)), with r the level distance and dy the height difference. For r =
// 10, dy = 0, 45 degrees and g = 10 that is sqrt(1000 / 10) = 10, then scaled by forceMultiplier.
void Bullet::LaunchWithPhysics(Host::Rigidbody* body, const LaunchPhysics& launch) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Bullet_LaunchWithPhysics);
    if (!body) return;
    const float theta = launch.launchAngle * kPi / 180.0f;
    // The magnitude is used, so the field may hold gravity with either sign.
    const float g = std::fabs(gravity);
    Host::Vector3 flat = launch.endPoint - launch.startPoint;
    const float dy = flat.y;
    flat.y = 0;
    const float r = flat.Magnitude();
    const float c = std::cos(theta);
    float v = launch.forceMultiplier * std::sqrt(r * r * g / (r * std::sin(2 * theta) - 2 * dy * c * c));
    // Written as !(v > 0) so that NaN is caught too. With r = 10, 45 degrees and dy = 12 the
    // divisor is 10 - 12 = -2, the root is NaN, and the given initial velocity is used instead.
    if (!(v > 0)) v = launch.forceMultiplier * launch.initialVelocity;
    // With start and end on the same vertical there is no level direction, and the shot keeps only
    // its upward part.
    const Host::Vector3 u = r > 0.00001f ? flat / r : Host::Vector3();
    const Host::Vector3 velocity = u * (v * c) + Host::Vector3::up() * (v * std::sin(theta));
    body->SetVelocity(velocity);
    if (velocity.SqrMagnitude() > 0) Face(transform(), velocity);
}

// Only prepares the flight; UpdateProjectiles moves the projectile. Needs a positive
// initialVelocity, which divides the distance below.
void Bullet::LaunchWithBezier(const LaunchBezier& launch) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Bullet_LaunchWithBezier);
    BezierProjectile flight;
    flight.obj = gameObject();
    flight.startPoint = launch.startPoint;
    flight.endPoint = launch.endPoint;
    if (Host::Template* marker = skillWaringEffectPerfab.get()) {
        // Set before the control point is worked out, so the marker and the curve share one
        // landing point.
        flight.endPoint.y = 0.2f;
        if (ObjectPoolManager* pool = ObjectPoolManager::I()) {
            circleWarning = pool->SpawnObject(marker, flight.endPoint, Host::Quaternion::identity());
            if (Host::GameObject* c = circleWarning.Get())
                if (Host::Transform* inner = c->transform()->Find("CircleWarning2")) {
                    // Starts at nothing and is scaled by the flight's progress, reaching full size
                    // at landing.
                    inner->SetLocalScale(Host::Vector3::zero());
                    flight.warning = inner;
                }
        }
    }
    // The control point sits above the middle of the path. With both ends at height 0, distance 20
    // and smoothness 0.5 it is lifted by 10, and the curve itself peaks at half of that, 5. The
    // lift is held within 0 to 200.
    flight.controlPoint = (flight.startPoint + flight.endPoint) * 0.5f +
                          Host::Vector3::up() * std::clamp(launch.distance * launch.curveSmoothness, 0.0f, 200.0f);
    // Distance 20 at velocity 10 gives a flight of 2 s. The straight distance is used, not the
    // length of the curve.
    flight.duration = launch.distance / launch.initialVelocity;
    flight.progress = 0;
    bezierProjectile = flight;
}

// Starts a flight at constant height, steered by UpdateHorizontalFlight. A negative startHeight
// keeps the current height; a null target means straight ahead along the projectile's forward.
void Bullet::LaunchHorizontalAcceleration(Host::GameObject* target, float startHeight) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Bullet_LaunchHorizontalAcceleration, startHeight);
    horizontalTarget = target;
    lifetimeTimer = 0;
    useHorizontalAcceleration = true;
    const float height = startHeight < 0 ? transform()->position().y : startHeight;
    horizontalIsTracking = true;
    horizontalCurrentSpeed = horizontalInitialSpeed;
    horizontalFlightHeight = height;
    Host::Vector3 d = target ? target->transform()->position() - transform()->position() : transform()->forward();
    d.y = 0;
    // A target directly above or below leaves a zero direction; the first step that finds the
    // target to one side then sets it outright.
    horizontalFlightDirection = d.Magnitude() > 0.00001f ? d / d.Magnitude() : Host::Vector3();
    Host::Vector3 at = transform()->position();
    at.y = height;
    transform()->SetPosition(at);
    rb = GetComponent<Host::Rigidbody>();
    if (Host::Rigidbody* body = rb.Get()) {
        // The position is written by hand each step, so forces and gravity must not move the body
        // as well.
        body->SetIsKinematic(true);
        body->SetVelocity({});
    }
}

// --- Flight ---------------------------------------------------------------------------------------

void Bullet::FixedUpdate() {
    StepFlight();
}

// True means the projectile is over, now or earlier, and the caller must not step it further.
bool Bullet::Expire(float lifetime) {
    if (ended) return true;
    lifetimeTimer += Host::Time::FixedDeltaTime();
    if (lifetimeTimer < lifetime) return false;
    DestroyObject();
    return true;
}

// The lifetime comes first, so an expired projectile does not move again. Level flight excludes
// the other two.
void Bullet::StepFlight() {
    if (Expire(maxLifetime)) return;
    if (useHorizontalAcceleration) {
        UpdateHorizontalFlight();
        return;
    }
    // Very slow bodies keep their rotation, as the direction of a tiny velocity is unsteady. The
    // curve step follows, so its tangent has the last word on the facing.
    if (Host::Rigidbody* body = rb.Get(); body && body->velocity().Magnitude() > 0.1f)
        Face(transform(), body->velocity());
    UpdateProjectiles();
}

void Bullet::UpdateHorizontalFlight() {
    const float dt = Host::Time::FixedDeltaTime();
    // Speed 10 with acceleration 20 becomes 10.4 after a 0.02 s step. An initial speed already
    // above the maximum is left as it is.
    if (horizontalCurrentSpeed < horizontalMaxSpeed)
        horizontalCurrentSpeed = std::min(horizontalCurrentSpeed + horizontalAcceleration * dt, horizontalMaxSpeed);
    // Tracking is not resumed once its time is up; the projectile then holds its last direction,
    // as it also does while the target is gone or inactive.
    if (!horizontalIsTracking || lifetimeTimer >= horizontalTrackingTime) horizontalIsTracking = false;
    Host::GameObject* target = horizontalTarget.Get();
    if (horizontalIsTracking && target && target->activeInHierarchy()) {
        Host::Vector3 aim = target->transform()->position();
        // Aiming at the flight height keeps the turn level whatever the target's own height.
        aim.y = horizontalFlightHeight;
        const Host::Vector3 w = (aim - transform()->position()).Normalized();
        if (w.x * w.x + w.z * w.z > 0.01f) {
            const Host::Quaternion from = Host::Quaternion::LookRotation(horizontalFlightDirection);
            const Host::Quaternion to = Host::Quaternion::LookRotation({w.x, 0, w.z});
            // Each step turns by a share of the remaining angle: at 0.02 s the share is 0.1, so a
            // target 90 degrees aside turns the flight by 9 degrees first and by less each time
            // after. A zero direction cannot be turned and takes the target's at once.
            Host::Vector3 d = horizontalFlightDirection.SqrMagnitude() > 0
                                  ? Host::Quaternion::Slerp(from, to, dt * 5) * Host::Vector3::forward()
                                  : Host::Vector3(w.x, 0, w.z);
            d.y = 0;
            // Kept at unit length, so horizontalCurrentSpeed alone decides how far a step goes.
            horizontalFlightDirection = d.Normalized();
        }
    }
    Host::Vector3 at = transform()->position();
    at.x += horizontalFlightDirection.x * horizontalCurrentSpeed * dt;
    at.z += horizontalFlightDirection.z * horizontalCurrentSpeed * dt;
    at.y = horizontalFlightHeight;
    transform()->SetPosition(at);
    if (horizontalFlightDirection.SqrMagnitude() > 0.01f) Face(transform(), horizontalFlightDirection);
}

void Bullet::UpdateProjectiles() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Bullet_UpdateProjectiles);
    if (!bezierProjectile) return;
    BezierProjectile& flight = *bezierProjectile;
    // A flight of 2 s stepped every 0.02 s advances by 0.01, about 100 steps in all.
    flight.progress += Host::Time::FixedDeltaTime() / flight.duration;
    if (Host::Transform* w = flight.warning.Get()) w->SetLocalScale({flight.progress, flight.progress, flight.progress});
    if (flight.progress >= 1) {
        ReleaseCircleWarning();
        // Snaps to the exact end, since the last step usually overshoots 1. The reference points
        // into the optional, so endPoint has to be read before the reset.
        transform()->SetPosition(flight.endPoint);
        bezierProjectile.reset();
        // No unit was struck: the base version then just ends the projectile, while an override
        // decides for itself what a landing does.
        Trigger(nullptr, damage);
        return;
    }
    Host::GameObject* obj = flight.obj.Get();
    if (!obj) {
        bezierProjectile.reset();
        return;
    }
    const float t = flight.progress;
    obj->transform()->SetPosition(flight.PointAt(t));
    const Host::Vector3 tangent = flight.TangentAt(t);
    // A near-zero tangent, as when curve points coincide, keeps the previous facing.
    if (tangent.SqrMagnitude() >= 1e-10f) Face(obj->transform(), tangent);
}

// --- Contact, damage and the end ----------------------------------------------------------------------

void Bullet::OnTriggerEnter(Host::Collider* other) {
    // Once ended, further contacts are ignored, so one shot strikes one target even when it
    // touches several.
    if (ended || !other) return;
    Host::GameObject* hit = other->gameObject();
    if (hit->CompareTag("Enemy") || hit->CompareTag("Player")) {
        Unit* unit = OtherSideUnit(hit);
        // Units of its own side and enemies no longer alive do not stop the projectile; it flies
        // on through them.
        if (!unit) return;
        // Has to precede DestroyObject, which may move the projectile: Arrow sends it to the
        // origin, and the effect would appear there.
        PlayHitEffect(transform()->position(), hit->transform());
        PlayHitSound();
        // Ending first sets the flag, so the DestroyObject call inside Trigger returns at once.
        DestroyObject();
        Trigger(unit, damage);
        return;
    }
    // Ground ends the flight without a Trigger call, so no damage is dealt.
    if (hit->CompareTag("Ground")) {
        PlayHitEffect(transform()->position(), hit->transform());
        PlayHitSound();
        DestroyObject();
    }
}

// Sides are told apart by ownerLayers: equal values mean the same side. Returns null for anything
// the projectile should pass through.
Unit* Bullet::OtherSideUnit(Host::GameObject* hit) const {
    const bool enemy = hit->CompareTag("Enemy");
    if (!enemy && !hit->CompareTag("Player")) return nullptr;
    Unit* unit = hit->GetComponent<Unit>();
    if (!unit || unit->ownerLayers == ownerLayers) return nullptr;
    if (enemy) {
        auto* behaviour = hit->GetComponent<EnemyBehaviour>();
        if (!behaviour || !behaviour->IsLife()) return nullptr;
    }
    return unit;
}

// Deals the hit with a critical roll and then ends the projectile. A null unit skips straight to
// the end.
void Bullet::Trigger(Unit* unit, float hitDamage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Bullet_Trigger, hitDamage);
    if (Host::IsAlive(unit)) {
        MapManager* map = MapManager::I();
        PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
        Unit* heroUnit = hero ? hero->Unit() : nullptr;
        const Attribute* heroStats = heroUnit ? heroUnit->attribute.Get() : nullptr;
        // A Crit of 25 succeeds on about a quarter of the rolls. With no hero or no stats there is
        // no critical hit, which is why hero can be used unchecked below.
        const bool crit = heroStats && Host::Random::Range(0.0f, 100.0f) < heroStats->Crit();
        if (crit) {
            // A hit of 20 becomes 30, and the damage number shows the raised value.
            hitDamage *= 1.5f;
            hero->PlayCriticalHitSound();
        }
        if (Attribute* a = unit->attribute.Get()) a->TakeDamage(hitDamage, heroUnit);
        // Checked again because the damage just dealt may have removed the unit.
        if (Host::IsAlive(unit)) {
            unit->ShowDamage(hitDamage, crit ? Unit::DamageType::Crit : Unit::DamageType::Normal, crit);
            if (::Behaviour* behaviour = unit->Behaviour()) behaviour->ChangeState(Brask::GameEnum::UnitState::Hit);
        }
    }
    // Does nothing after a contact, where the projectile has already ended, but is needed when a
    // curve runs out.
    DestroyObject();
}

// Unlike Trigger it rolls no critical hit, names no attacker and leaves the projectile in flight.
void Bullet::DealPlainDamage(Unit* unit, float hitDamage) {
    if (!Host::IsAlive(unit)) return;
    if (Attribute* a = unit->attribute.Get()) a->TakeDamage(hitDamage, nullptr);
    if (!Host::IsAlive(unit)) return;
    unit->ShowDamage(hitDamage, Unit::DamageType::Normal, false);
    if (::Behaviour* behaviour = unit->Behaviour()) behaviour->ChangeState(Brask::GameEnum::UnitState::Hit);
}

void Bullet::ReleaseCircleWarning() {
    if (Host::GameObject* c = circleWarning.Get())
        if (ObjectPoolManager* pool = ObjectPoolManager::I()) pool->ReleaseObject(c);
    circleWarning = nullptr;
    // The flight's handle points inside the marker; if kept, the flight would go on scaling a
    // marker the pool may have handed to another projectile.
    if (bezierProjectile) bezierProjectile->warning = nullptr;
}

void Bullet::DropCurvedFlight() {
    ReleaseCircleWarning();
    bezierProjectile.reset();
}

void Bullet::DestroyObject() {
    BRASK_PATCH_HOOK_VOID(PatchNo::Bullet_DestroyObject);
    if (ended) return;
    // Set before any clean-up, so a call arriving during it returns early.
    ended = true;
    // A reused instance keeps its fields; left on, this flag would send the next shot into level
    // flight whatever its launch asked for.
    useHorizontalAcceleration = false;
    horizontalCurrentSpeed = 0;
    horizontalIsTracking = true;
    horizontalTarget = nullptr;
    DropCurvedFlight();
    // A pooled projectile goes back to its pool (destroying it would leave a dead instance that the
    // pool counts as handed out, one per shot); one made by its firer is destroyed.
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (pool && pool->IsSpawned(gameObject())) {
        // Stops the body so that the old speed does not carry over into the next use. The handle
        // is empty if the projectile was never launched.
        if (Host::Rigidbody* body = rb.Get()) body->SetVelocity({});
        pool->ReleaseObject(gameObject());
        return;
    }
    gameObject()->world().Destroy(gameObject());
}

// --- Hit effect and sound -------------------------------------------------------------------------------

void Bullet::PlayHitEffect(Host::Vector3 position, Host::Transform* parent) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Bullet_PlayHitEffect);
    // A missing effect is only logged; the hit itself goes on.
    if (!hitEffectPrefab) {
        Qor::D::Warning("[Bullet] 击中特效预制体未配置！请在Inspector中设置hitEffectPrefab");
        return;
    }
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (!pool) {
        Qor::D::Error("[Bullet] ObjectPoolManager不存在！无法创建击中特效");
        return;
    }
    Host::GameObject* effect = PlayPooledEffect(hitEffectPrefab.get(), position, parent);
    _effectInstance = effect;
    if (!effect) Qor::D::Error("[Bullet] 无法从对象池创建特效：" + hitEffectPrefab->name());
}

// Brings a reused effect back to a clean start, plays it and books its return to the pool. Null
// when there is no pool, no prefab or no instance to be had.
Host::GameObject* Bullet::PlayPooledEffect(Host::Template* prefab, Host::Vector3 position, Host::Transform* parent) {
    ObjectPoolManager* pool = ObjectPoolManager::I();
    Host::GameObject* effect =
        pool && prefab ? pool->SpawnObject(prefab, position, Host::Quaternion::identity()) : nullptr;
    if (!effect) return nullptr;
    if (parent) effect->transform()->SetParent(parent);
    // The coroutine started below ends the effect, so its own timer must not do so as well.
    if (auto* timer = effect->GetComponent<Host::SelfDestroyTimer>()) timer->SetEnabled(false);
    // Each system is stopped, emptied and set back to time 0 on its own, since the loop already
    // visits the children.
    for (Host::ParticleSystem* ps : effect->GetComponentsInChildren<Host::ParticleSystem>(true)) {
        ps->Stop(false);
        ps->Clear(false);
        ps->Simulate(0, false, true);
    }
    // Old trail points would draw a streak from where the effect last played.
    for (Host::TrailRenderer* trail : effect->GetComponentsInChildren<Host::TrailRenderer>(true)) trail->Clear();
    for (Host::LineRenderer* line : effect->GetComponentsInChildren<Host::LineRenderer>(true)) line->SetPositionCount(0);
    // Effects without a particle system on the root stay 3 s. Otherwise the longest system
    // decides: durations of 0.5 and 1.2 keep the effect for 1.2 s.
    float duration = 3;
    if (Host::ParticleSystem* own = effect->GetComponent<Host::ParticleSystem>()) {
        own->Play();
        duration = 0;
        for (Host::ParticleSystem* ps : effect->GetComponentsInChildren<Host::ParticleSystem>(true))
            duration = std::max(duration, ps->duration());
    }
    // Run on the pool's manager: the effect outlives the projectile that spawned it.
    pool->StartCoroutine(DestroyEffectAfterPlay(effect, duration));
    return effect;
}

// Takes a handle because the effect may be destroyed during the wait, for instance along with the
// object it was attached to.
Host::Routine Bullet::DestroyEffectAfterPlay(Host::Ref<Host::GameObject> effect, float duration) {
    co_yield Host::WaitForSeconds(duration);
    if (Host::GameObject* e = effect.Get())
        if (ObjectPoolManager* pool = ObjectPoolManager::I()) pool->ReleaseObject(e);
}

void Bullet::PlayHitSound() {
    if (hitSoundName.empty()) return;
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect(hitSoundName);
}
