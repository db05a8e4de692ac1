// The waves: the spawner's weighted pick, its timing, names and places, deaths, reset and
// completion; the defend task that follows a wave with the statue in defence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Map/MonsterWaveTrigger.h"
#include "game/Script/Game/Task/DefendTask.h"
#include "game/Script/Game/UI/UI_StartWave.h"
#include "game/tests/WaveFixture.h"
#include "host/effects/Random.h"
#include "host/object/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Camera.h"
#include "host/scene/Instantiate.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::SpawnerState;

class SpawnerTest : public WaveFixture {
protected:
    // Leaves out the references whose enemy has been destroyed. The pointers returned are good
    // until a later frame destroys an enemy, so callers use them before stepping on or take them
    // afresh.
    std::vector<EnemyBehaviour*> Alive(MonsterSpawner* spawner) {
        std::vector<EnemyBehaviour*> out;
        for (const Host::Ref<EnemyBehaviour>& e : spawner->SpawnedMonsters())
            if (e) out.push_back(e.Get());
        return out;
    }
};

TEST_F(SpawnerTest, TheWeightedPickTakesTheFirstSlotAboveTheRollAndNeverAWeightOfZero) {
    MonsterSpawner* spawner = Wave(1, [](MonsterSpawner& s) {
        // The wave must not run by itself here, since the test asks for picks directly.
        s.autoStart = false;
        s.monsterConfigs = {Entry(Monster("A"), 1, 1), Entry(Monster("B"), 1, 3), Entry(Monster("Z"), 1, 0),
                            Entry(Monster("C"), 1, 2)};
    });
    struct Case {
        std::vector<int> available;
        std::vector<int> byRoll;  // the pick for roll 0, 1, ...
    };
    // Each row lists one pick for each point of total weight. For entries 1, 2 and 3 the weights
    // 3, 0 and 2 give running sums 3, 3 and 5: rolls 0 to 2 fall under the first, and 3 and 4 pass
    // the zero weight and land on entry 3.
    for (const Case& c : std::vector<Case>{{{0, 1}, {0, 1, 1, 1}}, {{2, 3}, {3, 3}}, {{1, 2, 3}, {1, 1, 1, 3, 3}}}) {
        for (int r = 0; r < static_cast<int>(c.byRoll.size()); ++r)
            EXPECT_EQ(spawner->IndexForRoll(c.available, r), c.byRoll[r]) << "roll " << r;
        // The pick draws its roll from the host's generator over [0, total).
        for (int seed : {1, 2, 3, 4, 5, 6}) {
            Host::Random::InitState(seed);
            const int roll = Host::Random::Range(0, static_cast<int>(c.byRoll.size()));
            // Seeding again replays the same first draw, so the pick must use one draw over the
            // same range. A different range or an extra draw before it would give other picks.
            Host::Random::InitState(seed);
            EXPECT_EQ(spawner->SelectRandomConfigIndex(c.available), c.byRoll[roll]) << "seed " << seed;
        }
    }
    // With nothing available there is no index to give, and -1 says so.
    EXPECT_EQ(spawner->SelectRandomConfigIndex({}), -1);
    EXPECT_EQ(spawner->SelectRandomConfigIndex({2}), -1);  // weights below 1 in all
}

TEST_F(SpawnerTest, OnlyWeightZeroLeftMeansTheWaveNeverCompletes) {
    // Once both Orcs are out, the entry of weight 0 is the one left and the pick gives -1. Its two
    // copies still count as remaining, so the wave stays in Running.
    MonsterSpawner* zero = Wave(1, [](MonsterSpawner& s) {
        s.spawnInterval = 1;
        s.monsterConfigs = {Entry(Monster("Never"), 2, 0), Entry(Monster("Orc"), 2, 2)};
    });
    zero->SetIsActive(true);
    StepUntil(8);
    EXPECT_EQ(spawned, (std::vector<std::string>{"Orc_0", "Orc_1"}));
    EXPECT_EQ(zero->TotalMonstersSpawned(), 2);
    EXPECT_EQ(zero->GetRemainingMonsterCount(), 2);
    EXPECT_EQ(zero->CurrentState(), State::Running);
    EXPECT_TRUE(completions.empty());
}

TEST_F(SpawnerTest, AnEntryWithoutATemplateOrWithAnUnknownEnemyIsDroppedWithOneErrorAndTheRestOfTheWaveCompletes) {
    auto enemies = std::make_shared<EnemyExcelData>();
    enemies->items.emplace();
    EnemyExcelItem row;
    // The row keeps its default id, which is the one the Orcs made here look up. Nothing in the
    // table answers to 9.
    row.Enemy_HP = 10;
    enemies->items->push_back(row);
    AddConfigured<Brask::GameData>(world(), "Data", [&](Brask::GameData& d) { d.SetEnemyExcelData(enemies); });
    // Scene data: an entry whose template is missing, one of an enemy the table lacks, a good one.
    const Host::Template wave(nlohmann::json::parse(R"({"name": "Wave", "components": [{"type": "MonsterSpawner",
        "fields": {"spawnerId": 7, "spawnInterval": 1, "autoStart": true,
                   "monsterConfigs": [{"monsterId": 0, "monsterPrefab": {"asset": "prefab/NoSuchEnemy"},
                                       "spawnCount": 4, "weight": 5}]}}]})"));
    // This spawner comes from scene data and not through Wave, so its events do not reach the
    // fixture's lists.
    Host::GameObject* made = Host::Instantiate(wave);
    ASSERT_NE(made, nullptr);
    MonsterSpawner* broken = made->GetComponent<MonsterSpawner>();
    MonsterSpawnConfig unknown = Entry(Monster("Ghost"), 3, 5);
    // The template itself is good. The entry is refused because its id has no row in the enemy
    // table.
    unknown.monsterId = 9;
    MonsterSpawner* mixed = Wave(2, [&](MonsterSpawner& s) {
        s.spawnerId = 8;
        s.spawnInterval = 1;
        s.monsterConfigs = {Entry(nullptr, 2, 5), unknown, Entry(Monster("Orc"), 2)};
    });
    EXPECT_EQ(broken->TotalMonstersToSpawn(), 0);
    // The 2 copies without a template and the 3 Ghosts are taken off the total, leaving the 2
    // Orcs. If they still counted, the wave would wait for spawns that cannot happen.
    EXPECT_EQ(mixed->TotalMonstersToSpawn(), 2);
    EXPECT_EQ(mixed->GetRemainingMonsterCount(), 2);
    broken->SetIsActive(true);
    mixed->SetIsActive(true);
    StepUntil(8);
    EXPECT_EQ(spawned, (std::vector<std::string>{"Orc_0", "Orc_1"}));
    EXPECT_TRUE(mixed->IsCompleted());
    // With its one entry dropped, this spawner is an empty wave, and that completes.
    EXPECT_TRUE(broken->IsCompleted());
    EXPECT_EQ(logs().Count("[MonsterSpawner] 怪物预制体为空: ID_7, 配置 0 (怪物 0)"), 1);
    EXPECT_EQ(logs().Count("[MonsterSpawner] 怪物预制体为空: ID_8, 配置 0"), 1);
    // The message gives the entry's place in the list as it was set up: 1, although entry 0 was
    // dropped as well.
    EXPECT_EQ(logs().Count("[MonsterSpawner] 敌人表没有怪物 9: ID_8, 配置 1 (Ghost)"), 1);
    // A replay after a defeat does not bring the dropped entries back.
    for (Host::Ref<EnemyBehaviour> e : std::vector(mixed->SpawnedMonsters().begin(), mixed->SpawnedMonsters().end()))
        if (e) Kill(e.Get());
    // The reset rebuilds the counts from the entries that were kept, so the replay has to bring 2
    // enemies and not 7.
    mixed->ResetSpawner();
    mixed->StartSpawner();
    StepUntil(8);
    EXPECT_EQ(mixed->TotalMonstersSpawned(), 2);
    EXPECT_TRUE(mixed->IsCompleted());
}

TEST_F(SpawnerTest, SpawnsFollowActivationAndTheDelayOneIntervalApartAndCompletionOneIntervalAfterTheLast) {
    for (float delay : {0.0f, 1.0f}) {
        // The handlers of both passes write into the same fixture lists, so each pass starts with
        // them empty.
        spawned.clear();
        spawnTimes.clear();
        completions.clear();
        MonsterSpawner* spawner = Wave(1, [&](MonsterSpawner& s) {
            s.monsterConfigs = {Entry(Monster("Orc"), 3)};
            s.initialDelay = delay;
        });
        // The three idle seconds are longer than either delay. A delay counted from the object's
        // creation would have run out before the activation.
        StepUntil(3);  // inactive: nothing, and the delay has not begun
        EXPECT_TRUE(spawned.empty());
        spawner->SetIsActive(true);
        const float t = Host::Time::time() + 0.25f;  // seen at the end of the next frame
        StepUntil(10);
        const float d = delay;
        EXPECT_EQ(spawned, (std::vector<std::string>{"Orc_0", "Orc_1", "Orc_2"})) << delay;
        // The default interval is 2 s. With a delay of 1 the spawns come at t + 1, t + 3 and t + 5
        // and the completion at t + 7. The times are multiples of 0.25, which floats hold exactly,
        // so they can be compared with ==.
        EXPECT_EQ(spawnTimes, (std::vector<float>{t + d, t + d + 2, t + d + 4})) << delay;
        EXPECT_EQ(completions, (std::vector<float>{t + d + 6})) << delay;
        EXPECT_EQ(spawner->CurrentState(), State::Completed);
        EXPECT_TRUE(logs().Contains("[MonsterSpawner] 生成器完成: ID_0, 总生成数: 3"));
    }
}

TEST_F(SpawnerTest, SpawnsLieOnTheDiscAtTheSpawnersHeightOrOnTheFirstPoint) {
    // A fixed seed makes the places repeatable, which the lower limit on the farthest one relies
    // on.
    Host::Random::InitState(3);
    MonsterSpawner* disc = Wave(1,
                                [](MonsterSpawner& s) {
                                    s.spawnInterval = 0.25f;
                                    s.monsterConfigs = {Entry(Monster("Orc"), 20)};
                                },
                                {10, 2, -4});
    Host::GameObject* first = Create("First");
    first->transform()->SetPosition({-3, 0, 8});
    Host::GameObject* second = Create("Second");
    MonsterSpawner* fixed = Wave(2, [&](MonsterSpawner& s) {
        s.spawnInterval = 0.25f;
        s.monsterConfigs = {Entry(Monster("Imp"), 3)};
        s.spawnPoints = {first->transform(), second->transform()};
        // With the random choice off, all three spawns must use the first point. The second one is
        // there to be ignored.
        s.useRandomSpawnPoint = false;
    });
    disc->SetIsActive(true);
    fixed->SetIsActive(true);
    // Twenty spawns a quarter second apart take about 5 s, so 6 s leaves room for all of them.
    StepUntil(6);
    ASSERT_EQ(disc->TotalMonstersSpawned(), 20);
    float farthest = 0;
    for (EnemyBehaviour* e : Alive(disc)) {
        const Host::Vector3 p = e->transform()->position();
        EXPECT_EQ(p.y, 2);
        // The distance is measured on the ground from the spawner at x 10, z -4, hence the plus 4.
        farthest = std::max(farthest, std::hypot(p.x - 10, p.z + 4));
    }
    // The disc's radius is 5, with a little room for rounding. The next check makes sure that the
    // spawns do not all sit near the centre.
    EXPECT_LE(farthest, 5.0001f);
    EXPECT_GT(farthest, 1);
    ASSERT_EQ(Alive(fixed).size(), 3u);
    for (EnemyBehaviour* e : Alive(fixed)) EXPECT_EQ(e->transform()->position(), Host::Vector3(-3, 0, 8));
}

TEST_F(SpawnerTest, EnemiesSentAtTheHeroTakeTheirEntrysStatsAndOtherTargetsGiveNeither) {
    auto enemies = std::make_shared<EnemyExcelData>();
    enemies->items.emplace();
    // Row 0 is what each enemy takes for its unit's own id when it is made. Row 2 is the one the
    // wave entry names, so 33 health shows that the entry's stats were applied on top.
    for (auto [id, hp] : {std::pair{0, 10}, std::pair{2, 33}}) {
        EnemyExcelItem row;
        row.ID = id;
        row.Enemy_HP = hp;
        enemies->items->push_back(row);
    }
    AddConfigured<Brask::GameData>(world(), "Data", [&](Brask::GameData& d) { d.SetEnemyExcelData(enemies); });
    PlayerBehaviour* hero = Hero({30, 0, 0});
    Host::GameObject* post = Create("Post");
    MonsterSpawnConfig entry = Entry(Monster("Orc"), 1);
    entry.monsterId = 2;
    entry.skipSpawnAnimation = true;
    MonsterSpawner* atHero = Wave(1, [&](MonsterSpawner& s) { s.monsterConfigs = {entry}; });
    MonsterSpawner* atPost = Wave(2, [&](MonsterSpawner& s) {
        s.monsterConfigs = {entry};
        // The post carries no behaviour that could be attacked, so the enemy gets no target from
        // the spawner, and the entry's stats and animation flag are tied to having the hero as
        // target.
        s.defaultTarget = post->transform();
    });
    // The targets as the spawns give them, before the enemies' own search.
    std::vector<Behaviour*> targets;
    for (MonsterSpawner* s : {atHero, atPost})
        s->OnMonsterSpawned.Add(
            this, [&](Host::GameObject* g) { targets.push_back(g->GetComponent<EnemyBehaviour>()->CurrentTarget()); });
    atHero->SetIsActive(true);
    atPost->SetIsActive(true);
    // The activation is seen at the end of the next frame, so the second frame leaves time for
    // both spawns.
    Step(2);
    EXPECT_EQ(targets, (std::vector<Behaviour*>{hero, nullptr}));
    ASSERT_EQ(atHero->SpawnedMonsters().size(), 1u);
    ASSERT_EQ(atPost->SpawnedMonsters().size(), 1u);
    EnemyBehaviour* sent = atHero->SpawnedMonsters().front().Get();
    EXPECT_EQ(sent->Unit()->attribute->HealthMax(), 33);
    EXPECT_TRUE(sent->SkipSpawnAnimation());
    EnemyBehaviour* idle = atPost->SpawnedMonsters().front().Get();
    EXPECT_EQ(idle->Unit()->attribute->HealthMax(), 10);  // its own unit's row, as every enemy takes when made
}

TEST_F(SpawnerTest, DeathsAreCountedFromTheLiveListAndTheStatisticsGiveTheShare) {
    MonsterSpawner* spawner = Wave(1, [](MonsterSpawner& s) {
        s.spawnInterval = 0.25f;
        s.monsterConfigs = {Entry(Monster("Orc"), 2), Entry(Monster("Imp"), 2)};
    });
    // Before the first spawn the share is given as 0.0%, with no division by zero.
    EXPECT_EQ(spawner->GetDeathStatistics(), "死亡统计: 0/0 (0.0%)");
    spawner->SetIsActive(true);
    // The four spawns come at 0.25, 0.5, 0.75 and 1 s and the completion at 1.25 s, so the state
    // below already reads Completed with an enemy still alive.
    StepUntil(1.25f);
    // The indexing below needs four entries in both lists.
    ASSERT_EQ(spawner->TotalMonstersSpawned(), 4);
    // The names count the wave's spawns, whichever entry each came from.
    for (int i = 0; i < 4; ++i) {
        const std::string suffix = "_" + std::to_string(i);
        EXPECT_TRUE(spawned[i] == "Orc" + suffix || spawned[i] == "Imp" + suffix) << spawned[i];
    }
    std::vector<EnemyBehaviour*> alive = Alive(spawner);
    Kill(alive[0]);
    Kill(alive[1]);
    world().Destroy(alive[2]->gameObject());     // gone by other means counts as killed
    EXPECT_EQ(spawner->AliveMonsterCount(), 2);  // health counts at once, the destroy at the frame's end
    // The deaths are picked up by a poll, not by the kill itself, so the counters need some time
    // to catch up.
    StepUntil(0.5f);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(spawner->TotalMonstersKilled(), 3);
    EXPECT_EQ(spawner->SpawnedMonsters().size(), 1u);
    // Three of four gives 75.0%. The count is taken against the enemies spawned.
    EXPECT_EQ(spawner->GetDeathStatistics(), "死亡统计: 3/4 (75.0%)");
    EXPECT_FALSE(spawner->AreAllMonstersDead());
    EXPECT_EQ(spawner->GetSpawnerInfo(), "生成器ID: 0, 状态: Completed, 已生成: 4/4, 剩余: 0, 存活: 1, 死亡: 3");
    Kill(alive[3]);
    StepUntil(0.25f);
    EXPECT_TRUE(spawner->IsSpawnerCompletedAndAllMonstersDead());
    EXPECT_EQ(deaths, 4);
}

TEST_F(SpawnerTest, AResetDestroysTheLiveEnemiesWithoutCountingThemAndTheReplayStartsAtOnce) {
    MonsterSpawner* spawner = Wave(1, [](MonsterSpawner& s) {
        s.spawnInterval = 0.25f;
        s.monsterConfigs = {Entry(Monster("Orc"), 3)};
    });
    spawner->SetIsActive(true);
    // Three spawns have come and the completion is still one interval away, so the reset hits a
    // running wave.
    StepUntil(0.75f);
    // The reset empties the spawner's list. These copies still refer to the enemies and turn null
    // once they are destroyed.
    std::vector<Host::Ref<EnemyBehaviour>> listed(spawner->SpawnedMonsters().begin(), spawner->SpawnedMonsters().end());
    ASSERT_EQ(listed.size(), 3u);
    spawner->ResetSpawner();
    EXPECT_EQ(spawner->CurrentState(), State::Idle);
    EXPECT_EQ(spawner->TotalMonstersSpawned(), 0);
    EXPECT_EQ(spawner->GetRemainingMonsterCount(), 3);
    EXPECT_EQ(spawner->TotalMonstersToSpawn(), 3);
    EXPECT_TRUE(spawner->SpawnedMonsters().empty());
    // The destruction and the death poll both need frames. If the poll still watched the old
    // enemies, they would be counted as deaths in this time.
    StepUntil(0.5f);
    for (const Host::Ref<EnemyBehaviour>& e : listed) EXPECT_EQ(e.Get(), nullptr);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(spawner->TotalMonstersKilled(), 0);
    EXPECT_FALSE(logs().Contains("怪物死亡"));
    // Still active: a start replays the wave from its first spawn.
    spawned.clear();
    // The first spawn happens inside this call, with no frame in between, and the names count from
    // 0 again.
    spawner->StartSpawner();
    EXPECT_EQ(spawned, (std::vector<std::string>{"Orc_0"}));
}

TEST_F(SpawnerTest, AnEmptyWaveCompletesWithNothingSpawnedAndAStartWithoutResetCompletesAgain) {
    MonsterSpawner* spawner = Wave(1, [](MonsterSpawner& s) { s.spawnerId = 4; });
    spawner->SetIsActive(true);
    Step();
    EXPECT_EQ(spawner->CurrentState(), State::Completed);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(spawner->TotalMonstersSpawned(), 0);
    // With nothing spawned, "all dead" is false, not true by default. The defend task relies on
    // that to tell an empty wave from a beaten one.
    EXPECT_FALSE(spawner->AreAllMonstersDead());
    EXPECT_FALSE(spawner->IsSpawnerCompletedAndAllMonstersDead());
    spawner->StartSpawner();
    Step();
    // A start after a completion runs the empty wave again and raises the event a second time, so
    // handlers must cope with a repeat.
    EXPECT_EQ(completions.size(), 2u);
    // Running refuses a second start; a pause ends the routine at its next wake.
    spawner->ResetSpawner();
    spawner->AddMonsterConfig(Monster("Orc"), 2, 1, 3, 4);
    spawner->AddMonsterConfig(Monster("Imp"), 0, 5, 3, 4, true);
    // An entry added in code gets its place in the list as its id: this is the second one, so 1.
    EXPECT_EQ(spawner->monsterConfigs[1].monsterId, 1);
    EXPECT_TRUE(spawner->monsterConfigs[1].SkipSpawnAnimation());
    EXPECT_EQ(spawner->TotalMonstersToSpawn(), 2);
    EXPECT_TRUE(logs().Contains("[MonsterSpawner] 添加怪物配置: Orc, 数量: 2, 权重: 1, 警戒距离: 3, 攻击距离: 4"));
    // The first call spawns one enemy at once. The second finds the spawner running and is turned
    // away with a log line, so no second routine starts.
    spawner->StartSpawner();
    spawner->StartSpawner();
    EXPECT_TRUE(logs().Contains("[MonsterSpawner] 生成器已在运行中: ID_4"));
    spawner->PauseSpawner();
    EXPECT_EQ(spawner->CurrentState(), State::Paused);
    // Three seconds are longer than the default interval of 2 s. The routine wakes, finds the
    // pause and ends, so the count stays at the one enemy from the start.
    StepUntil(3);
    EXPECT_EQ(spawner->TotalMonstersSpawned(), 1);
    spawner->ResumeSpawner();
    EXPECT_EQ(spawner->CurrentState(), State::Running);
    EXPECT_TRUE(logs().Contains("[MonsterSpawner] 暂停生成器: ID_4"));
    EXPECT_TRUE(logs().Contains("[MonsterSpawner] 恢复生成器: ID_4"));
}

// ---- the start zone ----

class Zone : public MonsterWaveTrigger {
public:
    using MonsterWaveTrigger::OnTriggerEnter;
    using MonsterWaveTrigger::OnTriggerExit;
};

TEST_F(SpawnerTest, TheStartZoneShowsItsPanelForTheHeroOnlyAndKeepsItOverTheZone) {
    Host::GameObject* eye = Create("Camera");
    eye->SetTag("MainCamera");
    Host::Camera* camera = eye->AddComponent<Host::Camera>();
    eye->transform()->SetPosition({0, 10, -10});
    Host::GameObject* panel = Create("StartWave");
    auto* view = panel->AddComponent<UI_StartWave>();
    // The panel starts switched off, and so the checks on activeSelf tell whether the zone turned
    // it on.
    panel->SetActive(false);
    Zone* zone = nullptr;
    Unit* unit = MakeUnit(Type::Object, [&](Host::GameObject& g) {
        zone = g.AddComponent<Zone>();
        zone->_startWaveUI = panel;
        zone->_offectVector = {0, 2, 0};
    });
    unit->SetID(30);
    unit->transform()->SetPosition({4, 0, 6});
    // Each body is just a tagged collider handed to the zone directly, so the tag decides and no
    // physics step is needed.
    auto body = [&](const char* tag) {
        Host::GameObject* g = Create(tag);
        g->SetTag(tag);
        return g->AddComponent<Host::BoxCollider>();
    };
    zone->OnTriggerEnter(body("Enemy"));
    EXPECT_FALSE(panel->activeSelf());
    zone->OnTriggerEnter(body("Player"));
    EXPECT_TRUE(panel->activeSelf());
    // The zone passes on its unit's id, which tells the panel which wave object to start.
    EXPECT_EQ(view->ActorId(), 30);
    Step();
    // The zone at (4, 0, 6) plus the offset (0, 2, 0) gives (4, 2, 6), turned into screen
    // coordinates. The place is set in the frame step, so the check waits for one.
    EXPECT_EQ(panel->transform()->position(), camera->WorldToScreenPoint({4, 2, 6}));
    // An enemy walking out must not close the panel while the hero is still inside.
    zone->OnTriggerExit(body("Enemy"));
    EXPECT_TRUE(panel->activeSelf());
    zone->OnTriggerExit(body("Player"));
    EXPECT_FALSE(panel->activeSelf());
}

// ---- the defend task ----

class DefendTest : public WaveFixture {
protected:
    // A chain of one Defend row on wave object 30 with the statue 70, after its first frame.
    DefendTask* Defend() {
        // The wave object and the statue are found by these ids, so a test makes them before it
        // calls this.
        SetTasks({Row(1, 10, 30, 70)});
        // The enemies take their stats from the Enemy table's row of their unit id (0) when made.
        auto enemies = std::make_shared<EnemyExcelData>();
        enemies->items.emplace();
        EnemyExcelItem row;
        row.Enemy_HP = 10;
        enemies->items->push_back(row);
        data->SetEnemyExcelData(enemies);
        data->InitTables();
        // The chain is made after the tables are filled, and its first frame enters the task.
        chain = Chain();
        auto* task = dynamic_cast<DefendTask*>(chain->CurrentTask());
        // Events raised while the chain started are dropped, so the lists below hold what the wave
        // itself brings about.
        raised.clear();
        return task;
    }
    std::vector<std::string> Progress() const {
        std::vector<std::string> out;
        for (const std::string& line : raised)
            if (line.starts_with("ShowTaskProgress")) out.push_back(line.substr(17));
        return out;
    }
    // The number is the id of the task row made in Defend.
    bool Finished() const { return std::find(raised.begin(), raised.end(), "OnTaskCompleted 1") != raised.end(); }
    TaskManger* chain = nullptr;
};

struct DefendCase {
    int entries;     // how often the task was entered
    bool killEarly;  // each enemy dies as it comes, the last before the spawner's final step
    // The "ShowTaskProgress" values. Killed after the wave's end, the fifth enemy's health is seen
    // by the task's frame check before the death poll counts it: the completion comes first and
    // takes one copy of each handler away, so only a second entry's copy reports that death. The
    // last line is the chain's own, when it finishes the task.
    std::vector<std::string> progress;
};

class DefendProgressTest : public DefendTest, public testing::WithParamInterface<DefendCase> {};

TEST_P(DefendProgressTest, ProgressFollowsTheKillsAndTheTaskCompletesWhenTheWaveIsDoneAndAllAreDead) {
    const DefendCase& c = GetParam();
    MonsterSpawner* spawner = Wave(30, [](MonsterSpawner& s) {
        s.spawnInterval = 0.25f;
        s.monsterConfigs = {Entry(Monster("Orc"), 5)};
    });
    AthenaBehaviour* statue = Statue(70, 100);
    // The kill happens inside the spawn event, so each enemy is dead before the spawner goes on to
    // its next one.
    if (c.killEarly)
        spawner->OnMonsterSpawned.Add(this, [](Host::GameObject* g) { Kill(g->GetComponent<EnemyBehaviour>()); });
    DefendTask* task = Defend();
    ASSERT_NE(task, nullptr);
    // A second entry adds the task's handlers once more, and from then on each counted death is
    // reported twice.
    if (c.entries == 2) task->OnEnter();
    EXPECT_TRUE(spawner->IsActive());
    EXPECT_EQ(statue->CurrentState(), Brask::GameEnum::UnitState::AthenaDefend);
    EXPECT_EQ(statue->MonsterSpawner(), spawner);
    // The target is the wave's own total of five Orcs.
    EXPECT_EQ(task->ProgressTarget(), 5);
    EXPECT_EQ(task->Progress(), 0);

    while (!spawner->IsCompleted()) Step(1, c.killEarly ? 0.05f : 0.25f);
    // In this case the frames are 0.05 s against an interval of 0.25 s, so the poll counts the
    // last death well before the spawner's final step.
    if (c.killEarly) {
        // Every enemy was dead when the spawner completed: the task completed in that step.
        EXPECT_TRUE(task->IsTaskCompleted());
    } else {
        // The spawner is done but its enemies live, and the task needs both conditions.
        EXPECT_FALSE(task->IsTaskCompleted());
        std::vector<EnemyBehaviour*> alive;
        for (const Host::Ref<EnemyBehaviour>& e : spawner->SpawnedMonsters()) alive.push_back(e.Get());
        ASSERT_EQ(alive.size(), 5u);
        for (std::size_t i = 0; i < 4; ++i) {
            Kill(alive[i]);
            // A pause after each kill lets the poll count the deaths one at a time. Killed
            // together, they would not show the progress after each one.
            StepUntil(0.25f);
        }
        EXPECT_FALSE(task->IsTaskCompleted());
        Kill(alive[4]);
        StepUntil(0.25f);
        EXPECT_TRUE(task->IsTaskCompleted());
    }
    StepUntil(0.5f);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Progress(), c.progress);  // the task's own OnCompleted raised nothing more
    // After two entries there were two copies of each handler, and both must be gone. One left
    // behind would keep calling a finished task.
    EXPECT_FALSE(spawner->OnMonsterDeath.Contains(task));
    EXPECT_FALSE(spawner->OnSpawnerCompleted.Contains(task));
    EXPECT_EQ(statue->CurrentState(), Brask::GameEnum::UnitState::None);
}

// The lengths add up as deaths reported, one line at the completion and one from the chain: 4 + 1
// + 1 = 6 for a single entry, 8 + 1 + 1 + 1 = 11 for two, where the spare handler reports the
// fifth death, and 5 + 1 + 1 = 7 when all die early.
INSTANTIATE_TEST_SUITE_P(
    Waves, DefendProgressTest,
    testing::Values(DefendCase{1, false, {"1/5", "2/5", "3/5", "4/5", "5/5", "5/5"}},
                    DefendCase{2, false, {"1/5", "1/5", "2/5", "2/5", "3/5", "3/5", "4/5", "4/5", "5/5", "5/5", "5/5"}},
                    DefendCase{1, true, {"1/5", "2/5", "3/5", "4/5", "5/5", "5/5", "5/5"}}));

TEST_F(DefendTest, AWaveThatSpawnedNothingNeverCompletes) {
    MonsterSpawner* empty = Wave(30);
    Statue(70, 100);
    DefendTask* task = Defend();
    StepUntil(3);
    // The spawner does complete, but with nothing spawned it does not report all enemies dead, and
    // the task waits for that as well.
    EXPECT_TRUE(empty->IsCompleted());
    EXPECT_FALSE(task->IsTaskCompleted());
    EXPECT_FALSE(Finished());
}

TEST_F(DefendTest, WithoutASpawnerOnItsObjectTheTaskNeverCompletes) {
    // The object exists but has no spawner. The task logs the fault, keeps its target at 1 and
    // stays open, so the chain does not move on.
    Actor(30, Type::Object);
    DefendTask* task = Defend();
    StepUntil(3);
    EXPECT_FALSE(task->IsTaskCompleted());
    EXPECT_EQ(task->ProgressTarget(), 1);
    EXPECT_TRUE(logs().Contains("[DefendTask]"));
}

TEST_F(DefendTest, AtCompletionTheStatueLeavesDefenceAndRefillsItsHealthOverOneSecond) {
    MonsterSpawner* spawner = Wave(30, [](MonsterSpawner& s) { s.monsterConfigs = {Entry(Monster("Orc"), 1)}; });
    AthenaBehaviour* statue = Statue(70, 100);
    Attribute& stats = *statue->Unit()->attribute;
    DefendTask* task = Defend();
    // The health is lowered after the task was entered, so the refill starts from 40, as the log
    // below confirms.
    stats.SetHealth(40);
    // Half a second covers the activation and the single spawn, so the list has a first entry to
    // kill.
    StepUntil(0.5f);
    Kill(spawner->SpawnedMonsters().front().Get());
    std::vector<float> health;
    while (!task->IsTaskCompleted()) Step(1, 0.25f);
    // The task completes with the spawner, one interval after the spawn. This sample comes from
    // the same frame and is already above 40, so the refill takes its first step at once.
    health.push_back(stats.Health());
    const float done = Host::Time::time() + 1;
    // The loop runs half a second past the refill's length, so the last samples show that the
    // health rests at the full value.
    while (Host::Time::time() < done + 0.5f) {
        Step(1, 0.25f);
        health.push_back(stats.Health());
    }
    EXPECT_EQ(statue->CurrentState(), Brask::GameEnum::UnitState::None);
    ASSERT_GE(health.size(), 4u);
    EXPECT_GT(health.front(), 40);
    // A quarter second later the health is still below full, which rules out a jump straight to
    // 100.
    EXPECT_LT(health[1], 100);
    EXPECT_TRUE(std::is_sorted(health.begin(), health.end()));
    EXPECT_EQ(health.back(), 100);
    EXPECT_TRUE(logs().Contains("开始雅典娜血量恢复：从 40 恢复到 100"));
    EXPECT_TRUE(logs().Contains("雅典娜血量恢复完成：当前血量 100/100"));
}

}  // namespace
}  // namespace GameTest
