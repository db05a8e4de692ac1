// Qor::ObjectDebugMonitor: a component that shows a chosen object's text form while debugging
// (the editor inspects it). Main thread.
#pragma once

#include <string>

#include "host/base/Any.h"
#include "host/object/Component.h"

namespace Qor {

class ObjectDebugMonitor : public Host::Behaviour {
public:
    void SetTarget(Host::Any cachePool) { _target = std::move(cachePool); }
    // The target's text, or "null" without one.
    std::string ToString() const;

private:
    Host::Any _target;
};

}  // namespace Qor
