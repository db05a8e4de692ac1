// The map tests' fixture: a map registry, and map actors made as the units' fixture makes them,
// with an actor id, a kind and a place.
#pragma once

#include <memory>
#include <string>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/tests/Configured.h"
#include "game/tests/UnitFixture.h"
#include "host/object/Transform.h"

namespace GameTest {

class MapFixture : public UnitFixture {
protected:
    using Type = Unit::UnitType;

    void SetUp() override {
        UnitFixture::SetUp();
        map = AddConfigured<MapManager>(world(), "Map", [](MapManager&) {});
    }
    Unit* Actor(int id, Type type, Host::Vector3 at = {}, const std::string& name = "Actor") {
        Unit* unit = MakeUnit(type, {}, name);
        unit->SetID(id);
        unit->transform()->SetPosition(at);
        return unit;
    }
    // A living, active enemy with `health`, not in the global enemy list.
    EnemyBehaviour* Enemy(Host::Vector3 at, float health = 10, const std::string& name = "Enemy") {
        EnemyBehaviour* enemy = nullptr;
        MakeUnit(
            Type::Enemy,
            [&](Host::GameObject& g) {
                AddAttribute(g, health);
                enemy = g.AddComponent<EnemyBehaviour>();
            },
            name);
        // An enemy takes its stats from the Enemy table and lists itself when it is made; these
        // keep the given health and are listed by the tests themselves.
        enemy->Unit()->attribute->SetHealth(health);
        enemy->Unit()->attribute->SetHealthMax(health);
        map->RemoveEnemyFromGlobalList(enemy);
        enemy->SetIsActive(true);
        enemy->transform()->SetPosition(at);
        return enemy;
    }
    PlayerBehaviour* Hero(Host::Vector3 at = {}) {
        PlayerBehaviour* hero = nullptr;
        MakeUnit(Type::Player, [&](Host::GameObject& g) {
            AddAttribute(g, 100);
            hero = g.AddComponent<PlayerBehaviour>();
        }, "Hero");
        hero->transform()->SetPosition(at);
        map->player = hero;
        return hero;
    }
    // Ends an enemy built on the inactive object `g`: its unit of table row 1 (added last, so that
    // the enemy's set-up reads the row), then the object is activated.
    static void FinishEnemy(Host::GameObject* g, Attribute* stats) {
        Unit* unit = g->AddComponent<Unit>();
        unit->unitType = Type::Enemy;
        unit->attribute = stats;
        unit->SetID(1);
        g->SetActive(true);
    }
    // A table holder whose Enemy table has the one row `row`.
    void AddEnemyTable(const EnemyExcelItem& row) {
        AddConfigured<Brask::GameData>(world(), "Data", [&](Brask::GameData& d) {
            auto enemies = std::make_shared<EnemyExcelData>();
            enemies->items.emplace();
            enemies->items->push_back(row);
            d.SetEnemyExcelData(enemies);
        });
    }
    // Past the delayed first build of the cache (0.1 s and a frame).
    void UntilCacheBuilt() { StepSeconds(0.3f); }

    MapManager* map = nullptr;
};

}  // namespace GameTest
