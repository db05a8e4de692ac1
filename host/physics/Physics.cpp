#include "host/physics/Physics.h"

#include <algorithm>
#include <optional>

#include "host/object/GameObject.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsWorld.h"

namespace Host {

namespace {

bool InMask(const Collider* c, int layerMask) {
    const int layer = c->gameObject()->layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// Every collider on a layer of `mask` that a sphere of `radius` (0: a ray) meets on its way.
std::vector<RaycastHit> Sweep(Vector3 origin, float radius, Vector3 direction, float maxDistance, int mask) {
    std::vector<RaycastHit> hits;
    PhysicsWorld* world = PhysicsWorld::Current();
    const float len = direction.Magnitude();
    if (!world || !(len > 0.0f) || !(maxDistance >= 0.0f) || radius < 0.0f) return hits;
    const Vector3 dir = direction / len;
    for (const auto& p : world->PlaceColliders()) {
        if (!InMask(p.collider, mask)) continue;
        if (auto h = Shapes::Cast(p.shape, origin, dir, maxDistance, radius))
            hits.push_back({h->point, h->normal, h->distance, p.collider});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Nearest(std::vector<RaycastHit> hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : Vector3::zero();
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetIgnoreLayers(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->IgnoresLayers(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return Nearest(Sweep(origin, 0.0f, direction, maxDistance, layerMask), hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    return Sweep(origin, 0.0f, direction, maxDistance, layerMask);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask) {
    return Nearest(Sweep(origin, radius, direction, maxDistance, layerMask), hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask) {
    std::vector<Collider*> out;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world || radius < 0.0f) return out;
    const WorldShape probe = WorldShape::Sphere(position, radius);
    for (const auto& p : world->PlaceColliders())
        if (InMask(p.collider, layerMask) && Shapes::Overlaps(p.shape, probe)) out.push_back(p.collider);
    return out;
}

}  // namespace Host
