// The HUD's enemy indicator scan with 500 enemies on the map (most of them off screen, a ring of
// them in warning range), and the hit visuals at 100 hits a second: per hit the enemy's hit
// feedback (its log lines included) and a floating damage number, with the clock advanced by the
// hundredth of a second between hits, so the freezes, the numbers' lives and their destruction run
// as they do in play. Reports the time and the allocations per scan and per hit, on a host of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicatorSystem.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/anim/Animator.h"
#include "host/assets/Template.h"
#include "host/base/Log.h"
#include "host/nav/NavMeshAgent.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/ui/Canvas.h"

namespace {

using UnitType = Brask::GameEnum::UnitType;

Host::Engine& IndicatorHost() {
    Host::Log::SetConsoleEnabled(false);
    return Bench::TheHost("brask-indicatorbench");
}

Unit* MakeUnit(Host::World& world, UnitType type, const char* name, Host::Vector3 at) {
    Host::GameObject* g = world.CreateGameObject(name);
    g->SetActive(false);
    g->transform()->SetPosition(at);
    auto* stats = g->AddComponent<Attribute>();
    stats->SetHealthMax(1e9f);
    stats->SetHealth(1e9f);
    if (type == UnitType::Enemy) g->AddComponent<EnemyBehaviour>();
    if (type == UnitType::Player) g->AddComponent<PlayerBehaviour>();
    Unit* unit = g->AddComponent<Unit>();
    unit->unitType = type;
    unit->attribute = stats;
    g->SetActive(true);
    return unit;
}

void BM_EnemyIndicatorScan(benchmark::State& state) {
    Host::Engine& engine = IndicatorHost();
    Host::World& world = engine.world();
    MapManager* map = world.CreateGameObject("Map")->AddComponent<MapManager>();
    Host::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Host::Camera>();
    cam->transform()->SetPosition({0, 12, -12});
    cam->transform()->SetRotation(Host::Quaternion::Euler(45, 0, 0));
    Unit* hero = MakeUnit(world, UnitType::Player, "Hero", {});
    map->player = static_cast<PlayerBehaviour*>(hero->Behaviour());
    // Set up before its first frame: no scans of its own while the benchmark runs them.
    Host::GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<Host::Canvas>();
    Host::GameObject* holder = world.CreateGameObject("EnemyIndicators");
    holder->transform()->SetParent(canvas->transform(), false);
    auto* sys = holder->AddComponent<EnemyEdgeIndicatorSystem>();
    sys->updateInterval = 1e9f;

    const int n = static_cast<int>(state.range(0));
    std::vector<Unit*> enemies;
    for (int i = 0; i < n; ++i) {
        // A tenth within warning range around the hero, the rest on rings out to 60 m.
        const float r = i % 10 == 0 ? 5.0f + float(i % 9) : 16.0f + float(i % 45), a = float(i) * 0.37f;
        enemies.push_back(MakeUnit(world, UnitType::Enemy, "Enemy", {r * std::cos(a), 0, r * std::sin(a)}));
    }
    engine.Step(15, 1.0f / 60);  // the hero taken, and past the map's delayed first build of its unit cache
    Measure(state, [&](int) { sys->UpdateIndicators(); });
    state.counters["arrows"] = sys->ActiveIndicatorCount();
    for (Unit* e : enemies) world.DestroyImmediate(e->gameObject());
    world.DestroyImmediate(holder);
    world.DestroyImmediate(canvas);
    world.DestroyImmediate(hero->gameObject());
    world.DestroyImmediate(cam);
    world.DestroyImmediate(map->gameObject());
}
BENCHMARK(BM_EnemyIndicatorScan)->Arg(500)->Unit(benchmark::kMicrosecond);

// The number template the units copy: the component on the root, its text on the child "Label".
std::shared_ptr<Host::Template> NumberTemplate() {
    nlohmann::json label = {{"id", "label"}, {"name", "Label"}, {"components", {{{"type", "Host.Text"}}}}};
    nlohmann::json root = {
        {"name", "DamageObj"},
        {"components",
         {{{"type", "DamageText_Scavenge"}, {"fields", {{"damageText", {{"ref", "label"}, {"component", 0}}}}}}}},
        {"children", nlohmann::json::array({label})}};
    auto t = std::make_shared<Host::Template>(root);
    t->SetName("DamageObj");
    return t;
}

void BM_HitVisualsAt100HitsPerSecond(benchmark::State& state) {
    Host::Engine& engine = IndicatorHost();
    Host::World& world = engine.world();
    Host::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Host::Camera>();
    cam->transform()->SetPosition({0, 8, -8});
    // An enemy as the wave spawner makes one: tagged, an animator, an agent, a skinned body with its
    // root bone and two meshes.
    Host::GameObject* g = world.CreateGameObject("Enemy");
    g->SetActive(false);
    g->SetTag("Enemy");
    auto* stats = g->AddComponent<Attribute>();
    stats->SetHealthMax(1e9f);
    stats->SetHealth(1e9f);
    g->AddComponent<Host::Animator>();
    g->AddComponent<Host::NavMeshAgent>();
    Host::GameObject* bone = world.CreateGameObject("Root");
    bone->transform()->SetParent(g->transform(), false);
    Host::GameObject* body = world.CreateGameObject("Body");
    body->transform()->SetParent(g->transform(), false);
    body->AddComponent<Host::SkinnedMeshRenderer>()->SetRootBone(bone->transform());
    for (const char* part : {"Helmet", "Shield"}) {
        Host::GameObject* mesh = world.CreateGameObject(part);
        mesh->transform()->SetParent(g->transform(), false);
        mesh->AddComponent<Host::MeshRenderer>()->SetSharedMaterial(std::make_shared<Host::Material>("Lit"));
    }
    Unit* unit = g->AddComponent<Unit>();
    unit->unitType = UnitType::Object;
    unit->attribute = stats;
    auto* feedback = g->AddComponent<HitFeedback>();
    g->SetActive(true);
    unit->damagePerfab = NumberTemplate();

    const float hitGap = 1.0f / 100;
    for (int i = 0; i < 200; ++i) {  // two seconds of hits: the numbers alive settle at a hundred
        feedback->Play();
        unit->ShowDamage(12.5f, Unit::DamageType::Normal, false);
        engine.Step(1, hitGap);
    }
    Measure(state, [&](int) {
        feedback->Play();
        unit->ShowDamage(12.5f, Unit::DamageType::Normal, false);
        engine.Step(1, hitGap);
    });
    state.counters["perHit"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    world.DestroyImmediate(g);
    world.DestroyImmediate(cam);
    engine.Step(120, hitGap);  // the last numbers end
}
BENCHMARK(BM_HitVisualsAt100HitsPerSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
