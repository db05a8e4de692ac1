// The map registry's two hot paths: the full rebuild of the unit cache from a scene scan (run
// about once a second, and after anything marks the cache dirty; 2000 units), and the range query
// over the global enemy list that the hero's battle sensor runs every 0.1 s (200 enemies, a third
// of them in range). Runs on a host of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Log.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace {

using UnitType = Brask::GameEnum::UnitType;

Host::Engine& MapHost() {
    Host::Log::SetConsoleEnabled(false);
    return Bench::TheHost("brask-mapbench");
}

// A unit of `type` with stats, made as a scene file makes it: parts first, then active.
Unit* MakeUnit(Host::World& world, UnitType type, int id, Host::Vector3 at, bool enemy) {
    Host::GameObject* g = world.CreateGameObject("Actor");
    g->SetActive(false);
    auto* stats = g->AddComponent<Attribute>();
    stats->SetHealthMax(10);
    stats->SetHealth(10);
    if (enemy) g->AddComponent<EnemyBehaviour>();
    Unit* unit = g->AddComponent<Unit>();
    unit->unitType = type;
    unit->attribute = stats;
    unit->SetID(id);
    g->transform()->SetPosition(at);
    g->SetActive(true);
    return unit;
}

MapManager* MakeMap(Host::World& world) {
    return world.CreateGameObject("Map")->AddComponent<MapManager>();
}

void BM_RefreshUnitCache(benchmark::State& state) {
    Host::Engine& engine = MapHost();
    Host::World& world = engine.world();
    MapManager* map = MakeMap(world);
    const UnitType kinds[] = {UnitType::Resource, UnitType::Object, UnitType::Npc, UnitType::NavPoint};
    std::vector<Unit*> units;
    for (int i = 0; i < state.range(0); ++i)
        units.push_back(MakeUnit(world, kinds[i % 4], 1000 + i % 700, {float(i % 50), 0, float(i / 50)}, false));
    engine.Step(1);
    Measure(state, [&](int) { map->RefreshUnitCache(); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (Unit* u : units) world.DestroyImmediate(u->gameObject());
    world.DestroyImmediate(map->gameObject());
}
BENCHMARK(BM_RefreshUnitCache)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_GetGlobalEnemiesInRange(benchmark::State& state) {
    Host::Engine& engine = MapHost();
    Host::World& world = engine.world();
    MapManager* map = MakeMap(world);
    std::vector<Unit*> units;
    for (int i = 0; i < state.range(0); ++i) {
        // A ring of 20 per distance step: radius 8 takes the first 70 or so.
        const float r = 1.0f + float(i / 20) * 2.0f, a = float(i % 20) * 0.314f;
        Unit* u = MakeUnit(world, UnitType::Enemy, 2000 + i, {r * std::cos(a), 0, r * std::sin(a)}, true);
        auto* enemy = static_cast<EnemyBehaviour*>(u->Behaviour());
        enemy->SetIsActive(true);
        map->AddEnemyToGlobalList(enemy);
        units.push_back(u);
    }
    engine.Step(1);
    std::size_t found = 0;
    Measure(state, [&](int) { found = map->GetGlobalEnemiesInRange({0, 0, 0}, 8, true).size(); });
    state.counters["inRange"] = double(found);
    for (Unit* u : units) world.DestroyImmediate(u->gameObject());
    world.DestroyImmediate(map->gameObject());
}
BENCHMARK(BM_GetGlobalEnemiesInRange)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
