/*
 * Turns the stored size and the object's transform into a box in world space, with its own axes
 * and half edges.
 */
#include "host/physics/BoxCollider.h"

#include <cmath>

#include "host/object/Transform.h"

namespace Host {

const TypeRegistration BoxCollider::reflection_ = RegisterType<BoxCollider>("Host.BoxCollider")
                                                      .Base<Collider>()
                                                      .Module("Host")
                                                      .Field("size", &BoxCollider::size_, Visibility::Private);

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    SizeChanged();
}

WorldShape BoxCollider::Place(const Transform& t) const {
    const Vector3 s = t.lossyScale();
    // The absolute value keeps a volume for a mirrored object: size 2 at scale -3 gives a half
    // edge of 3.
    const Vector3 half{std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f,
                       std::fabs(size_.z * s.z) * 0.5f};
    // HasPositiveSize reads only the stored size, so a box flattened by a zero scale is caught
    // here.
    if (half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) return {};
    const Quaternion q = t.rotation();
    const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    return WorldShape::Box(t.TransformPoint(center()), axes, half);
}

}  // namespace Host
