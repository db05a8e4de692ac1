// One frame of 20 Mages retreating from the hero: each looks for a point on the navigation mesh
// away from the hero (at most two mesh samples: straight away, then to one side) and heads there.
// The hero jumps to the other side of the Mages every iteration, so that each keeps no point and
// searches anew. Three grounds: open (the first sample finds a point), a strip (the first falls
// off it and the side sample finds one) and islands (neither does: the Mages hold their ground).
// Reports the frame and the cost per Mage.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Log.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace {

using UnitType = Brask::GameEnum::UnitType;
constexpr int kMages = 20;

enum Ground { Open = 0, Strip = 1, Islands = 2 };

EnemyBehaviour* MakeMage(Host::World& world, Host::Vector3 at) {
    Host::GameObject* g = world.CreateGameObject("Mage");
    g->SetActive(false);
    g->transform()->SetPosition(at);
    auto* stats = g->AddComponent<Attribute>();
    stats->SetHealthMax(100);
    stats->SetHealth(100);
    stats->SetMoveSpeed(2);
    g->AddComponent<Host::NavMeshAgent>();
    auto* mage = g->AddComponent<EnemyBehaviour>();
    mage->SetEnemyKind(EnemyType::Mage);
    // A comfort distance that puts the straight-away point 9.5 m off: off the strip and the islands.
    mage->preferredDistance = 12;
    Unit* unit = g->AddComponent<Unit>();
    unit->unitType = UnitType::Enemy;
    unit->attribute = stats;
    g->SetActive(true);
    return mage;
}

void BM_MageRetreatSearch(benchmark::State& state) {
    Host::Engine& engine = []() -> Host::Engine& {
        Host::Log::SetConsoleEnabled(false);
        return Bench::TheHost("brask-magebench");
    }();
    Host::World& world = engine.world();
    MapManager* map = world.CreateGameObject("Map")->AddComponent<MapManager>();
    const auto ground = static_cast<Ground>(state.range(0));
    // The Mages stand in a row along x at z = 0; the hero stands 3 m beside each in z.
    Host::GameObject* floor = world.CreateGameObject("Ground");
    auto* geometry = floor->AddComponent<Host::NavMeshGeometry>();
    if (ground == Open) {
        geometry->AddBox({0, -0.5f, 0}, {120, 1, 60});
    } else if (ground == Strip) {
        geometry->AddBox({0, -0.5f, 0}, {120, 1, 4});  // along x: away in z falls off, the side stays on
    } else {
        for (int i = 0; i < kMages; ++i) geometry->AddBox({i * 30.0f, -0.5f, 0}, {4, 1, 4});
    }
    const float spacing = ground == Islands ? 30.0f : 5.0f;
    std::vector<EnemyBehaviour*> mages;
    for (int i = 0; i < kMages; ++i)
        mages.push_back(MakeMage(world, {i * spacing - (ground == Islands ? 0 : 50), 0, 0}));
    // Heroes as targets: one per Mage, beside it; their side flips every iteration.
    std::vector<PlayerBehaviour*> heroes;
    for (int i = 0; i < kMages; ++i) {
        Host::GameObject* h = world.CreateGameObject("Hero");
        h->SetActive(false);
        auto* stats = h->AddComponent<Attribute>();
        stats->SetHealthMax(100);
        stats->SetHealth(100);
        auto* hero = h->AddComponent<PlayerBehaviour>();
        Unit* unit = h->AddComponent<Unit>();
        unit->unitType = UnitType::Player;
        unit->attribute = stats;
        h->SetActive(true);
        heroes.push_back(hero);
    }
    map->player = heroes.front();
    engine.Step(2, 1.0f / 60.0f);  // the agents on the mesh
    float side = 3;
    Measure(state, [&](int) {
        side = -side;
        for (int i = 0; i < kMages; ++i) {
            const Host::Vector3 at = mages[i]->transform()->position();
            heroes[i]->transform()->SetPosition(at + Host::Vector3(0, 0, side));
            mages[i]->HandleMageRetreat(heroes[i], 3);
        }
    });
    int retreating = 0;
    for (EnemyBehaviour* m : mages) retreating += m->IsRetreating();
    state.counters["retreating"] = retreating;
    state.counters["perMage"] = benchmark::Counter(static_cast<double>(state.iterations() * kMages),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (EnemyBehaviour* m : mages) world.DestroyImmediate(m->gameObject());
    for (PlayerBehaviour* h : heroes) world.DestroyImmediate(h->gameObject());
    world.DestroyImmediate(floor);
    world.DestroyImmediate(map->gameObject());
}
BENCHMARK(BM_MageRetreatSearch)->ArgName("ground")->Arg(Open)->Arg(Strip)->Arg(Islands)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
