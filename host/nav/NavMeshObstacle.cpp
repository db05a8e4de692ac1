/*
 * Computes the vertical prism that an obstacle takes out of the navigation mesh. The setters
 * notify nobody: NavWorld calls Carve again whenever it brings the mesh up to date and compares
 * the result with what it carved before, so a moved or reshaped obstacle shows up as a different
 * volume. Enabling and disabling only add or remove the obstacle there.
 */
#include "host/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/base/Mathf.h"
#include "host/nav/NavWorld.h"
#include "host/object/Transform.h"

namespace Host {

namespace {
const EnumRegistration kShape = RegisterEnum<NavMeshObstacleShape>("Host.NavMeshObstacleShape");
// Sides of the polygon that stands in for a capsule's circle.
constexpr int kCircleSides = 12;

// The convex outline, seen from above, of the corners of a box however it is turned.
void FlatHull(const Vector3 (&corners)[8], std::vector<Vector3>& out) {
    constexpr std::size_t kCorners = 8;
    Vector3 pts[kCorners];
    std::copy(corners, corners + kCorners, pts);
    // The chains below need the points in order of x, then z; the tie-break also puts corners that
    // coincide from above next to each other.
    std::sort(pts, pts + kCorners, [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive when o, a, b turn from +x towards +z. Zero or less means a is on the line, repeated
    // or inside, and the loops drop it.
    const auto cross = [](Vector3 o, Vector3 a, Vector3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    Vector3 hull[2 * kCorners];
    std::size_t k = 0;
    for (std::size_t i = 0; i < kCorners; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // Walks back from the second-last point to close the outline; `lower` stops it from popping
    // the finished first chain.
    for (std::size_t i = kCorners - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // The second chain ends on the starting point, so the last entry is dropped. An upright box
    // has eight corners but four distinct points from above, and gives a footprint of four.
    out.assign(hull, hull + (k > 1 ? k - 1 : k));
}
}  // namespace

const TypeRegistration NavMeshObstacle::reflection_ =
    RegisterType<NavMeshObstacle>("Host.NavMeshObstacle")
        .Base<Behaviour>()
        .Module("Host")
        .Field("shape", &NavMeshObstacle::shape_, Visibility::Private)
        .Field("center", &NavMeshObstacle::center_, Visibility::Private)
        .Field("size", &NavMeshObstacle::size_, Visibility::Private)
        .Field("radius", &NavMeshObstacle::radius_, Visibility::Private)
        .Field("height", &NavMeshObstacle::height_, Visibility::Private);

void NavMeshObstacle::OnEnable() {
    if (NavWorld* w = NavWorld::Current()) w->Add(*this);
}

void NavMeshObstacle::OnDisable() {
    if (NavWorld* w = NavWorld::Existing()) w->Remove(*this);
}

std::optional<NavCarve> NavMeshObstacle::Carve() const {
    NavCarve carve;
    if (!Carve(carve)) return std::nullopt;
    return carve;
}

bool NavMeshObstacle::Carve(NavCarve& carve) const {
    const Transform& t = *transform();
    // The caller may pass a volume used before, and the capsule branch appends to the footprint.
    carve.footprint.clear();
    if (shape_ == NavMeshObstacleShape::Box) {
        if (!IsFinite(size_) || !IsFinite(center_) || size_.x <= 0.0f || size_.y <= 0.0f || size_.z <= 0.0f)
            return false;
        Vector3 corners[8];
        BoxCorners(t, center_, size_, corners);
        // The heights span all eight corners, so a tilted box carves its full vertical extent over
        // its whole outline.
        float lo = INFINITY, hi = -INFINITY;
        for (const Vector3& p : corners) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        FlatHull(corners, carve.footprint);
        carve.minY = lo;
        carve.maxY = hi;
    } else {
        // Only scale and position count for a capsule; it stays upright however the object is
        // turned. A radius of 0.5 at scale 1 gives corners about 0.518 from the centre.
        const Vector3 scale = t.lossyScale();
        // The polygon's sides touch the circle, so it covers all of it.
        const float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.z)) / std::cos(Mathf::PI / kCircleSides);
        const float height = height_ * std::abs(scale.y);
        // Written as a negated test so that a NaN radius or height fails it too.
        if (!(r > 0.0f && height > 0.0f) || !std::isfinite(r) || !std::isfinite(height) || !IsFinite(center_))
            return false;
        const Vector3 c = t.TransformPoint(center_);
        for (int i = 0; i < kCircleSides; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kCircleSides;
            carve.footprint.push_back({c.x + r * std::cos(a), c.y, c.z + r * std::sin(a)});
        }
        carve.minY = c.y - height * 0.5f;
        carve.maxY = c.y + height * 0.5f;
    }
    // A transform that is not a number carves nothing rather than garbage.
    for (const Vector3& p : carve.footprint)
        if (!IsFinite(p)) return false;
    if (!std::isfinite(carve.minY) || !std::isfinite(carve.maxY)) return false;
    return true;
}

}  // namespace Host
