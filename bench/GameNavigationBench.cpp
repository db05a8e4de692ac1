// Navigation guidance at the start of a navigation: the path search in its worst case, where the
// direct query fails and every one of the 40 substitute ends is found on the mesh but gives no
// path (the hero stands off the mesh): 40 nearest-point and 41 path queries. Beside it the direct
// path that the search tries first. Runs on a host of its own.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "game/Script/Game/Map/NavigationManager.h"
#include "host/base/Log.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/object/World.h"

namespace {

struct NavScene {
    Host::Engine& engine;
    Host::GameObject* floor;
    NavigationManager* nav;
};

NavScene MakeScene() {
    Host::Log::SetConsoleEnabled(false);
    Host::Engine& engine = Bench::TheHost("brask-navbench-game");
    Host::World& world = engine.world();
    Host::GameObject* floor = world.CreateGameObject("Floor");
    floor->AddComponent<Host::NavMeshGeometry>()->AddBox({0, -0.5f, 0}, {40, 1, 40});
    NavigationManager* nav = world.CreateGameObject("Navigation")->AddComponent<NavigationManager>();
    return {engine, floor, nav};
}

void Drop(NavScene& s) {
    s.engine.world().DestroyImmediate(s.nav->gameObject());
    s.engine.world().DestroyImmediate(s.floor);
}

void Run(benchmark::State& state, Host::Vector3 start, Host::Vector3 end, bool found) {
    NavScene scene = MakeScene();
    std::vector<Host::Vector3> points;
    bool ok = false;
    Measure(state, [&](int) {
        ok = scene.nav->CalculatePathSafely(start, end, points);
        benchmark::DoNotOptimize(points.data());
    });
    if (ok != found) state.SkipWithError("the search did not end as this case needs");
    Drop(scene);
}

// The hero 10 m beyond the mesh's side, the target in the open middle of the mesh.
void BM_SubstitutePathSearchWorstCase(benchmark::State& state) {
    Run(state, {0, 0, 30}, {0, 0, 0}, false);
}
BENCHMARK(BM_SubstitutePathSearchWorstCase)->Unit(benchmark::kMicrosecond);

void BM_DirectPath(benchmark::State& state) {
    Run(state, {-15, 0, 0}, {15, 0, 0}, true);
}
BENCHMARK(BM_DirectPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
