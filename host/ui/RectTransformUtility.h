// Host::RectTransformUtility: conversions between screen points and points on a rectangle, seen
// through a camera (null: an overlay canvas, screen pixels one to one). Main thread.
#pragma once

#include <optional>

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Host {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point on the rectangle's plane under `screenPoint`, in world units; none when the
    // plane is edge-on or behind the camera.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    // The same point in the rectangle's local units (relative to its pivot).
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    // Whether the point falls inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
    // A world point's screen position (pixels as they are for a null camera).
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace Host
