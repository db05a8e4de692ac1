// Host::Physics: the running host's physics settings (gravity, which layers interact) and the
// scene queries (rays, sphere casts, sphere overlaps). Queries test the enabled colliders, triggers
// included, where their transforms are now. Main thread; with no host running, queries find nothing.
#pragma once

#include <vector>

#include "host/base/Mathf.h"
#include "host/base/Vector3.h"
#include "host/physics/RaycastHit.h"

namespace Host {

class Collider;

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Metres per second squared; (0, -9.81, 0) on a new host.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // Stops (or restores) overlaps, triggers and collisions between colliders on layers a and b.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest collider on a layer of `layerMask` that the ray from `origin` along `direction`
    // meets within `maxDistance`. Colliders the ray starts inside are not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    // Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);
    // As Raycast, for a sphere of `radius` swept from `origin`; the hit point is on the collider.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    // The colliders on a layer of `layerMask` that touch or lie within the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers);
};

}  // namespace Host
