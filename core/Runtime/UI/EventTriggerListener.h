// Qor::EventTriggerListener: the pointer-event listener component of UI elements. UI code
// subscribes to its events (up, down, click, drags, drop, select, deselect and a four-stage long
// press) instead of handling pointer events itself. Clicks without a drag arrive at the end of the
// frame (and may pass on to the object below); `SRFilter`, when set, decides the gestures an
// enclosing scroll view may take. Main thread.
#pragma once

#include <memory>

#include "core/Runtime/UI/EventTriggerType.h"
#include "core/Runtime/UI/ScrollRectFilter.h"
#include "core/Runtime/UI/UIEvent.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/ui/EventHandlers.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/SelectHandlers.h"

namespace Host {
class Selectable;
}

namespace Qor {

class EventTriggerListener : public Host::Behaviour,
                             public Host::IPointerUpHandler,
                             public Host::IPointerDownHandler,
                             public Host::IPointerClickHandler,
                             public Host::IBeginDragHandler,
                             public Host::IDragHandler,
                             public Host::IEndDragHandler,
                             public Host::IDropHandler,
                             public Host::IPointerExitHandler,
                             public Host::ISelectHandler,
                             public Host::IDeselectHandler {
public:
    enum class LongPressEventState { Invalid = 0, Ready = 1, InProgress = 2, Interrupt = 3, End = 4 };

    EventTriggerListener();

    float LongPressBeginTime = 0.3f;
    float LongPressEndTime = 1.0f;
    bool clickThrough = false;
    Host::Ref<ScrollRectFilter> SRFilter;
    bool enableScrollRectFilter = true;
    bool checkInteractable = true;
    bool continueFireDownEventWhenSRFilter = false;
    float LongPressProgress = 0.0f;

    // Each event is made on first use.
    UIEvent& onUp() { return Make(m_EventOnUp); }
    UIEvent& onDown() { return Make(m_EventOnDown); }
    UIEvent& onClick() { return Make(m_EventOnClick); }
    UIEvent& onBeginDrag() { return Make(m_EventOnBeginDrag); }
    UIEvent& onDrag() { return Make(m_EventOnDrag); }
    UIEvent& onEndDrag() { return Make(m_EventOnEndDrag); }
    UIEvent& onDrop() { return Make(m_EventOnDrop); }
    BaseEvent& onSelect() { return Make(m_EventOnSelect); }
    BaseEvent& onDeselect() { return Make(m_EventOnDeselect); }
    UIEvent& onLongPressBegin() { return Make(m_EventOnLongPressBegin); }
    UIEvent& onLongPressInProgress() { return Make(m_EventOnLongPressInProgress); }
    UIEvent& onLongPressEnd() { return Make(m_EventOnLongPressEnd); }
    UIEvent& OnLongPressInterrupt() { return Make(m_EventOnLongPressInterrupt); }

    // The event of Up to EndDrag and the four long-press kinds (made when asked); null otherwise.
    UIEvent* GetUIEventByType(EventTriggerType type, bool createIfNotExist);
    // The handler's id, or 0 with an error line for a kind without an event here.
    Host::ListenerId AddListener(EventTriggerType eventType, UIEvent::Handler handler);
    // Removes one handler, or every handler of the kind for id 0.
    void RemoveListener(EventTriggerType type, Host::ListenerId handle = 0);
    void RemoveAllListener();

    bool IsPressed() const { return m_IsPointerDown; }
    bool IsLongPressTriggered() const { return m_LongPressTriggered; }
    LongPressEventState longPressState() const { return m_CurLongPressState; }
    void InterruptLongPress();
    bool CheckInteractable() const;
    // Raises `e` (when it exists) while the listener is interactable.
    void TriggerEvent(const UIEvent* e, Host::PointerEventData& eventData) const;
    void TriggerEvent(const BaseEvent* e, Host::BaseEventData& eventData) const;
    // The editor's reset: an empty filter becomes the nearest one on this object or above.
    void Reset();

    virtual void OnPointerUp(Host::PointerEventData& eventData) override;
    virtual void OnPointerDown(Host::PointerEventData& eventData) override;
    virtual void OnPointerClick(Host::PointerEventData& eventData) override;
    virtual void OnBeginDrag(Host::PointerEventData& eventData) override;
    virtual void OnDrag(Host::PointerEventData& eventData) override;
    virtual void OnEndDrag(Host::PointerEventData& eventData) override;
    virtual void OnDrop(Host::PointerEventData& eventData) override;
    virtual void OnPointerExit(Host::PointerEventData& eventData) override;
    virtual void OnSelect(Host::BaseEventData& eventData) override;
    virtual void OnDeselect(Host::BaseEventData& eventData) override;

protected:
    void Update() override;

private:
    template <typename E>
    static E& Make(std::unique_ptr<E>& e) {
        if (!e) e = std::make_unique<E>();
        return *e;
    }
    void ReadyLongPress(const Host::PointerEventData& eventData);
    void ProcessLongPressEvent();
    bool HasLongPressEvent() const;
    void FilterOrTrigger(EventTriggerType type, const std::unique_ptr<UIEvent>& e, Host::PointerEventData& eventData);

    std::unique_ptr<UIEvent> m_EventOnUp, m_EventOnDown, m_EventOnClick, m_EventOnBeginDrag, m_EventOnDrag,
        m_EventOnEndDrag, m_EventOnDrop;
    std::unique_ptr<BaseEvent> m_EventOnSelect, m_EventOnDeselect;
    std::unique_ptr<UIEvent> m_EventOnLongPressBegin, m_EventOnLongPressInProgress, m_EventOnLongPressEnd,
        m_EventOnLongPressInterrupt;
    LongPressEventState m_CurLongPressState = LongPressEventState::Invalid;
    bool m_LongPressTriggered = false;
    float m_TimePressStarted = 0.0f;
    Host::PointerEventData m_LongPressEventData;
    bool m_IsPointerDown = false;
    Host::Ref<Host::Selectable> m_Selectable;
};
HOST_ENUM_NAMES(EventTriggerListener::LongPressEventState, Invalid, Ready, InProgress, Interrupt, End);

}  // namespace Qor
