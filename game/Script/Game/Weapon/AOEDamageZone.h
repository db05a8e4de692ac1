// AOEDamageZone: the short-lived sphere that spreads a third harvest swing to the resources around
// its main target. Taken from the pool by the hero and set up once per use; it damages every other
// hittable resource the hammer can break once, found by trigger contact and by one overlap query a
// frame after set-up, and goes back to the pool at the end of its lifetime. Main thread.
#pragma once

#include <vector>

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/physics/SphereCollider.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class PlayerBehaviour;
class ResourceBehavicour;

class AOEDamageZone : public Host::Behaviour {
public:
    // Radius of the trigger ball the zone adds when its template has none.
    static constexpr float kDefaultRadius = 3;

    // Sets the zone up for one use: the hero whose hammer level gates the damage, the damage
    // (rounded half to even when dealt) and the resource it spares (may be null).
    void Initialize(PlayerBehaviour* player, float aoeDamage, ResourceBehavicour* mainTarget);
    // Waits one frame, then damages the resources already inside.
    Host::Routine DetectResourcesAfterFrame();

    float Damage() const { return damage; }
    // How many times the zone was set up (a use's owner tells its own use from a later one).
    int UseCount() const { return useCount; }

    // Set per template: seconds of one use, and whether the zone ends by itself after them.
    float lifetime = 0.5f;
    bool autoDestroy = true;

protected:
    void OnTriggerEnter(Host::Collider* other) override;

private:
    static const Host::TypeRegistration reflection_;
    // The zone's end: back to the pool when a pool handed it out, else destroyed.
    Host::Routine EndAfterLifetime();
    // The rule shared by contact and query; `contact` picks the log lines.
    void DamageResource(ResourceBehavicour* resource, bool contact);

    std::vector<Host::Ref<ResourceBehavicour>> damagedTargets;
    float damage = 0;
    Host::Ref<PlayerBehaviour> owner;
    Host::Ref<ResourceBehavicour> excludeTarget;
    Host::Ref<Host::SphereCollider> sphere;
    Host::RoutineHandle endRoutine, detectRoutine;
    int useCount = 0;
};
