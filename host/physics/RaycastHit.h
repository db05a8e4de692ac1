// Host::RaycastHit: where a ray or sphere cast met a collider. Valid within the frame. Main thread.
#pragma once

#include "host/base/Vector3.h"

namespace Host {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace Host
