// FrameRateManager: sets the app's target frame rate to 60 when it is created. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class FrameRateManager : public Host::Behaviour {
public:
    HOST_REFLECTED;

protected:
    void Awake() override;
};
