// Host::CharacterJoint: the joint of a ragdoll bone to the body it hangs from, and whether the two
// bodies collide with each other. There is no solver (host/physics): the joint holds nothing, it
// keeps its settings for the code that switches ragdolls on and off. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/physics/Rigidbody.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class CharacterJoint : public Component {
public:
    ~CharacterJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body) { connectedBody_ = body; }
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool v) { enableCollision_ = v; }

private:
    HOST_REFLECTED;
    Ref<Rigidbody> connectedBody_;
    bool enableCollision_ = false;
};

}  // namespace Host
