/*
 * Builds, combines and takes apart rotations stored as unit quaternions. Angles come in and go out
 * as degrees, while the trigonometry works on half angles in radians. The static builders and
 * interpolators hold no state, and most results end in Normalize so that rounding does not pile
 * up. A quaternion and its negative are the same rotation, which is why the interpolators and
 * Angle look at the sign of Dot first.
 */
#include "host/base/Quaternion.h"

#include <cmath>

namespace Host {

namespace {
// fmod keeps the sign of its input, so -90 becomes 270 here. A tiny negative such as -1e-9 rounds
// to exactly 360 when 360 is added; the second test turns that into 0 and keeps the range half
// open.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    const Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    const Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    // The rightmost factor acts on a vector first, so this order gives Z, then X, then Y.
    // EulerAngles inverts exactly this order; change both together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    // An axis without length names no direction, so the result is no rotation.
    if (n.SqrMagnitude() == 0.0f) return identity();
    const float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float m = std::sqrt(Dot(q, q));
    if (m < Mathf::Epsilon) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Builds an orthonormal basis, then converts its matrix to a quaternion.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // `up` is parallel to `forward`: any perpendicular right axis will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f).Normalized();
    }
    // f and r are perpendicular unit vectors, so u needs no normalising.
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // Each branch divides by four times one component, picked to be well away from zero. The
    // identity has trace 3, so s = 4 and w = 1. A half turn about Y has diagonal -1, 1, -1 and
    // trace -1; it takes the m11 branch, where s = 4 and y = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    const float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    // Opposite vectors have a zero cross product, so a half turn about some perpendicular axis is
    // used; the second choice serves when `a` lies along X.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle); their ratio is
    // tan(angle / 2), so normalising yields the half angle without trigonometry. At 90 degrees
    // both are 1, giving 0.7071 each.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The clamp keeps rounding from pushing the dot product outside acos's domain. Differences
    // below about 0.16 degrees come back as exactly 0, which RotateTowards tests for.
    const float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

// Values of t outside 0..1 continue the turn past either end.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating one end keeps its rotation but selects the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal ends make sin(theta) almost zero and the division below unstable; a straight
    // blend is indistinguishable there.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
    }
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3; the cap at 1 prevents overshooting.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
    const float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Looking straight up or down, Y and Z turn about the same axis and only their combination is
    // defined. Y takes all of it and Z is 0. This branch also keeps asin within its domain.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

// Holds for unit quaternions only; another length would scale the vector.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q(x, y, z);
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

}  // namespace Host
