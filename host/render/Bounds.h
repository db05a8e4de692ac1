// Host::Bounds: an axis-aligned box (centre and half extents), the world bounds of renderers and
// the box the camera frustum is tested against. Plain value; any thread.
#pragma once

#include "host/base/Vector3.h"

namespace Host {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    // Grows the box to take in the point or the other box.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
    }
    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace Host
