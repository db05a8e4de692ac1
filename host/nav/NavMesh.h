// Host::NavMesh: queries on the running host's navigation mesh (paths, nearest points, rays along
// the surface, nearest edges). The mesh is built from the enabled NavMeshGeometry components and
// carved by enabled NavMeshObstacles; a query first brings it up to date. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/nav/NavMeshHit.h"
#include "host/nav/NavMeshPath.h"

namespace Host {

class NavMesh {
public:
    // Every area.
    static constexpr int AllAreas = -1;

    // A path from `source` to `target` over polygons whose area bit is in `areaMask`. Both ends
    // must lie within a step of the mesh. True when a complete or partial path was found.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
    // The nearest mesh point within `maxDistance` metres of `source`.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask);
    // Walks a ray along the surface from `source` towards `target`; true when an edge stops it
    // before the target (hit holds where). A source off the mesh counts as blocked where it is.
    static bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask);
    // The mesh boundary point nearest `source` (which must lie within a step of the mesh).
    static bool FindClosestEdge(Vector3 source, NavMeshHit& hit, int areaMask);
};

}  // namespace Host
