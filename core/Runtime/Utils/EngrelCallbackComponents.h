// Components that forward the engine's lifecycle, visibility and animation-event callbacks to
// delegates code assigns at run time, for objects whose behaviour is written elsewhere. Main thread.
// The destructors live in the source file, which keeps the type registrations linked in.
#pragma once

#include <functional>
#include <string>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor {

class EngrelEventFuncToAction : public Host::Behaviour {
public:
    ~EngrelEventFuncToAction() override;
    using Action = std::function<void()>;

    const Action& OnEngrelAwake() const { return onAwake_; }
    void SetOnEngrelAwake(Action a) { onAwake_ = std::move(a); }
    const Action& OnEngrelStart() const { return onStart_; }
    void SetOnEngrelStart(Action a) { onStart_ = std::move(a); }
    const Action& OnEngrelUpdate() const { return onUpdate_; }
    void SetOnEngrelUpdate(Action a) { onUpdate_ = std::move(a); }
    const Action& OnEngrelEnable() const { return onEnable_; }
    void SetOnEngrelEnable(Action a) { onEnable_ = std::move(a); }
    const Action& OnEngrelDisable() const { return onDisable_; }
    void SetOnEngrelDisable(Action a) { onDisable_ = std::move(a); }
    const Action& OnEngrelDestroy() const { return onDestroy_; }
    void SetOnEngrelDestroy(Action a) { onDestroy_ = std::move(a); }

protected:
    void Awake() override { Call(onAwake_); }
    void Start() override { Call(onStart_); }
    void Update() override { Call(onUpdate_); }
    void OnEnable() override { Call(onEnable_); }
    void OnDisable() override { Call(onDisable_); }
    void OnDestroy() override { Call(onDestroy_); }

private:
    static void Call(const Action& a) {
        if (a) a();
    }

    Action onAwake_, onStart_, onUpdate_, onEnable_, onDisable_, onDestroy_;
    HOST_REFLECTED;
};

class EngrelVisibleFuncToAction : public Host::Behaviour {
public:
    ~EngrelVisibleFuncToAction() override;
    std::function<void(bool)> OnEngrelVisible;
    bool IsVisible = false;

protected:
    void OnBecameVisible() override { Set(true); }
    void OnBecameInvisible() override { Set(false); }

private:
    void Set(bool visible) {
        IsVisible = visible;
        if (OnEngrelVisible) OnEngrelVisible(visible);
    }

    HOST_REFLECTED;
};

class EngrelAnimationEventToCallback : public Host::Behaviour {
public:
    ~EngrelAnimationEventToCallback() override;
    std::function<void(const std::string&)> OnEngrelAnimationEvent;

    // The receiver animation events name; hands the event's text on.
    void NewEvent(std::string p) {
        if (OnEngrelAnimationEvent) OnEngrelAnimationEvent(p);
    }

private:
    HOST_REFLECTED;
};

}  // namespace Qor
