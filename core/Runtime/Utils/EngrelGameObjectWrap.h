// Qor::Utils::EngrelGameObjectWrap: a flat facade of transform, renderer, collider, audio and UI
// filter operations for scripting bindings. Targets are scene objects or transforms; a missing one
// makes a setter do nothing and a getter answer its default. Main thread.
#pragma once

#include "core/Runtime/Utils/TriggerHandler.h"
#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace Host {
class Collider;
}

namespace Qor::Utils {

class EngrelGameObjectWrap {
public:
    EngrelGameObjectWrap() = delete;

    // A scene object or a transform, either of which may be missing.
    class Target {
    public:
        Target(Host::GameObject* go) : t_(Host::IsAlive(go) ? go->transform() : nullptr) {}  // NOLINT
        Target(Host::Transform* t) : t_(Host::IsAlive(t) ? t : nullptr) {}                    // NOLINT
        Target(std::nullptr_t) {}                                                             // NOLINT
        Host::Transform* get() const { return t_; }

    private:
        Host::Transform* t_ = nullptr;
    };

    static void SetForward(Target t, Host::Vector3 v);
    static void SetForward(Target t, float x, float y, float z) { SetForward(t, {x, y, z}); }
    static Host::Vector3 GetForward(Target t);
    static void SetPosition(Target t, Host::Vector3 v);
    static void SetPosition(Target t, float x, float y, float z) { SetPosition(t, {x, y, z}); }
    static Host::Vector3 GetPosition(Target t);
    static void SetLocalPosition(Target t, Host::Vector3 v);
    static void SetLocalPosition(Target t, float x, float y, float z) { SetLocalPosition(t, {x, y, z}); }
    static Host::Vector3 GetLocalPosition(Target t);
    static void SetLocalScale(Target t, Host::Vector3 v);
    static void SetLocalScale(Target t, float x, float y, float z) { SetLocalScale(t, {x, y, z}); }
    static Host::Vector3 GetLocalScale(Target t);
    static void SetRotation(Target t, Host::Quaternion q);
    static void SetRotation(Target t, float x, float y, float z, float w) { SetRotation(t, Host::Quaternion(x, y, z, w)); }
    static Host::Quaternion GetRotation(Target t);
    // Kept for bindings that call the setter by this name.
    static void GetRotation(Target t, float x, float y, float z, float w) { SetRotation(t, x, y, z, w); }
    static void SetLocalRotation(Target t, Host::Quaternion q);
    static void SetLocalRotation(Target t, float x, float y, float z, float w) {
        SetLocalRotation(t, Host::Quaternion(x, y, z, w));
    }
    static Host::Quaternion GetLocalRotation(Target t);
    static void SetEulerAngles(Target t, Host::Vector3 v);
    static void SetEulerAngles(Target t, float x, float y, float z) { SetEulerAngles(t, {x, y, z}); }
    static Host::Vector3 GetEulerAngles(Target t);
    static void SetLocalEulerAngles(Target t, Host::Vector3 v);
    static void SetLocalEulerAngles(Target t, float x, float y, float z) { SetLocalEulerAngles(t, {x, y, z}); }
    static Host::Vector3 GetLocalEulerAngles(Target t);

    // A missing parent moves the target to the scene root, keeping its world placement.
    static void SetParent(Target target, Target parent, bool worldPositionStays = true);
    static Host::GameObject* GetParent(Target target);
    // A copy at the original's world position and rotation, without parent.
    static Host::GameObject* CloneGameObjectSetTransform(Host::GameObject* go);

    // Sets one callback of `go`'s trigger handler (added when missing), replacing the earlier one.
    static void SetOnTriggerEnter(Host::GameObject* go, TriggerHandler::TriggerCallback callback);
    static void SetOnTriggerStay(Host::GameObject* go, TriggerHandler::TriggerCallback callback);
    static void SetOnTriggerExit(Host::GameObject* go, TriggerHandler::TriggerCallback callback);
    // The rest act only on an object that already has a trigger handler. Disabling also drops its
    // three callbacks.
    static void SetTriggerEnable(Host::GameObject* go, bool enable);
    // Sizes the box volume and puts it in use (the capsule is dropped).
    static void SetTriggerBoxColliderSize(Host::GameObject* go, float x, float y, float z);
    // Sizes the capsule volume and puts it in use (the box is dropped).
    static void SetTriggerCapsuleColliderRadiusHeight(Host::GameObject* go, float radius, float height);

    // Every renderer of `go` and its active descendants.
    static void SetRenderEnable(Host::GameObject* go, bool enable);
    static Host::Vector3 GetClosestPoint(const Host::Collider* co, Host::Vector3 pos);
    // Every audio source of `go` and its active descendants.
    static void PauseAudio(Host::GameObject* go, bool is_pause);
    // Points `filterObject`'s pointer listener at `scrollRectObject`'s scroll filter (or at none).
    static void SetEventTriggerInScrollRectFilter(Host::GameObject* filterObject, Host::GameObject* scrollRectObject);
};

}  // namespace Qor::Utils
