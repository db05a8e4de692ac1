// Host::Rigidbody: a body that the physics step moves: velocity, spin, gravity and forces
// integrated at the fixed step, unless kinematic (then only its transform moves it). Its colliders
// (on its object and below) move with it. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/physics/ForceMode.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class Rigidbody : public Component {
public:
    Rigidbody();

    // Metres per second, world space.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    // Radians per second about the vector's direction, world space.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 w) { angularVelocity_ = w; }
    float mass() const { return mass_; }
    // Kept above zero: forces are divided by it.
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool v) { isKinematic_ = v; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool v) { useGravity_ = v; }
    // Off: the body's colliders take no part in overlaps, triggers or collisions.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool v) { detectCollisions_ = v; }

    Vector3 position() const;
    void SetPosition(Vector3 p);

    // Ignored by a kinematic body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, full at the centre and fading to nothing at
    // `explosionRadius` (0: no fading and no limit). The push is aimed from a point
    // `upwardsModifier` metres below the centre, which lifts bodies beside it.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // One fixed step of `dt` seconds under `gravity` (the physics step calls it).
    void Integrate(float dt, Vector3 gravity);

private:
    HOST_REFLECTED;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    // Forces and accelerations given since the last step.
    Vector3 force_;
    Vector3 acceleration_;
};

}  // namespace Host
