// Host::Vector3: 3D value type (Y up, Z forward) with the usual operations. Any thread.
#pragma once

#include <cmath>

#include "host/base/Mathf.h"
#include "host/base/Vector2.h"

namespace Host {

// Three floats, passed and returned by value. A Vector2 widens to this type implicitly, while the
// way back needs a cast because it loses z.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Lets a Vector2 be passed wherever a Vector3 is expected, lying in the plane z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit as in the engine

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    explicit operator Vector2() const { return {x, y}; }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The unit vector, or zero when the length is 1e-5 or less.
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    // Changes this vector in place, where Normalized returns a new one; a vector too short to
    // normalize becomes zero here.
    void Normalize() { *this = Normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        // right x up gives forward: (1, 0, 0) and (0, 1, 0) make (0, 0, 1). Swapping the operands
        // flips the sign, which SignedAngle depends on.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        // A t outside 0..1 runs past the ends: from 0 to 10 at 1.5 gives 15.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        // When one of the two components is NaN, fmin returns the other, so the order of the
        // arguments does not matter; Max does the same with fmax.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.Magnitude();
        // Returning the target itself lands on it exactly and prevents overshoot: with a step of 3
        // towards x = 10, 0 goes to 3 but 9 goes to 10. The test for zero matters when maxDelta is
        // negative, as the division below would otherwise be by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sq = v.SqrMagnitude();
        // Comparing squares saves the root for vectors already short enough. (6, 8, 0) limited to
        // 5 becomes (3, 4, 0).
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sq = onNormal.SqrMagnitude();
        // A normal of almost no length gives no direction to project on. The result is zero, so
        // ProjectOnPlane then returns its vector unchanged.
        if (sq < Mathf::Epsilon) return {};
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on
        // (2, 0, 0) gives 6 / 4 = 1.5 and so (3, 0, 0).
        return onNormal * (Dot(v, onNormal) / sq);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // The normal must have unit length, as nothing here divides by its size. (1, -1, 0) off (0, 1,
    // 0) gives (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }
    // Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to) {
        const float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // The clamp keeps a quotient rounded past 1 from making acos return NaN.
        return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle in degrees, negative when the turn from `from` to `to` about `axis` is clockwise.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        const float a = Angle(from, to);
        // From right to up about forward is 90, about back -90. A dot product of zero counts as
        // positive, so opposite vectors give 180 for any axis.
        return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
    }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Equal when closer than 1e-5, as the engine compares vectors.
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
};

inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3Int operator*(int s) const { return {x * s, y * s, z * s}; }
    // Exact comparison, unlike the tolerant one of Vector3.
    bool operator==(const Vector3Int&) const = default;
    explicit operator Vector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

}  // namespace Host
