/*
 * Exposes the radius to the reflection system under its registered name and turns radius, centre
 * and object scale into a world-space ball.
 */
#include "host/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "host/object/Transform.h"

namespace Host {

const TypeRegistration SphereCollider::reflection_ =
    RegisterType<SphereCollider>("Host.SphereCollider")
        .Base<Collider>()
        .Module("Host")
        .Field("radius", &SphereCollider::radius_, Visibility::Private);

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    SizeChanged();
}

WorldShape SphereCollider::Place(const Transform& t) const {
    const Vector3 s = t.lossyScale();
    const float r = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // A radius of 0.5 under scale (1, -3, 2) gives 1.5; a zero scale or a negative radius gives
    // the empty shape.
    if (r <= 0.0f) return {};
    return WorldShape::Sphere(t.TransformPoint(center()), r);
}

}  // namespace Host
