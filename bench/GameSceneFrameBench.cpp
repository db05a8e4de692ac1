// One whole frame of the packaged game scene in the thick of its wave, with 50 and with 200 awake
// enemies: the scene from the build list, the gate's fog lifted, the hero between the wave's spawn
// points, the wave aimed at him and spawning one enemy a frame, half swordsmen and half archers.
// Every unit on the field is kept alive (health far above what a fight takes) so that the field
// stays full: the enemies chase and strike, the hero fights back, and the health bars, hit
// numbers, hit feedback, edge indicators, sounds, camera rig and HUD all run. Measured past a
// warm-up after the last spawn, one frame of 1/60 s per iteration: "medianMs" is the median frame,
// "allocs" the heap allocations per frame; the live enemies, the share of frames the hero spent in
// battle, the enemies within his reach and the projectiles in flight at the end are reported
// beside them, and "physicsMedianMs" the median of the physics steps (the solver and the touch and
// trigger pass) within those frames, "physicsAllocs" the heap allocations per physics step. A fresh host per run, on
// folders of its own; seeded, so runs pick alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GameSceneWave.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "host/engine/Engine.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/World.h"

namespace {

constexpr int kFramesMeasured = 600;

void BM_GameSceneFrame(benchmark::State& state) {
    WaveField field;
    if (!StartWave(state, static_cast<int>(state.range(0)), field)) return;
    std::unique_ptr<Host::Engine>& engine = field.engine;
    Host::World& world = engine->world();
    MonsterSpawner* wave = field.wave;
    PlayerBehaviour* hero = field.hero;
    MapManager* map = MapManager::I();

    std::vector<double> frames, physics;
    frames.reserve(static_cast<std::size_t>(state.max_iterations) + 1);
    physics.reserve(2 * static_cast<std::size_t>(state.max_iterations) + 2);
    // The physics step, timed between hooks just before and after it.
    std::chrono::steady_clock::time_point physicsStart;
    long long physicsAllocsAtStart = 0, physicsAllocs = 0;
    const auto before = engine->loop().AddHook(Host::LoopPhase::FixedStep, Host::HookOrder::Physics - 1, [&] {
        physicsAllocsAtStart = g_allocations.load();
        physicsStart = std::chrono::steady_clock::now();
    });
    const auto after = engine->loop().AddHook(Host::LoopPhase::FixedStep, Host::HookOrder::Physics + 1, [&] {
        physicsAllocs += g_allocations.load() - physicsAllocsAtStart;
        physics.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - physicsStart).count());
    });
    int inBattle = 0;
    Measure(state, [&](int) {
        const auto start = std::chrono::steady_clock::now();
        engine->Step(1, kFrame);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        inBattle += hero->IsInBattle();
    });
    engine->loop().RemoveHook(before);
    engine->loop().RemoveHook(after);
    state.counters["medianMs"] = Median(frames);
    if (!physics.empty()) {
        state.counters["physicsMedianMs"] = Median(physics);
        state.counters["physicsAllocs"] = static_cast<double>(physicsAllocs) / static_cast<double>(physics.size());
    }
    state.counters["alive"] = wave->AliveMonsterCount();
    state.counters["projectiles"] = static_cast<double>(world.FindObjectsOfType<Bullet>().size());
    state.counters["heroInBattle"] = static_cast<double>(inBattle) / static_cast<double>(frames.size());
    // The enemies within the hero's reach at the end.
    state.counters["withinReach"] = static_cast<double>(
        map->GetGlobalEnemiesInRange(hero->transform()->position(), hero->AttackDistance(), true).size());
    engine.reset();
    Host::SceneManager::ClearBuildList();
}
BENCHMARK(BM_GameSceneFrame)->Arg(50)->Arg(200)->Iterations(kFramesMeasured)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
