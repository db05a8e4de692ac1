/*
 * Holds the state of a simulated body and takes requests to change it; the integration itself
 * happens in the solver that PhysicsWorld runs. Setters write a value at once, while forces, move
 * targets and sleep requests wait in members. Position and rotation are not stored here but read
 * from and written to the object's transform. Most vector inputs pass one finiteness check first,
 * and a refused one leaves the body as it was.
 */
#include "host/physics/Rigidbody.h"

#include <cmath>

#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/WorldShape.h"

namespace Host {

// The fields bind the members directly, so a value set through them skips the checks in the
// setters.
const TypeRegistration Rigidbody::reflection_ =
    RegisterType<Rigidbody>("Host.Rigidbody")
        .Base<Component>()
        .Module("Host")
        .Field("mass", &Rigidbody::mass_, Visibility::Private)
        .Field("drag", &Rigidbody::drag_, Visibility::Private)
        .Field("angularDrag", &Rigidbody::angularDrag_, Visibility::Private)
        .Field("isKinematic", &Rigidbody::isKinematic_, Visibility::Private)
        .Field("useGravity", &Rigidbody::useGravity_, Visibility::Private)
        .Field("detectCollisions", &Rigidbody::detectCollisions_, Visibility::Private)
        .Field("constraints", &Rigidbody::constraints_, Visibility::Private);

namespace {
// Non-finite input is refused where it is given: one warning naming the object and the call.
bool Accept(const Rigidbody& body, Vector3 v, const char* what) {
    if (Shapes::IsFinite(v)) return true;
    Log::Warning("[Host.Rigidbody] " + body.name() + ": " + what + " is not finite; it is ignored");
    return false;
}
}  // namespace

Rigidbody::Rigidbody() {
    // With no running host there is no world, and the body stays unregistered.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Accept(*this, v, "the velocity")) return;
    velocity_ = v;
    Wake();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Accept(*this, w, "the angular velocity")) return;
    angularVelocity_ = w;
    Wake();
}

void Rigidbody::SetMass(float m) {
    // The solver warns about and clamps a mass it cannot take, also one from a scene file.
    mass_ = m;
    Wake();
}

void Rigidbody::SetDrag(float d) {
    // Negative, infinite and NaN drag all become 0, so -0.5 is stored as 0.
    drag_ = std::isfinite(d) && d > 0.0f ? d : 0.0f;
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::isfinite(d) && d > 0.0f ? d : 0.0f;
}

void Rigidbody::SetIsKinematic(bool v) {
    isKinematic_ = v;
    Wake();
}

void Rigidbody::SetUseGravity(bool v) {
    useGravity_ = v;
    Wake();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = static_cast<int>(c);
    Wake();
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (!Accept(*this, p, "the position")) return;
    transform()->SetPosition(p);
    Wake();
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::SetRotation(Quaternion q) {
    transform()->SetRotation(q);
    Wake();
}

// Only records the target: the transform keeps its place here, unlike in SetPosition, and a later
// call replaces a target still waiting.
void Rigidbody::MovePosition(Vector3 p) {
    if (!Accept(*this, p, "the position to move to")) return;
    movePosition_ = p;
    hasMovePosition_ = true;
    Wake();
}

void Rigidbody::MoveRotation(Quaternion q) {
    moveRotation_ = q.Normalized();
    hasMoveRotation_ = true;
    Wake();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The kinematic test comes first, so such a body drops even a non-finite force without a
    // warning.
    if (isKinematic_ || !Accept(*this, force, "the force")) return;
    // A zero, negative or NaN mass counts as 1, which keeps the impulse division valid.
    const float mass = mass_ > 0.0f ? mass_ : 1.0f;
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        // Changes velocity immediately: an impulse of 4 on a mass of 2 adds 2.
        case ForceMode::Impulse: velocity_ += force / mass; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
    Wake();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_ || !Accept(*this, torque, "the torque")) return;
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration: angularAcceleration_ += torque; break;
        // Summed for later, unlike a linear impulse, which AddForce turns into velocity at once.
        case ForceMode::Impulse: torqueImpulse_ += torque; break;
        case ForceMode::VelocityChange: angularVelocity_ += torque; break;
    }
    Wake();
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 at = position();
    const float distance = Vector3::Distance(at, explosionPosition);
    // A radius of zero or less means no range limit and no falloff.
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // Linear falloff: at distance 4 of radius 10, 0.6 of the force remains; at the edge, none.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // The modifier lowers only the aiming point, not the distance above. For a body at (4,0,0), a
    // blast at the origin and a modifier of 3, this gives (4,3,0), normalized to (0.8,0.6,0).
    Vector3 away = at - (explosionPosition - Vector3::up() * upwardsModifier);
    // A body exactly at the aiming point is thrown straight up.
    away = away.SqrMagnitude() > 0.0f ? away.Normalized() : Vector3::up();
    AddForce(away * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
    // Sleep and WakeUp each clear the other's flag, so the later call wins.
    sleep_ = true;
    wake_ = false;
}

void Rigidbody::WakeUp() {
    Wake();
    sleep_ = false;
}

}  // namespace Host
