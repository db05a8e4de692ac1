// TriggerHandler: forwards the trigger callbacks of its object's capsule and box volumes to
// delegates set at run time; both volumes start as disabled triggers until a use is chosen.
// Main thread.
#pragma once

#include <functional>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class BoxCollider;
class CapsuleCollider;
class GameObject;
}  // namespace Host

class TriggerHandler : public Host::Behaviour {
public:
    using TriggerCallback = std::function<void(Host::GameObject*)>;

    static constexpr int CapsuleTrigger = 1;
    static constexpr int BoxTrigger = 2;

    TriggerCallback onTriggerEnter;
    TriggerCallback onTriggerStay;
    TriggerCallback onTriggerExit;
    // Bit set of the volumes in use (CapsuleTrigger, BoxTrigger).
    int useTriggerType = 0;

    void SetBoxColliderSize(float x, float y, float z);
    void SetCapsuleColliderRadius(float radius);
    void SetCapsuleColliderHeight(float height);
    // Marks triggerType in use, switches the volumes in use on and drops the other shape.
    void SetUseTriggerType(int triggerType);
    // Each volume is on exactly when enable is set and its bit is in use.
    void SetColliderEnable(bool enable);

protected:
    void Awake() override;
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerStay(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;

private:
    Host::BoxCollider* Box() const;
    Host::CapsuleCollider* Capsule() const;

    HOST_REFLECTED;
};
