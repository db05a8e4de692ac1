/*
 * Keeps the enabled colliders in registration order and answers which one lies under a ground
 * position. A lookup first compares squared distances with each bounding circle and runs the exact
 * polygon test only on those that pass. The three polygon tests count how many edges a ray towards
 * larger x crosses; an odd count means inside.
 */
#include "core/Runtime/UI/Component/PolygonResponseMgr.h"

#include <algorithm>
#include <cmath>

#include "core/Runtime/UI/Component/PolygonResponseCollider.h"
#include "host/loop/EngineLocal.h"

namespace Qor::UI {

PolygonResponseMgr* PolygonResponseMgr::GetInstance() {
    static Host::EngineLocal<PolygonResponseMgr> instance;
    return instance.Get();
}

void PolygonResponseMgr::RegisterResponseCollider(PolygonResponseCollider* collider) {
    if (!collider) return;
    // Handles of destroyed colliders are swept out here and on unregistering, while lookups merely
    // skip them.
    std::erase_if(mPolygonResponseCollider, [](const auto& ref) { return !ref; });
    if (std::find(mPolygonResponseCollider.begin(), mPolygonResponseCollider.end(), collider) ==
        mPolygonResponseCollider.end())
        mPolygonResponseCollider.emplace_back(collider);
}

void PolygonResponseMgr::UnregisterResponseCollider(PolygonResponseCollider* collider) {
    std::erase_if(mPolygonResponseCollider, [collider](const auto& ref) { return !ref || ref.Get() == collider; });
}

PolygonResponseCollider* PolygonResponseMgr::GetResponseCollider(Host::Vector2 worldPos) {
    for (const auto& ref : mPolygonResponseCollider) {
        PolygonResponseCollider* collider = ref.Get();
        // A collider whose polygon has not been projected yet still has radius 0 and is passed
        // over here.
        if (!collider || !(collider->SqrRadius > (worldPos - collider->Center).SqrMagnitude())) continue;
        const std::vector<Host::Vector2>& polygon = collider->GetPolygon();
        if (!polygon.empty() && PosInPolygon3(worldPos, polygon)) return collider;
    }
    return nullptr;
}

bool PolygonResponseMgr::PosInPolygon(Host::Vector2 p, std::span<const Host::Vector2> poly) {
    const std::size_t n = poly.size();
    bool inside = false;
    // j trails i by one, so the first edge joins the last vertex to the first. For an empty
    // polygon n - 1 wraps round, but the loop never runs.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Host::Vector2 a = poly[i], b = poly[j];
        // The first half holds only for edges whose ends lie on different sides of p.y, so the
        // division never meets b.y == a.y. A vertex level with p counts as above it for both its
        // edges, so a ray through it is not counted twice.
        if ((p.y < b.y) != (p.y < a.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

bool PolygonResponseMgr::PosInPolygon2(Host::Vector2 p, std::span<const Host::Vector2> poly) {
    const std::size_t n = poly.size();
    int crossings = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Host::Vector2 s = poly[k], e = poly[(k + 1) % n];
        // Here the lower end is excluded and the upper included, the reverse of the other two
        // tests, and a point exactly on the crossing counts, so results on the border can differ.
        if (p.y > std::min(s.y, e.y) && p.y <= std::max(s.y, e.y) && p.x <= std::max(s.x, e.x) && s.y != e.y) {
            if (std::fabs(s.x - e.x) < 0.001f || p.x <= (p.y - s.y) * (e.x - s.x) / (e.y - s.y) + s.x) ++crossings;
        }
    }
    return crossings % 2 == 1;
}

bool PolygonResponseMgr::PosInPolygon3(Host::Vector2 p, std::span<const Host::Vector2> poly) {
    const std::size_t n = poly.size();
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Host::Vector2 a = poly[i], b = poly[j];
        // The first test's comparison multiplied out to avoid dividing. Its direction flips with
        // the sign of b.y - a.y, hence the two branches. For p (1,2) and the edge a (4,4), b
        // (4,0), f is 0 and g is 12, so the edge is crossed.
        const float f = (p.y - a.y) * (b.x - a.x), g = (p.x - a.x) * (b.y - a.y);
        if (p.y < b.y) {
            if (a.y <= p.y && f > g) inside = !inside;
        } else if (p.y < a.y && f < g) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace Qor::UI
