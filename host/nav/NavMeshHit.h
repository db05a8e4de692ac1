// Host::NavMeshHit: what a navigation-mesh query found (a nearest point, a ray's stop, an edge).
// A plain value. Any thread that holds it.
#pragma once

#include "host/base/Vector3.h"

namespace Host {

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;  // edge and ray queries: the wall's normal in the horizontal plane
    float distance = 0.0f;
    int mask = 0;  // the area bit of the polygon at `position`
    bool hit = false;
};

}  // namespace Host
