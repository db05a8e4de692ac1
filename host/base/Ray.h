// Host::Ray: a half-line from an origin along a unit direction. Any thread.
#pragma once

#include "host/base/Vector3.h"

namespace Host {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    // The direction is normalised.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Host
