// Qor::ScrollRectFilter: decides whether a pointer gesture a listener received belongs to the
// listener or to the scroll view around it. Until the gesture rules are in, every gesture stays
// the listener's: FilterEvent raises the listener's own event. Main thread.
#pragma once

#include "core/Runtime/UI/EventTriggerType.h"
#include "host/object/Component.h"

namespace Host {
class PointerEventData;
}

namespace Qor {

class EventTriggerListener;

class ScrollRectFilter : public Host::Behaviour {
public:
    // `type` is one of Down, Click, BeginDrag, Drag and EndDrag.
    virtual void FilterEvent(EventTriggerType type, EventTriggerListener* listener, Host::PointerEventData& eventData,
                             bool interactable);
};

}  // namespace Qor
