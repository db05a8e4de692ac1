// The hero's fight on its two hot paths, one frame of one physics step each: the hero locking
// its target among 50 enemies in range (targeting, the turn, the attack state) with its own frame,
// and 200 projectiles in curved flight through the physics step's contact tests, passing through
// units of their own side. Runs on a host of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "host/base/Log.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace {

using UnitType = Brask::GameEnum::UnitType;

Host::Engine& BattleHost() {
    Host::Log::SetConsoleEnabled(false);
    return Bench::TheHost("brask-battlebench");
}

// A unit with stats and a behaviour of type B, made as a scene file makes it: parts first, then active.
template <typename B>
B* MakeUnit(Host::World& world, UnitType type, Host::Vector3 at, int layers) {
    Host::GameObject* g = world.CreateGameObject(type == UnitType::Player ? "Hero" : "Enemy");
    g->SetActive(false);
    g->SetTag(type == UnitType::Player ? "Player" : "Enemy");
    auto* stats = g->AddComponent<Attribute>();
    stats->SetHealthMax(100);
    stats->SetHealth(100);
    B* behaviour = g->AddComponent<B>();
    g->AddComponent<Host::SphereCollider>();
    Unit* unit = g->AddComponent<Unit>();
    unit->unitType = type;
    unit->attribute = stats;
    g->transform()->SetPosition(at);
    g->SetActive(true);
    unit->ownerLayers = layers;  // the unit takes its object's layer when it is created
    return behaviour;
}

void BM_HeroTargetingStep(benchmark::State& state) {
    Host::Engine& engine = BattleHost();
    Host::World& world = engine.world();
    MapManager* map = world.CreateGameObject("Map")->AddComponent<MapManager>();
    auto* hero = MakeUnit<PlayerBehaviour>(world, UnitType::Player, {}, 1);
    map->player = hero;
    std::vector<EnemyBehaviour*> enemies;
    for (int i = 0; i < state.range(0); ++i) {
        const float r = 1.5f + float(i % 5) * 0.6f, a = float(i) * 0.125f;
        auto* e = MakeUnit<EnemyBehaviour>(world, UnitType::Enemy, {r * std::cos(a), 0, r * std::sin(a)}, 2);
        e->SetIsActive(true);
        map->EnemyInRangeList().emplace_back(e);
        enemies.push_back(e);
    }
    const float step = Host::Time::FixedDeltaTime();
    engine.Step(1, step);
    Measure(state, [&](int) { engine.Step(1, step); });
    state.counters["inBattle"] = hero->IsInBattle() ? 1 : 0;
    for (EnemyBehaviour* e : enemies) world.DestroyImmediate(e->gameObject());
    world.DestroyImmediate(hero->gameObject());
    world.DestroyImmediate(map->gameObject());
}
BENCHMARK(BM_HeroTargetingStep)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_ProjectilesStep(benchmark::State& state) {
    Host::Engine& engine = BattleHost();
    Host::World& world = engine.world();
    MapManager* map = world.CreateGameObject("Map")->AddComponent<MapManager>();
    std::vector<Host::GameObject*> made;
    // Units of the projectiles' own side along their way: contacts are tested and passed through.
    for (int i = 0; i < 20; ++i)
        made.push_back(MakeUnit<EnemyBehaviour>(world, UnitType::Enemy, {float(i) * 2, 0, 0}, 2)->gameObject());
    for (int i = 0; i < state.range(0); ++i) {
        Host::GameObject* g = world.CreateGameObject("Bullet");
        g->AddComponent<Host::Rigidbody>()->SetUseGravity(false);
        g->AddComponent<Host::SphereCollider>()->SetIsTrigger(true);
        auto* b = g->AddComponent<Bullet>();
        b->ownerLayers = 2;
        b->maxLifetime = 1e9f;
        const Host::Vector3 from{float(i % 40), 0, float(i / 40)};
        // A slow curve: the flight outlasts the benchmark.
        b->LaunchWithSelectedMethod(false, std::nullopt, LaunchBezier{from, from + Host::Vector3(10, 0, 0), 10, 0.5f, 1e-4f});
        made.push_back(g);
    }
    const float step = Host::Time::FixedDeltaTime();
    engine.Step(1, step);
    Measure(state, [&](int) { engine.Step(1, step); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (Host::GameObject* g : made) world.DestroyImmediate(g);
    world.DestroyImmediate(map->gameObject());
}
BENCHMARK(BM_ProjectilesStep)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
