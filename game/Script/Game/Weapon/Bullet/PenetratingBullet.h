// PenetratingBullet: one projectile of the piercing fan. It flies straight at a fixed height for
// its lifetime, whatever it meets: it damages every unit of the other side it passes through,
// each once per flight, plays its hit effect on the ground and flies on. At its end it goes back
// to its pool (destroyed when there is none). Main thread.
#pragma once

#include <unordered_set>

#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "host/render/TrailRenderer.h"

class PenetratingBullet : public Bullet {
public:
    // Along `direction` (flattened, normalised; zero when too short) at `speed` metres per second.
    void StartStraightFlight(Host::Vector3 direction, float speed);
    // Clears the flight, the trail and the body's motion.
    void ResetPenetratingBullet();
    Host::Vector3 Direction() const { return flyDirection; }
    float Speed() const { return flySpeed; }
    bool IsFlying() const { return isFlying; }
    // Damage without a critical roll, a plain number and the Hit state; the projectile flies on.
    void Trigger(Unit* unit, float hitDamage) override;
    void DestroyObject() override;

    // Set by the firing weapon.
    float lifetime = 3;  // seconds
    float flightHeight = 1.5f;
    // Set per scene object (the object's own trail when not set).
    Host::Ref<Host::TrailRenderer> trailRenderer;
    float penetratingTrailTime = 0.3f;  // seconds

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Host::Collider* other) override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine DelayedTrailSetup();

    Host::Vector3 flyDirection;
    float flySpeed = 0;
    float lifeTimer = 0;
    bool isFlying = false;
    // Instance ids of the scene objects damaged in this flight.
    std::unordered_set<int> damagedTargets;
    Host::RoutineHandle trailSetup;
};
