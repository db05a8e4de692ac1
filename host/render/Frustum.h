// Host::Frustum: the six planes of a camera's view volume (normals pointing inwards) and the test
// of a box against them, for culling and visibility. Main thread (reads the camera's transform).
#pragma once

#include <array>

#include "host/base/Plane.h"
#include "host/render/Bounds.h"

namespace Host {

class Camera;

struct Frustum {
    // Left, right, bottom, top, near, far.
    std::array<Plane, 6> planes;

    static Frustum Of(const Camera& camera);
    // True unless the box lies wholly outside one of the planes.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box);
    bool Intersects(const Bounds& box) const { return TestPlanesAABB(planes, box); }
};

}  // namespace Host
