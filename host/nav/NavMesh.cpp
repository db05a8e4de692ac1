/*
 * Answers point, path, ray and edge queries by driving Detour's query object, which NavWorld owns.
 * A call first clears its output, has the mesh brought up to date, turns the area mask into a
 * filter and snaps the source to a polygon; Detour then works from that polygon and the result is
 * copied out. Path queries share buffers held by NavWorld, so two of them must not run at once.
 */
#include "host/nav/NavMesh.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include <cfloat>
#include <vector>

#include "host/nav/NavWorld.h"

namespace Host {

namespace {
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;
// Edge searches widen the circle until they meet the boundary, up to this radius.
constexpr float kMaxEdgeSearch = 1024.0f;

// Null both when there is no world and when its mesh cannot be built, so callers test one pointer.
NavWorld* Built() {
    NavWorld* w = NavWorld::Current();
    return w && w->EnsureBuilt() ? w : nullptr;
}

dtQueryFilter Filter(int areaMask) {
    dtQueryFilter f;
    NavWorld::SetFilterMask(f, areaMask);
    return f;
}

// Gives the mask form of a polygon's area: area index 3 becomes 8. A reference the mesh rejects
// gives 0, which matches no mask.
int AreaBit(const NavWorld& w, dtPolyRef ref) {
    unsigned char area = 0;
    if (dtStatusFailed(w.query()->getAttachedNavMesh()->getPolyArea(ref, &area))) return 0;
    return 1 << area;
}
}  // namespace

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    NavWorld* w = Built();
    if (!w) return false;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!w->FindNearest(source, w->PointExtents(), filter, startRef, start) ||
        !w->FindNearest(target, w->PointExtents(), filter, endRef, end))
        return false;
    const dtNavMeshQuery& q = *w->query();
    const float s[3] = {start.x, start.y, start.z};
    float e[3] = {end.x, end.y, end.z};
    // The query object's scratch room: two buffers of 512 entries, not made anew for every path.
    std::vector<dtPolyRef>& polys = w->pathPolys();
    std::vector<float>& corners = w->pathCorners();
    polys.resize(kMaxPathPolys);
    corners.resize(kMaxCorners * 3);
    int count = 0;
    if (dtStatusFailed(q.findPath(startRef, endRef, s, e, &filter, polys.data(), &count, kMaxPathPolys)) || count == 0)
        return false;
    // The search returns the best route it found even when it cannot reach the end, so success
    // alone does not mean arrival. Only a last polygon equal to endRef does.
    const bool complete = polys[count - 1] == endRef;
    // A partial path ends at the point of its last polygon nearest the target.
    if (!complete) q.closestPointOnPoly(polys[count - 1], e, e, nullptr);
    int cornerCount = 0;
    // This turns the polygon corridor into corner points. It must use the e moved above, since the
    // original end lies outside a partial corridor.
    if (dtStatusFailed(
            q.findStraightPath(s, e, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount, kMaxCorners)))
        return false;
    path.corners_.reserve(cornerCount);
    for (int i = 0; i < cornerCount; ++i)
        path.corners_.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    path.status_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavWorld* w = Built();
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!w || !(maxDistance >= 0.0f)) return false;
    dtPolyRef ref = 0;
    Vector3 p;
    if (!w->FindNearest(source, {maxDistance, maxDistance, maxDistance}, Filter(areaMask), ref, p)) return false;
    const float d = Vector3::Distance(source, p);
    // The search region is a box, whose corners lie further away than maxDistance. With a limit of
    // 2, a point offset by 1.5 on both x and z is inside the box but about 2.12 away, so it is
    // refused here.
    if (d > maxDistance) return false;
    hit = {p, Vector3::zero(), d, AreaBit(*w, ref), true};
    return true;
}

bool NavMesh::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    NavWorld* w = Built();
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef ref = 0;
    Vector3 start;
    if (!w || !w->FindNearest(source, w->PointExtents(), filter, ref, start)) {
        // With no mesh or no ground near the source, the hit sits at the source with area mask 0.
        hit = {source, Vector3::zero(), 0.0f, 0, true};
        return true;
    }
    const float s[3] = {start.x, start.y, start.z}, e[3] = {target.x, target.y, target.z};
    float t = 0.0f, normal[3] = {0, 0, 0};
    dtPolyRef visited[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(w->query()->raycast(ref, s, e, &filter, &t, normal, visited, &count, kMaxPathPolys))) {
        hit = {start, Vector3::zero(), 0.0f, AreaBit(*w, ref), true};
        return true;
    }
    const dtPolyRef last = count > 0 ? visited[count - 1] : ref;
    // Detour reports t as a fraction of the way to the target, and a huge value when the ray gets
    // there. A t of 0.25 on a 10 m ray places the hit 2.5 m from start.
    const bool blocked = t <= 1.0f;
    Vector3 at = blocked ? start + (target - start) * t : target;
    // The ray is traced in the xz plane, so the interpolated height can float above or cut below
    // the ground. The last polygon's surface height replaces it, and the interpolated one stays if
    // that lookup fails.
    float h = at.y;
    const float atf[3] = {at.x, at.y, at.z};
    if (dtStatusSucceed(w->query()->getPolyHeight(last, atf, &h))) at.y = h;
    hit = {at, Vector3{normal[0], normal[1], normal[2]}, Vector3::Distance(start, at), AreaBit(*w, last), blocked};
    return blocked;
}

bool NavMesh::FindClosestEdge(Vector3 source, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    NavWorld* w = Built();
    if (!w) return false;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef ref = 0;
    Vector3 start;
    if (!w->FindNearest(source, w->PointExtents(), filter, ref, start)) return false;
    const float s[3] = {start.x, start.y, start.z};
    // Tries 4, 16, 64, 256 and 1024, so a nearby edge costs only a small search.
    for (float radius = 4.0f; radius <= kMaxEdgeSearch; radius *= 4.0f) {
        float dist = 0.0f, pos[3], normal[3] = {0, 0, 0};
        if (dtStatusFailed(w->query()->findDistanceToWall(ref, s, radius, &filter, &dist, pos, normal))) return false;
        // Detour returns the search radius itself when it meets no wall, so only a smaller
        // distance is a real edge.
        if (dist < radius) {
            hit = {{pos[0], pos[1], pos[2]}, {normal[0], normal[1], normal[2]}, dist, AreaBit(*w, ref), true};
            return true;
        }
    }
    return false;
}

}  // namespace Host
