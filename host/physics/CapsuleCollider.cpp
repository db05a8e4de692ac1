/*
 * Places a capsule in the world as a core segment between two points with a radius round it,
 * worked out from the stored sizes, the chosen axis and the object's scale.
 */
#include "host/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "host/object/Transform.h"

namespace Host {

const TypeRegistration CapsuleCollider::reflection_ =
    RegisterType<CapsuleCollider>("Host.CapsuleCollider")
        .Base<Collider>()
        .Module("Host")
        .Field("radius", &CapsuleCollider::radius_, Visibility::Private)
        .Field("height", &CapsuleCollider::height_, Visibility::Private)
        .Field("direction", &CapsuleCollider::direction_, Visibility::Private);

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    SizeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    SizeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // The axis plays no part in HasPositiveSize, so the empty-size warning is not armed again.
    if (axis >= 0 && axis <= 2) direction_ = axis;
}

WorldShape CapsuleCollider::Place(const Transform& t) const {
    const Vector3 s = t.lossyScale();
    const float scale[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    // A stored axis out of range (from a file) reads as the default, upright.
    const int axis = (direction_ >= 0 && direction_ <= 2) ? direction_ : 1;
    // The cross-section has to stay round, so the larger scale of the two axes across the capsule
    // sets the radius. For axis 1 these are 2 and 0, that is z and x.
    const float r = radius_ * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float h = height_ * scale[axis];
    if (r <= 0.0f || h <= 0.0f) return {};
    const Vector3 local[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    const Vector3 along = t.rotation() * local[axis];
    // Shorter than its width, a capsule is a ball.
    const float halfCore = std::max(0.0f, h * 0.5f - r);
    const Vector3 c = t.TransformPoint(center());
    // Unscaled, height 2 and radius 0.5 give a halfCore of 0.5; the end balls add 0.5 each, which
    // makes up the full height.
    return WorldShape::Capsule(c - along * halfCore, c + along * halfCore, r);
}

}  // namespace Host
