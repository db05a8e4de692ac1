/*
 * Finds the point of a rectangle under a screen point by meeting a ray with the rectangle's plane,
 * then converts it to local units and tests it against the edges. The functions build on one
 * another, so a ray that misses the plane comes out as an empty result or false in each of them.
 */
#include "host/ui/RectTransformUtility.h"

#include "host/base/Plane.h"
#include "host/base/Ray.h"
#include "host/render/Camera.h"
#include "host/ui/RectTransform.h"

namespace Host {

namespace {
// An overlay canvas sits at depth 0 of the screen, seen straight on from in front of it.
constexpr float kOverlayEye = -10000.0f;
}  // namespace

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    // Without a camera the ray runs straight along z, so screen point (300, 200) meets an
    // unrotated rectangle at depth 0 in (300, 200, 0).
    const Ray ray = camera ? camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f})
                           : Ray({screenPoint.x, screenPoint.y, kOverlayEye}, Vector3::forward());
    // The plane passes through the pivot and has no edges, so points outside the rectangle also
    // give a result.
    const Plane plane(rect.rotation() * Vector3::back(), rect.position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return std::nullopt;
    return ray.GetPoint(enter);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    // Undoes position, rotation and scale, which gives the units rect() is measured in.
    const Vector3 local = rect.InverseTransformPoint(*world);
    return Vector2{local.x, local.y};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    // On a miss the caller's localPoint keeps its old value.
    if (local) localPoint = *local;
    return local.has_value();
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    if (!local) return false;
    return rect.rect().Contains(*local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace Host
