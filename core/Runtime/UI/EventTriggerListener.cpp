/*
 * Turns pointer callbacks into subscribable events, passing some gestures to a scroll filter first
 * when one is set. Events are created lazily, so a null event pointer means that nobody has asked
 * for it yet. A press arms a small state machine which Update advances by at most one state per
 * frame; release, exit and drag start only change its state, and the matching event is raised by a
 * later Update. Once a long press has begun, the click that follows is swallowed.
 */
#include "core/Runtime/UI/EventTriggerListener.h"

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Common/CommonScene.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/routine/Routine.h"
#include "host/ui/Selectable.h"

namespace Qor {

namespace {
// Waits for the end of the frame, then raises the click (no second interactable test) and, with
// clickThrough, hands it to the object below.
Host::Routine InvokeOnEndOfFrame(EventTriggerListener* self, Host::PointerEventData data, bool clickThrough) {
    // The event data is a by-value parameter, so the coroutine still has its own copy after the
    // pointer callback has returned.
    co_yield Host::WaitForEndOfFrame{};
    self->onClick().Raise(self->gameObject(), data);
    if (clickThrough) {
        const std::function<void(Host::IPointerClickHandler&, Host::PointerEventData&)> click =
            [](Host::IPointerClickHandler& h, Host::PointerEventData& d) { h.OnPointerClick(d); };
        Common::PassUIEvent<Host::IPointerClickHandler>(data, click, "");
    }
}
}  // namespace

EventTriggerListener::EventTriggerListener() {
    m_Selectable = gameObject()->GetComponent<Host::Selectable>();
}

UIEvent* EventTriggerListener::GetUIEventByType(EventTriggerType type, bool createIfNotExist) {
    // Creates the event for subscribers, but only looks it up for removal, so removing a listener
    // never allocates an event.
    auto pick = [createIfNotExist](std::unique_ptr<UIEvent>& e) { return createIfNotExist ? &Make(e) : e.get(); };
    switch (type) {
        case EventTriggerType::Up: return pick(m_EventOnUp);
        case EventTriggerType::Down: return pick(m_EventOnDown);
        case EventTriggerType::Click: return pick(m_EventOnClick);
        case EventTriggerType::BeginDrag: return pick(m_EventOnBeginDrag);
        case EventTriggerType::Drag: return pick(m_EventOnDrag);
        case EventTriggerType::EndDrag: return pick(m_EventOnEndDrag);
        case EventTriggerType::LongPressBegin: return pick(m_EventOnLongPressBegin);
        case EventTriggerType::LongPressInProgress: return pick(m_EventOnLongPressInProgress);
        case EventTriggerType::LongPressInterrupt: return pick(m_EventOnLongPressInterrupt);
        case EventTriggerType::LongPressEnd: return pick(m_EventOnLongPressEnd);
        // Select and Deselect end up here too: their events are of type BaseEvent and cannot be
        // returned as a UIEvent.
        default: return nullptr;
    }
}

Host::ListenerId EventTriggerListener::AddListener(EventTriggerType eventType, UIEvent::Handler handler) {
    UIEvent* e = GetUIEventByType(eventType, true);
    if (!e) {
        D::Error("Event trigger type {0} not support", eventType);
        return 0;
    }
    return e->Add(std::move(handler));
}

void EventTriggerListener::RemoveListener(EventTriggerType type, Host::ListenerId handle) {
    UIEvent* e = GetUIEventByType(type, false);
    if (!e) return;
    // AddListener returns 0 for an unsupported kind, so passing that result back for a supported
    // kind would clear every handler of that kind.
    if (handle == 0)
        e->Clear();
    else
        e->Remove(handle);
}

void EventTriggerListener::RemoveAllListener() {
    for (int t = 0; t < static_cast<int>(EventTriggerType::NumEventTrigger); ++t)
        if (UIEvent* e = GetUIEventByType(static_cast<EventTriggerType>(t), false)) e->Clear();
    // The loop gets null for these two kinds, so they are cleared through their own fields.
    if (m_EventOnSelect) m_EventOnSelect->Clear();
    if (m_EventOnDeselect) m_EventOnDeselect->Clear();
}

bool EventTriggerListener::CheckInteractable() const {
    if (!checkInteractable) return true;
    const Host::Selectable* s = m_Selectable.Get();
    // An object without a Selectable counts as interactable.
    if (!s) return true;
    return s->IsInteractable() && s->isActiveAndEnabled();
}

void EventTriggerListener::TriggerEvent(const UIEvent* e, Host::PointerEventData& eventData) const {
    if (e && CheckInteractable()) e->Raise(gameObject(), eventData);
}

void EventTriggerListener::TriggerEvent(const BaseEvent* e, Host::BaseEventData& eventData) const {
    if (e && CheckInteractable()) e->Raise(gameObject(), eventData);
}

void EventTriggerListener::Reset() {
    if (!SRFilter.Get()) SRFilter = gameObject()->GetComponentInParent<ScrollRectFilter>(true);
}

void EventTriggerListener::OnPointerDown(Host::PointerEventData& eventData) {
    if (ScrollRectFilter* filter = SRFilter.Get()) {
        // Down reaches the filter with a fixed true, whereas the click and drag calls pass the
        // result of CheckInteractable. The listener's own Down event is then raised only if
        // continueFireDownEventWhenSRFilter is set.
        filter->FilterEvent(EventTriggerType::Down, this, eventData, true);
        if (continueFireDownEventWhenSRFilter) TriggerEvent(m_EventOnDown.get(), eventData);
    } else {
        TriggerEvent(m_EventOnDown.get(), eventData);
    }
    // Armed after the Down event, so a handler that first subscribes to a long-press event during
    // Down still gets it for this press.
    ReadyLongPress(eventData);
    m_IsPointerDown = true;
}

void EventTriggerListener::OnPointerUp(Host::PointerEventData& eventData) {
    TriggerEvent(m_EventOnUp.get(), eventData);
    InterruptLongPress();
    m_IsPointerDown = false;
}

void EventTriggerListener::OnPointerClick(Host::PointerEventData& eventData) {
    // The flag outlives the release and is reset when the next press is armed, so the click ending
    // a long press is dropped here.
    if (m_LongPressTriggered) return;
    if (ScrollRectFilter* filter = SRFilter.Get()) {
        filter->FilterEvent(EventTriggerType::Click, this, eventData, CheckInteractable());
        return;
    }
    // A click that arrives while dragging is raised at once and is not passed through to the
    // object below.
    if (eventData.dragging) {
        TriggerEvent(m_EventOnClick.get(), eventData);
        return;
    }
    // Interactability is tested now and not again at the end of the frame, so a control disabled
    // in between still gets its click.
    if (CheckInteractable()) StartCoroutine(InvokeOnEndOfFrame(this, eventData, clickThrough));
}

void EventTriggerListener::FilterOrTrigger(EventTriggerType type, const std::unique_ptr<UIEvent>& e,
                                           Host::PointerEventData& eventData) {
    ScrollRectFilter* filter = SRFilter.Get();
    // enableScrollRectFilter governs the drag events only; Down and Click go to the filter
    // whenever one is set.
    if (enableScrollRectFilter && filter)
        filter->FilterEvent(type, this, eventData, CheckInteractable());
    else
        TriggerEvent(e.get(), eventData);
}

void EventTriggerListener::OnBeginDrag(Host::PointerEventData& eventData) {
    FilterOrTrigger(EventTriggerType::BeginDrag, m_EventOnBeginDrag, eventData);
    // A drag cancels the long press, even when the filter took the drag event.
    InterruptLongPress();
}

void EventTriggerListener::OnDrag(Host::PointerEventData& eventData) {
    FilterOrTrigger(EventTriggerType::Drag, m_EventOnDrag, eventData);
}

void EventTriggerListener::OnEndDrag(Host::PointerEventData& eventData) {
    FilterOrTrigger(EventTriggerType::EndDrag, m_EventOnEndDrag, eventData);
}

void EventTriggerListener::OnDrop(Host::PointerEventData& eventData) {
    TriggerEvent(m_EventOnDrop.get(), eventData);
}

void EventTriggerListener::OnPointerExit(Host::PointerEventData&) {
    InterruptLongPress();
}

void EventTriggerListener::OnSelect(Host::BaseEventData& eventData) {
    TriggerEvent(m_EventOnSelect.get(), eventData);
}

void EventTriggerListener::OnDeselect(Host::BaseEventData& eventData) {
    TriggerEvent(m_EventOnDeselect.get(), eventData);
}

bool EventTriggerListener::HasLongPressEvent() const {
    return m_EventOnLongPressBegin || m_EventOnLongPressInProgress || m_EventOnLongPressEnd ||
           m_EventOnLongPressInterrupt;
}

void EventTriggerListener::ReadyLongPress(const Host::PointerEventData& eventData) {
    // Tests whether the events exist, not whether they have handlers: an event created once keeps
    // counting after its handlers are cleared.
    if (!HasLongPressEvent()) return;
    // Copied because the long-press events are raised from later Updates, when the caller's event
    // data may no longer be valid.
    m_LongPressEventData = eventData;
    m_TimePressStarted = Host::Time::time();
    m_CurLongPressState = LongPressEventState::Ready;
    m_LongPressTriggered = false;
    LongPressProgress = 0.0f;
}

void EventTriggerListener::InterruptLongPress() {
    switch (m_CurLongPressState) {
        case LongPressEventState::InProgress: m_CurLongPressState = LongPressEventState::Interrupt; break;
        // A press released before LongPressBeginTime ends silently, since no begin event was
        // raised that would need an interrupt to match it.
        case LongPressEventState::Ready:
        case LongPressEventState::Invalid: m_CurLongPressState = LongPressEventState::Invalid; break;
        // Interrupt and End stay as they are, so an event already due is still raised by the next
        // Update.
        default: break;
    }
}

void EventTriggerListener::Update() {
    ProcessLongPressEvent();
}

void EventTriggerListener::ProcessLongPressEvent() {
    const float t = Host::Time::time() - m_TimePressStarted;
    switch (m_CurLongPressState) {
        case LongPressEventState::Invalid: break;
        case LongPressEventState::Interrupt:
            // The state is cleared before the interrupt event, so its handlers read Invalid;
            // handlers of the end event below still read End, with progress at 1.
            m_CurLongPressState = LongPressEventState::Invalid;
            TriggerEvent(m_EventOnLongPressInterrupt.get(), m_LongPressEventData);
            break;
        case LongPressEventState::End:
            LongPressProgress = 1.0f;
            TriggerEvent(m_EventOnLongPressEnd.get(), m_LongPressEventData);
            m_CurLongPressState = LongPressEventState::Invalid;
            break;
        case LongPressEventState::Ready:
            if (t >= LongPressBeginTime) {
                TriggerEvent(m_EventOnLongPressBegin.get(), m_LongPressEventData);
                m_CurLongPressState = LongPressEventState::InProgress;
                m_LongPressTriggered = true;
            }
            break;
        case LongPressEventState::InProgress:
            if (t >= LongPressEndTime) {
                // Only the state changes here; the end event follows on the next Update, and a
                // release in between no longer interrupts it.
                m_CurLongPressState = LongPressEventState::End;
            } else {
                // With the default times 0.3 and 1.0, t = 0.65 gives 0.35 / 0.7 = 0.5. If both
                // times are equal, the test above is already met, so the division by zero is not
                // reached.
                LongPressProgress = (t - LongPressBeginTime) / (LongPressEndTime - LongPressBeginTime);
                TriggerEvent(m_EventOnLongPressInProgress.get(), m_LongPressEventData);
            }
            break;
    }
}

}  // namespace Qor
