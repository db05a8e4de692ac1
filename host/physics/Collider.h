// Host::Collider: the base of the volumes the physics step tests each fixed step (sphere, capsule,
// box). A collider follows its object's transform; as a trigger it reports overlaps, otherwise it
// is solid and reports touches with moving bodies. Main thread.
//
// A trigger pair enters on the first step it overlaps (also when a collider is switched on, added
// or made a trigger over another), stays on every later step, and exits on the step after the two
// part, one is switched off or its object deactivated. Partners of a destroyed collider get their
// exit as it goes, each only when it heard the enter: a collider destroyed inside a callback before
// its pair's enter came gives neither. Callbacks reach the behaviours of the collider's own object
// while it is active.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/physics/PhysicMaterial.h"
#include "host/physics/WorldShape.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class Rigidbody;

class Collider : public Behaviour {
public:
    Collider();

    bool IsScript() const override { return false; }

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }
    // Centre of the volume in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value) { center_ = value; }

    // The surface's friction and bounciness.
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m) { material_ = m; }
    // A surface of triangles, which the solver and the queries test on their own (its
    // ShapeInWorld is empty).
    virtual bool IsMesh() const { return false; }

    // The body that moves this collider: one on its object or on an ancestor; null for none.
    Rigidbody* attachedRigidbody() const;

    // The point of this collider nearest to `position` (`position` itself when inside, and for a
    // disabled or empty collider).
    Vector3 ClosestPoint(Vector3 position) const;

    // The volume where the transform places it now; empty for a zero or negative size, and for a
    // placement that is not finite (each warned about once until the size changes).
    WorldShape ShapeInWorld() const;

protected:
    // The volume in world space from the object's placement; empty when the size is not positive.
    virtual WorldShape Place(const Transform& t) const = 0;
    // The stored size allows a volume.
    virtual bool HasPositiveSize() const = 0;
    // A size setter ran: a size that is still not positive is warned about again.
    void SizeChanged() { warnedEmpty_ = false; }

private:
    HOST_REFLECTED;
    bool isTrigger_ = false;
    Vector3 center_;
    PhysicMaterial material_;
    mutable bool warnedEmpty_ = false;
};

}  // namespace Host
