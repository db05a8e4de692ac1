/*
 * Builds world-space shapes and answers bounds, closest-point, overlap and cast queries on them,
 * with no state kept between calls. Spheres and capsules are both a segment with a radius, a
 * sphere having its two ends equal, so they share one path; boxes are a centre, three axes and
 * half extents. Overlaps picks a pairwise test by kind. Cast first turns away starts that already
 * touch, then finds the entry distance and derives normal and point from it. The ray helpers lean
 * on that early rejection and on a direction of unit length.
 */
#include "host/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace Host {

namespace {

// Compared with squared lengths, so a segment shorter than about 1e-6 counts as a point and is
// never divided by.
constexpr float kParallel = 1e-12f;

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    if (len2 < kParallel) return a;
    // The clamp keeps the result on the segment: with a = (0,0,0), b = (4,0,0) and p = (6,3,0), t
    // is 24/16 = 1.5, becomes 1 and yields b.
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vector3 ClosestOnBox(const WorldShape& box, Vector3 p) {
    const Vector3 d = p - box.center;
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    Vector3 q = box.center;
    // Clamps the offset along each axis to the half extent, so a point inside the box comes back
    // as itself, up to rounding.
    for (int i = 0; i < 3; ++i) q += box.axes[i] * std::clamp(Vector3::Dot(d, box.axes[i]), -h[i], h[i]);
    return q;
}

// Squared distance between segments p1-q1 and p2-q2 (either may be a point).
float SegmentSegmentSqr(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a < kParallel && e < kParallel) return r.SqrMagnitude();
    if (a < kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e < kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // For parallel segments denom is near zero and many pairs are equally close, so s
            // starts at 0 and t follows from it.
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The s found above suits only the unclamped t. Once t is pinned to an end of the
            // second segment, s has to be solved again for that end.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

// Distance from a segment to a box: the distance to a convex set is convex along the segment, so
// a ternary search finds its minimum.
float SegmentBoxDistance(Vector3 a, Vector3 b, const WorldShape& box) {
    auto at = [&](float t) {
        const Vector3 p = a + (b - a) * t;
        return (p - ClosestOnBox(box, p)).Magnitude();
    };
    float lo = 0.0f, hi = 1.0f;
    // Each round keeps two thirds of the interval, so 60 rounds would shrink it to about 3e-11
    // before float rounding sets the limit.
    for (int i = 0; i < 60; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (at(m1) <= at(m2))
            hi = m2;
        else
            lo = m1;
    }
    // The search only approaches 0 and 1, so the ends are measured too; a shape just touching with
    // its tip would otherwise depend on rounding.
    return std::min({at((lo + hi) * 0.5f), at(0.0f), at(1.0f)});
}

// Separating-axis test of two oriented boxes (touching counts as overlapping).
bool BoxesOverlap(const WorldShape& A, const WorldShape& B) {
    const float a[3] = {A.half.x, A.half.y, A.half.z};
    const float b[3] = {B.half.x, B.half.y, B.half.z};
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(A.axes[i], B.axes[j]);
            // The small term stops nearly parallel edges, whose cross product almost vanishes,
            // from showing a false gap through rounding.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    const Vector3 d = B.center - A.center;
    // The centre offset in A's frame. From here a gap along a single axis proves the boxes apart,
    // so every test below may return at once.
    const float t[3] = {Vector3::Dot(d, A.axes[0]), Vector3::Dot(d, A.axes[1]), Vector3::Dot(d, A.axes[2])};
    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j]) return false;
    }
    // The nine cross products of an A axis and a B axis catch boxes that are apart edge to edge
    // with no face normal separating them. They need no normalising, since both sides of the
    // comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            const float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

std::optional<float> RaySphere(Vector3 o, Vector3 d, Vector3 c, float r) {
    const Vector3 m = o - c;
    const float b = Vector3::Dot(m, d), k = m.SqrMagnitude() - r * r;
    // Starting outside and heading away can't hit. A start inside passes on and ends up as
    // distance 0 through the max below.
    if (k > 0.0f && b > 0.0f) return std::nullopt;
    const float disc = b * b - k;
    if (disc < 0.0f) return std::nullopt;
    // The nearer root, valid for a unit d: from (-5,0,0) along +x at a unit ball on the origin, b
    // = -5, k = 24, disc = 1, so the distance is 4.
    return std::max(0.0f, -b - std::sqrt(disc));
}

std::optional<float> RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r) {
    std::optional<float> best = RaySphere(o, d, a, r);
    auto keep = [&best](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    const Vector3 n = b - a;
    const float nn = n.SqrMagnitude();
    if (nn < kParallel) return best;
    keep(RaySphere(o, d, b, r));
    const Vector3 m = o - a;
    const float md = Vector3::Dot(m, n), nd = Vector3::Dot(d, n);
    // Dropping the parts along the capsule's axis reduces the side to a circle test in the plane
    // across it.
    const Vector3 dp = d - n * (nd / nn), mp = m - n * (md / nn);
    const float A = dp.SqrMagnitude();
    // A ray parallel to the axis can enter only through an end ball, and both have been tried.
    if (A < kParallel) return best;
    const float B = Vector3::Dot(mp, dp), C = mp.SqrMagnitude() - r * r;
    const float disc = B * B - A * C;
    if (disc < 0.0f) return best;
    const float t = (-B - std::sqrt(disc)) / A;
    const float s = (md + t * nd) / nn;
    // The cylinder is endless, so its hit counts only between the ends (s from 0 to 1); past them
    // the end balls decide.
    if (t >= 0.0f && s >= 0.0f && s <= 1.0f) keep(t);
    return best;
}

// Where a ray enters a box: the distance, the axis of the face it crosses and the side, so that
// axes[axis] * sign is the outward normal.
struct BoxEntry {
    float t;
    int axis;
    float sign;
};

// Slab test against a box with the given half extents; none when the ray misses or starts inside.
std::optional<BoxEntry> RayBox(Vector3 o, Vector3 d, const WorldShape& box, const float (&h)[3]) {
    const Vector3 rel = o - box.center;
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float oi = Vector3::Dot(rel, box.axes[i]), di = Vector3::Dot(d, box.axes[i]);
        // Parallel to this slab the division would blow up; the ray is either outside it for good
        // or not limited by it.
        if (std::fabs(di) < 1e-8f) {
            if (std::fabs(oi) > h[i]) return std::nullopt;
            continue;
        }
        // With oi = -5, di = 1 and h = 1 the slab spans t from 4 to 6; a negative di yields the
        // two in reverse, hence the swap.
        float t1 = (-h[i] - oi) / di, t2 = (h[i] - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        // The slab entered last gives the entry face. Moving along +axis, the ray comes in through
        // the negative side.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = di > 0.0f ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (axis < 0 || tmin < 0.0f) return std::nullopt;
    return BoxEntry{tmin, axis, sign};
}

// A sphere swept against a box meets the box grown by the sphere's radius: three slabs grown
// along one axis each, and a capsule round every edge.
std::optional<float> RayRoundedBox(Vector3 o, Vector3 d, const WorldShape& box, float r) {
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    std::optional<float> best;
    // The pieces overlap, so the earliest entry among them is where the rounded box is first met.
    auto keep = [&best](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    for (int i = 0; i < 3; ++i) {
        float grown[3] = {h[0], h[1], h[2]};
        // Growing one axis at a time keeps the corners out; growing all three together would leave
        // square corners standing past the rounding.
        grown[i] += r;
        if (auto e = RayBox(o, d, box, grown)) keep(e->t);
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (float sj : {-1.0f, 1.0f})
            for (float sk : {-1.0f, 1.0f}) {
                // The middle of one of the four edges along axis i. Over the three axes this
                // covers twelve edges, and the capsules' round ends cover the corners.
                const Vector3 mid = box.center + box.axes[j] * (h[j] * sj) + box.axes[k] * (h[k] * sk);
                keep(RayCapsule(o, d, mid - box.axes[i] * h[i], mid + box.axes[i] * h[i], r));
            }
    }
    return best;
}

// The core is the shape without its radius: the box itself, or the segment inside a sphere or
// capsule.
Vector3 ClosestOnCore(const WorldShape& s, Vector3 p) {
    return s.kind == WorldShape::Kind::Box ? ClosestOnBox(s, p) : ClosestOnSegment(s.a, s.b, p);
}

}  // namespace

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.a = s.b = s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Capsule(Vector3 a, Vector3 b, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = radius;
    return s;
}

// The axes must be perpendicular and of unit length, because the tests project with plain dot
// products; any scale belongs in half.
WorldShape WorldShape::Box(Vector3 center, const Vector3 (&axes)[3], Vector3 half) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
    s.half = half;
    return s;
}

namespace Shapes {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const WorldShape& s) {
    return IsFinite(s.a) && IsFinite(s.b) && IsFinite(s.center) && IsFinite(s.half) && std::isfinite(s.radius) &&
           IsFinite(s.axes[0]) && IsFinite(s.axes[1]) && IsFinite(s.axes[2]);
}

void Bounds(const WorldShape& s, float margin, Vector3& lo, Vector3& hi) {
    if (s.kind == WorldShape::Kind::Box) {
        Vector3 extent;
        const float h[3] = {s.half.x, s.half.y, s.half.z};
        for (int i = 0; i < 3; ++i) {
            // A turned box reaches along a world axis by the sum of its axes' shares: halves of 1
            // turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
            extent.x += std::fabs(s.axes[i].x) * h[i];
            extent.y += std::fabs(s.axes[i].y) * h[i];
            extent.z += std::fabs(s.axes[i].z) * h[i];
        }
        extent += Vector3::one() * margin;
        lo = s.center - extent;
        hi = s.center + extent;
        return;
    }
    const float r = s.radius + margin;
    lo = Vector3::Min(s.a, s.b) - Vector3::one() * r;
    hi = Vector3::Max(s.a, s.b) + Vector3::one() * r;
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
        case WorldShape::Kind::Empty: return p;
        case WorldShape::Kind::Box: return ClosestOnBox(s, p);
        default: break;
    }
    const Vector3 c = ClosestOnSegment(s.a, s.b, p);
    const Vector3 d = p - c;
    const float len = d.Magnitude();
    // A point within the radius is its own answer, which also avoids dividing by a zero len on the
    // core.
    return len <= s.radius ? p : c + d * (s.radius / len);
}

bool Overlaps(const WorldShape& s, const WorldShape& t) {
    using K = WorldShape::Kind;
    if (s.IsEmpty() || t.IsEmpty()) return false;
    if (s.kind == K::Box && t.kind == K::Box) return BoxesOverlap(s, t);
    if (s.kind == K::Box) return SegmentBoxDistance(t.a, t.b, s) <= t.radius;
    if (t.kind == K::Box) return SegmentBoxDistance(s.a, s.b, t) <= s.radius;
    // Squares are compared to spare the root, and touching counts: radii 1 and 2 with cores 3
    // apart give 9 <= 9.
    const float r = s.radius + t.radius;
    return SegmentSegmentSqr(s.a, s.b, t.a, t.b) <= r * r;
}

std::optional<ShapeHit> Cast(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance,
                             float castRadius) {
    if (s.IsEmpty()) return std::nullopt;
    // Sweeping a ball is the same as sending a ray at the shape grown by the ball's radius.
    const float reach = s.radius + castRadius;
    if ((origin - ClosestOnCore(s, origin)).Magnitude() <= reach) return std::nullopt;

    ShapeHit hit;
    // A thin ray takes the slab test, which supplies the face normal directly; at zero distance
    // from the core there is no offset to derive one from.
    if (s.kind == WorldShape::Kind::Box && castRadius <= 0.0f) {
        const float h[3] = {s.half.x, s.half.y, s.half.z};
        const auto e = RayBox(origin, direction, s, h);
        if (!e || e->t > maxDistance) return std::nullopt;
        hit.distance = e->t;
        hit.point = origin + direction * e->t;
        hit.normal = s.axes[e->axis] * e->sign;
        return hit;
    }
    const auto t = s.kind == WorldShape::Kind::Box ? RayRoundedBox(origin, direction, s, castRadius)
                                                   : RayCapsule(origin, direction, s.a, s.b, reach);
    if (!t || *t > maxDistance) return std::nullopt;
    const Vector3 at = origin + direction * *t;
    const Vector3 core = ClosestOnCore(s, at);
    hit.distance = *t;
    hit.normal = (at - core).Normalized();
    // Steps back from the ball's centre to the touched surface. For a unit sphere at the origin
    // and castRadius 0.5 from x = -5 along +x, the distance is 3.5, the centre stops at -1.5 and
    // the point is at -1.
    hit.point = at - hit.normal * castRadius;
    return hit;
}

}  // namespace Shapes

}  // namespace Host
