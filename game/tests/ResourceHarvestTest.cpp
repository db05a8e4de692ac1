// Harvestable resources (their table row, drops, death and task volume) and the area damage of a
// third swing.
#include <gtest/gtest.h>

#include <vector>

#include "game/Script/Game/Trigger/TaskTrigger.h"
#include "game/Script/Game/UI/ItemDropController.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/Script/Game/Weapon/AOEDamageZone.h"
#include "game/tests/HarvestFixture.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::UnitState;
using ResourceId = Brask::GameEnum::ResourceId;

// Reaches the zone's contact handler as the physics step would.
class ProbeZone : public AOEDamageZone {
public:
    using AOEDamageZone::OnTriggerEnter;
};

class ResourceHarvestTest : public HarvestFixture {
protected:
    void SetUp() override {
        HarvestFixture::SetUp();
        map->dropItem = std::make_shared<Host::Template>(
            nlohmann::json{{"name", "Drop"}, {"components", {{{"type", "ItemDropController"}}}}});
    }
    // A hit as the projectiles and the hammer deal one: the damage, then Hit while alive.
    static void Hit(ResourceBehavicour* r, float damage) {
        r->Unit()->attribute->TakeDamage(damage, nullptr);
        if (r->IsLife()) static_cast<Behaviour*>(r)->ChangeState(State::Hit);
    }
    int Stock(ResourceId id) { return player->resourceManager.GetResourceById(id)->amount; }
    int Icons() { return static_cast<int>(world().FindObjectsOfType<ItemDropController>().size()); }
    ProbeZone* Zone(Host::Vector3 at, float damage, ResourceBehavicour* main) {
        Host::GameObject* g = Create("Zone");
        g->transform()->SetPosition(at);
        auto* zone = g->AddComponent<ProbeZone>();
        zone->Initialize(hero, damage, main);
        return zone;
    }
};

TEST_F(ResourceHarvestTest, EachHitPaysTheDropsItsShareOfLostHealthReachesAndDeathPaysTheRest) {
    ResourceBehavicour* box = Rock(101, {0, 0, 2}, "Box");
    Step(1);
    EXPECT_EQ(box->Level(), 1);
    EXPECT_FLOAT_EQ(box->Unit()->attribute->HealthMax(), 10);
    ASSERT_EQ(box->DropResources().size(), 3u);
    // Wood 1 at 30 %, Stone 2 at 70 %, Iron 3 at all lost; one icon per unit paid.
    struct Case {
        float damage;
        int wood, stone, iron, icons;
    };
    for (const Case c : {Case{2, 0, 0, 0, 0}, Case{4, 1, 0, 0, 1}, Case{4, 1, 2, 3, 6}}) {
        Hit(box, c.damage);
        EXPECT_EQ(Stock(ResourceId::Wood), c.wood) << c.damage;
        EXPECT_EQ(Stock(ResourceId::Stone), c.stone) << c.damage;
        EXPECT_EQ(Stock(ResourceId::Iron), c.iron) << c.damage;
        EXPECT_EQ(Icons(), c.icons) << c.damage;
    }
    EXPECT_EQ(box->CurrentState(), State::Dead);
    EXPECT_EQ(box->GetHitFeedback()->PlayCount(), 2 + 1);  // two living hits, then the dying one
    // Each icon carries its own unit, so that the six together announce the six units paid.
    for (const ItemDropController* icon : world().FindObjectsOfType<ItemDropController>())
        EXPECT_EQ(icon->DroppedResource().amount, 1);
}

TEST_F(ResourceHarvestTest, OneLethalHitPaysAllInOrderWithoutAHitReactionAndTheDeathCountsOnce) {
    ResourceBehavicour* box = Rock(101, {0, 0, 2}, "Box");
    Step(1);
    box->Unit()->attribute->SetHealth(0);
    std::vector<ResourceId> order;
    for (const Resource& r : box->GetResource()) order.push_back(r.resourceId);
    EXPECT_EQ(order, (std::vector{ResourceId::Wood, ResourceId::Stone, ResourceId::Iron}));
    EXPECT_TRUE(box->GetResource().empty());  // paid once

    ResourceBehavicour* other = Rock(101, {1, 0, 2}, "Other");
    Step(1);
    Hit(other, 50);
    EXPECT_EQ(Stock(ResourceId::Iron), 3);
    EXPECT_EQ(other->GetHitFeedback()->PlayCount(), 1);  // the dying shake only
    EXPECT_FLOAT_EQ(other->GetHitFeedback()->shakeMagnitude, 0.05f * 1.5f);
    other->OnDie();  // a second death request while dying
    EXPECT_EQ(player->taskDataManager.GetDeleteAmount(101), 1);
    EXPECT_EQ(player->DestoryResource(), 1);
    EXPECT_FALSE(hero->ResourcesInRange().empty());
    StepSeconds(0.3f);  // the shake, a frame, then it leaves the hero's list and switches off
    EXPECT_FALSE(other->gameObject()->activeSelf());
    EXPECT_TRUE(logs().Contains("[ResourceDebug] 资源 Other 已从列表中移除"));
    for (const auto& r : hero->ResourcesInRange()) EXPECT_NE(r.Get(), other);
}

TEST_F(ResourceHarvestTest, OnlyATaskMarkOfOneAddsATaskVolumeWithTheRowsTypeAndTheUnitsId) {
    struct Case {
        int id;
        bool volume;
    };
    for (const Case c : {Case{103, true}, Case{104, false}, Case{101, false}}) {
        ResourceBehavicour* r = Rock(c.id, {0, 0, 5}, "Marked", false);
        auto* volume = r->GetComponent<TaskTrigger>();
        ASSERT_EQ(volume != nullptr, c.volume) << c.id;
        if (!volume) continue;
        EXPECT_EQ(volume->taskType, Brask::GameEnum::TaskType::Explore);
        EXPECT_EQ(volume->ActorId(), c.id);
    }
}

TEST_F(ResourceHarvestTest, AreaDamageHitsEachResourceOnceSparesTheMainTargetAndKeepsTheHammerGate) {
    player->SetHummerLv(2);
    ResourceBehavicour* main = Rock(105, {0, 0, 2}, "Main", false);
    ResourceBehavicour* near = Rock(105, {1, 0, 2}, "Near", false);
    ResourceBehavicour* strong = Rock(102, {-1, 0, 2}, "Strong", false);
    Step(1);
    ProbeZone* zone = Zone({0, 0, 2}, 10, main);
    EXPECT_TRUE(logs().Contains("[AOE] 预制体上没有SphereCollider，动态添加", Host::LogType::Warning));
    zone->OnTriggerEnter(near->GetComponent<Host::Collider>());  // met by contact first
    Step(2);                                                     // then by the query
    EXPECT_FLOAT_EQ(Health(near), 990);
    EXPECT_FLOAT_EQ(Health(main), 1000);
    EXPECT_FLOAT_EQ(Health(strong), 10);  // level 3 against hammer level 2
    EXPECT_TRUE(logs().Contains("[AOE] 跳过主目标: Main"));
    EXPECT_TRUE(logs().Contains("[AOE] 工具等级不足，跳过资源: Strong (需要等级3，当前等级2)"));
    player->SetHummerLv(3);
    Zone({0, 0, 2}, 4, main);
    Step(2);
    EXPECT_FLOAT_EQ(Health(strong), 6);

    // The damage dealt is rounded, halves to even; a resource the zone kills does not enter Hit.
    struct Case {
        float damage;
        float dealt;
    };
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.4f, 0}}) {
        ResourceBehavicour* r = Rock(105, {20, 0, 20}, "Far", false);
        Step(1);
        Zone({20, 0, 20}, c.damage, nullptr);
        Step(2);
        EXPECT_FLOAT_EQ(Health(r), 1000 - c.dealt) << c.damage;
        world().Destroy(r->gameObject());
        StepSeconds(0.6f);
    }
    ResourceBehavicour* box = Rock(101, {-20, 0, -20}, "Box", false);
    Step(1);
    Zone({-20, 0, -20}, 10, nullptr);
    Step(2);
    EXPECT_EQ(box->CurrentState(), State::Dead);
}

TEST_F(ResourceHarvestTest, APooledZoneGoesBackToThePoolAtTheEndOfItsLifetimeAndThePoolDoesNotGrow) {
    hero->collectionAOEPrefab = std::make_shared<Host::Template>(
        nlohmann::json{{"name", "Zone"}, {"components", {{{"type", "AOEDamageZone"}}}}});
    ResourceBehavicour* main = Rock(105, {0, 0, 2}, "Main", false);
    Step(1);
    hero->CreateCollectionAOEDamage(main->transform()->position(), 10, main);
    const ObjectPoolManager::Pool* pool = pools->PoolOf(hero->collectionAOEPrefab.get());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountUsedItems(), 1);
    StepSeconds(0.6f);
    EXPECT_EQ(pool->CountUsedItems(), 0);
    // A later third swing takes the same zone; the first swing's release at 3 s leaves it alone.
    StepSeconds(2.3f);
    hero->CreateCollectionAOEDamage(main->transform()->position(), 10, main);
    EXPECT_EQ(pool->Count(), 1);
    Step(2);
    EXPECT_EQ(pool->CountUsedItems(), 1);
    StepSeconds(0.6f);
    EXPECT_EQ(pool->CountUsedItems(), 0);
    StepSeconds(3);
    EXPECT_EQ(pool->Count(), 1);
    EXPECT_FALSE(logs().Contains("No pool contains the object", Host::LogType::Error));
}

}  // namespace
}  // namespace GameTest
