// Host::NavMeshBuilder: turns walkable triangles and carved obstacle volumes into the tiles of a
// navigation mesh with Recast. Whole meshes are built when the walkable geometry changes; single
// tiles are rebuilt when an obstacle appears, moves or goes. Main thread.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "host/base/Vector3.h"

class dtNavMesh;

namespace Host {

class Transform;

// Areas are numbered 0..kNavAreaCount-1; a polygon of area i carries the flag bit 1 << i, which
// is what area masks select.
inline constexpr int kNavAreaCount = 16;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // metres kept clear of walls and obstacles
    float agentHeight = 2.0f;  // clearance needed under overhangs
    float agentClimb = 0.4f;   // step height an agent walks up
    float maxSlope = 45.0f;    // degrees
    float cellSize = 0.2f;     // horizontal voxel size
    float cellHeight = 0.1f;   // vertical voxel size
    int tileCells = 48;        // tile edge in cells
};

// World-space triangles, each with the area index it belongs to; faces steeper than the slope
// limit are solid but not walkable.
struct NavTriangleSoup {
    std::vector<Vector3> vertices;
    std::vector<int> indices;          // three per triangle
    std::vector<unsigned char> areas;  // one per triangle: area index, or kNavSolid
    static constexpr unsigned char kNavSolid = 0xff;

    void Add(Vector3 a, Vector3 b, Vector3 c, unsigned char area);
    int TriangleCount() const { return static_cast<int>(areas.size()); }
};

// A carved volume: a vertical prism over a convex footprint (x, z corners) between two heights.
struct NavCarve {
    std::vector<Vector3> footprint;
    float minY = 0.0f;
    float maxY = 0.0f;
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    bool operator==(const NavCarve&) const = default;
};

inline bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The eight corners of a box given in `t`'s local space; corner i takes +x, +y, +z half sizes for
// bits 0, 1, 2 of i.
void BoxCorners(const Transform& t, Vector3 center, Vector3 size, Vector3 (&out)[8]);

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
public:
    NavMeshBuilder(NavMeshBuildSettings settings, NavTriangleSoup soup);

    // A tiled mesh over the geometry's bounds with every tile built; null when there is nothing
    // walkable to build from.
    NavMeshPtr Build(const std::vector<NavCarve>& carves);
    // Rebuilds the tiles whose area (with its border) overlaps the box, carving `carves`.
    void RebuildTiles(dtNavMesh& mesh, Vector3 boxMin, Vector3 boxMax, const std::vector<NavCarve>& carves);

    const NavMeshBuildSettings& settings() const { return settings_; }

private:
    void BuildTile(dtNavMesh& mesh, int tx, int tz, const std::vector<NavCarve>& carves);
    float TileWidth() const { return settings_.cellSize * static_cast<float>(settings_.tileCells); }
    int BorderCells() const;

    NavMeshBuildSettings settings_;
    NavTriangleSoup soup_;
    std::vector<float> flatVertices_;
    std::vector<Vector3> triMin_, triMax_;  // per-triangle bounds for picking a tile's triangles
    Vector3 boundsMin_, boundsMax_;
    int tilesX_ = 0, tilesZ_ = 0;
};

}  // namespace Host
