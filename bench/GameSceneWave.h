// The packaged game scene in the thick of its wave, for the benchmarks of its frame: a fresh host on
// folders of its own, the scene from the build list, the gate's fog lifted, the hero between the
// wave's spawn points, the wave aimed at him and spawning one enemy a frame, half swordsmen and
// half archers, every unit kept alive so that the field stays full. Seeded, so runs pick alike.
// Main thread.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchHost.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "host/effects/Random.h"
#include "host/engine/Engine.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/SceneManager.h"
#include "host/storage/Folders.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kUnhurt = 1e9f;            // health no fight of a benchmark's length takes
constexpr int kFramesPastLastSpawn = 600;  // the spawn animations, the crowd closing in, the first strikes
constexpr int kFirstWave = 70001;          // the chain's first wave, by the gate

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

// The scene of both benchmarks, loaded and stepped in; past the gate, as the chain has it by the
// wave: the fog lifted, the hero beside the spawn points within the enemies' alert distance, and
// the wave aimed at him. None (with the error given) when the scene lacks them.
struct WaveScene {
    MonsterSpawner* wave = nullptr;
    MapManager* map = nullptr;
    PlayerBehaviour* hero = nullptr;
};
std::optional<WaveScene> LoadWaveScene(benchmark::State& state, Host::Engine& engine) {
    if (!Host::SceneManager::LoadBuildListFile() || !Host::SceneManager::LoadScene("GameScene")) {
        state.SkipWithError("the game scene does not load");
        return std::nullopt;
    }
    engine.Step(10, kFrame);
    // The first of the chain's waves: the one by the gate.
    MonsterSpawner* first = nullptr;
    for (MonsterSpawner* spawner : engine.world().FindObjectsOfType<MonsterSpawner>(true))
        if (spawner->SpawnerId() == kFirstWave) first = spawner;
    MapManager* map = MapManager::I();
    if (!first || !map || !map->player || first->monsterConfigs.size() < 2) {
        state.SkipWithError("the game scene has no hero or no first wave of two kinds");
        return std::nullopt;
    }
    WaveScene scene{first, map, map->player.Get()};
    KeepAlive(scene.hero->Unit());
    for (AthenaBehaviour* statue : engine.world().FindObjectsOfType<AthenaBehaviour>()) KeepAlive(statue->Unit());
    map->DeactivateFog("Fog_Gate", 1);
    scene.hero->transform()->SetPosition(scene.wave->transform()->position() + Host::Vector3{0, 0, 8});
    scene.wave->SetDefaultTarget(scene.hero->transform());
    return scene;
}

// The packaged game scene in its wave: `enemies` awake, half swordsmen and half archers, crowding
// the hero, past the spawn animations. False (and the benchmark skipped with the reason) when the
// scene does not give that.
struct WaveField {
    std::unique_ptr<Host::Engine> engine;
    MonsterSpawner* wave = nullptr;
    PlayerBehaviour* hero = nullptr;
};

bool StartWave(benchmark::State& state, int enemies, WaveField& field) {
    Host::Log::SetConsoleEnabled(false);
    Host::Platform::SetKind(Host::PlatformKind::Android);  // the phone's stand-in services answer
    Host::Random::InitState(58);                           // the same spawn picks and strikes every run
    field.engine = FreshHost();
    const std::optional<WaveScene> scene = LoadWaveScene(state, *field.engine);
    if (!scene) return false;
    MonsterSpawner* wave = field.wave = scene->wave;
    field.hero = scene->hero;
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
    for (int frame = 0; frame < 4 * enemies && wave->TotalMonstersSpawned() < enemies; ++frame)
        field.engine->Step(1, kFrame);
    if (wave->TotalMonstersSpawned() < enemies) {
        state.SkipWithError("the wave did not spawn every enemy");
        return false;
    }
    field.engine->Step(kFramesPastLastSpawn, kFrame);
    return true;
}

double Median(std::vector<double>& values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace
