// The lighter pointer components beside the listener: Qor::EventTriggerListenerWithoutDrag (up,
// down, click, drop, select and deselect only), Qor::SlideEventTrigger (the direction of a swipe),
// UI::DoubleClickEventTrigger (a single click told from a double one), Qor::UIEventSyncExtensions
// (a widget's value set without its listeners hearing) and TouchIgnore (an element touches pass
// through). Main thread.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Runtime/UI/EventTriggerListener.h"
#include "host/base/Rect.h"
#include "host/ui/SelectHandlers.h"

namespace Host {
class Dropdown;
class InputField;
class Slider;
class Toggle;
}  // namespace Host

namespace Qor {

class EventTriggerListenerWithoutDrag : public Host::Behaviour,
                                        public Host::IPointerUpHandler,
                                        public Host::IPointerDownHandler,
                                        public Host::IPointerClickHandler,
                                        public Host::IDropHandler,
                                        public Host::ISelectHandler,
                                        public Host::IDeselectHandler {
public:
    EventTriggerListenerWithoutDrag();

    UIEvent& onUp() { return onUp_; }
    UIEvent& onDown() { return onDown_; }
    UIEvent& onClick() { return onClick_; }
    UIEvent& onDrop() { return onDrop_; }
    BaseEvent& onSelect() { return onSelect_; }
    BaseEvent& onDeselect() { return onDeselect_; }

    // The selectable on the object (when any) is interactable, active and enabled.
    bool Enable() const;
    // onUp, onDown or onClick for Up, Down and Click; null otherwise.
    UIEvent* GetUIEventByType(EventTriggerType eventType);
    // Up, Down and Click only; another kind or an empty handler gives a warning (and 0).
    Host::ListenerId AddListener(EventTriggerType eventType, UIEvent::Handler handler);
    // One handler, or every handler of the kind for id 0.
    void RemoveListener(EventTriggerType eventType, Host::ListenerId action = 0);

    virtual void OnPointerUp(Host::PointerEventData& eventData) override;
    virtual void OnPointerDown(Host::PointerEventData& eventData) override;
    virtual void OnPointerClick(Host::PointerEventData& eventData) override;
    virtual void OnDrop(Host::PointerEventData& eventData) override;
    virtual void OnSelect(Host::BaseEventData& eventData) override;
    virtual void OnDeselect(Host::BaseEventData& eventData) override;

    Host::Ref<Host::Selectable> m_Selectable;

private:
    void Raise(const UIEvent& e, Host::PointerEventData& eventData) const;
    UIEvent onUp_, onDown_, onClick_, onDrop_;
    BaseEvent onSelect_, onDeselect_;
};

enum class SlideDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
HOST_ENUM_NAMES(SlideDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

class SlideEventTrigger : public Host::Behaviour {
public:
    std::function<void(SlideDirection)> OnSlide;
    float slideRatioThreshold = 0.2f;
    std::vector<Host::Ref<EventTriggerListener>> dragTriggers;

protected:
    void Start() override;

private:
    void OnDragStart(Host::PointerEventData& eventData);
    void OnDragEnd(Host::PointerEventData& eventData);
    Host::Vector2 m_StartPosition;
    Host::Rect m_Rect;
};

class UIEventSyncExtensions {
public:
    static void Set(Host::Slider& slider, float value);
    static void Set(Host::Toggle& toggle, bool value);
    static void Set(Host::InputField& inputField, std::string value);
    static void Set(Host::Dropdown& dropdown, int value);
};

}  // namespace Qor

namespace UI {

class DoubleClickEventTrigger : public Host::Behaviour,
                                public Host::IPointerDownHandler,
                                public Host::IPointerUpHandler,
                                public Host::IPointerClickHandler {
public:
    static constexpr float None = std::numeric_limits<float>::denorm_min();

    float durationThreshold = 0.2f;
    Host::Event<>& onDoubleClick() { return onDoubleClick_; }
    Host::Event<>& onClick() { return onClick_; }

    void OnPointerDown(Host::PointerEventData& eventData) override;
    void OnPointerUp(Host::PointerEventData& eventData) override;
    void OnPointerClick(Host::PointerEventData& eventData) override;

    float lastClickTime = None;
    float lastDownTime = None;

protected:
    void Update() override;

private:
    bool LongPressHappened() const;
    Host::Event<> onDoubleClick_, onClick_;
};

}  // namespace UI

// Makes its element transparent to touches while enabled (isEnable).
class TouchIgnore : public Host::Behaviour, public Host::ICanvasRaycastFilter {
public:
    bool isEnable = true;
    bool IsRaycastLocationValid(Host::Vector2 screenPoint, const Host::Camera* eventCamera) const override;
};
