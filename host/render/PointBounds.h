// Host::PointBounds: the box around a list of points (in world space, or in `space` when given),
// grown by a width; a point at `fallback` when the list is empty. Shared by the line and trail
// renderers. Main thread.
#pragma once

#include <vector>

#include "host/object/Transform.h"
#include "host/render/Bounds.h"

namespace Host {

inline Bounds PointBounds(const std::vector<Vector3>& points, const Transform* space, Vector3 fallback, float width) {
    if (points.empty()) return Bounds(fallback, Vector3::zero());
    auto world = [&](Vector3 p) { return space ? space->TransformPoint(p) : p; };
    Bounds out(world(points.front()), Vector3::zero());
    for (Vector3 p : points) out.Encapsulate(world(p));
    out.Expand(width);
    return out;
}

}  // namespace Host
