// Host::CharacterJoint: the joint of a ragdoll bone to the body it hangs from (or to the world,
// with none). The bone turns about `axis` (its twist, between the low and high limits) and swings
// that axis towards `swingAxis` and the axis across both, each within its limit; the solver holds
// the anchor points together. Limits in degrees; `anchor` and the axes in the bone's local space.
// Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/physics/Rigidbody.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool v);

    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 a);
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 a);
    Vector3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(Vector3 a);
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    // Kept within -177 to 177 degrees, low at most high.
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    // Kept within 0 to 177 degrees.
    void SetSwingLimits(float swing1, float swing2);

    // Settings changed since the solver made the joint: it makes it again at the next step.
    unsigned revision() const { return revision_; }

private:
    HOST_REFLECTED;
    Ref<Rigidbody> connectedBody_;
    bool enableCollision_ = false;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::right();
    Vector3 swingAxis_ = Vector3::up();
    float lowTwistLimit_ = -20.0f;
    float highTwistLimit_ = 70.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
    unsigned revision_ = 0;
};

}  // namespace Host
