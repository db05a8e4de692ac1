// Navigation on a 100 m x 100 m field with walls: path queries between spread-out points, and
// one host frame that moves 200 agents.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/engine/Engine.h"
#include "host/nav/NavMesh.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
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

void BM_FrameOf200Agents(benchmark::State& state) {
    Field field;
    Points points;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        auto* go = field.engine().world().CreateGameObject("Agent");
        go->transform()->SetPosition(points.Point());
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetDestination(points.Point());
        agents.push_back(agent);
    }
    field.engine().Step(30);  // paths planned, everyone walking
    int walking = 0;
    for (NavMeshAgent* a : agents) walking += a->velocity().Magnitude() > 0.5f ? 1 : 0;
    state.counters["walking"] = walking;
    int frame = 0;
    for (auto _ : state) {
        field.engine().Step(1);
        // A few agents get a new destination every frame, as chasing units do.
        for (int k = 0; k < 5; ++k) agents[(frame * 5 + k) % agents.size()]->SetDestination(points.Point());
        ++frame;
    }
}
BENCHMARK(BM_FrameOf200Agents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
