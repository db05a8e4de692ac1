// Host::Plane: the points p with Dot(normal, p) + distance == 0, normal of unit length. Any thread.
#pragma once

#include <cmath>

#include "host/base/Ray.h"

namespace Host {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    // Through three points, facing the side from which a, b, c run clockwise.
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }

    // Where the ray's line meets the plane. False when parallel or when the meeting point lies
    // behind the origin (then `enter` is that negative distance; 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        const float vdot = Vector3::Dot(ray.direction, normal);
        const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(vdot) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0f;
    }
};

}  // namespace Host
