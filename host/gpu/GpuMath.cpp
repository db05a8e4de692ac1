/*
 * Builds and multiplies the matrices that take a point from an object's space to the world, to an
 * eye's space and on to clip space. Products apply from right to left, so projection * view *
 * placement moves a point through them in that order. The projections expect the eye to look along
 * +Z, as View arranges.
 */
#include "host/gpu/GpuMath.h"

#include <cmath>

#include "host/base/Mathf.h"

namespace Host::Gpu {

Matrix Matrix::operator*(const Matrix& o) const {
    Matrix r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vector4 Matrix::operator*(Vector4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * in[0] + at(row, 1) * in[1] + at(row, 2) * in[2] + at(row, 3) * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Matrix Matrix::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The columns are the turned axes, already stretched, which saves multiplying three matrices.
    const Vector3 x = rotation * Vector3(scale.x, 0, 0);
    const Vector3 y = rotation * Vector3(0, scale.y, 0);
    const Vector3 z = rotation * Vector3(0, 0, scale.z);
    Matrix r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
}

Matrix Matrix::View(Vector3 position, Quaternion rotation) {
    // The inverse of a rotation and move: the transposed axes, and the position taken back.
    const Vector3 x = rotation * Vector3::right();
    const Vector3 y = rotation * Vector3::up();
    const Vector3 z = rotation * Vector3::forward();
    Matrix r;
    // Listed column by column, so each axis becomes a row.
    r.m = {x.x,
           y.x,
           z.x,
           0,
           x.y,
           y.y,
           z.y,
           0,
           x.z,
           y.z,
           z.z,
           0,
           -Vector3::Dot(x, position),
           -Vector3::Dot(y, position),
           -Vector3::Dot(z, position),
           1};
    return r;
}

Matrix Matrix::Perspective(float fieldOfViewDegrees, float aspect, float near, float far) {
    const float f = 1.0f / std::tan(fieldOfViewDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix r;
    // Clears the identity's 1 at (3, 3), which would otherwise add to w.
    r.m = {};
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (far + near) / (far - near);
    r.at(2, 3) = -2.0f * far * near / (far - near);
    // Puts the eye-space z into w for the divide. With near 1 and far 3, z = 3 gives (2 * 3 - 3) /
    // 3 = 1.
    r.at(3, 2) = 1.0f;
    return r;
}

Matrix Matrix::Orthographic(float halfWidth, float halfHeight, float near, float far) {
    Matrix r;
    r.at(0, 0) = 1.0f / halfWidth;
    r.at(1, 1) = 1.0f / halfHeight;
    // With near 1 and far 3, z = 1 gives 1 - 2 = -1.
    r.at(2, 2) = 2.0f / (far - near);
    r.at(2, 3) = -(far + near) / (far - near);
    return r;
}

}  // namespace Host::Gpu
