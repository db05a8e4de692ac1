// Host::Component and Host::Behaviour: parts of a scene object. Behaviours receive the lifecycle
// callbacks (awake, enable, start, per frame, after frame, physics step, disable, destroy, app
// pause, focus and quit). Main thread.
// The object layer's only references to folders above it are here: Behaviour's routine calls
// (StartCoroutine, StopCoroutine, StopAllCoroutines, Invoke, CancelInvoke: defined in
// host/routine/BehaviourRoutines.cpp), the friends PhysicsWorld and Renderer, and the declared-only
// Collider, Collision, Routine and RoutineHandle. They are declared, never included: the lifecycle
// reaches them on the component (its routines end with it; physics and rendering call its protected
// callbacks) while the upper floors define them. The include-order check allows exactly these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/object/Object.h"

namespace Host {

class Collider;
struct Collision;
class GameObject;
class Routine;
class RoutineHandle;
class Transform;

class Component : public Object {
public:
    // The owner comes from the object that is adding the component, so a constructor may already
    // use gameObject() and transform().
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // A component's name is its object's.
    std::string name() const override;
    void SetName(std::string n) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // False for the host's built-in components; true for the system's own scripts.
    virtual bool IsScript() const { return false; }

private:
    friend class World;
    GameObject* gameObject_;
    bool destroying_ = false;
};

class Behaviour : public Component {
public:
    Behaviour() = default;

    bool enabled() const { return enabled_; }
    // Runs OnEnable/OnDisable at once when the object is active.
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    bool IsScript() const override { return true; }

    // Components run their callbacks by ascending order, then by creation. Set per type on the
    // World (or by a `static constexpr int ExecutionOrder` member of the type).
    int ExecutionOrderValue() const { return executionOrder_; }

    // Routines on this component (host/routine/Routine.h): the first step runs before the call
    // returns; refused (empty handle) while the object is inactive. They end when the component is
    // destroyed or its object deactivated, not when it is only disabled.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    // Calls `fn` once `seconds` of scaled time have passed, unless cancelled or the component is
    // destroyed first.
    void Invoke(std::function<void()> fn, float seconds);
    void CancelInvoke();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics (host/physics), after a physics step: another collider started, went on or stopped
    // overlapping a trigger volume on this object (or this object's trigger volume), or a solid
    // collider of this object started touching another.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // A renderer on this object came into some camera's view, or left the view of every camera
    // (decided once per drawn frame).
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // A child was attached to this object's transform or detached from it (while the object is
    // active and the component enabled).
    virtual void OnTransformChildrenChanged() {}

private:
    friend class World;
    friend class PhysicsWorld;
    friend class Renderer;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not since
    bool started_ = false;
    bool startQueued_ = false;
    bool registered_ = false;
    int executionOrder_ = 0;
    std::uint64_t sequence_ = 0;
};

}  // namespace Host
