// The waves' fixture: the task chain's fixture with enemy templates of a given health, wave
// objects (a map object with its spawner, filled before it is made) and a statue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/tests/TaskFixture.h"
#include "host/loop/Time.h"

namespace GameTest {

class WaveFixture : public TaskFixture {
protected:
    // An enemy template: its stats, its behaviour and its unit.
    static std::shared_ptr<Host::Template> Monster(const std::string& name, float health = 10) {
        auto t = std::make_shared<Host::Template>(nlohmann::json{
            {"name", name},
            {"id", "m"},
            {"components",
             {{{"type", "Attribute"}, {"fields", {{"health", health}, {"healthMax", health}}}},
              {{"type", "EnemyBehaviour"}},
              {{"type", "Unit"},
               {"fields",
                {{"unitType", static_cast<int>(Type::Enemy)}, {"attribute", {{"ref", "m"}, {"component", 0}}}}}}}}});
        t->SetName(name);
        return t;
    }
    // A spawner entry of `count` copies of `prefab`.
    static MonsterSpawnConfig Entry(std::shared_ptr<Host::Template> prefab, int count, int weight = 1) {
        return MonsterSpawnConfig(0, std::move(prefab), count, weight, 0, 0, false);
    }
    // The map object `actorId` with a spawner that `setup` fills before it is made (autoStart on).
    MonsterSpawner* Wave(int actorId, const std::function<void(MonsterSpawner&)>& setup = {}, Host::Vector3 at = {}) {
        MonsterSpawner* spawner = nullptr;
        Unit* unit = MakeUnit(
            Type::Object,
            [&](Host::GameObject& g) {
                spawner = g.AddComponent<MonsterSpawner>();
                if (setup) setup(*spawner);
            },
            "Wave");
        unit->SetID(actorId);
        unit->transform()->SetPosition(at);
        spawner->OnMonsterSpawned.Add(this, [this](Host::GameObject* g) {
            spawned.push_back(g->name());
            spawnTimes.push_back(Host::Time::time());
        });
        spawner->OnSpawnerCompleted.Add(this, [this](MonsterSpawner*) { completions.push_back(Host::Time::time()); });
        spawner->OnMonsterDeath.Add(this, [this](EnemyBehaviour*) { ++deaths; });
        return spawner;
    }
    AthenaBehaviour* Statue(int actorId, float health, Host::Vector3 at = {100, 0, 0}) {
        AthenaBehaviour* statue = nullptr;
        MakeUnit(
            Type::Athena,
            [&](Host::GameObject& g) {
                AddAttribute(g, health);
                AddAnimator(g);
                statue = g.AddComponent<AthenaBehaviour>();
            },
            "Statue")
            ->SetID(actorId);
        statue->transform()->SetPosition(at);
        return statue;
    }
    static void Kill(EnemyBehaviour* enemy) { enemy->Unit()->attribute->SetHealth(0); }
    void StepUntil(float seconds, float delta = 0.25f) {
        for (float t = 0; t < seconds; t += delta) Step(1, delta);
    }

    std::vector<std::string> spawned;
    std::vector<float> spawnTimes;
    std::vector<float> completions;
    int deaths = 0;
};

}  // namespace GameTest
