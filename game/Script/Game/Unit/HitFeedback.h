// HitFeedback: the hit flash on a unit (colour flash, model shake). Here it counts and times its
// plays; the flash and the shake come with the presentation's own work. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class HitFeedback : public Host::Behaviour {
public:
    // Restarts the feedback.
    void Play();
    int PlayCount() const { return playCount; }

    // Set per scene object (seconds, metres).
    float shakeDuration = 0.15f;
    float shakeMagnitude = 0.05f;

private:
    static const Host::TypeRegistration reflection_;
    int playCount = 0;
};
