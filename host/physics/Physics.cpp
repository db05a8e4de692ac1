/*
 * Answers the scene queries and forwards the settings to the current PhysicsWorld. Casts all end
 * in Sweep, a ray being a sphere of radius 0, and overlaps all end in Overlap; both walk the
 * world's placed colliders through ForEachSeen, which applies the layer mask and the trigger
 * choice. Forms that return a vector fill a new one, while the single-hit and NonAlloc forms work
 * in buffers kept per thread and copy the outcome to the caller.
 */
#include "host/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/object/GameObject.h"
#include "host/physics/Collider.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Solver.h"

namespace Host {

namespace {

// The range test must come before the shift, as shifting by a negative count or by 32 and more is
// undefined. With DefaultRaycastLayers, which is ~4, layer 2 shifts down to a 0 bit and is left
// out.
bool InMask(const Collider* c, int layerMask) {
    const int layer = c->gameObject()->layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// Calls `fn` on each placed collider the query sees, in creation order.
template <typename Fn>
void ForEachSeen(PhysicsWorld& world, int mask, QueryTriggerInteraction triggers, Fn&& fn) {
    // Collide and Ignore override the world's setting; only UseGlobal consults it.
    const bool seeTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && world.queriesHitTriggers());
    for (const auto& p : world.PlaceColliders()) {
        if (!InMask(p.collider, mask) || (p.collider->isTrigger() && !seeTriggers)) continue;
        fn(p);
    }
}

// Every collider on a layer of `mask` that a sphere of `radius` (0: a ray) meets on its way,
// nearest first, into `hits` (emptied first).
void Sweep(Vector3 origin, float radius, Vector3 direction, float maxDistance, int mask,
           QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    hits.clear();
    PhysicsWorld* world = PhysicsWorld::Current();
    const float len = direction.Magnitude();
    // The comparisons are negated so that a NaN is refused too, where `len <= 0` would let it
    // pass. An infinite maxDistance is accepted, being the default, but an infinite direction
    // cannot be brought to unit length.
    if (!world || !(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f) || !(radius >= 0.0f)) return;
    // With a unit direction, maxDistance and the hit distances are in world units: (0, 0, 5)
    // reaches no further than (0, 0, 1).
    const Vector3 dir = direction / len;
    ForEachSeen(*world, mask, triggers, [&](const PhysicsWorld::Placed& p) {
        // A mesh has an empty shape, so it needs its own cast. The static_cast relies on IsMesh
        // being true only for a MeshCollider; another class returning true would make it
        // undefined.
        const std::optional<ShapeHit> h =
            p.collider->IsMesh()
                ? Solver::CastMesh(static_cast<const MeshCollider&>(*p.collider), origin, dir, maxDistance, radius)
                : Shapes::Cast(p.shape, origin, dir, maxDistance, radius);
        if (h) hits.push_back({h->point, h->normal, h->distance, p.collider});
    });
    // Stable, so that colliders at equal distance stay in creation order and SphereCast picks the
    // earliest of them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// The colliders on a layer of `mask` that touch `probe`, in creation order, into `out`.
void Overlap(const WorldShape& probe, int mask, QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    PhysicsWorld* world = PhysicsWorld::Current();
    // The probe builders signal a negative or NaN size with an empty shape, which ends here. The
    // list is already cleared, so a reused buffer cannot show the previous call's colliders.
    if (!world || probe.IsEmpty() || !Shapes::IsFinite(probe)) return;
    ForEachSeen(*world, mask, triggers, [&](const PhysicsWorld::Placed& p) {
        if (p.Meets(probe)) out.push_back(p.collider);
    });
}

// Zero half extents are let through; a negative or NaN one gives the empty shape. The orientation
// is normalized so that the axes have unit length and the half extents alone set the size.
WorldShape BoxProbe(Vector3 center, Vector3 halfExtents, Quaternion orientation) {
    if (!(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f)) return {};
    const Quaternion q = orientation.Normalized();
    const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    return WorldShape::Box(center, axes, halfExtents);
}

WorldShape SphereProbe(Vector3 position, float radius) {
    return radius >= 0.0f ? WorldShape::Sphere(position, radius) : WorldShape{};
}

// The buffers of the non-allocating forms, kept from call to call.
thread_local std::vector<RaycastHit> hitScratch;
// Refilled by the next overlap on the same thread, so results are copied out before returning and
// no reference to the buffer may be handed to a caller.
thread_local std::vector<Collider*> colliderScratch;

// Returns the number written, not the number found: 5 hits into 3 slots write the first 3 and
// return 3, so a full buffer may mean that more were met. Slots past the count keep their old
// contents.
template <typename T>
int CopyInto(const std::vector<T>& from, std::span<T> to) {
    const std::size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    return static_cast<int>(n);
}

}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Without a host this is zero, not the usual downward pull.
    return w ? w->gravity() : Vector3::zero();
}

void Physics::SetGravity(Vector3 g) {
    // With no host running the value is dropped, not kept for the next one.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetIgnoreLayers(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->IgnoresLayers(layer1, layer2);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Without a world the answer is true, matching the setting of a new host.
    return !w || w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool v) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetQueriesHitTriggers(v);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      Triggers triggers) {
    return SphereCast(origin, 0.0f, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            Triggers triggers) {
    return SphereCastAll(origin, 0.0f, direction, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, Triggers triggers) {
    return SphereCastNonAlloc(origin, 0.0f, direction, results, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, Triggers triggers) {
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, hitScratch);
    // On a miss `hit` keeps whatever the caller had in it, so the return value has to be tested
    // first.
    if (hitScratch.empty()) return false;
    hit = hitScratch.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, Triggers triggers) {
    std::vector<RaycastHit> hits;
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                                float maxDistance, int layerMask, Triggers triggers) {
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, hitScratch);
    // Sweep has sorted by distance already, so a short buffer holds the nearest hits.
    return CopyInto(hitScratch, results);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, Triggers triggers) {
    std::vector<Collider*> out;
    Overlap(SphereProbe(position, radius), layerMask, triggers, out);
    return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                   Triggers triggers) {
    Overlap(SphereProbe(position, radius), layerMask, triggers, colliderScratch);
    // Overlaps are not sorted by distance: a short buffer gets the colliders created first, which
    // need not be the nearest.
    return CopyInto(colliderScratch, results);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           Triggers triggers) {
    std::vector<Collider*> out;
    Overlap(BoxProbe(center, halfExtents, orientation), layerMask, triggers, out);
    return out;
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                Quaternion orientation, int layerMask, Triggers triggers) {
    // Here `results` comes before `orientation`, unlike in OverlapBox, because the orientation has
    // a default and the buffer has none.
    Overlap(BoxProbe(center, halfExtents, orientation), layerMask, triggers, colliderScratch);
    return CopyInto(colliderScratch, results);
}

}  // namespace Host
