// Host::Vector2 and Host::Vector2Int: 2D value types with the usual operations. Any thread.
#pragma once

#include <cmath>

#include "host/base/Mathf.h"

namespace Host {

// Two floats, passed and returned by value. Equality is by distance, so it is not transitive, and
// a hash of the raw fields would not agree with it.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // (3, 4) has length 5 and gives (0.6, 0.8). A vector too short to have a reliable
        // direction gives zero instead of a division by almost nothing.
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Unsigned angle in degrees.
    static float Angle(Vector2 from, Vector2 to) {
        const float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        // A zero vector has no direction; returning here also avoids dividing zero by zero.
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1, where acos returns NaN, hence the clamp.
        // For (1, 0) and (0, 2) the quotient is 0 and the angle 90.
        return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Equal when closer than 1e-5, as the engine compares vectors.
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    // Shares the tolerance of ==, so nearly equal vectors are not "different".
    bool operator!=(Vector2 o) const { return !(*this == o); }
};

inline Vector2 operator*(float s, Vector2 v) { return v * s; }

// The whole-number counterpart; here equality is exact, field by field.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    Vector2Int operator*(int s) const { return {x * s, y * s}; }
    bool operator==(const Vector2Int&) const = default;
    // Has to be asked for, since float holds whole numbers exactly only up to 2^24: 16777217
    // becomes 16777216.
    explicit operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

}  // namespace Host
