/*
 * Forwards flat static calls to scene objects after checking that they are alive. Transform calls
 * receive a Target, already reduced to a live transform or null. Trigger calls go through one of
 * two lookups: callback setters add a missing handler, while the enable and volume calls need one
 * that exists, so a callback normally has to be set first. No state is held here between calls; it
 * all lives in the scene objects.
 */
#include "core/Runtime/Utils/EngrelGameObjectWrap.h"

#include "core/Runtime/UI/EventTriggerListener.h"
#include "host/audio/AudioSource.h"
#include "host/physics/Collider.h"
#include "host/render/Renderer.h"
#include "host/scene/Instantiate.h"

namespace Qor::Utils {

using Host::Quaternion;
using Host::Vector3;
using W = EngrelGameObjectWrap;

void W::SetForward(Target t, Vector3 v) {
    if (auto* tr = t.get()) tr->SetForward(v);
}
// A missing target answers the forward axis, not zero, so the result still works as a direction.
Vector3 W::GetForward(Target t) { return t.get() ? t.get()->forward() : Vector3::forward(); }
void W::SetPosition(Target t, Vector3 v) {
    if (auto* tr = t.get()) tr->SetPosition(v);
}
Vector3 W::GetPosition(Target t) { return t.get() ? t.get()->position() : Vector3::zero(); }
void W::SetLocalPosition(Target t, Vector3 v) {
    if (auto* tr = t.get()) tr->SetLocalPosition(v);
}
Vector3 W::GetLocalPosition(Target t) { return t.get() ? t.get()->localPosition() : Vector3::zero(); }
void W::SetLocalScale(Target t, Vector3 v) {
    if (auto* tr = t.get()) tr->SetLocalScale(v);
}
// Zero stands for a missing target here, not a scale of one, so a caller cannot tell it from an
// object really scaled to zero.
Vector3 W::GetLocalScale(Target t) { return t.get() ? t.get()->localScale() : Vector3::zero(); }
void W::SetRotation(Target t, Quaternion q) {
    if (auto* tr = t.get()) tr->SetRotation(q);
}
// Identity is the default because an all-zero quaternion is not a rotation.
Quaternion W::GetRotation(Target t) { return t.get() ? t.get()->rotation() : Quaternion::identity(); }
void W::SetLocalRotation(Target t, Quaternion q) {
    if (auto* tr = t.get()) tr->SetLocalRotation(q);
}
Quaternion W::GetLocalRotation(Target t) { return t.get() ? t.get()->localRotation() : Quaternion::identity(); }
void W::SetEulerAngles(Target t, Vector3 v) {
    if (auto* tr = t.get()) tr->SetEulerAngles(v);
}
Vector3 W::GetEulerAngles(Target t) { return t.get() ? t.get()->eulerAngles() : Vector3::zero(); }
void W::SetLocalEulerAngles(Target t, Vector3 v) {
    if (auto* tr = t.get()) tr->SetLocalEulerAngles(v);
}
Vector3 W::GetLocalEulerAngles(Target t) { return t.get() ? t.get()->localEulerAngles() : Vector3::zero(); }

// Without a live parent the flag is ignored: passing false still detaches with the world placement
// kept.
void W::SetParent(Target target, Target parent, bool worldPositionStays) {
    Host::Transform* t = target.get();
    if (!t) return;
    if (!parent.get())
        t->SetParent(nullptr, true);
    else
        t->SetParent(parent.get(), worldPositionStays);
}

// Null means either a missing target or one already at the scene root.
Host::GameObject* W::GetParent(Target target) {
    Host::Transform* t = target.get();
    return t && t->parent() ? t->parent()->gameObject() : nullptr;
}

Host::GameObject* W::CloneGameObjectSetTransform(Host::GameObject* go) {
    if (!Host::IsAlive(go)) return nullptr;
    Host::InstantiateOptions options;
    options.position = go->transform()->position();
    options.rotation = go->transform()->rotation();
    return Host::Instantiate(go, options);
}

namespace {
// Looks only, never adds, so resizing or disabling cannot give an object a handler it did not
// have.
TriggerHandler* HandlerOf(Host::GameObject* go) {
    if (!Host::IsAlive(go)) return nullptr;
    TriggerHandler* handler = go->GetComponent<TriggerHandler>();
    return Host::IsAlive(handler) ? handler : nullptr;
}

// Adds the handler whatever the callback is: setting an empty callback on a live object still
// leaves it with a handler.
TriggerHandler* AddOrGetHandler(Host::GameObject* go) {
    return Host::IsAlive(go) ? go->GetOrAddComponent<TriggerHandler>() : nullptr;
}
}  // namespace

void W::SetOnTriggerEnter(Host::GameObject* go, TriggerHandler::TriggerCallback callback) {
    if (auto* handler = AddOrGetHandler(go)) handler->onTriggerEnter = std::move(callback);
}
void W::SetOnTriggerStay(Host::GameObject* go, TriggerHandler::TriggerCallback callback) {
    if (auto* handler = AddOrGetHandler(go)) handler->onTriggerStay = std::move(callback);
}
void W::SetOnTriggerExit(Host::GameObject* go, TriggerHandler::TriggerCallback callback) {
    if (auto* handler = AddOrGetHandler(go)) handler->onTriggerExit = std::move(callback);
}

// Enabling again does not bring the callbacks back; after a disable they must be set anew.
void W::SetTriggerEnable(Host::GameObject* go, bool enable) {
    TriggerHandler* handler = HandlerOf(go);
    if (!handler) return;
    handler->SetColliderEnable(enable);
    if (enable) return;
    handler->onTriggerEnter = nullptr;
    handler->onTriggerStay = nullptr;
    handler->onTriggerExit = nullptr;
}

// Without a handler the size is dropped, not remembered for a handler added later.
void W::SetTriggerBoxColliderSize(Host::GameObject* go, float x, float y, float z) {
    TriggerHandler* handler = HandlerOf(go);
    if (!handler) return;
    handler->SetBoxColliderSize(x, y, z);
    handler->SetUseTriggerType(TriggerHandler::BoxTrigger);
}

// Radius and height are both handed over before the capsule is put in use, and are likewise lost
// when there is no handler.
void W::SetTriggerCapsuleColliderRadiusHeight(Host::GameObject* go, float radius, float height) {
    TriggerHandler* handler = HandlerOf(go);
    if (!handler) return;
    handler->SetCapsuleColliderRadius(radius);
    handler->SetCapsuleColliderHeight(height);
    handler->SetUseTriggerType(TriggerHandler::CapsuleTrigger);
}

// Writes the same flag to each renderer found, so enabling also turns on those that had been
// switched off one by one.
void W::SetRenderEnable(Host::GameObject* go, bool enable) {
    if (!Host::IsAlive(go)) return;
    for (Host::Renderer* r : go->GetComponentsInChildren<Host::Renderer>()) r->SetEnabled(enable);
}

// Zero is also a valid point in the world, so the result alone does not show that the collider was
// missing.
Vector3 W::GetClosestPoint(const Host::Collider* co, Vector3 pos) {
    return Host::IsAlive(co) ? co->ClosestPoint(pos) : Vector3::zero();
}

void W::PauseAudio(Host::GameObject* go, bool is_pause) {
    if (!Host::IsAlive(go)) return;
    for (Host::AudioSource* a : go->GetComponentsInChildren<Host::AudioSource>()) {
        if (is_pause)
            a->Pause();
        else
            a->UnPause();
    }
}

// A missing scroll object leaves the listener's present filter alone, whereas a live one without a
// ScrollRectFilter clears it.
void W::SetEventTriggerInScrollRectFilter(Host::GameObject* filterObject, Host::GameObject* scrollRectObject) {
    if (!Host::IsAlive(filterObject) || !Host::IsAlive(scrollRectObject)) return;
    if (auto* listener = filterObject->GetComponent<EventTriggerListener>())
        listener->SRFilter = scrollRectObject->GetComponent<ScrollRectFilter>();
}

}  // namespace Qor::Utils
