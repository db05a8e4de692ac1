// Host::Vector4: a four-component value (texture coordinates with extra channels, tangents with
// their handedness). Any thread.
#pragma once

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Host {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT: widened as the engine does
    constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}  // NOLINT

    constexpr Vector2 xy() const { return {x, y}; }
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

}  // namespace Host
