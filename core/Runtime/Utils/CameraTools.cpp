#include "core/Runtime/Utils/CameraTools.h"

#include "host/base/Mathf.h"
#include "host/render/Camera.h"

namespace Qor {

using Host::Vector3;

bool CameraTools::IsInCameraView(Vector3 worldPos, const Host::Camera* camera) {
    const Vector3 offset = worldPos - camera->transform()->position();
    if (offset.Magnitude() < 1e-5f) return false;
    if (Vector3::Dot(offset.Normalized(), camera->transform()->forward()) <= 0.0f) return false;
    const Vector3 vp = camera->WorldToViewportPoint(worldPos);
    return vp.x >= 0.0f && vp.x <= 1.0f && vp.y >= 0.0f && vp.y <= 1.0f;
}

bool CameraTools::GetRayPlaneIntersection(const Host::Plane& plane, const Host::Ray& ray, Vector3& intersection) {
    intersection = Vector3::zero();
    const float d = Vector3::Dot(ray.direction, plane.normal);
    if (Host::Mathf::Approximately(d, 0.0f)) return false;
    const float t = (-Vector3::Dot(ray.origin, plane.normal) - plane.distance) / d;
    if (!(t > 0.0f)) return false;
    intersection = ray.origin + ray.direction.Normalized() * t;
    return true;
}

Host::Plane CameraTools::MakePlane(Vector3 normal, Vector3 planePoint) {
    Host::Plane plane;
    plane.normal = normal.Magnitude() < 1e-5f ? Vector3::zero() : normal.Normalized();
    plane.distance = -Vector3::Dot(planePoint, plane.normal);
    return plane;
}

bool CameraTools::GetRayPlaneIntersection(Vector3 normal, Vector3 planePoint, const Host::Ray& ray,
                                          Vector3& intersection) {
    return GetRayPlaneIntersection(MakePlane(normal, planePoint), ray, intersection);
}

bool CameraTools::GetPlaneCorners(const Host::Plane& plane, const Host::Camera* camera, std::vector<Vector3>& corners) {
    static constexpr float kViewport[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    if (corners.size() < 5) corners.resize(5);
    for (int i = 0; i < 5; ++i) {
        const Host::Ray ray = camera->ViewportPointToRay({kViewport[i][0], kViewport[i][1], 0.0f});
        if (!GetRayPlaneIntersection(plane, ray, corners[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

bool CameraTools::GetPlaneCorners(Vector3 normal, Vector3 planePoint, const Host::Camera* camera,
                                  std::vector<Vector3>& corners) {
    return GetPlaneCorners(MakePlane(normal, planePoint), camera, corners);
}

}  // namespace Qor
