#include "host/physics/Rigidbody.h"

#include <algorithm>

#include "host/base/Quaternion.h"
#include "host/object/Transform.h"
#include "host/physics/PhysicsWorld.h"

namespace Host {

namespace {
constexpr float kMinimumMass = 1e-7f;
}

const TypeRegistration Rigidbody::reflection_ =
    RegisterType<Rigidbody>("Host.Rigidbody")
        .Base<Component>()
        .Module("Host")
        .Field("mass", &Rigidbody::mass_, Visibility::Private)
        .Field("isKinematic", &Rigidbody::isKinematic_, Visibility::Private)
        .Field("useGravity", &Rigidbody::useGravity_, Visibility::Private)
        .Field("detectCollisions", &Rigidbody::detectCollisions_, Visibility::Private);

Rigidbody::Rigidbody() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

void Rigidbody::SetMass(float m) {
    mass_ = std::max(m, kMinimumMass);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::SetPosition(Vector3 p) {
    transform()->SetPosition(p);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    const float mass = std::max(mass_, kMinimumMass);
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 at = position();
    const float distance = Vector3::Distance(at, explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    Vector3 away = at - (explosionPosition - Vector3::up() * upwardsModifier);
    // A body exactly at the aiming point is thrown straight up.
    away = away.SqrMagnitude() > 0.0f ? away.Normalized() : Vector3::up();
    AddForce(away * (explosionForce * falloff), mode);
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
    const Vector3 force = force_, acceleration = acceleration_;
    force_ = acceleration_ = Vector3::zero();
    if (isKinematic_) return;
    Vector3 a = acceleration + force / std::max(mass_, kMinimumMass);
    if (useGravity_) a += gravity;
    velocity_ += a * dt;
    Transform* t = transform();
    t->SetPosition(t->position() + velocity_ * dt);
    const float spin = angularVelocity_.Magnitude();
    if (spin > 0.0f)
        t->SetRotation(Quaternion::AngleAxis(spin * dt * Mathf::Rad2Deg, angularVelocity_ / spin) * t->rotation());
}

}  // namespace Host
