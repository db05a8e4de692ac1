// The game's asset hot paths:
//   a spawn and a release on a template's pool of 1000 instances with 900 handed out (the free
//   container is found by the cyclic scan), through the pool manager and on the bare pool
//   a cache hit of the resource manager's load by path
// Each runs on a headless host of its own (the managers are scene components).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "game/Script/Game/Loader/GameResourceManager.h"
#include "game/Script/Game/Pool/ObjectPool.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "host/assets/Template.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"
#include "host/object/World.h"
#include "host/testing/TempFolder.h"

namespace {

class BenchHost {
public:
    BenchHost() {
        Host::Log::SetConsoleEnabled(false);
        std::filesystem::create_directories(folder_.path() + "/content/Resources/prefab");
        std::ofstream(folder_.path() + "/content/Resources/prefab/Bolt.json")
            << R"({"template": {"name": "Bolt", "components": []}})";
        Host::EngineOptions o;
        o.persistentFolder = folder_.path() + "/persistent";
        o.cacheFolder = folder_.path() + "/cache";
        o.packagedFolder = folder_.path() + "/content";
        o.virtualClock = true;
        engine_ = std::make_unique<Host::Engine>(o);
    }
    Host::Engine& engine() { return *engine_; }

private:
    Host::Testing::TempFolder folder_{"brask-assetbench"};
    std::unique_ptr<Host::Engine> engine_;
};

void BM_ManagerSpawnRelease_1000With900Used(benchmark::State& state) {
    BenchHost host;
    auto* pools = host.engine().world().CreateGameObject("Pools")->AddComponent<ObjectPoolManager>();
    auto bolt =
        std::make_shared<Host::Template>(nlohmann::json{{"name", "Bolt"}, {"components", nlohmann::json::array()}});
    bolt->SetName("Bolt");
    pools->WarmPool(bolt.get(), 1000);
    std::vector<Host::GameObject*> held;
    for (int i = 0; i < 900; ++i) held.push_back(pools->SpawnObject(bolt.get()));
    Measure(state, [&](int) {
        Host::GameObject* shot = pools->SpawnObject(bolt.get());
        pools->ReleaseObject(shot);
    });
}
BENCHMARK(BM_ManagerSpawnRelease_1000With900Used);

// The bare pool, its busy items spread so that every search walks past nine busy containers.
void BM_PoolGetRelease_1000With900Used(benchmark::State& state) {
    int next = 0;
    ObjectPool<int> pool([&] { return next++; }, 1000);
    std::vector<int> taken;
    for (int i = 0; i < 1000; ++i) taken.push_back(pool.GetObjectPoolContainerItem());
    for (int i = 0; i < 1000; i += 10) pool.ReleaseItem(taken[static_cast<std::size_t>(i)]);
    Measure(state, [&](int) {
        int item = pool.GetObjectPoolContainerItem();
        pool.ReleaseItem(item);
    });
}
BENCHMARK(BM_PoolGetRelease_1000With900Used);

void BM_ResourceLoadCacheHit(benchmark::State& state) {
    BenchHost host;
    auto* resources = host.engine().world().CreateGameObject("Resources")->AddComponent<GameResourceManager>();
    const std::string path = "prefab/Bolt";
    if (!resources->Load<Host::Template>(path)) state.SkipWithError("the template did not load");
    Measure(state, [&](int) { benchmark::DoNotOptimize(resources->Load<Host::Template>(path)); });
}
BENCHMARK(BM_ResourceLoadCacheHit);

}  // namespace

BENCHMARK_MAIN();
