// meshgen's Shape: a low-poly mesh built from simple solids (boxes, frustums and cones, squashed
// balls, flat rings), flat-shaded (every face its own corners), one index list per submesh, in the
// engine's left-handed axes (x right, y up, z forward). Single-threaded tool code.
#pragma once

#include <cstdint>
#include <vector>

#include "host/base/Vector3.h"

namespace MeshGen {

using Host::Vector3;

// Where a solid sits: scaled, then turned by `euler` degrees (about x, then y, then z), then moved.
struct Place {
    Vector3 at;
    Vector3 euler;
};

class Shape {
public:
    explicit Shape(int subMeshes) : indices_(static_cast<std::size_t>(subMeshes)) {}

    // A box of `size` centred on the place.
    void Box(int sub, Place place, Vector3 size);
    // A solid of `sides` flat sides along the local y axis from the place up to `height`, radius
    // `bottom` below and `top` above (0 closes it to a point: a cone or pyramid).
    void Frustum(int sub, Place place, float bottom, float top, float height, int sides);
    // A ball of the radii about the place, `rings` bands from pole to pole of `segments` faces.
    void Ball(int sub, Place place, Vector3 radii, int rings, int segments);
    // A flat ring lying on the place, between the radii, `height` thick.
    void Ring(int sub, Place place, float inner, float outer, float height, int segments);

    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<std::vector<std::uint32_t>>& indices() const { return indices_; }

private:
    // One face corner by corner, turned to face `outward`, its normal the face's own.
    void Triangle(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 outward);
    void Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward);
    // Faces of a convex solid about `centre` (local points, placed).
    void ConvexTriangle(int sub, const Place& place, Vector3 a, Vector3 b, Vector3 c, Vector3 centre);

    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<std::vector<std::uint32_t>> indices_;
};

}  // namespace MeshGen
