// Host::Physics: the running host's physics settings (gravity, which layers interact, whether
// queries see triggers) and the scene queries (rays, sphere casts, sphere and box overlaps, each
// as a list and into a caller's buffer). Queries test the enabled colliders where their transforms
// are now, which for bodies is where the solver's last step left them. Main thread; with no host
// running, queries find nothing.
#pragma once

#include <span>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Mathf.h"
#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"
#include "host/physics/RaycastHit.h"

namespace Host {

class Collider;

// Whether a query sees trigger colliders: as the host's setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
HOST_ENUM_NAMES(QueryTriggerInteraction, UseGlobal, Ignore, Collide);

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    using Triggers = QueryTriggerInteraction;

    // Metres per second squared; (0, -9.81, 0) on a new host.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // Stops (or restores) overlaps, triggers and collisions between colliders on layers a and b.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Whether queries told UseGlobal see triggers; true on a new host.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool v);

    // The nearest collider on a layer of `layerMask` that the ray from `origin` along `direction`
    // meets within `maxDistance`. Colliders the ray starts inside are not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers, Triggers triggers = Triggers::UseGlobal);
    // Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              Triggers triggers = Triggers::UseGlobal);
    // As RaycastAll into `results`, nearest first, as many as fit; returns how many were written.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                               Triggers triggers = Triggers::UseGlobal);
    // As Raycast, for a sphere of `radius` swept from `origin`; the hit point is on the collider.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           Triggers triggers = Triggers::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Mathf::Infinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 Triggers triggers = Triggers::UseGlobal);
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                                  float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                  Triggers triggers = Triggers::UseGlobal);
    // The colliders on a layer of `layerMask` that touch or lie within the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                Triggers triggers = Triggers::UseGlobal);
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers, Triggers triggers = Triggers::UseGlobal);
    // As OverlapSphere, for the box round `center` with half edges `halfExtents`, turned by
    // `orientation`.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(), int layerMask = AllLayers,
                                             Triggers triggers = Triggers::UseGlobal);
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                  Quaternion orientation = Quaternion::identity(), int layerMask = AllLayers,
                                  Triggers triggers = Triggers::UseGlobal);
};

}  // namespace Host
