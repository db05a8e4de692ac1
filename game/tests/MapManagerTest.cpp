/*
 * Checks the two collections the map manager keeps: a cache of units asked for by id and type, and
 * a global list of enemies. The unit tests make actors, let the delayed first build run and
 * compare the cache's answers with the scene. A unit made after that build stays unknown to the
 * list queries until a search, the periodic refresh or a forced rebuild brings it in. The enemy
 * tests begin with enemies taken off the global list and add them by hand. The order of making,
 * building and asking therefore decides each result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/tests/MapFixture.h"
#include "game/tests/ViewRequests.h"
#include "host/assets/Template.h"
#include "host/testing/LogCapture.h"

namespace {

using GameTest::MapFixture;
using Type = Unit::UnitType;

// Compares pointers only and reads no unit, so lists with null entries can be passed.
bool Has(const std::vector<Unit*>& units, const Unit* u) {
    return std::find(units.begin(), units.end(), u) != units.end();
}

class UnitCacheTest : public MapFixture {};

TEST_F(UnitCacheTest, BeforeTheFirstBuildEveryQueryRebuildsAfterItASearchFindsNewUnits) {
    Unit* a = Actor(10, Type::Object);
    EXPECT_EQ(map->GetUnitsByType(Type::Object), std::vector<Unit*>{a});
    Unit* b = Actor(11, Type::Object);  // still before the first build: seen at once
    EXPECT_EQ(map->GetUnitsByType(Type::Object), (std::vector<Unit*>{a, b}));

    // From here on the cache counts as valid, and a query no longer rebuilds it.
    UntilCacheBuilt();
    Unit* c = Actor(12, Type::Object);
    EXPECT_FALSE(Has(map->GetUnitsByType(Type::Object), c));  // the cache is valid and does not know it
    EXPECT_EQ(map->GetUnitById(12, Type::Object), c);         // found by the scene search, then cached
    EXPECT_TRUE(Has(map->GetUnitsByType(Type::Object), c));
    // The id exists, but as an Object; neither the cache nor the scene search may answer a unit of
    // another type.
    EXPECT_EQ(map->GetUnitById(12, Type::Enemy), nullptr);
    // Both ends of the range are included; 10 lies just outside.
    EXPECT_EQ(map->GetUnitsByIdRange(11, 12), (std::vector<Unit*>{b, c}));
    // The answer follows the order of the ids asked for, and the unknown 99 is left out without a
    // null in its place.
    EXPECT_EQ(map->GetUnitsByIds({12, 99, 10}), (std::vector<Unit*>{c, a}));
}

// An id the cache holds for another type only is still found by the scene search (and then cached):
// the shipped scene gives a workshop and a way point one id.
TEST_F(UnitCacheTest, AnIdTheCacheHoldsForAnotherTypeIsStillFoundInTheScene) {
    Unit* gate = Actor(80, Type::NavPoint);
    UntilCacheBuilt();
    // Made after the build, so the cache knows id 80 only as the way point.
    Unit* workshop = Actor(80, Type::Object);
    EXPECT_EQ(map->GetUnitById(80, Type::NavPoint), gate);
    EXPECT_EQ(map->GetUnitById(80, Type::Object), workshop);
    EXPECT_EQ(map->GetUnitCountById(80), 2) << "found by the search, then cached";
    // A type that neither unit has still gives null, even with two units cached under the id.
    EXPECT_EQ(map->GetUnitById(80, Type::Npc), nullptr);
}

TEST_F(UnitCacheTest, AnInactiveUnitIsFoundOnlyThroughTheSearchOfAllUnits) {
    UntilCacheBuilt();
    Unit* hidden = Actor(20, Type::Object);
    // Switched off after the build: the cache has never seen it, and the ordinary scene search
    // passes over inactive objects.
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(map->FindUnitByIdWithFindObjectsOfType(20), nullptr);
    EXPECT_EQ(map->FindUnitByIdWithFindObjectsOfTypeAll(20), hidden);
    EXPECT_EQ(map->GetUnitById(20, Type::Object, UnitSearchStrategy::FindObjectsOfTypeAll), hidden);
    EXPECT_EQ(map->GetUnitByIdSmart(20), hidden);  // and it enters the cache until the next rebuild
    EXPECT_EQ(map->GetUnitCountById(20), 1);
    // A rebuild scans active units only, so it drops what the wider search had added.
    map->ForceRefreshUnitCache();
    EXPECT_EQ(map->GetUnitCountById(20), 0);
}

TEST_F(UnitCacheTest, OfTwoUnitsWithOneIdTheFirstScannedWinsAndTheNearerIsClosest) {
    Hero({0, 0, 0});
    // The far unit is made first, so that scan order and distance give different answers.
    Unit* far = Actor(30, Type::Object, {10, 0, 0}, "Far");
    Unit* near = Actor(30, Type::Object, {2, 0, 0}, "Near");
    UntilCacheBuilt();
    EXPECT_EQ(map->GetUnitById(30, Type::Object), far);
    EXPECT_EQ(map->GetConflictingIds(), std::vector<int>{30});
    EXPECT_EQ(map->GetUnitByIdWithPriority(30, Type::Object, UnitPriorityStrategy::ClosestToPlayer), near);
    EXPECT_EQ(map->GetUnitByIdWithPriority(30, Type::Object, UnitPriorityStrategy::FirstValid), far);
    far->gameObject()->SetActive(false);
    map->AddUnitToCache(far);  // an inactive one, as a smart search would add it
    // No type is given, so any unit with the id may answer; the inactive one is passed over.
    EXPECT_EQ(map->GetUnitByIdWithPriority(30, std::nullopt, UnitPriorityStrategy::MostRecentlyActive), near);
    // The build listed both units and the add put the far one in again: far, near, far.
    EXPECT_EQ(map->GetAllUnitsById(30).size(), 3u);  // the incremental add does not look at the id's list
}

TEST_F(UnitCacheTest, ADestroyedUnitIsNeverReturnedButCountsInTheRawListsUntilTheRebuild) {
    Unit* gone = Actor(40, Type::Resource);
    Actor(40, Type::Resource);
    Unit* kept = Actor(41, Type::Resource);
    UntilCacheBuilt();
    world().Destroy(gone->gameObject());
    // The destruction takes effect with this frame; the cache is not rebuilt, so its entry for the
    // unit now points at nothing.
    Step();
    EXPECT_NE(map->GetUnitById(40, Type::Resource), nullptr);
    EXPECT_EQ(map->GetUnitCountById(40), 1);
    // Lists by type and counts by id skip the destroyed unit, while AllactorIds and
    // GetConflictingIds still work from the ids as last scanned.
    EXPECT_EQ(map->GetUnitsByType(Type::Resource).size(), 2u);
    EXPECT_EQ(map->AllactorIds(), (std::vector<int>{40, 40, 41}));
    EXPECT_EQ(map->GetConflictingIds(), std::vector<int>{40});
    const std::vector<Unit*> all = map->AllUnits();
    // AllUnits keeps the destroyed unit's place as a null, so whoever walks the list has to check
    // each entry.
    EXPECT_EQ(std::count(all.begin(), all.end(), nullptr), 1);
    EXPECT_TRUE(Has(all, kept));
    map->ForceRefreshUnitCache();
    EXPECT_TRUE(map->GetConflictingIds().empty());
    EXPECT_EQ(map->AllactorIds(), (std::vector<int>{40, 41}));
}

TEST_F(UnitCacheTest, ARebuildListsTheIdsAsTheSceneHoldsThemAfterUnitsCameAndWent) {
    std::vector<Unit*> gone;
    for (int id : {70, 70, 71, 71, 73, 73}) {
        Unit* u = Actor(id, Type::Object);
        // The two units of id 70 stay; the pairs of 71 and 73 are to be destroyed.
        if (id != 70) gone.push_back(u);
    }
    UntilCacheBuilt();
    EXPECT_EQ(map->GetConflictingIds(), (std::vector<int>{70, 71, 73}));
    for (Unit* u : gone) world().Destroy(u->gameObject());
    Step();
    // Id 71 comes back after 72 has appeared, so it must lose its old place in the order.
    for (int id : {72, 72, 71, 71}) Actor(id, Type::Object);
    map->ForceRefreshUnitCache();
    // Conflicting ids are listed by first appearance in the scene, neither sorted nor in their
    // former order, and 73 leaves no trace.
    EXPECT_EQ(map->GetConflictingIds(), (std::vector<int>{70, 72, 71}));
    EXPECT_EQ(map->GetUnitCountById(73), 0);
    EXPECT_EQ(map->GetUnitCountById(71), 2);
    map->ForceRefreshUnitCache();  // nothing changed: the same lists
    EXPECT_EQ(map->GetConflictingIds(), (std::vector<int>{70, 72, 71}));
    EXPECT_EQ(map->GetUnitsByType(Type::Object).size(), 6u);
}

TEST_F(UnitCacheTest, TheIntervalHasAFloorAndWithTheCacheOffEveryQuerySearches) {
    // 0.05 lies below the floor and is raised to 0.1; 2.5 is taken as it is.
    map->SetCacheRefreshInterval(0.05f);
    EXPECT_FLOAT_EQ(map->CacheRefreshInterval(), 0.1f);
    map->SetCacheRefreshInterval(2.5f);
    EXPECT_FLOAT_EQ(map->CacheRefreshInterval(), 2.5f);

    Actor(50, Type::Npc);
    UntilCacheBuilt();
    // Switching the cache off also empties it at once.
    map->SetUnitCacheEnabled(false);
    EXPECT_TRUE(map->AllUnits().empty());
    Unit* late = Actor(51, Type::Npc);
    EXPECT_EQ(map->GetUnitsByType(Type::Npc).size(), 2u);
    EXPECT_EQ(map->GetUnitById(51, Type::Npc), late);
    EXPECT_EQ(map->GetUnitCountById(51), 1);
    EXPECT_TRUE(map->AllUnits().empty());  // nothing was cached on the way
    // Switching it on again fills it without a frame being stepped.
    map->SetUnitCacheEnabled(true);
    EXPECT_EQ(map->AllUnits().size(), 2u);
}

TEST_F(UnitCacheTest, ThePeriodicRefreshPicksUpNewUnitsAndNamesAreFound) {
    UntilCacheBuilt();
    Unit* late = Actor(60, Type::NavPoint, {}, "Gate_01");
    EXPECT_TRUE(map->GetUnitsByType(Type::NavPoint).empty());
    // Long enough for a periodic refresh to come round; no search or forced rebuild helps here.
    StepSeconds(2.5f);
    EXPECT_EQ(map->GetUnitsByType(Type::NavPoint), std::vector<Unit*>{late});

    Host::Testing::LogCapture log;
    EXPECT_EQ(map->FindObjectByName("Gate_01"), late->gameObject());
    EXPECT_EQ(map->FindObjectByName(""), nullptr);
    EXPECT_EQ(map->FindObjectByName("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("[MapManager] 物体名称不能为空", Host::LogType::Warning));
    EXPECT_TRUE(log.Contains("[MapManager] 未找到名称为 'Nowhere' 的物体", Host::LogType::Warning));
}

class EnemyListTest : public MapFixture {};

TEST_F(EnemyListTest, ASecondAddIsRefusedAndEachChangeIsAnnounced) {
    EnemyBehaviour* enemy = Enemy({1, 0, 0});
    std::vector<std::pair<EnemyBehaviour*, bool>> changes;
    map->OnGlobalEnemyListChanged.Add([&](EnemyBehaviour* e, bool added) { changes.emplace_back(e, added); });
    EXPECT_TRUE(map->AddEnemyToGlobalList(enemy));
    EXPECT_FALSE(map->AddEnemyToGlobalList(enemy));
    EXPECT_FALSE(map->AddEnemyToGlobalList(nullptr));
    EXPECT_EQ(map->GlobalEnemyCount(), 1);
    // The key is the game object's instance id, not the actor id that units can share.
    EXPECT_EQ(map->GetGlobalEnemyById(enemy->gameObject()->GetInstanceID()), enemy);
    EXPECT_TRUE(map->IsEnemyInGlobalList(enemy));
    EXPECT_TRUE(map->RemoveEnemyFromGlobalList(enemy));
    EXPECT_FALSE(map->RemoveEnemyFromGlobalList(enemy));
    EXPECT_EQ(map->GetGlobalEnemyById(enemy->gameObject()->GetInstanceID()), nullptr);
    // Five calls are made after subscribing, but only the two that changed the list are announced.
    EXPECT_EQ(changes, (std::vector<std::pair<EnemyBehaviour*, bool>>{{enemy, true}, {enemy, false}}));
}

TEST_F(EnemyListTest, TheRadiusIsInRangeTheMaximumIsNotClosestAndOneGettingUpIsLeftOut) {
    // The distances from the origin are 5, 5.01 and 1, and the nearest is the one not active yet.
    EnemyBehaviour* atRadius = Enemy({5, 0, 0});
    EnemyBehaviour* beyond = Enemy({0, 0, 5.01f});
    EnemyBehaviour* gettingUp = Enemy({1, 0, 0});
    gettingUp->SetIsActive(false);
    for (EnemyBehaviour* e : {atRadius, beyond, gettingUp}) map->AddEnemyToGlobalList(e);

    EXPECT_EQ(map->GetGlobalEnemiesInRange({}, 5, true), std::vector<EnemyBehaviour*>{atRadius});
    EXPECT_EQ(map->GetGlobalEnemiesInRange({}, 5, false), (std::vector<EnemyBehaviour*>{atRadius, gettingUp}));
    // The closest search needs a distance below the maximum: 5 is not below 5, but it is below
    // 5.02, where it also beats 5.01.
    EXPECT_EQ(map->GetClosestGlobalEnemy({}, 5, true), nullptr);
    EXPECT_EQ(map->GetClosestGlobalEnemy({}, 5.02f, true), atRadius);
    EXPECT_EQ(map->GetClosestGlobalEnemy({}, 5, false), gettingUp);
    EXPECT_EQ(map->GetGlobalEnemyStatistics(), "全局怪物总数: 3\n有效怪物: 2, 死亡怪物: 0, 非激活怪物: 1");
}

// The clean-up every 5 s takes out what is gone or dead; an enemy still getting up stays, so the
// hero can target it once it is up.
TEST_F(EnemyListTest, TheCleanupRemovesOnlyTheGoneAndTheDead) {
    EnemyBehaviour* up = Enemy({}, 10, "Up");
    EnemyBehaviour* gettingUp = Enemy({}, 10, "GettingUp");
    gettingUp->SetIsActive(false);
    // Two ways of being dead: no health without the flag, and the flag with health left. Either is
    // enough for removal.
    EnemyBehaviour* noHealth = Enemy({}, 0, "NoHealth");
    EnemyBehaviour* dying = Enemy({}, 10, "Dying");
    dying->SetIsDie(true);
    EnemyBehaviour* gone = Enemy({}, 10, "Gone");
    for (EnemyBehaviour* e : {up, gettingUp, noHealth, dying, gone}) map->AddEnemyToGlobalList(e);
    // Taken before the destruction, since the enemy cannot be asked for it afterwards.
    const int goneId = gone->gameObject()->GetInstanceID();
    world().Destroy(gone->gameObject());
    int events = 0;
    map->OnGlobalEnemyListChanged.Add([&](EnemyBehaviour*, bool) { ++events; });
    Host::Testing::LogCapture log;

    // Just past the 5 s interval, so one clean-up has run.
    StepSeconds(5.2f);
    EXPECT_EQ(map->GlobalEnemyList(), (MapManager::EnemyList{up, gettingUp}));
    EXPECT_TRUE(log.Contains("[MapManager] 清理了 3 个无效怪物，当前总数: 2"));
    // Unlike RemoveEnemyFromGlobalList, the clean-up announces nothing, so a listener that keeps
    // its own copy does not hear of these removals.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(map->GetGlobalEnemyById(goneId), nullptr);
    EXPECT_EQ(map->CleanupInvalidGlobalEnemies(), 0);
    gettingUp->SetIsActive(true);
    EXPECT_EQ(map->GetGlobalEnemiesInRange({}, 1, true).size(), 2u);
}

TEST_F(EnemyListTest, TheNearestEnemySearchUsesTheEnemiesInRangeAndTheStatueHonoursTheDefeatFlag) {
    PlayerBehaviour* hero = Hero();
    EnemyBehaviour* near = Enemy({3, 0, 0});
    EnemyBehaviour* edge = Enemy({0, 0, 5});
    // The farther enemy is listed first, so answering the first entry would be wrong.
    map->SetEnemyInRangeList({edge, near});
    EXPECT_EQ(hero->GetNearestEnemy(5), near);
    map->EnemyInRangeList().clear();
    // Both enemies still stand nearby; the hero looks only at the in-range list, not at the scene.
    EXPECT_EQ(hero->GetNearestEnemy(5), nullptr);

    GameTest::ViewRequests views;
    AthenaBehaviour* statue = nullptr;
    MakeUnit(Type::Athena, [&](Host::GameObject& g) {
        AddAttribute(g, 10);
        statue = g.AddComponent<AthenaBehaviour>();
    });
    // With the defeat already marked, the statue's death opens no view. Once the flag is cleared,
    // the same call opens it, so the first call left nothing behind that blocks it.
    map->SetIsDefeat(true);
    statue->OnDie();
    EXPECT_EQ(views.Count("Defeat"), 0);
    map->SetIsDefeat(false);
    statue->OnDie();
    EXPECT_EQ(views.Count("Defeat"), 1);
}

}  // namespace
