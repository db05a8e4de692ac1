// One frame of a wave: 200 awake enemies chasing the hero and striking at it (their step with its
// animator queries, the agents' moves on the navigation mesh, the clips and their strike events,
// and one hate update per enemy), on a host of its own. Reports the frame and the cost per enemy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/anim/Animator.h"
#include "host/anim/AnimatorController.h"
#include "host/base/Log.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/CapsuleCollider.h"

namespace {

using UnitType = Brask::GameEnum::UnitType;

// Console logging goes off before the host is fetched, so that console output doesn't count
// towards the frame time.
Host::Engine& EnemyHost() {
    Host::Log::SetConsoleEnabled(false);
    return Bench::TheHost("brask-enemybench");
}

// Idle, and a tagged attack clip of 0.6 s with its strike event that "AttackIndex" leads to.
std::shared_ptr<Host::AnimatorController> EnemyClips() {
    auto c = std::make_shared<Host::AnimatorController>();
    using T = Host::AnimatorControllerParameterType;
    // Only the first entry spells out std::pair: the list's element type is deduced from it and
    // the shorter entries convert to it. Of these parameters, only "AttackIndex" drives a
    // transition below.
    for (auto [name, type] : {std::pair{"MoveSpeed", T::Float},
                              {"SkipBorn", T::Bool},
                              {"AttackIndex", T::Int},
                              {"HitIndex", T::Int},
                              {"IsDead", T::Bool},
                              {"Die", T::Trigger}}) {
        Host::AnimatorControllerParameter p;
        p.name = name;
        p.type = type;
        c->parameters.push_back(p);
    }
    Host::AnimatorControllerLayer layer;
    layer.name = "Base";
    Host::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    Host::AnimatorState attack;
    attack.name = "Attack";
    attack.tag = "Attack";
    attack.length = 0.6f;
    Host::AnimationEvent strike;
    // Halfway through the clip: at 60 frames a second and normal speed, the strike falls about 18
    // frames into the clip's 36.
    strike.time = 0.3f;
    strike.functionName = "OnAttackDamage";
    attack.events.push_back(strike);
    layer.states = {idle, attack};
    Host::AnimatorStateTransition in;
    in.from = "Idle";
    in.to = "Attack";
    Host::AnimatorCondition when;
    when.parameter = "AttackIndex";
    // Any value above the condition's default threshold starts the attack, as none is set here.
    when.mode = Host::AnimatorConditionMode::Greater;
    in.conditions.push_back(when);
    Host::AnimatorStateTransition out;
    out.from = "Attack";
    out.to = "Idle";
    // The way back has no condition; the exit time alone returns the state to Idle, from where
    // "AttackIndex" can start the next attack.
    out.hasExitTime = true;
    layer.transitions = {in, out};
    c->layers.push_back(layer);
    return c;
}

// Builds the enemy inactive, so its position, stats, controller and unit data are in place when it
// is activated. The controller is shared by the whole wave.
EnemyBehaviour* MakeEnemy(Host::World& world, const std::shared_ptr<Host::AnimatorController>& clips,
                          Host::Vector3 at) {
    Host::GameObject* g = world.CreateGameObject("Enemy");
    g->SetActive(false);
    g->transform()->SetPosition(at);
    auto* stats = g->AddComponent<Attribute>();
    stats->SetHealthMax(100);
    stats->SetHealth(100);
    stats->SetAttack(1);
    stats->SetMoveSpeed(2.5f);
    g->AddComponent<Host::Animator>()->SetRuntimeAnimatorController(clips);
    g->AddComponent<Host::NavMeshAgent>();
    g->AddComponent<Host::CapsuleCollider>();
    auto* enemy = g->AddComponent<EnemyBehaviour>();
    Unit* unit = g->AddComponent<Unit>();
    unit->unitType = UnitType::Enemy;
    unit->attribute = stats;
    g->SetActive(true);
    // Without the Enemy table the distances are the template's: alert 10, strike at 2.
    enemy->SetMonsterProperties(30, 2);
    return enemy;
}

// Sets up map, ground and hero before the enemies that depend on them, and reads its counters
// while the enemies still exist.
void BM_EnemyWaveFrame(benchmark::State& state) {
    Host::Engine& engine = EnemyHost();
    Host::World& world = engine.world();
    MapManager* map = world.CreateGameObject("Map")->AddComponent<MapManager>();
    Host::GameObject* ground = world.CreateGameObject("Ground");
    // The box is centred half a unit down and is 1 high, which puts its top at y = 0, where the
    // enemies are placed.
    ground->AddComponent<Host::NavMeshGeometry>()->AddBox({0, -0.5f, 0}, {120, 1, 120});
    Host::GameObject* heroObject = world.CreateGameObject("Hero");
    heroObject->SetActive(false);
    auto* heroStats = heroObject->AddComponent<Attribute>();
    // Enough health that strikes from enemies with an attack of 1 don't end the fight during the
    // run.
    heroStats->SetHealthMax(1e9f);
    heroStats->SetHealth(1e9f);
    auto* hero = heroObject->AddComponent<PlayerBehaviour>();
    Unit* heroUnit = heroObject->AddComponent<Unit>();
    heroUnit->unitType = UnitType::Player;
    heroUnit->attribute = heroStats;
    heroObject->SetActive(true);
    map->player = hero;

    const auto clips = EnemyClips();
    const int n = static_cast<int>(state.range(0));
    std::vector<EnemyBehaviour*> enemies;
    // Half close enough to strike, half on rings further out, chasing in.
    for (int i = 0; i < n; ++i) {
        // Odd i stand at 1.5, inside the strike distance of 2. Even i start between 6 and 18: i =
        // 4 gives 6 + 4 * 2 = 14. The 0.7 radian step spreads them around the centre.
        const float r = i % 2 ? 1.5f : 6.0f + float(i % 7) * 2.0f, a = float(i) * 0.7f;
        enemies.push_back(MakeEnemy(world, clips, {r * std::cos(a), 0, r * std::sin(a)}));
    }
    const float frame = 1.0f / 60.0f;
    // Half a second of game time, which takes an attack begun early on past its strike event at
    // 0.3 s.
    engine.Step(30, frame);  // awake, targeting, first strikes
    Measure(state, [&](int) {
        // Hate is added before the step, so that the same frame's enemy updates run with it; both
        // are part of the measured time.
        for (EnemyBehaviour* e : enemies) e->ProcessHateFromAttack(hero, 2);
        engine.Step(1, frame);
    });
    // A snapshot after the last frame, not an average: it shows whether the wave was really
    // fighting.
    int striking = 0;
    for (EnemyBehaviour* e : enemies) striking += e->IsAttacking();
    state.counters["striking"] = striking;
    // Inverting the rate gives seconds per enemy and frame: 1000 frames of 200 enemies in 2 s come
    // to 2 / 200000, or 10 microseconds.
    state.counters["perEnemy"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The library may call this function several times while it settles on an iteration count, so
    // each call removes the scene it built, enemies first.
    for (EnemyBehaviour* e : enemies) world.DestroyImmediate(e->gameObject());
    world.DestroyImmediate(heroObject);
    world.DestroyImmediate(ground);
    world.DestroyImmediate(map->gameObject());
}
BENCHMARK(BM_EnemyWaveFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
