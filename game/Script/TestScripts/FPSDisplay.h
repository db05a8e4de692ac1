// FPSDisplay: a frame-rate overlay from a running average of the real frame time. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Text.h"

class FPSDisplay : public Host::Behaviour {
public:
    Host::Ref<Host::Text> fpsText;
    float deltaTime = 0.0f;  // the smoothed frame time, seconds
    HOST_REFLECTED;

protected:
    void Update() override;
};
