// Bezier: linear, quadratic and cubic Bezier points on 3D control points; t is not clamped, so
// callers may extrapolate past the ends. Stateless, any thread.
#pragma once

#include "host/base/Vector3.h"

namespace Bezier {

Host::Vector3 BezierCurve(const Host::Vector3& a, const Host::Vector3& b, float t);
Host::Vector3 BezierCurve(const Host::Vector3& a, const Host::Vector3& b, const Host::Vector3& c, float t);
Host::Vector3 BezierCurve(const Host::Vector3& a, const Host::Vector3& b, const Host::Vector3& c,
                          const Host::Vector3& d, float t);

}  // namespace Bezier
