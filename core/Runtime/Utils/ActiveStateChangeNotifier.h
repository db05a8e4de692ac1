// ActiveStateChangeNotifier: tells a delegate whether its object is active in the hierarchy each
// time the component is enabled or disabled. Main thread.
#pragma once

#include <functional>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class ActiveStateChangeNotifier : public Host::Behaviour {
public:
    std::function<void(bool)> OnActiveStateChange;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Notify();

    HOST_REFLECTED;
};
