/*
 * Builds solids from flat-shaded triangles. Box, Frustum and Ball work in local coordinates and
 * leave placing and facing to ConvexTriangle; Ring places its own points and tells Quad which way
 * is out. Both routes end in Triangle, which settles corner order and appends positions, normals
 * and indices together.
 */
#include "app/meshgen/Shape.h"

#include <cmath>

namespace MeshGen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Degrees, applied about x, then y, then z; another order gives another pose. {90, 0, 0} takes +y
// to +z, so it lays an upright frustum along z.
Vector3 Turn(Vector3 p, Vector3 euler) {
    const float rx = euler.x * kPi / 180, ry = euler.y * kPi / 180, rz = euler.z * kPi / 180;
    // About x: y towards z.
    p = {p.x, p.y * std::cos(rx) - p.z * std::sin(rx), p.y * std::sin(rx) + p.z * std::cos(rx)};
    // About y: z towards x.
    p = {p.x * std::cos(ry) + p.z * std::sin(ry), p.y, -p.x * std::sin(ry) + p.z * std::cos(ry)};
    // About z: x towards y.
    p = {p.x * std::cos(rz) - p.y * std::sin(rz), p.x * std::sin(rz) + p.y * std::cos(rz), p.z};
    return p;
}

Vector3 Put(const Place& place, Vector3 local) {
    return Turn(local, place.euler) + place.at;
}

}  // namespace

// Expects points already placed and sub within indices_. A sliver with almost no area is dropped,
// having no usable normal. With a (0,0,0), b (1,0,0), c (0,1,0) the cross product is +z; if
// outward is -z, b and c swap and the normal becomes -z.
void Shape::Triangle(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 face = Vector3::Cross(b - a, c - a);
    if (face.Magnitude() < 1e-9f) return;
    // The engine's front faces: (b - a) x (c - a) points out of them.
    if (Vector3::Dot(face, outward) < 0.0f) {
        std::swap(b, c);
        face = -face;
    }
    const Vector3 n = face.Normalized();
    auto& list = indices_[static_cast<std::size_t>(sub)];
    // Corners are not shared between triangles, since each carries its own face's normal.
    for (Vector3 p : {a, b, c}) {
        positions_.push_back(p);
        normals_.push_back(n);
        list.push_back(static_cast<std::uint32_t>(positions_.size() - 1));
    }
}

// The corners must go round the quad in order, as it is split along a to c.
void Shape::Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    Triangle(sub, a, b, c, outward);
    Triangle(sub, a, c, d, outward);
}

// Outward runs from the placed centre to the triangle's middle, so callers may list corners in
// either turn. That needs a convex solid with centre inside it.
void Shape::ConvexTriangle(int sub, const Place& place, Vector3 a, Vector3 b, Vector3 c, Vector3 centre) {
    const Vector3 pa = Put(place, a), pb = Put(place, b), pc = Put(place, c);
    Triangle(sub, pa, pb, pc, (pa + pb + pc) / 3.0f - Put(place, centre));
}

void Shape::Box(int sub, Place place, Vector3 size) {
    const Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 is +x, -y, +z.
    auto corner = [&](int i) { return Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z}; };
    // Each face's corners in order round it.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        ConvexTriangle(sub, place, corner(f[0]), corner(f[1]), corner(f[2]), {});
        ConvexTriangle(sub, place, corner(f[0]), corner(f[2]), corner(f[3]), {});
    }
}

void Shape::Frustum(int sub, Place place, float bottom, float top, float height, int sides) {
    const Vector3 centre{0, height * 0.5f, 0};
    auto at = [&](int i, float radius, float y) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        return Vector3{radius * std::cos(a), y, radius * std::sin(a)};
    };
    for (int i = 0; i < sides; ++i) {
        const Vector3 b0 = at(i, bottom, 0), b1 = at(i + 1, bottom, 0);
        const Vector3 t0 = at(i, top, height), t1 = at(i + 1, top, height);
        // A zero radius shrinks that end to a point, so its cap and the side triangle with an edge
        // there are left out: a six-sided cone takes 12 triangles, not 24.
        if (bottom > 0) ConvexTriangle(sub, place, b0, b1, t1, centre);
        if (top > 0) ConvexTriangle(sub, place, b0, t1, t0, centre);
        if (bottom > 0) ConvexTriangle(sub, place, {0, 0, 0}, b0, b1, centre);
        if (top > 0) ConvexTriangle(sub, place, {0, height, 0}, t0, t1, centre);
    }
}

void Shape::Ball(int sub, Place place, Vector3 radii, int rings, int segments) {
    auto at = [&](int r, int s) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3{radii.x * std::sin(theta) * std::cos(phi), radii.y * std::cos(theta),
                       radii.z * std::sin(theta) * std::sin(phi)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // Cells touching a pole need only one triangle: 3 rings of 6 segments make 24.
            if (r > 0) ConvexTriangle(sub, place, a, b, c, {});
            if (r < rings - 1) ConvexTriangle(sub, place, a, c, d, {});
        }
}

void Shape::Ring(int sub, Place place, float inner, float outer, float height, int segments) {
    auto at = [&](int i, float radius, float y) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Put(place, {radius * std::cos(a), y, radius * std::sin(a)});
    };
    const Vector3 up = Put(place, {0, 1, 0}) - Put(place, {});
    for (int i = 0; i < segments; ++i) {
        // Both points include place.at, so the placed origin is subtracted twice, leaving the
        // turned direction to the segment's middle. The inner wall faces the hole and takes -mid,
        // which a test against the centre would get backwards.
        const Vector3 mid = at(i, 1, 0) + at(i + 1, 1, 0) - Put(place, {}) * 2.0f;
        Quad(sub, at(i, inner, height), at(i + 1, inner, height), at(i + 1, outer, height), at(i, outer, height), up);
        Quad(sub, at(i, inner, 0), at(i + 1, inner, 0), at(i + 1, outer, 0), at(i, outer, 0), -up);
        Quad(sub, at(i, outer, 0), at(i + 1, outer, 0), at(i + 1, outer, height), at(i, outer, height), mid);
        Quad(sub, at(i, inner, 0), at(i + 1, inner, 0), at(i + 1, inner, height), at(i, inner, height), -mid);
    }
}

}  // namespace MeshGen
