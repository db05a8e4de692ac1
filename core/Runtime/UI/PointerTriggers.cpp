/*
 * Turns raw pointer callbacks into filtered or higher-level events. The plain listener passes most
 * events through an Enable check and puts off an ordinary click to the end of the frame. The slide
 * trigger compares where a drag began and ended, and the double-click trigger holds a first click
 * back until a second arrives or the threshold runs out. The sync helpers swap a widget's change
 * event for an empty one while they set its value.
 */
#include "core/Runtime/UI/PointerTriggers.h"

#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/Format.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/routine/Routine.h"
#include "host/ui/Dropdown.h"
#include "host/ui/InputField.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Toggle.h"

namespace Qor {

namespace {
// The event data is taken by value, so the coroutine keeps its own copy across the wait.
Host::Routine DelayClick(EventTriggerListenerWithoutDrag* self, Host::PointerEventData data) {
    co_yield Host::WaitForEndOfFrame{};
    self->onClick().Raise(self->gameObject(), data);
}

void Warn(const Host::GameObject* go, const char* what, EventTriggerType type, const char* member) {
    // Does nothing when there is no D instance; {0} in the message is the object's name and {1}
    // the event type.
    if (D* d = D::I()) DExtensions::Warning(*d, Host::Format(what, go->name(), type), member);
}
constexpr const char* kNoSuchEvent = "GameObject '{0}' 添加事件 '{1}' 监听失败: 该事件类型不存在";
constexpr const char* kEmptyHandler = "GameObject '{0}' 添加事件 '{1}' 监听失败: 事件响应为空";
}  // namespace

EventTriggerListenerWithoutDrag::EventTriggerListenerWithoutDrag() {
    if (!m_Selectable.Get()) m_Selectable = gameObject()->GetComponent<Host::Selectable>();
}

bool EventTriggerListenerWithoutDrag::Enable() const {
    const Host::Selectable* s = m_Selectable.Get();
    // Without a selectable there is nothing to disable, so events pass.
    return !s || (s->IsInteractable() && s->isActiveAndEnabled());
}

void EventTriggerListenerWithoutDrag::Raise(const UIEvent& e, Host::PointerEventData& eventData) const {
    if (Enable()) e.Raise(gameObject(), eventData);
}

UIEvent* EventTriggerListenerWithoutDrag::GetUIEventByType(EventTriggerType eventType) {
    switch (eventType) {
        case EventTriggerType::Up: return &onUp_;
        case EventTriggerType::Down: return &onDown_;
        case EventTriggerType::Click: return &onClick_;
        default: return nullptr;
    }
}

Host::ListenerId EventTriggerListenerWithoutDrag::AddListener(EventTriggerType eventType, UIEvent::Handler handler) {
    UIEvent* e = GetUIEventByType(eventType);
    if (!e) {
        Warn(gameObject(), kNoSuchEvent, eventType, "AddListener");
        // 0 marks failure here, but RemoveListener reads 0 as every handler of the kind, so check
        // the result before handing it back there.
        return 0;
    }
    if (!handler) {
        Warn(gameObject(), kEmptyHandler, eventType, "AddListener");
        return 0;
    }
    return e->Add(std::move(handler));
}

void EventTriggerListenerWithoutDrag::RemoveListener(EventTriggerType eventType, Host::ListenerId action) {
    UIEvent* e = GetUIEventByType(eventType);
    if (!e) {
        Warn(gameObject(), kNoSuchEvent, eventType, "RemoveListener");
        return;
    }
    if (action == 0)
        e->Clear();
    else
        e->Remove(action);
}

void EventTriggerListenerWithoutDrag::OnPointerUp(Host::PointerEventData& eventData) {
    Raise(onUp_, eventData);
}

void EventTriggerListenerWithoutDrag::OnPointerDown(Host::PointerEventData& eventData) {
    Raise(onDown_, eventData);
}

void EventTriggerListenerWithoutDrag::OnPointerClick(Host::PointerEventData& eventData) {
    // A click that arrives while dragging is raised at once; otherwise Enable is asked now, and
    // not again when the delayed click is raised.
    if (eventData.dragging)
        onClick_.Raise(gameObject(), eventData);
    else if (Enable())
        StartCoroutine(DelayClick(this, eventData));
}

void EventTriggerListenerWithoutDrag::OnDrop(Host::PointerEventData& eventData) {
    Raise(onDrop_, eventData);
}

void EventTriggerListenerWithoutDrag::OnSelect(Host::BaseEventData& eventData) {
    if (Enable()) onSelect_.Raise(gameObject(), eventData);
}

void EventTriggerListenerWithoutDrag::OnDeselect(Host::BaseEventData& eventData) {
    if (Enable()) onDeselect_.Raise(gameObject(), eventData);
}

void SlideEventTrigger::Start() {
    // The size is read once, here, and later serves as the measure for the swipe thresholds.
    if (const auto* rt = dynamic_cast<const Host::RectTransform*>(transform())) m_Rect = rt->rect();
    std::vector<EventTriggerListener*> listeners;
    if (auto* own = gameObject()->GetComponent<EventTriggerListener>()) listeners.push_back(own);
    for (const auto& r : dragTriggers)
        if (EventTriggerListener* l = r.Get()) listeners.push_back(l);
    // The object's own listener and the extra drag triggers all report to this component, so a
    // swipe may begin on any of them.
    for (EventTriggerListener* l : listeners) {
        l->onBeginDrag().Add(this, [this](Host::GameObject*, Host::PointerEventData& d) { OnDragStart(d); });
        l->onEndDrag().Add(this, [this](Host::GameObject*, Host::PointerEventData& d) { OnDragEnd(d); });
    }
}

void SlideEventTrigger::OnDragStart(Host::PointerEventData& eventData) {
    m_StartPosition = eventData.position;
}

void SlideEventTrigger::OnDragEnd(Host::PointerEventData& eventData) {
    const float dx = eventData.position.x - m_StartPosition.x;
    const float dy = eventData.position.y - m_StartPosition.y;
    // The horizontal test comes first and wins when both pass. At a ratio of 0.2, a rect 400 wide
    // needs 80 units sideways; a shorter move is then tested against the height, and one below
    // both thresholds raises nothing.
    if (std::fabs(dx) >= m_Rect.width * slideRatioThreshold) {
        if (OnSlide) OnSlide(dx > 0 ? SlideDirection::LeftToRight : SlideDirection::RightToLeft);
    } else if (std::fabs(dy) >= m_Rect.height * slideRatioThreshold) {
        if (OnSlide) OnSlide(dy > 0 ? SlideDirection::BottomToTop : SlideDirection::TopToBottom);
    }
}

namespace {
// Puts the shared empty event in the widget's place while `set` runs.
template <typename T, typename W, typename F>
void Unheard(W& widget, F set) {
    static const std::shared_ptr<Host::Event<T>> empty = std::make_shared<Host::Event<T>>();
    // Swap returns the widget's own event, which has to be kept until the setter is done so that
    // its listeners can be put back.
    auto own = widget.valueChangedEvent().Swap(empty);
    set();
    widget.valueChangedEvent().Swap(std::move(own));
}
}  // namespace

void UIEventSyncExtensions::Set(Host::Slider& slider, float value) {
    Unheard<float>(slider, [&] { slider.SetValue(value); });
}

void UIEventSyncExtensions::Set(Host::Toggle& toggle, bool value) {
    Unheard<bool>(toggle, [&] { toggle.SetIsOn(value); });
}

void UIEventSyncExtensions::Set(Host::InputField& inputField, std::string value) {
    Unheard<std::string>(inputField, [&] { inputField.SetText(std::move(value)); });
}

void UIEventSyncExtensions::Set(Host::Dropdown& dropdown, int value) {
    Unheard<int>(dropdown, [&] { dropdown.SetValue(value); });
}

}  // namespace Qor

namespace UI {

// The long press is read from an EventTriggerListener on the same object; without one the answer
// is no.
bool DoubleClickEventTrigger::LongPressHappened() const {
    const auto* l = gameObject()->GetComponent<Qor::EventTriggerListener>();
    return l && l->IsLongPressTriggered();
}

void DoubleClickEventTrigger::OnPointerDown(Host::PointerEventData&) {
    lastDownTime = Host::Time::time();
}

void DoubleClickEventTrigger::OnPointerUp(Host::PointerEventData&) {
    // None means no pointer is down, which Update requires before it raises a single click.
    lastDownTime = None;
}

void DoubleClickEventTrigger::OnPointerClick(Host::PointerEventData&) {
    if (LongPressHappened()) return;
    const float now = Host::Time::time();
    // A first click (none before it) never counts as the second of a pair.
    if (lastClickTime != None && now - lastClickTime < durationThreshold) {
        onDoubleClick_.Raise();
        // Forgetting the pair keeps Update from adding a single click, and makes a third quick
        // click start a new pair.
        lastClickTime = None;
    } else {
        lastClickTime = now;
    }
}

void DoubleClickEventTrigger::Update() {
    // A pending click waits while a pointer is down, since that press may become the second click.
    if (LongPressHappened() || lastClickTime == None || lastDownTime != None) return;
    // At a threshold of 0.2, clicks at 1.00 and 1.15 make a double click; a lone click at 1.00 is
    // raised by the first Update after 1.20, so a single click comes late by at least the
    // threshold.
    if (Host::Time::time() - lastClickTime > durationThreshold) {
        onClick_.Raise();
        lastClickTime = lastDownTime = None;
    }
}

}  // namespace UI

// Answers the same for every point: false takes the element out of the raycast, so what lies
// behind can be hit.
bool TouchIgnore::IsRaycastLocationValid(Host::Vector2, const Host::Camera*) const {
    return !isEnable;
}
