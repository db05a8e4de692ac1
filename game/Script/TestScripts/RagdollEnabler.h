// RagdollEnabler: switches a character between its animator and its ragdoll: the bodies, joints and
// colliders found under RagdollRoot when the component is created. Main thread.
#pragma once

#include <vector>

#include "host/anim/Animator.h"
#include "host/object/Component.h"
#include "host/object/Transform.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/reflect/TypeRegistration.h"

class RagdollEnabler : public Host::Behaviour {
public:
    Host::Ref<Host::Transform> RagdollRoot;
    bool StartRagdoll = false;

    // Animator off; the bones collide and fall under gravity from rest.
    void EnableRagdoll();
    // Animator on; the bones neither collide nor fall.
    void EnableAnimator();

    const std::vector<Host::Ref<Host::Rigidbody>>& Rigidbodies() const { return rigidbodies_; }
    const std::vector<Host::Ref<Host::CharacterJoint>>& Joints() const { return joints_; }
    const std::vector<Host::Ref<Host::Collider>>& Colliders() const { return colliders_; }

    HOST_REFLECTED;

protected:
    void Awake() override;

private:
    void Switch(bool ragdoll);

    Host::Ref<Host::Animator> animator_;
    std::vector<Host::Ref<Host::Rigidbody>> rigidbodies_;
    std::vector<Host::Ref<Host::CharacterJoint>> joints_;
    std::vector<Host::Ref<Host::Collider>> colliders_;
};
