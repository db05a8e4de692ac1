/*
 * Holds the settings of a joint and hands the joint to the current physics world when it is
 * constructed. The setters do no solving: each stores its values and raises revision_, the count
 * by which the solver learns that the joint it made is out of date.
 */
#include "host/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "host/physics/PhysicsWorld.h"

namespace Host {

const TypeRegistration CharacterJoint::reflection_ =
    RegisterType<CharacterJoint>("Host.CharacterJoint")
        .Base<Component>()
        .Module("Host")
        .Field("connectedBody", &CharacterJoint::connectedBody_, Visibility::Private)
        .Field("enableCollision", &CharacterJoint::enableCollision_, Visibility::Private)
        .Field("anchor", &CharacterJoint::anchor_, Visibility::Private)
        .Field("axis", &CharacterJoint::axis_, Visibility::Private)
        .Field("swingAxis", &CharacterJoint::swingAxis_, Visibility::Private)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit_, Visibility::Private)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit_, Visibility::Private)
        .Field("swing1Limit", &CharacterJoint::swing1Limit_, Visibility::Private)
        .Field("swing2Limit", &CharacterJoint::swing2Limit_, Visibility::Private);

namespace {
constexpr float kLimit = 177.0f;

// Finiteness is tested first because std::clamp would let a NaN through. An infinite limit
// therefore becomes 0, not the widest angle.
float Clamped(float degrees, float low, float high) {
    return std::isfinite(degrees) ? std::clamp(degrees, low, high) : 0.0f;
}
}  // namespace

CharacterJoint::CharacterJoint() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

// Out of line, so that the type's registration comes with every program that uses the type.
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // Raised even when the same body is set again, so a repeated call also has the joint remade.
    ++revision_;
}

void CharacterJoint::SetEnableCollision(bool v) {
    enableCollision_ = v;
    ++revision_;
}

void CharacterJoint::SetAnchor(Vector3 a) {
    anchor_ = a;
    ++revision_;
}

void CharacterJoint::SetAxis(Vector3 a) {
    axis_ = a;
    ++revision_;
}

void CharacterJoint::SetSwingAxis(Vector3 a) {
    swingAxis_ = a;
    ++revision_;
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    lowTwistLimit_ = Clamped(low, -kLimit, kLimit);
    // The low limit wins when the two cross: (50, 10) is stored as (50, 50). It must be clamped
    // first, as the high limit is compared with the stored value.
    highTwistLimit_ = std::max(lowTwistLimit_, Clamped(high, -kLimit, kLimit));
    ++revision_;
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    // A swing limit is a size without a sign, so -30 becomes 0 and 200 becomes 177.
    swing1Limit_ = Clamped(swing1, 0.0f, kLimit);
    swing2Limit_ = Clamped(swing2, 0.0f, kLimit);
    ++revision_;
}

}  // namespace Host
