// Qor::UIEvent and Qor::BaseEvent: the events of the pointer listeners, raised with the listener's
// scene object and the pointer (or selection) event. Main thread.
#pragma once

#include "host/base/Event.h"

namespace Host {
class BaseEventData;
class GameObject;
class PointerEventData;
}  // namespace Host

namespace Qor {

class UIEvent : public Host::Event<Host::GameObject*, Host::PointerEventData&> {};
class BaseEvent : public Host::Event<Host::GameObject*, Host::BaseEventData&> {};

}  // namespace Qor
