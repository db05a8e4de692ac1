// Qor::CameraTools: whether a point is in a camera's view, and the footprint of the camera's view
// on a plane (its four viewport corners and centre). Main thread.
#pragma once

#include <vector>

#include "host/base/Plane.h"
#include "host/base/Ray.h"
#include "host/base/Vector3.h"

namespace Host {
class Camera;
}

namespace Qor {

class CameraTools {
public:
    CameraTools() = delete;

    // In front of the camera and inside the viewport (edges included); depth is not checked.
    static bool IsInCameraView(Host::Vector3 worldPos, const Host::Camera* camera);
    // Only hits ahead of the ray's origin count; a miss leaves `intersection` at zero.
    static bool GetRayPlaneIntersection(const Host::Plane& plane, const Host::Ray& ray, Host::Vector3& intersection);
    static bool GetRayPlaneIntersection(Host::Vector3 normal, Host::Vector3 planePoint, const Host::Ray& ray,
                                        Host::Vector3& intersection);
    // corners[0..3]: viewport (0,0), (1,0), (1,1), (0,1); corners[4]: the centre. The first ray that
    // misses zeroes its entry and ends the walk, leaving later entries as they were.
    static bool GetPlaneCorners(const Host::Plane& plane, const Host::Camera* camera, std::vector<Host::Vector3>& corners);
    static bool GetPlaneCorners(Host::Vector3 normal, Host::Vector3 planePoint, const Host::Camera* camera,
                                std::vector<Host::Vector3>& corners);

private:
    static Host::Plane MakePlane(Host::Vector3 normal, Host::Vector3 planePoint);
};

}  // namespace Qor
