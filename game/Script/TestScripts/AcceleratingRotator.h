// AcceleratingRotator: turns its object about a world axis in cycles: from the initial speed to
// the final one at a steady acceleration, then a pause, then again from the initial speed. A
// setting that can never reach the final speed is an error line and nothing turns. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class AcceleratingRotator : public Host::Behaviour {
public:
    Host::Vector3 rotationAxis{0, 1, 0};  // world space; normalised before use
    float initialAngularVelocity = 0.0f;  // degrees per second
    float finalAngularVelocity = 180.0f;
    float angularAcceleration = 20.0f;  // degrees per second per second
    float stopDuration = 2.0f;          // seconds between cycles
    HOST_REFLECTED;

protected:
    void Start() override;

private:
    Host::Routine Rotate();
};
