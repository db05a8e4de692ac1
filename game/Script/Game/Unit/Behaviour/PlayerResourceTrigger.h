// PlayerResourceTrigger: the hero's harvest sensor, a capsule trigger that reports the resources
// entering and leaving it to the hero. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/physics/CapsuleCollider.h"
#include "host/reflect/TypeRegistration.h"

class PlayerBehaviour;

class PlayerResourceTrigger : public Host::Behaviour {
public:
    Host::CapsuleCollider* CapsuleCollider() const { return capsuleCollider.Get(); }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetCenter(Host::Vector3 center);

protected:
    void Awake() override;
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<Host::CapsuleCollider> capsuleCollider;
    Host::Ref<PlayerBehaviour> player;
};
