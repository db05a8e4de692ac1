// Host::WorldShape: a collider's volume placed in the world (a sphere, a capsule or an oriented
// box), with the overlap, closest-point and cast tests the physics step and the queries share.
// Plain values; any thread.
#pragma once

#include <optional>

#include "host/base/EnumNames.h"
#include "host/base/Vector3.h"

namespace Host {

struct WorldShape {
    enum class Kind { Empty, Sphere, Capsule, Box };
    Kind kind = Kind::Empty;
    // Sphere and capsule: the points of the core segment (equal for a sphere) and the radius
    // around it.
    Vector3 a, b;
    float radius = 0.0f;
    // Box: centre, unit axes and half extents along them.
    Vector3 center;
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;

    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 a, Vector3 b, float radius);
    static WorldShape Box(Vector3 center, const Vector3 (&axes)[3], Vector3 half);

    bool IsEmpty() const { return kind == Kind::Empty; }
};
HOST_ENUM_NAMES(WorldShape::Kind, Empty, Sphere, Capsule, Box);

// Where a cast met a shape: the distance travelled along the direction, the contact point and the
// surface normal there.
struct ShapeHit {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
};

namespace Shapes {

// Every coordinate (and size) is a finite number.
bool IsFinite(Vector3 v);
bool IsFinite(const WorldShape& s);
// The world box round the shape, grown by `margin` on every side.
void Bounds(const WorldShape& s, float margin, Vector3& lo, Vector3& hi);

// The point of the shape nearest to `p` (`p` itself when it lies inside).
Vector3 ClosestPoint(const WorldShape& s, Vector3 p);
// True when the two volumes share a point. Empty shapes overlap nothing.
bool Overlaps(const WorldShape& s, const WorldShape& t);
// Moves a sphere of `castRadius` (0: a ray) from `origin` along the unit `direction` up to
// `maxDistance`; the first contact, or none. A cast that starts inside the shape does not hit it.
std::optional<ShapeHit> Cast(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance,
                             float castRadius);

}  // namespace Shapes

}  // namespace Host
