// Host::Gpu::Matrix: the column-major 4x4 matrices the GPU renderer hands to its shaders (object
// placement, camera views and projections, the light's view for shadows). Plain values; any thread.
#pragma once

#include <array>

#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"
#include "host/base/Vector4.h"

namespace Host::Gpu {

struct Matrix {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Matrix operator*(const Matrix& o) const;
    Vector4 operator*(Vector4 v) const;
    // The point with w = 1, before the divide.
    Vector4 Point(Vector3 p) const { return *this * Vector4(p.x, p.y, p.z, 1.0f); }

    // Scale, then rotate, then move (a transform's local-to-world placement).
    static Matrix TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // World into the space of an eye at `position` turned by `rotation`, looking along its +Z.
    static Matrix View(Vector3 position, Quaternion rotation);
    // Eye space (+Z forward) into clip space, depth -1 at `near` and 1 at `far`.
    static Matrix Perspective(float fieldOfViewDegrees, float aspect, float near, float far);
    static Matrix Orthographic(float halfWidth, float halfHeight, float near, float far);
};

}  // namespace Host::Gpu
