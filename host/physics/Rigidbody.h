// Host::Rigidbody: a body that the physics step moves: the solver integrates its velocity, spin,
// gravity and forces at the fixed step, and its solid colliders (on its object and below, up to
// the next body) push it off what they touch. A kinematic body is moved only by its transform (or
// MovePosition and MoveRotation): it pushes the bodies in its way, and stops at the solid colliders
// without a body (walls, ground, standing scenery) that its move heads into, sliding on along them;
// a move of more than 5 m in one step places it without meeting anything. Main thread.
#pragma once

#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/physics/ForceMode.h"
#include "host/physics/RigidbodyConstraints.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class Solver;

class Rigidbody : public Component {
public:
    Rigidbody();

    // Metres per second, world space.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v);
    // Radians per second about the vector's direction, world space.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 w);
    float mass() const { return mass_; }
    // Kilograms; a value that is not above zero (or not finite) is warned about once and the mass
    // kept at the smallest the solver takes.
    void SetMass(float m);
    // Slowing of the velocity and of the spin, per second (0: none).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool v);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool v);
    // Off: the body's colliders take no part in overlaps, triggers or collisions.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool v) { detectCollisions_ = v; }
    RigidbodyConstraints constraints() const { return static_cast<RigidbodyConstraints>(constraints_); }
    void SetConstraints(RigidbodyConstraints c);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Where the body is to be after the next step: a kinematic body moves there during the step,
    // pushing what is in its way; a dynamic one is placed there.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Ignored by a kinematic body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // A turn about the vector's direction, world space; read as AddForce reads its vector, with the
    // body's inertia in place of its mass.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, full at the centre and fading to nothing at
    // `explosionRadius` (0: no fading and no limit). The push is aimed from a point
    // `upwardsModifier` metres below the centre, which lifts bodies beside it.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // A body at rest long enough sleeps: the solver skips it until something touches it, or a
    // call here moves it or gives it speed or force.
    bool IsSleeping() const { return sleeping_ && !wake_; }
    // The velocity the body had as the last step began (the speed of the touches it reported).
    Vector3 velocityBeforeStep() const { return velocityBeforeStep_; }
    void Sleep();
    void WakeUp();

private:
    friend class Solver;
    HOST_REFLECTED;
    void Wake() { wake_ = true; }

    Vector3 velocity_;
    Vector3 angularVelocity_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    int constraints_ = 0;
    // Forces, torques and accelerations given since the last step; the solver takes them.
    Vector3 force_;
    Vector3 acceleration_;
    Vector3 torque_;
    Vector3 angularAcceleration_;
    // Impulses and velocity changes of torque mode, waiting for the solver's inertia.
    Vector3 torqueImpulse_;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    // The solver's state as of its last step, and what was asked of it since.
    bool sleeping_ = false;
    Vector3 velocityBeforeStep_;
    // The body's place in the solver's list of this step; -1 when it takes no part.
    int solverSlot_ = -1;
    bool wake_ = false, sleep_ = false;
};

}  // namespace Host
