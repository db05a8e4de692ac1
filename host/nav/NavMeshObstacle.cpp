#include "host/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "host/nav/NavWorld.h"
#include "host/object/Transform.h"

namespace Host {

namespace {
const EnumRegistration kShape = RegisterEnum<NavMeshObstacleShape>("Host.NavMeshObstacleShape")
                                    .Value("Capsule", NavMeshObstacleShape::Capsule)
                                    .Value("Box", NavMeshObstacleShape::Box);
// Sides of the polygon that stands in for a capsule's circle.
constexpr int kCircleSides = 12;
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
    const Transform& t = *transform();
    NavCarve carve;
    if (shape_ == NavMeshObstacleShape::Box) {
        if (size_.x <= 0.0f || size_.y <= 0.0f || size_.z <= 0.0f) return std::nullopt;
        const Vector3 h = size_ * 0.5f;
        float lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < 8; ++i) {
            const Vector3 p = t.TransformPoint({center_.x + ((i & 1) ? h.x : -h.x), center_.y + ((i & 2) ? h.y : -h.y),
                                                center_.z + ((i & 4) ? h.z : -h.z)});
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        // The footprint is the box turned about the vertical only; a tilted box carves its upright hull.
        const Vector3 c = t.TransformPoint(center_);
        const Vector3 ax = t.TransformVector({h.x, 0, 0}), az = t.TransformVector({0, 0, h.z});
        const Vector3 fx{ax.x, 0, ax.z}, fz{az.x, 0, az.z};
        carve.footprint = {c - fx - fz, c - fx + fz, c + fx + fz, c + fx - fz};
        carve.minY = lo;
        carve.maxY = hi;
    } else {
        const Vector3 scale = t.lossyScale();
        // The polygon's sides touch the circle, so it covers all of it.
        const float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.z)) / std::cos(3.14159265f / kCircleSides);
        const float height = height_ * std::abs(scale.y);
        if (r <= 0.0f || height <= 0.0f) return std::nullopt;
        const Vector3 c = t.TransformPoint(center_);
        for (int i = 0; i < kCircleSides; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kCircleSides;
            carve.footprint.push_back({c.x + r * std::cos(a), c.y, c.z + r * std::sin(a)});
        }
        carve.minY = c.y - height * 0.5f;
        carve.maxY = c.y + height * 0.5f;
    }
    return carve;
}

}  // namespace Host
