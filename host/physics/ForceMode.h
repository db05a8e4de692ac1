// Host::ForceMode: how Rigidbody::AddForce reads its vector. Plain value.
#pragma once

#include "host/base/EnumNames.h"

namespace Host {

enum class ForceMode {
    Force = 0,           // newtons, spread over the next step and divided by the mass
    Impulse = 1,         // newton-seconds: the velocity changes at once by the vector over the mass
    VelocityChange = 5,  // metres per second added at once, whatever the mass
    Acceleration = 6,    // metres per second squared over the next step, whatever the mass
};
HOST_ENUM_NAMES(ForceMode, Force, Impulse, VelocityChange, Acceleration);

}  // namespace Host
