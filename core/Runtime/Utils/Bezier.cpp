#include "core/Runtime/Utils/Bezier.h"

namespace Bezier {

Host::Vector3 BezierCurve(const Host::Vector3& a, const Host::Vector3& b, float t) {
    return a * (1.0f - t) + b * t;
}

Host::Vector3 BezierCurve(const Host::Vector3& a, const Host::Vector3& b, const Host::Vector3& c, float t) {
    const float u = 1.0f - t;
    return a * (u * u) + b * (2.0f * u * t) + c * (t * t);
}

Host::Vector3 BezierCurve(const Host::Vector3& a, const Host::Vector3& b, const Host::Vector3& c,
                          const Host::Vector3& d, float t) {
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

}  // namespace Bezier
