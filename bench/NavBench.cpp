// Navigation on a 100 m x 100 m field with walls, ours beside raw Detour on the very same mesh:
//   NavMesh::CalculatePath between spread-out points   the same queries made straight on a
//                                                      dtNavMeshQuery: findNearestPoly for both
//                                                      ends, findPath, findStraightPath
//   one host frame that moves 200 agents               dtCrowd::update of a crowd of its own with
//                                                      the same 200 agents, parameters and
//                                                      destinations
// Agents use the low-quality obstacle avoidance the game's enemies are given; a few of them get a
// new destination every frame, as chasing units do, on both sides. The peers are fair: they make
// the calls ours is built on, with the same filter, extents, buffers sizes and crowd settings, and
// stop there; what remains between the two is what the host adds (its checks, the copying into
// NavMeshPath, the transforms the agents write back, the frame itself).
// To reach: CalculatePath at most 1.1x raw Detour, the frame of 200 agents at most 1.1x its crowd
// update.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/engine/Engine.h"
#include "host/nav/NavMesh.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/nav/NavWorld.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace {

using namespace Host;

constexpr float kHalf = 50.0f;

// Deterministic points spread over the field.
struct Points {
    std::uint32_t state = 12345;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return (static_cast<float>(state >> 8) / static_cast<float>(1u << 24)) * (kHalf * 2 - 4) - (kHalf - 2);
    }
    // A point on the mesh (points that fall inside a wall move to its side).
    Vector3 Point() {
        for (;;) {
            const float x = Next();
            NavMeshHit hit;
            if (NavMesh::SamplePosition({x, 0, Next()}, hit, 3.0f, NavMesh::AllAreas)) return hit.position;
        }
    }
};

class Field {
public:
    Field() {
        folder_ = std::filesystem::temp_directory_path() / "brask-navbench";
        EngineOptions o;
        o.persistentFolder = (folder_ / "persistent").string();
        o.cacheFolder = (folder_ / "cache").string();
        engine_ = std::make_unique<Engine>(o);
        auto* g = engine_->world().CreateGameObject("Field")->AddComponent<NavMeshGeometry>();
        g->AddBox({0, -0.5f, 0}, {kHalf * 2, 1, kHalf * 2});
        // Rows of walls with gaps, so that paths turn.
        for (int row = -3; row <= 3; ++row)
            for (int col = -4; col <= 4; col += 2)
                g->AddBox({col * 10.0f + (row % 2 ? 5.0f : 0.0f), 1.0f, row * 12.0f}, {7, 2, 1});
        NavMeshHit hit;
        NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas);  // builds the mesh
    }
    ~Field() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    Engine& engine() { return *engine_; }
    // The mesh the host built, for the raw peers.
    dtNavMesh& mesh() const { return const_cast<dtNavMesh&>(*NavWorld::Current()->query()->getAttachedNavMesh()); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
};

// Mesh points drawn before the timed loop.
std::vector<Vector3> Spread(int count) {
    Points points;
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) out.push_back(points.Point());
    return out;
}

void BM_CalculatePath(benchmark::State& state) {
    Field field;
    const std::vector<Vector3> ends = Spread(1024);
    NavMeshPath path;
    std::int64_t corners = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        NavMesh::CalculatePath(ends[i % ends.size()], ends[(i + 1) % ends.size()], NavMesh::AllAreas, path);
        i += 2;
        corners += static_cast<std::int64_t>(path.corners().size());
        benchmark::DoNotOptimize(path.corners().data());
    }
    state.counters["corners"] = benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CalculatePath)->Unit(benchmark::kMicrosecond);

constexpr int kMaxPolys = 512;
constexpr int kMaxQueryNodes = 4096;

// A query object of its own on the host's mesh, with the host's node count, extents and filter.
struct RawQuery {
    explicit RawQuery(const Field& field) : query(dtAllocNavMeshQuery()) {
        query->init(&field.mesh(), kMaxQueryNodes);
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
        const Vector3 e = NavWorld::Current()->PointExtents();
        extents[0] = e.x;
        extents[1] = e.y;
        extents[2] = e.z;
    }
    ~RawQuery() { dtFreeNavMeshQuery(query); }
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    dtPolyRef Nearest(Vector3 p, float* out) const {
        const float c[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        query->findNearestPoly(c, extents, &filter, &ref, out);
        return ref;
    }

    dtNavMeshQuery* query;
    dtQueryFilter filter;
    float extents[3];
};

void BM_RawDetourPath(benchmark::State& state) {
    Field field;
    const std::vector<Vector3> ends = Spread(1024);
    RawQuery raw(field);
    dtPolyRef polys[kMaxPolys];
    float straight[kMaxPolys * 3];
    std::vector<Vector3> path;
    std::int64_t corners = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        float s[3], e[3];
        const dtPolyRef startRef = raw.Nearest(ends[i % ends.size()], s);
        const dtPolyRef endRef = raw.Nearest(ends[(i + 1) % ends.size()], e);
        i += 2;
        int count = 0, cornerCount = 0;
        path.clear();
        raw.query->findPath(startRef, endRef, s, e, &raw.filter, polys, &count, kMaxPolys);
        if (count > 0 && polys[count - 1] != endRef) raw.query->closestPointOnPoly(polys[count - 1], e, e, nullptr);
        raw.query->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &cornerCount, kMaxPolys);
        for (int k = 0; k < cornerCount; ++k) path.push_back({straight[k * 3], straight[k * 3 + 1], straight[k * 3 + 2]});
        corners += cornerCount;
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["corners"] = benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RawDetourPath)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    Field field;
    const std::vector<Vector3> near = Spread(1024);
    NavMeshHit hit;
    std::size_t i = 0;
    for (auto _ : state) {
        const Vector3 p = near[i++ % near.size()] + Vector3{0.3f, 0.5f, 0.3f};
        benchmark::DoNotOptimize(NavMesh::SamplePosition(p, hit, 2.0f, NavMesh::AllAreas));
    }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

constexpr int kAgents = 200;
constexpr int kRetargetsPerFrame = 5;
constexpr int kWarmFrames = 30;

// Where the agents start and go, then the new destinations of the timed frames, the same for both.
struct Crowd {
    std::vector<Vector3> starts, destinations, retargets;
    Crowd() {
        Points points;
        for (int i = 0; i < kAgents; ++i) {
            starts.push_back(points.Point());
            destinations.push_back(points.Point());
        }
        for (int i = 0; i < 4096; ++i) retargets.push_back(points.Point());
    }
    template <typename Retarget>
    void Frame(int frame, Retarget retarget) const {
        for (int k = 0; k < kRetargetsPerFrame; ++k) {
            const int n = frame * kRetargetsPerFrame + k;
            retarget(n % kAgents, retargets[static_cast<std::size_t>(n) % retargets.size()]);
        }
    }
};

void BM_FrameOf200Agents(benchmark::State& state) {
    Field field;
    const Crowd crowd;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto* go = field.engine().world().CreateGameObject("Agent");
        go->transform()->SetPosition(crowd.starts[i]);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetObstacleAvoidanceType(ObstacleAvoidanceType::LowQualityObstacleAvoidance);
        agent->SetDestination(crowd.destinations[i]);
        agents.push_back(agent);
    }
    field.engine().Step(kWarmFrames);  // paths planned, everyone walking
    int walking = 0;
    for (NavMeshAgent* a : agents) walking += a->velocity().Magnitude() > 0.5f ? 1 : 0;
    state.counters["walking"] = walking;
    int frame = 0;
    for (auto _ : state) {
        field.engine().Step(1);
        crowd.Frame(frame++, [&](int agent, Vector3 to) { agents[agent]->SetDestination(to); });
    }
}
BENCHMARK(BM_FrameOf200Agents)->Unit(benchmark::kMillisecond);

// The same agents in a dtCrowd of its own, set up as the host sets up its crowd and agents.
void BM_RawDtCrowdUpdate(benchmark::State& state) {
    Field field;
    const Crowd crowd;
    const RawQuery raw(field);
    dtCrowd* dt = dtAllocCrowd();
    dt->init(1024, 2.0f, &field.mesh());
    dtObstacleAvoidanceParams avoidance = *dt->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    dt->setObstacleAvoidanceParams(0, &avoidance);
    dt->getEditableFilter(0)->setIncludeFlags(0xffff);
    // An agent's defaults (this host is never stepped, so the agent stays put).
    const NavMeshAgent& defaults = *field.engine().world().CreateGameObject("Defaults")->AddComponent<NavMeshAgent>();
    dtCrowdAgentParams params{};
    params.radius = defaults.radius();
    params.height = defaults.height();
    params.maxAcceleration = defaults.acceleration();
    params.maxSpeed = defaults.speed();
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    std::vector<int> ids;
    const auto retarget = [&](int agent, Vector3 to) {
        float p[3];
        if (const dtPolyRef ref = raw.Nearest(to, p)) dt->requestMoveTarget(ids[agent], ref, p);
    };
    for (int i = 0; i < kAgents; ++i) {
        float p[3];
        raw.Nearest(crowd.starts[i], p);
        ids.push_back(dt->addAgent(p, &params));
        retarget(i, crowd.destinations[i]);
    }
    const float delta = field.engine().StepDelta();
    for (int f = 0; f < kWarmFrames; ++f) dt->update(delta, nullptr);
    int walking = 0;
    for (const int id : ids) walking += dtVlen(dt->getAgent(id)->vel) > 0.5f ? 1 : 0;
    state.counters["walking"] = walking;
    int frame = 0;
    for (auto _ : state) {
        dt->update(delta, nullptr);
        crowd.Frame(frame++, retarget);
    }
    dtFreeCrowd(dt);
}
BENCHMARK(BM_RawDtCrowdUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
