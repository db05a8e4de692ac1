// Qor::EventTriggerListener: the pointer-event listener component of UI elements. `SRFilter` is the
// scroll filter that decides whether its pointer events pass on to an enclosing scroll view (none
// when there is none). Main thread.
#pragma once

#include "core/Runtime/UI/ScrollRectFilter.h"
#include "host/object/Component.h"
#include "host/object/Object.h"

namespace Qor {

class EventTriggerListener : public Host::Behaviour {
public:
    Host::Ref<ScrollRectFilter> SRFilter;
};

}  // namespace Qor
