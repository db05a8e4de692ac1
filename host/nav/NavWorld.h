// Host::NavWorld: the running host's navigation state: the mesh built from the enabled geometry,
// the obstacles carved into it, the crowd that moves the agents, and the Update hook that moves
// them every frame. Created on first use by a running host and dropped when that host quits.
// Main thread.
#pragma once

#include <recastnavigation/DetourNavMesh.h>

#include <memory>
#include <optional>
#include <vector>

#include "host/base/Vector3.h"
#include "host/loop/PlayerLoop.h"
#include "host/nav/NavMeshBuilder.h"
#include "host/object/Object.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Host {

class EngineContext;
class NavMeshAgent;
class NavMeshGeometry;
class NavMeshObstacle;

// Agents move after the components' and tweens' updates and before animation is evaluated.
inline constexpr int kNavigationHookOrder = HookOrder::Tweens + 50;

class NavWorld {
public:
    // The running host's navigation state, created on first use; null without a running host.
    static NavWorld* Current();
    // The state if it exists (no creation): what components call while they go away.
    static NavWorld* Existing();

    explicit NavWorld(EngineContext& engine);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    void Add(NavMeshGeometry& geometry);
    void Remove(NavMeshGeometry& geometry);
    // The walkable geometry changed: the whole mesh is rebuilt before the next query or frame.
    void GeometryChanged() { meshDirty_ = true; }
    void Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);

    // Brings the mesh up to date with the geometry and obstacles; false when there is no mesh.
    bool EnsureBuilt();
    dtNavMeshQuery* query() const { return query_.get(); }
    // Scratch room of path queries on query(), kept from one query to the next: polygons, and
    // corners as x, y, z. Only one query uses them at a time (main thread).
    std::vector<dtPolyRef>& pathPolys() { return pathPolys_; }
    std::vector<float>& pathCorners() { return pathCorners_; }
    dtCrowd* crowd() { return crowd_.get(); }
    const NavMeshBuildSettings& settings() const { return settings_; }

    // How far off the mesh (horizontally, vertically) a point may be and still count as on it.
    Vector3 PointExtents() const;
    // The nearest polygon within `halfExtents` of `p`, and the point on it; false when none.
    bool FindNearest(Vector3 p, Vector3 halfExtents, const dtQueryFilter& filter, dtPolyRef& ref, Vector3& point) const;
    // The crowd's filter slot for an area mask (crowds hold a fixed number of filters).
    int FilterSlot(int areaMask);
    static void SetFilterMask(dtQueryFilter& filter, int areaMask);

private:
    struct ObstacleEntry {
        Ref<NavMeshObstacle> obstacle;
        std::optional<NavCarve> applied;  // what the mesh currently has carved for it
    };
    void Update();
    void RebuildAll();
    void ResetCrowd();
    // What the obstacles have carved (their `applied` volumes, refreshed just before a build).
    std::vector<NavCarve> CurrentCarves() const;

    EngineContext& engine_;
    NavMeshBuildSettings settings_;
    PlayerLoop::HookId hook_ = 0;
    std::vector<Ref<NavMeshGeometry>> geometry_;
    std::vector<ObstacleEntry> obstacles_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<std::pair<Vector3, Vector3>> dirtyBoxes_;  // carved regions that went away
    NavCarve carving_;                                     // an obstacle's volume now, while checking it
    std::vector<Ref<NavMeshAgent>> updating_;              // the agents an update moves, kept for its room
    bool meshDirty_ = true;

    std::unique_ptr<NavMeshBuilder> builder_;
    NavMeshPtr mesh_;
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<dtPolyRef> pathPolys_;
    std::vector<float> pathCorners_;
    std::vector<std::optional<int>> slotMasks_;  // area mask per crowd filter slot; slot 0 is every area
};

}  // namespace Host
