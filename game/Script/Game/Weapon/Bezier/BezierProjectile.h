// BezierProjectile: one curved flight in progress, a quadratic curve from start over the control
// point to the end; owned by its projectile while the flight lasts. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"

struct BezierProjectile {
    Host::Ref<Host::GameObject> obj;      // the projectile, moved by the flight
    Host::Ref<Host::Transform> warning;   // the landing marker's growing inner circle, or none
    Host::Vector3 startPoint;
    Host::Vector3 controlPoint;
    Host::Vector3 endPoint;
    float duration = 0;  // seconds
    float progress = 0;  // 0 at launch, 1 at the end

    // The point of the curve at `t` in [0, 1] and its tangent there.
    Host::Vector3 PointAt(float t) const {
        const float u = 1 - t;
        return startPoint * (u * u) + controlPoint * (2 * u * t) + endPoint * (t * t);
    }
    Host::Vector3 TangentAt(float t) const {
        return (controlPoint - startPoint) * (2 * (1 - t)) + (endPoint - controlPoint) * (2 * t);
    }
};
