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
#include "BenchHost.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "host/effects/Random.h"
#include "host/engine/Engine.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/SceneManager.h"
#include "host/storage/Folders.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kUnhurt = 1e9f;            // health no fight of a benchmark's length takes
constexpr int kFramesPastLastSpawn = 600;  // the spawn animations, the crowd closing in, the first strikes
constexpr int kFramesMeasured = 600;

void KeepAlive(Unit* unit) {
    if (!unit || !unit->attribute) return;
    unit->attribute->SetHealthMax(kUnhurt);
    unit->attribute->SetHealth(kUnhurt);
}

// A host of its own for every run: nothing the last run saved is resumed.
std::unique_ptr<Host::Engine> FreshHost() {
    static int runs = 0;
    const std::string root = Bench::TempFolder("brask-scenebench") + "/run-" + std::to_string(++runs);
    Host::EngineOptions o;
    o.persistentFolder = root + "/persistent";
    o.cacheFolder = root + "/cache";
    o.packagedFolder = Host::Folders::DefaultPackaged();
    o.threadPoolWorkers = 2;
    return std::make_unique<Host::Engine>(o);
}

void BM_GameSceneFrame(benchmark::State& state) {
    Host::Log::SetConsoleEnabled(false);
    Host::Platform::SetKind(Host::PlatformKind::Android);  // the phone's stand-in services answer
    Host::Random::InitState(58);                           // the same spawn picks and strikes every run
    std::unique_ptr<Host::Engine> engine = FreshHost();
    Host::World& world = engine->world();
    if (!Host::SceneManager::LoadBuildListFile() || !Host::SceneManager::LoadScene("GameScene")) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    engine->Step(10, kFrame);
    const std::vector<MonsterSpawner*> spawners = world.FindObjectsOfType<MonsterSpawner>(true);
    MapManager* map = MapManager::I();
    if (spawners.size() != 1 || !map || !map->player || spawners[0]->monsterConfigs.size() < 2) {
        state.SkipWithError("the game scene has no hero or no wave of two kinds");
        return;
    }
    MonsterSpawner* wave = spawners[0];
    PlayerBehaviour* hero = map->player.Get();
    KeepAlive(hero->Unit());
    for (AthenaBehaviour* statue : world.FindObjectsOfType<AthenaBehaviour>()) KeepAlive(statue->Unit());

    // Past the gate, as the chain has it by the wave: the hero beside the spawn points, within the
    // enemies' alert distance.
    map->DeactivateFog("Fog_Gate", 1);
    hero->transform()->SetPosition(wave->transform()->position() + Host::Vector3{0, 0, 8});
    wave->SetDefaultTarget(hero->transform());
    const int enemies = static_cast<int>(state.range(0));
    wave->monsterConfigs[0].spawnCount = enemies - enemies / 2;
    wave->monsterConfigs[1].spawnCount = enemies / 2;
    for (std::size_t i = 2; i < wave->monsterConfigs.size(); ++i) wave->monsterConfigs[i].spawnCount = 0;
    wave->spawnInterval = 0;
    wave->initialDelay = 0;
    wave->OnMonsterSpawned.Add([](Host::GameObject* monster) {
        if (auto* enemy = monster->GetComponent<EnemyBehaviour>()) KeepAlive(enemy->Unit());
    });
    wave->gameObject()->SetActive(true);
    wave->SetIsActive(true);  // as the defend task does
    wave->StartSpawner();
    for (int frame = 0; frame < 4 * enemies && wave->TotalMonstersSpawned() < enemies; ++frame) engine->Step(1, kFrame);
    if (wave->TotalMonstersSpawned() < enemies) {
        state.SkipWithError("the wave did not spawn every enemy");
        return;
    }
    engine->Step(kFramesPastLastSpawn, kFrame);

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
    std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2), frames.end());
    state.counters["medianMs"] = frames[frames.size() / 2];
    if (!physics.empty()) {
        std::nth_element(physics.begin(), physics.begin() + static_cast<std::ptrdiff_t>(physics.size() / 2),
                         physics.end());
        state.counters["physicsMedianMs"] = physics[physics.size() / 2];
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
