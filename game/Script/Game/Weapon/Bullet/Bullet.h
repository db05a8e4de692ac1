// Bullet: the projectile. Launched into one of three flights (ballistic under the physics step, a
// curved flight along a quadratic curve, or a horizontal accelerating flight that tracks its
// target for a while); on contact with a unit of the other side it rolls the hero's critical
// chance, deals its damage naming the hero, and ends. One taken from the object pool goes back to
// it at its end; one made otherwise is destroyed. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/Script/Game/Weapon/Bezier/BezierProjectile.h"
#include "game/Script/Game/Weapon/Bullet/LaunchPhysics.h"
#include "host/assets/Template.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/physics/Rigidbody.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class Unit;

class Bullet : public Host::Behaviour {
public:
    ~Bullet() override;

    // Ballistic when `usePhysicsTrajectory`, else curved; nothing flies without a rigid body.
    void LaunchWithSelectedMethod(bool usePhysicsTrajectory, const std::optional<LaunchPhysics>& physics,
                                  const LaunchBezier& bezier);
    void LaunchWithPhysics(Host::Rigidbody* body, const LaunchPhysics& launch);
    void LaunchWithBezier(const LaunchBezier& launch);
    // Toward `target` (none: along the facing) at `startHeight` (negative: the current height).
    void LaunchHorizontalAcceleration(Host::GameObject* target, float startHeight);
    void UpdateHorizontalFlight();
    // One physics step of the curved flight.
    virtual void UpdateProjectiles();
    // Delivers a hit (none: no unit) and ends the projectile.
    virtual void Trigger(Unit* unit, float hitDamage);
    // Ends the projectile: back to its pool when it came from one, else destroyed.
    virtual void DestroyObject();

    void PlayHitEffect(Host::Vector3 position, Host::Transform* parent);
    void PlayHitSound();
    const BezierProjectile* Flight() const { return bezierProjectile ? &*bezierProjectile : nullptr; }
    bool Ended() const { return ended; }

    // Set by the firer.
    int ownerLayers = 0;
    float damage = 0;
    Host::Ref<Host::GameObject> owner;
    Host::Ref<Host::Transform> point;
    // Set per scene object.
    std::shared_ptr<Host::Template> skillWaringEffectPerfab;
    std::shared_ptr<Host::Template> hitEffectPrefab;
    std::string hitSoundName;
    float maxLifetime = 5;
    float horizontalInitialSpeed = 5;
    float horizontalAcceleration = 10;
    float horizontalMaxSpeed = 20;
    float horizontalTrackingTime = 1.5f;
    float gravity = 9.81f;

    bool UseHorizontalAcceleration() const { return useHorizontalAcceleration; }
    float HorizontalCurrentSpeed() const { return horizontalCurrentSpeed; }
    Host::Vector3 HorizontalFlightDirection() const { return horizontalFlightDirection; }
    Host::GameObject* CircleWarning() const { return circleWarning.Get(); }

protected:
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Host::Collider* other) override;
    // The base step: lifetime, then the horizontal or the curved flight.
    void StepFlight();
    // The unit a contact with `hit` may hurt: one tagged "Enemy" or "Player" of the other side, an
    // enemy only while it lives. Null for anything else.
    Unit* OtherSideUnit(Host::GameObject* hit) const;
    // The damage of the piercing and the skill projectiles: no critical roll and no attacker, a
    // plain number and the Hit state.
    static void DealPlainDamage(Unit* unit, float hitDamage);
    // Drops a curved flight in progress (with its landing marker).
    void DropCurvedFlight();
    // An instance of `prefab` from the pool at `position` under `parent`, reset and playing, back
    // in the pool once its particles have played (3 s without any), whether or not this projectile
    // still exists. Null without a pool or when the pool makes none.
    static Host::GameObject* PlayPooledEffect(Host::Template* prefab, Host::Vector3 position, Host::Transform* parent);
    // Counts one physics step; true (the projectile ended) once `lifetime` seconds are reached.
    bool Expire(float lifetime);
    float lifetimeTimer = 0;
    bool ended = false;

private:
    static const Host::TypeRegistration reflection_;
    static Host::Routine DestroyEffectAfterPlay(Host::Ref<Host::GameObject> effect, float duration);
    void ReleaseCircleWarning();

    Host::Ref<Host::Rigidbody> rb;
    bool useHorizontalAcceleration = false;
    float horizontalCurrentSpeed = 0;
    float horizontalFlightHeight = 0;
    Host::Vector3 horizontalFlightDirection;
    Host::Ref<Host::GameObject> horizontalTarget;
    bool horizontalIsTracking = true;
    std::optional<BezierProjectile> bezierProjectile;
    Host::Ref<Host::GameObject> circleWarning;
    Host::Ref<Host::GameObject> _effectInstance;
};
