/*
 * Turns a triangle soup and a list of carved volumes into a tiled Detour mesh. The constructor
 * prepares flat vertices and bounds once; Build sizes the tile grid and fills it, and RebuildTiles
 * later redoes just the tiles near a changed box. Both go through BuildTile, which voxelises the
 * triangles around one tile, carves and erodes the walkable cells, and turns the rest into
 * polygons. RebuildTiles relies on the tile counts set by Build, so a successful Build must come
 * first.
 */
#include "host/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

#include "host/base/Log.h"
#include "host/base/Mathf.h"
#include "host/object/Transform.h"

namespace Host {

namespace {

// Recast area ids: 0 is "not walkable", so area index i is stored as i + 1.
unsigned char RecastArea(unsigned char area) {
    // Area index 2 is stored as 3, and solid triangles get the null area. BuildTile takes the 1
    // off again when it hands polygons to Detour.
    return area == NavTriangleSoup::kNavSolid ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

// Each Recast type has its own free function, so overloads let one deleter serve them all, also on
// the early returns in BuildTile.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Rounds up to a power of two: 5 gives 8, and 0 or 1 gives 1. Values above 2^31 would never end
// the loop; Build passes at most 16384.
unsigned int NextPow2(unsigned int v) {
    unsigned int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds down, which is exact for the powers of two passed in: 128 gives 7.
unsigned int Log2(unsigned int v) {
    unsigned int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

}  // namespace

// The low three bits of the index pick the side on x, y and z: corner 5 (binary 101) is +x, -y,
// +z. Going through the transform makes the corners follow its rotation and scale.
void BoxCorners(const Transform& t, Vector3 center, Vector3 size, Vector3 (&out)[8]) {
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        out[i] = t.TransformPoint(
            {center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y), center.z + ((i & 4) ? h.z : -h.z)});
}

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    // Detour allocated the mesh, so it must be released by Detour's own function and not by
    // delete.
    dtFreeNavMesh(mesh);
}

// Vertices are not shared between triangles, and one area is added per triangle, so areas[i]
// belongs to the indices from i * 3 on. The order of a, b and c matters: it decides which way the
// face points, and only upward faces can be walked on.
void NavTriangleSoup::Add(Vector3 a, Vector3 b, Vector3 c, unsigned char area) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

Vector3 NavCarve::boundsMin() const {
    // An empty footprint keeps its infinite bounds, so the overlap test in BuildTile skips it.
    Vector3 m{INFINITY, minY, INFINITY};
    for (const Vector3& p : footprint) m = {std::min(m.x, p.x), minY, std::min(m.z, p.z)};
    return m;
}

Vector3 NavCarve::boundsMax() const {
    Vector3 m{-INFINITY, maxY, -INFINITY};
    for (const Vector3& p : footprint) m = {std::max(m.x, p.x), maxY, std::max(m.z, p.z)};
    return m;
}

NavMeshBuilder::NavMeshBuilder(NavMeshBuildSettings settings, NavTriangleSoup soup)
    : settings_(settings), soup_(std::move(soup)) {
    // Recast reads vertices as plain float triples, so a flat copy is kept for all tile builds.
    flatVertices_.reserve(soup_.vertices.size() * 3);
    boundsMin_ = {INFINITY, INFINITY, INFINITY};
    boundsMax_ = {-INFINITY, -INFINITY, -INFINITY};
    for (const Vector3& v : soup_.vertices) {
        flatVertices_.insert(flatVertices_.end(), {v.x, v.y, v.z});
        boundsMin_ = Vector3::Min(boundsMin_, v);
        boundsMax_ = Vector3::Max(boundsMax_, v);
    }
    const int n = soup_.TriangleCount();
    // Bounds per triangle let BuildTile pass over distant triangles with a few comparisons.
    triMin_.resize(n);
    triMax_.resize(n);
    for (int i = 0; i < n; ++i) {
        const Vector3 a = soup_.vertices[soup_.indices[i * 3]];
        const Vector3 b = soup_.vertices[soup_.indices[i * 3 + 1]];
        const Vector3 c = soup_.vertices[soup_.indices[i * 3 + 2]];
        triMin_[i] = Vector3::Min(a, Vector3::Min(b, c));
        triMax_[i] = Vector3::Max(a, Vector3::Max(b, c));
    }
}

// Extra cells around a tile, so that erosion and region building see the neighbouring ground and
// adjacent tiles meet cleanly. A radius of 0.5 with cells of 0.2 gives 3 + 3 = 6.
int NavMeshBuilder::BorderCells() const {
    return static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
}

NavMeshPtr NavMeshBuilder::Build(const std::vector<NavCarve>& carves) {
    // Also catches an empty soup, whose bounds are still infinite and would spoil the tile counts
    // below.
    const bool walkable = std::any_of(soup_.areas.begin(), soup_.areas.end(),
                                      [](unsigned char a) { return a != NavTriangleSoup::kNavSolid; });
    if (!walkable) return nullptr;
    const float tw = TileWidth();
    // Tile counts are worked out in double so that absurd bounds are refused, not overflowed.
    constexpr double kMaxTiles = 1 << 14;
    // At least one tile per axis, so geometry with no extent along x or z still gets a grid.
    const double wide = std::max(1.0, std::ceil((double{boundsMax_.x} - boundsMin_.x) / tw));
    const double deep = std::max(1.0, std::ceil((double{boundsMax_.z} - boundsMin_.z) / tw));
    if (wide * deep > kMaxTiles) {
        Log::Error("The walkable geometry spans " + std::to_string(wide * deep) +
                   " navigation tiles, more than a mesh holds (" + std::to_string(static_cast<int>(kMaxTiles)) + ")");
        return nullptr;
    }
    tilesX_ = static_cast<int>(wide);
    tilesZ_ = static_cast<int>(deep);
    // Tile and polygon numbers share 22 bits of a reference; with 32-bit references this leaves 10
    // for the salt, the fewest Detour accepts. A grid of 10 by 7 is 70 tiles, rounded up to 128 or
    // 7 bits, which leaves 15 bits or 32768 polygons per tile. More tiles therefore mean fewer
    // polygons in each.
    const unsigned int tileBits = Log2(NextPow2(static_cast<unsigned int>(tilesX_ * tilesZ_)));
    const unsigned int polyBits = 22 - tileBits;

    dtNavMeshParams params{};
    params.orig[0] = boundsMin_.x;
    params.orig[1] = boundsMin_.y;
    params.orig[2] = boundsMin_.z;
    params.tileWidth = tw;
    params.tileHeight = tw;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("Cannot create the navigation mesh");
        return nullptr;
    }
    // A tile that yields no polygons is simply left out and does not fail the build.
    for (int z = 0; z < tilesZ_; ++z)
        for (int x = 0; x < tilesX_; ++x) BuildTile(*mesh, x, z, carves);
    return mesh;
}

void NavMeshBuilder::RebuildTiles(dtNavMesh& mesh, Vector3 boxMin, Vector3 boxMax,
                                  const std::vector<NavCarve>& carves) {
    const float tw = TileWidth();
    // A tile also reads geometry up to a border beyond its edges, so the box is widened by that
    // much. With 10 m tiles and a 1.2 m border, a box from 11 to 12 gives 9.8 to 13.2, so tiles 0
    // and 1 are both rebuilt.
    const float border = static_cast<float>(BorderCells()) * settings_.cellSize;
    const auto tile = [&](float v, float origin, int count) {
        // Clamping keeps the indices inside the grid; a box beyond the mesh rebuilds the nearest
        // edge tiles.
        return std::clamp(static_cast<int>(std::floor((v - origin) / tw)), 0, count - 1);
    };
    const int x0 = tile(boxMin.x - border, boundsMin_.x, tilesX_), x1 = tile(boxMax.x + border, boundsMin_.x, tilesX_);
    const int z0 = tile(boxMin.z - border, boundsMin_.z, tilesZ_), z1 = tile(boxMax.z + border, boundsMin_.z, tilesZ_);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) BuildTile(mesh, x, z, carves);
}

void NavMeshBuilder::BuildTile(dtNavMesh& mesh, int tx, int tz, const std::vector<NavCarve>& carves) {
    const NavMeshBuildSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Agent sizes are rounded to the strict side: height and radius up, climb down. With cells
    // 0.15 high, a height of 2 needs 14 cells and a climb of 0.4 allows only 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells: isolated patches under 64 cells are dropped, and regions
    // under 400 are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileCells;
    cfg.borderSize = BorderCells();
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;

    const float tw = TileWidth();
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The bounds grow by the border on all four sides, to match the extra cells in width and
    // height. Recast trims the border off again when it builds the polygons.
    cfg.bmin[0] = boundsMin_.x + static_cast<float>(tx) * tw - border;
    cfg.bmin[1] = boundsMin_.y;
    cfg.bmin[2] = boundsMin_.z + static_cast<float>(tz) * tw - border;
    cfg.bmax[0] = boundsMin_.x + static_cast<float>(tx + 1) * tw + border;
    cfg.bmax[1] = boundsMax_.y + s.agentHeight;
    cfg.bmax[2] = boundsMin_.z + static_cast<float>(tz + 1) * tw + border;

    const dtTileRef old = mesh.getTileRefAt(tx, tz, 0);
    // The old tile goes first, because Detour refuses to add a tile where one exists. It also
    // means that an early return below leaves a hole here, which is the right result when the
    // ground is wholly carved away.
    if (old) mesh.removeTile(old, nullptr, nullptr);

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return;

    // The y part of a unit normal is the cosine of the slope: a limit of 45 degrees gives about
    // 0.707.
    const float walkableNormalY = std::cos(s.maxSlope * Mathf::Deg2Rad);
    int picked = 0;
    for (int i = 0; i < soup_.TriangleCount(); ++i) {
        if (triMax_[i].x < cfg.bmin[0] || triMin_[i].x > cfg.bmax[0] || triMax_[i].z < cfg.bmin[2] ||
            triMin_[i].z > cfg.bmax[2])
            continue;
        const float* v0 = &flatVertices_[soup_.indices[i * 3] * 3];
        const float* v1 = &flatVertices_[soup_.indices[i * 3 + 1] * 3];
        const float* v2 = &flatVertices_[soup_.indices[i * 3 + 2] * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, v1, v0);
        rcVsub(e1, v2, v0);
        rcVcross(n, e0, e1);
        rcVnormalize(n);
        unsigned char area = RecastArea(soup_.areas[i]);
        // Steep and downward faces are still rasterised, only as unwalkable, so they go on
        // blocking the space they fill.
        if (n[1] <= walkableNormalY) area = RC_NULL_AREA;
        if (!rcRasterizeTriangle(&ctx, v0, v1, v2, area, *solid, cfg.walkableClimb)) return;
        ++picked;
    }
    if (picked == 0) return;

    // The order matters: the first filter can make low steps walkable again, and the next two must
    // then judge those spans for ledges and headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return;
    // The compact field holds what the later steps need, so the large voxel field is released
    // early to keep peak memory down.
    solid.reset();

    // Carving before erosion keeps agents a radius away from obstacles as from walls.
    std::vector<float> footprint;
    for (const NavCarve& c : carves) {
        const Vector3 lo = c.boundsMin(), hi = c.boundsMax();
        // Tested against the bounds with the border, since an obstacle just outside the tile still
        // erodes ground inside it.
        if (hi.x < cfg.bmin[0] || lo.x > cfg.bmax[0] || hi.z < cfg.bmin[2] || lo.z > cfg.bmax[2]) continue;
        footprint.clear();
        for (const Vector3& p : c.footprint) footprint.insert(footprint.end(), {p.x, p.y, p.z});
        // Recast uses only x and z of the footprint, which must be convex; the height range comes
        // from minY and maxY.
        rcMarkConvexPolyArea(&ctx, footprint.data(), static_cast<int>(c.footprint.size()), c.minY, c.maxY, RC_NULL_AREA,
                             *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return;
    // Region building grows its regions from this distance field, so it has to be computed after
    // the last change to the walkable area.
    if (!rcBuildDistanceField(&ctx, *chf)) return;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return;

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return;
    if (contours->nconts == 0) return;
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return;
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return;
    if (pmesh->npolys == 0) return;

    for (int i = 0; i < pmesh->npolys; ++i) {
        const unsigned char area = pmesh->areas[i];
        // The flag is the bit that area masks use: stored area 3 is index 2 and gets flag 4. Flags
        // have 16 bits, so indexes above 15 would not fit. A polygon with flag 0 passes no filter.
        pmesh->flags[i] = (area >= 1 && area <= kNavAreaCount) ? static_cast<unsigned short>(1u << (area - 1)) : 0;
        // Detour keeps the area index itself, so hits can report the area's bit.
        pmesh->areas[i] = static_cast<unsigned char>(area - 1);
    }

    // These fields only point into pmesh and dmesh, so both must stay alive until
    // dtCreateNavMeshData has packed them into one block.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour wants the agent sizes in world units here, not the cell counts used in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    // Detour names the second grid axis y, which is z in world space.
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return;
    // With this flag the mesh owns the block and frees it along with the tile. If adding fails,
    // ownership stays here and the block must be freed by hand.
    if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
}

}  // namespace Host
