// Host::PhysicMaterial: how a collider's surface meets another (friction and bounciness, and how
// the two sides' values combine). Plain value; any thread.
#pragma once

#include "host/base/EnumNames.h"

namespace Host {

struct PhysicMaterial {
    // When the two sides name different rules, the later in this list wins.
    enum class Combine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    // 0: no bounce; 1: the body leaves at the speed it came.
    float bounciness = 0.0f;
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;

    // The value two touching surfaces use, each side with its value and rule.
    static float Combined(float a, Combine ra, float b, Combine rb);
};
HOST_ENUM_NAMES(PhysicMaterial::Combine, Average, Minimum, Multiply, Maximum);

}  // namespace Host
