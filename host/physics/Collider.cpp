/*
 * Gives the collider types their common part: joining the physics world, finding the body that
 * moves them and producing a checked world shape. ShapeInWorld asks the derived class for
 * HasPositiveSize, then Place, and passes on only an empty or a finite shape. Both of its warnings
 * share one flag, which SizeChanged clears.
 */
#include "host/physics/Collider.h"

#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"

namespace Host {

const TypeRegistration Collider::reflection_ = RegisterType<Collider>("Host.Collider")
                                                   .Base<Behaviour>()
                                                   .Module("Host")
                                                   .Field("isTrigger", &Collider::isTrigger_, Visibility::Protected)
                                                   .Field("center", &Collider::center_, Visibility::Protected)
                                                   .Field("material", &Collider::material_, Visibility::Protected);

Collider::Collider() {
    // The derived part is not constructed yet, so nothing reached from Add may call Place or
    // HasPositiveSize, which are pure virtual here.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    if (!isActiveAndEnabled()) return position;
    return Shapes::ClosestPoint(ShapeInWorld(), position);
}

WorldShape Collider::ShapeInWorld() const {
    if (!HasPositiveSize()) {
        if (!warnedEmpty_) {
            warnedEmpty_ = true;
            Log::Warning("[" + TypeName() + "] " + name() + " has a zero or negative size; it is treated as empty");
        }
        return {};
    }
    WorldShape shape = Place(*transform());
    // An empty result from Place, such as a box under a zero scale, passes through without a
    // warning.
    if (!shape.IsEmpty() && !Shapes::IsFinite(shape)) {
        if (!warnedEmpty_) {
            warnedEmpty_ = true;
            Log::Warning("[" + TypeName() + "] " + name() +
                         " has a place or size that is not finite; it is treated as empty");
        }
        return {};
    }
    return shape;
}

}  // namespace Host
