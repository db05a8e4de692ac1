#include "host/render/Frustum.h"

#include <cmath>

#include "host/object/Transform.h"
#include "host/render/Camera.h"

namespace Host {

Frustum Frustum::Of(const Camera& camera) {
    const float n = camera.nearClipPlane(), f = camera.farClipPlane();
    // The corners of the near and far planes, from the camera's own viewport mapping.
    auto corner = [&](float vx, float vy, float d) { return camera.ViewportToWorldPoint({vx, vy, d}); };
    const Vector3 nbl = corner(0, 0, n), nbr = corner(1, 0, n), ntl = corner(0, 1, n), ntr = corner(1, 1, n);
    const Vector3 fbl = corner(0, 0, f), fbr = corner(1, 0, f), ftl = corner(0, 1, f);
    const Vector3 forward = camera.transform()->forward();
    Frustum out;
    // Each side plane passes through a near edge and a far edge; orient it towards the centre.
    const Vector3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, (n + f) * 0.5f});
    auto inward = [&](Vector3 a, Vector3 b, Vector3 c) {
        Plane p(a, b, c);
        if (p.GetDistanceToPoint(centre) < 0.0f) p = Plane(-p.normal, -p.distance);
        return p;
    };
    out.planes[0] = inward(nbl, ntl, fbl);
    out.planes[1] = inward(nbr, fbr, ntr);
    out.planes[2] = inward(nbl, fbl, nbr);
    out.planes[3] = inward(ntl, ntr, ftl);
    out.planes[4] = Plane(forward, nbl);
    out.planes[5] = Plane(-forward, fbl);
    return out;
}

bool Frustum::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& box) {
    for (const Plane& p : planes) {
        // The box corner furthest along the plane's normal.
        const Vector3 e = box.extents;
        const float r = e.x * std::fabs(p.normal.x) + e.y * std::fabs(p.normal.y) + e.z * std::fabs(p.normal.z);
        if (p.GetDistanceToPoint(box.center) + r < 0.0f) return false;
    }
    return true;
}

}  // namespace Host
