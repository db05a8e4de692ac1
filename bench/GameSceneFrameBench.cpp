// BM_GameSceneFrame, staged: one whole frame of the packaged game scene in the thick of its wave,
// with 50 and with 200 awake enemies: the scene from the build list, the gate's fog lifted, the
// hero between the wave's spawn points, the wave aimed at him and spawning one enemy a frame, half
// swordsmen and half archers. Every unit on the field is kept alive (health far above what a fight
// takes) so that the field stays full: the enemies chase and strike, the hero fights back, and the
// health bars, hit numbers, hit feedback, edge indicators, sounds, camera rig and HUD all run.
// Measured past a warm-up after the last spawn, one frame of 1/60 s per iteration: "medianMs" is
// the median frame, "allocs" the heap allocations per frame; the live enemies, the share of frames
// the hero spent in battle, the enemies within his reach and the projectiles in flight at the end
// are reported beside them, and "physicsMedianMs" the median of the physics steps (the solver and
// the touch and trigger pass) within those frames, "physicsAllocs" the heap allocations per
// physics step.
// BM_GameWaveFrame, played: the same scene with its wave spawning and dying, 200 enemies awake at
// once: every enemy mortal (the table's health), the kinds taken in turn (swordsman, mage, archer,
// giant, king; the mages firing), the wave topped up as the hero kills, the hero walking in
// strokes by the on-screen joystick (a finger on it through the host's input injector) and
// fighting where he stops, and damage numbers, health bars and drops flying to the HUD. Only the
// hero and the statue are kept alive (a fallen hero ends the wave). The packaged content has no
// mage, giant or king of its own and its enemies drop nothing at death: the benchmark makes four
// spawns in five one of the other kinds (the mages casting the hero's spear prefab at each attack
// they begin, as their clip's cast event would; the swordsman's clips they borrow have none), and each
// death drops three coins through the map's item drops, as a harvested tree does. Measured past a
// warm-up: "medianMs", "p99Ms" and "allocs" per frame, the fewest enemies alive ("aliveMin"), the
// kills and casts, the shares of frames the hero moved and fought, and the most drops and
// projectiles in flight at once.
// A fresh host per run, on folders of its own; seeded, so runs pick alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GameSceneWave.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/UI/CritDamageText.h"
#include "game/Script/Game/UI/DamageText_Scavenge.h"
#include "game/Script/Game/UI/ItemDropController.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/ControlMoveDirection.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "host/assets/Resources.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "host/effects/Random.h"
#include "host/engine/Engine.h"
#include "host/input/InputInjector.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/SceneManager.h"
#include "host/storage/Folders.h"
#include "host/ui/OnScreenJoystick.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace {

constexpr int kFramesMeasured = 600;

double Percentile(std::vector<double> values, double share) {
    const auto at = std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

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

void BM_GameWaveFrame(benchmark::State& state) {
    Host::Log::SetConsoleEnabled(false);
    Host::Platform::SetKind(Host::PlatformKind::Android);
    Host::Random::InitState(58);
    std::unique_ptr<Host::Engine> engine = FreshHost();
    const std::optional<WaveScene> scene = LoadWaveScene(state, *engine);
    if (!scene) return;
    MonsterSpawner* wave = scene->wave;
    PlayerBehaviour* hero = scene->hero;
    auto* control = hero->GetComponent<ControlMoveDirection>();
    Host::OnScreenJoystick* stick = control ? control->joystick.Get() : nullptr;
    auto* pad = stick ? stick->GetComponent<Host::RectTransform>() : nullptr;
    const auto fireball = Host::Resources::Load<Host::Template>("prefab/Bullet_Spear");
    if (!pad || !fireball) {
        state.SkipWithError("the hero has no joystick, or the spear prefab is missing");
        return;
    }

    const int awake = static_cast<int>(state.range(0));
    // Spawned as long as the run lasts, one kind after another, each mortal.
    for (MonsterSpawnConfig& config : wave->monsterConfigs) config.spawnCount = 0;
    wave->monsterConfigs[0].spawnCount = 100000;
    wave->monsterConfigs[1].spawnCount = 100000;
    wave->spawnInterval = 0;
    wave->initialDelay = 0;
    constexpr EnemyType kKinds[] = {EnemyType::Swordman, EnemyType::Mage, EnemyType::Archer, EnemyType::Giant,
                                    EnemyType::King};
    int spawned = 0, killed = 0, casts = 0;
    // The mages, and whether each was in its attack at the last frame.
    std::vector<std::pair<Host::Ref<EnemyBehaviour>, bool>> mages;
    wave->OnMonsterSpawned.Add([&](Host::GameObject* monster) {
        auto* enemy = monster->GetComponent<EnemyBehaviour>();
        if (!enemy) return;
        const EnemyType kind = kKinds[spawned++ % 5];
        enemy->SetEnemyKind(kind);
        if (kind != EnemyType::Mage) return;
        enemy->projectilePrefab = fireball;
        mages.emplace_back(enemy, false);
    });
    // The swordsman's clips the mages borrow have no cast event: each attack a mage begins casts,
    // as the event would.
    const auto cast = [&] {
        std::erase_if(mages, [](const auto& m) { return !m.first; });
        for (auto& [mage, attacking] : mages) {
            if (mage->IsAttacking() && !attacking) {
                mage->OnCastStart();
                ++casts;
            }
            attacking = mage->IsAttacking();
        }
    };
    wave->OnMonsterDeath.Add([&](EnemyBehaviour* enemy) {
        ++killed;
        if (enemy)
            scene->map->CreateItemDrops(enemy->transform()->position(),
                                        Resource(Brask::GameEnum::ResourceId::Copper, 3), 3);
    });
    wave->gameObject()->SetActive(true);
    wave->SetIsActive(true);
    wave->StartSpawner();
    // The wave topped up to `awake`: stopped when full, started again once the hero has thinned it.
    const auto topUp = [&] {
        const int alive = wave->AliveMonsterCount();
        if (alive >= awake && wave->CurrentState() == MonsterSpawner::SpawnerState::Running) wave->StopSpawner();
        if (alive < awake && wave->CurrentState() == MonsterSpawner::SpawnerState::Idle) wave->StartSpawner();
        return alive;
    };
    // A finger on the joystick every 3 s, pushed 80 % of the stick's range for 0.75 s in a
    // direction turned 137 degrees from the last, then lifted: the hero walks a few steps through
    // the crowd and fights where he stops.
    const auto corners = pad->GetWorldCorners();
    const Host::Vector2 centre =
        Host::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    constexpr int kStroke = 180, kPushed = 45;
    int frameNo = 0;
    const auto frame = [&] {
        const int phase = frameNo % kStroke;
        const float angle = static_cast<float>(frameNo / kStroke) * 137 * 3.14159265f / 180;
        if (phase == 0) Host::InputInjector::BeginTouch(1, centre);
        if (phase > 0 && phase < kPushed)
            Host::InputInjector::MoveTouch(
                1, centre + Host::Vector2{std::cos(angle), std::sin(angle)} * (0.8f * stick->movementRange()));
        if (phase == kPushed) Host::InputInjector::EndTouch(1);
        ++frameNo;
        engine->Step(1, kFrame);
        cast();
        return topUp();
    };
    for (int i = 0; i < 4 * awake && wave->AliveMonsterCount() < awake; ++i) frame();
    if (wave->AliveMonsterCount() < awake) {
        state.SkipWithError("the wave did not reach its awake enemies");
        return;
    }
    for (int i = 0; i < kFramesPastLastSpawn; ++i) frame();

    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations) + 1);
    const int castsBefore = casts;
    int aliveMin = awake, killedBefore = killed, moved = 0, inBattle = 0, projectiles = 0, drops = 0, numbers = 0;
    long long allocations = 0;
    Host::Vector3 last = hero->transform()->position();
    Measure(state, [&](int) {
        const long long allocationsBefore = g_allocations.load();
        const auto start = std::chrono::steady_clock::now();
        const int alive = frame();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        allocations += g_allocations.load() - allocationsBefore;
        // Read outside the frame's time and allocations.
        aliveMin = std::min(aliveMin, alive);
        const Host::Vector3 now = hero->transform()->position();
        moved += (now - last).Magnitude() > 1e-4f;
        last = now;
        inBattle += hero->IsInBattle();
        projectiles = std::max(projectiles, static_cast<int>(engine->world().FindObjectsOfType<Bullet>().size()));
        drops = std::max(drops, static_cast<int>(engine->world().FindObjectsOfType<ItemDropController>().size()));
        numbers = std::max(numbers, static_cast<int>(engine->world().FindObjectsOfType<DamageText_Scavenge>().size() +
                                                     engine->world().FindObjectsOfType<CritDamageText>().size()));
    });
    Host::InputInjector::ClearPending();
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
    state.counters["medianMs"] = Percentile(frames, 0.5);
    state.counters["p99Ms"] = Percentile(frames, 0.99);
    state.counters["aliveMin"] = aliveMin;
    state.counters["killed"] = killed - killedBefore;
    state.counters["casts"] = casts - castsBefore;
    state.counters["heroMovedShare"] = static_cast<double>(moved) / static_cast<double>(frames.size());
    state.counters["heroInBattle"] = static_cast<double>(inBattle) / static_cast<double>(frames.size());
    state.counters["dropsMax"] = drops;
    state.counters["damageNumbersMax"] = numbers;
    int hurt = 0;
    for (EnemyBehaviour* enemy : engine->world().FindObjectsOfType<EnemyBehaviour>())
        hurt += enemy->Unit()->attribute->Health() < enemy->Unit()->attribute->HealthMax();
    state.counters["hurtAtEnd"] = hurt;
    state.counters["projectilesMax"] = projectiles;
    engine.reset();
    Host::SceneManager::ClearBuildList();
}
BENCHMARK(BM_GameWaveFrame)->Arg(200)->Iterations(kFramesMeasured)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
