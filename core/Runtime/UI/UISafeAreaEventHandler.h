// Qor::UI::UISafeAreaEventHandler: told before and after a panel's safe area changes; the base
// does nothing, subclasses react. Main thread.
#pragma once

#include "host/base/Rect.h"
#include "host/object/Component.h"

namespace Qor::UI {

class UISafeAreaEventHandler : public Host::Behaviour {
public:
    virtual void BeforeApplySafeArea(const Host::Rect& /*rect*/) {}
    virtual void AfterApplySafeArea(const Host::Rect& /*rect*/) {}
};

}  // namespace Qor::UI
