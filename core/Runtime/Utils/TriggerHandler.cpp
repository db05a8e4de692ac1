/*
 * Gives an object a capsule and a box volume and passes their trigger events on as the other
 * collider's game object. Awake adds the missing shapes switched off, the size setters shape them,
 * and SetUseTriggerType records the choice and enables it. Shapes are looked up on each use rather
 * than stored, so a shape that has been destroyed is simply skipped.
 */
#include "core/Runtime/Utils/TriggerHandler.h"

#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"

const Host::TypeRegistration TriggerHandler::reflection_ =
    Host::RegisterType<TriggerHandler>("TriggerHandler").Base<Host::Behaviour>().Field("useTriggerType",
                                                                                        &TriggerHandler::useTriggerType);

namespace {

template <typename T>
void AddDisabledTrigger(Host::GameObject* go) {
    // A collider already on the object is kept exactly as it is: neither disabled nor turned into
    // a trigger here.
    if (go->GetComponent<T>()) return;
    T* collider = go->AddComponent<T>();
    collider->SetEnabled(false);
    collider->SetIsTrigger(true);
}

// An unset callback or a collider that is no longer alive ends the event silently; the check must
// come before gameObject() is read.
void Forward(const TriggerHandler::TriggerCallback& callback, Host::Collider* other) {
    if (callback && Host::IsAlive(other)) callback(other->gameObject());
}

}  // namespace

Host::BoxCollider* TriggerHandler::Box() const {
    auto* c = gameObject()->GetComponent<Host::BoxCollider>();
    return Host::IsAlive(c) ? c : nullptr;
}

Host::CapsuleCollider* TriggerHandler::Capsule() const {
    auto* c = gameObject()->GetComponent<Host::CapsuleCollider>();
    return Host::IsAlive(c) ? c : nullptr;
}

void TriggerHandler::Awake() {
    AddDisabledTrigger<Host::CapsuleCollider>(gameObject());
    AddDisabledTrigger<Host::BoxCollider>(gameObject());
}

void TriggerHandler::OnTriggerEnter(Host::Collider* other) { Forward(onTriggerEnter, other); }
void TriggerHandler::OnTriggerStay(Host::Collider* other) { Forward(onTriggerStay, other); }
void TriggerHandler::OnTriggerExit(Host::Collider* other) { Forward(onTriggerExit, other); }

void TriggerHandler::SetBoxColliderSize(float x, float y, float z) {
    if (auto* box = Box()) box->SetSize({x, y, z});
}

void TriggerHandler::SetCapsuleColliderRadius(float radius) {
    if (auto* capsule = Capsule()) capsule->SetRadius(radius);
}

void TriggerHandler::SetCapsuleColliderHeight(float height) {
    if (auto* capsule = Capsule()) capsule->SetHeight(height);
}

// Bits accumulate over calls: 1 followed by 2 leaves 3.
void TriggerHandler::SetUseTriggerType(int triggerType) {
    useTriggerType |= triggerType;
    SetColliderEnable(true);
    Host::Component* unused = nullptr;
    // Only a single-shape argument drops the other shape; the combined value 3 matches neither
    // branch and keeps both.
    if (triggerType == BoxTrigger) unused = Capsule();
    else if (triggerType == CapsuleTrigger) unused = Box();
    if (unused) Host::World::Current()->Destroy(unused);
}

void TriggerHandler::SetColliderEnable(bool enable) {
    // Switching off leaves the bits alone, so a later call with true brings back the same volumes.
    if (auto* capsule = Capsule()) capsule->SetEnabled(enable && (useTriggerType & CapsuleTrigger) != 0);
    if (auto* box = Box()) box->SetEnabled(enable && (useTriggerType & BoxTrigger) != 0);
}
