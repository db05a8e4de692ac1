/*
 * Runs the map manager in a small test world: fog volumes found by name or by id, a unit woken by
 * an id given as text, and item drops that fly to the HUD and announce what they carry. The fog
 * and drop fixtures add a log capture, since some outcomes show only as a log line. The drop
 * fixture builds event manager, canvas, HUD and listener before a drop is made. The tests then
 * advance simulated time and read what the listener recorded or what the world still holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Map/FogObject.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/ItemDropController.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/tests/MapFixture.h"
#include "host/assets/Template.h"
#include "host/testing/LogCapture.h"
#include "host/ui/Canvas.h"

namespace {

using GameTest::AddConfigured;
using GameTest::MapFixture;
using Host::LogType;
using ResourceId = Brask::GameEnum::ResourceId;
using Type = Unit::UnitType;

class FogRegistryTest : public MapFixture {
protected:
    FogObject* Fog(const std::string& name, int id, bool active = true) {
        return AddConfigured<FogObject>(world(), "Fog_" + name, [&](FogObject& f) {
            f.SetFogName(name);
            f.SetFogId(id);
            if (!active) f.Deactivate(0);
        });
    }
    Host::Testing::LogCapture log;
};

// A name leads to one volume, the one registered last, while ids stay separate. With River as ids
// 1 and 2, switching by name touches id 2 and leaves id 1 active. Destroying id 1 still drops the
// shared name, so the volume with id 2 can afterwards be reached by its id and no longer by
// "River".
TEST_F(FogRegistryTest, OfTwoVolumesWithOneNameTheLaterAnswersAndDestroyingEitherDropsTheName) {
    FogObject* first = Fog("River", 1);
    FogObject* later = Fog("River", 2);
    EXPECT_TRUE(map->DeactivateFog("River", 0));
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(later->IsActive());
    EXPECT_TRUE(log.Contains("[FogObject] 迷雾 'River' 开始反激活，导航代理类型: 0"));
    EXPECT_EQ(map->GetActiveFogs(), std::vector<FogObject*>{first});
    EXPECT_EQ(map->GetInactiveFogs(), std::vector<FogObject*>{later});

    world().Destroy(first->gameObject());
    Step();
    EXPECT_FALSE(map->ActivateFog("River"));
    EXPECT_TRUE(log.Contains("[MapManager] 未找到名称为 'River' 的迷雾对象", LogType::Warning));
    EXPECT_FALSE(map->ActivateFog(1));
    EXPECT_TRUE(log.Contains("[MapManager] 未找到ID为 '1' 的迷雾对象", LogType::Warning));
    EXPECT_TRUE(map->ActivateFog(2));  // its id still answers
    EXPECT_TRUE(later->IsActive());
    EXPECT_EQ(map->FogObjects().size(), 1u);
}

TEST_F(FogRegistryTest, SwitchingToTheStateAVolumeIsInReportsSuccessAndChangesNothing) {
    FogObject* fog = Fog("Pass", 7, false);
    // Counted after the volume was made, because creating it inactive already runs a deactivation
    // that may log the same text. Comparing counts instead of looking for absence keeps that
    // earlier line out of the check.
    const int lines = log.Count("开始反激活");
    EXPECT_TRUE(map->DeactivateFog("Pass", 2));
    EXPECT_TRUE(map->DeactivateFog(7, 2));
    EXPECT_EQ(log.Count("开始反激活"), lines);
    EXPECT_FALSE(fog->IsActive());
    EXPECT_TRUE(map->ActivateFog(7));
    EXPECT_TRUE(log.Contains("[FogObject] 迷雾 'Pass' 已激活"));
    EXPECT_FALSE(map->DeactivateFog("Nowhere", 0));

    // A rebuild from the scene keeps the standing volumes found there.
    map->RefreshFogObjects();
    EXPECT_TRUE(log.Contains("[MapManager] 迷雾对象初始化完成，找到 1 个迷雾对象"));
    EXPECT_EQ(map->FindFogByName("Pass"), fog);
}

TEST_F(MapFixture, OnlyAnObjectUnitNamedByADecimalIdWakesUp) {
    Unit* group = Actor(70, Type::Object);
    group->gameObject()->SetActive(false);
    Actor(71, Type::Enemy);
    UntilCacheBuilt();
    // Unit 70 is an object, 71 an enemy, and 99 does not exist. Trailing letters reject the text,
    // surrounding blanks do not. The order matters: " 70 " wakes the group, so the last case shows
    // that a unit already awake still answers true.
    const std::pair<const char*, bool> cases[] = {
        {"abc", false}, {"", false}, {"70x", false}, {"99", false}, {"71", false}, {" 70 ", true}, {"70", true},
    };
    for (const auto& [text, woken] : cases) EXPECT_EQ(map->ActivateMonster(text), woken) << '"' << text << '"';
    EXPECT_TRUE(group->gameObject()->activeInHierarchy());
}

class ItemDropTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Create("Events")->AddComponent<EventManager>();
        canvas = Create("Canvas")->AddComponent<Host::Canvas>();
        Host::GameObject* woodIcon = Create("WoodIcon");
        // Icon and container stand at different points, so a drop's target position tells which of
        // the two was used: (100, 200) for wood, which has an entry in the icon table, and (5, 6)
        // for a resource without one.
        woodIcon->transform()->SetPosition({100, 200, 0});
        Host::GameObject* container = Create("Resources");
        container->transform()->SetPosition({5, 6, 0});
        Host::GameObject* hud = Create("HUD");
        auto* inGame = hud->AddComponent<UI_InGame>();
        inGame->_resourceItems[ResourceId::Wood] = woodIcon;
        inGame->_resourceContainer = container->transform();
        AddConfigured<UIManager>(world(), "UI", [&](UIManager& u) {
            u.canvas = canvas;
            u.scence = hud;
        });
        EventManager::I()->StartListening("UpdateResource", {this, &arrived, [this](EventData* data) {
                                                                 arrived.emplace_back(data->GetParameter<int>("amount"),
                                                                                      data->GetParameter<ResourceId>("resourceId"));
                                                             }});
    }
    static std::shared_ptr<Host::Template> DropTemplate(bool withController = true) {
        nlohmann::json components = nlohmann::json::array();
        if (withController) components.push_back({{"type", "ItemDropController"}});
        return std::make_shared<Host::Template>(nlohmann::json{
            {"name", "Drop"},
            {"components", components},
            {"children", nlohmann::json::array({{{"name", "World"}, {"components", {{{"type", "Host.SpriteRenderer"}}}}},
                                                {{"name", "Icon"}, {"components", {{{"type", "Host.Image"}}}}}})}});
    }
    std::vector<ItemDropController*> Drops() { return world().FindObjectsOfType<ItemDropController>(); }

    Host::Canvas* canvas = nullptr;
    std::vector<std::pair<int, ResourceId>> arrived;
    Host::Testing::LogCapture log;
};

// Several drops of one gain share its amount: together they announce the gain once over.
TEST_F(ItemDropTest, DropsOfOneGainAnnounceTheirSharesOfIt) {
    map->dropItem = DropTemplate();
    struct Case {
        int amount, count;
        // Shares differ by at most one and add up to the gain: 7 over 3 gives 2 each with 1 left
        // over, hence 3, 2, 2. A count of 0 makes no drops and announces nothing. The shares are
        // sorted before comparing, so the order of arrival does not matter.
        std::vector<int> shares;
    } cases[] = {{7, 3, {3, 2, 2}}, {3, 3, {1, 1, 1}}, {6, 6, {1, 1, 1, 1, 1, 1}}, {2, 0, {}}};
    for (const Case& c : cases) {
        arrived.clear();
        map->CreateItemDrops({1, 2, 3}, Resource(ResourceId::Wood, c.amount), c.count);
        EXPECT_EQ(Drops().size(), c.shares.size()) << c.amount;
        StepSeconds(4);
        std::vector<int> shares;
        for (const auto& [amount, id] : arrived) shares.push_back(amount);
        std::sort(shares.begin(), shares.end(), std::greater<>());
        EXPECT_EQ(shares, c.shares) << c.amount;
        EXPECT_TRUE(Drops().empty());
    }
}

TEST_F(ItemDropTest, OneCallMakesOneWidgetThatAnnouncesItsAmountWhenItArrives) {
    map->dropItem = DropTemplate();
    map->CreateItemDrop({1, 2, 3}, Resource(ResourceId::Wood, 5));
    ASSERT_EQ(Drops().size(), 1u);
    ItemDropController* drop = Drops().front();
    EXPECT_EQ(drop->transform()->parent(), canvas->transform());
    EXPECT_EQ(drop->TargetUIPosition().x, 100);
    EXPECT_EQ(drop->TargetUIPosition().y, 200);
    const Host::Vector3 start = drop->transform()->position();
    // The farthest corner of a cube of side 2 lies √3, about 1.732, from its centre, so 1.75
    // admits every point of it with a little room for rounding.
    EXPECT_LE(Host::Vector3::Distance(start, {1, 2, 3}), 1.75f);  // inside the cube of side 2

    StepSeconds(2.0f);
    EXPECT_TRUE(arrived.empty());
    StepSeconds(0.5f);
    EXPECT_EQ(arrived, (std::vector<std::pair<int, ResourceId>>{{5, ResourceId::Wood}}));
    EXPECT_TRUE(Drops().empty());

    map->CreateItemDrop({}, Resource(ResourceId::Stone, 1));  // no icon: the container
    EXPECT_EQ(Drops().front()->TargetUIPosition().x, 5);
    EXPECT_EQ(Drops().front()->TargetUIPosition().y, 6);

    // Once the HUD has gone, a drop keeps its own target.
    StepSeconds(3);
    // The 3 seconds before this let the stone drop finish, since an arrival comes between 2 and
    // 2.5 s. Otherwise the count of one below would include it.
    world().Destroy(world().Find("HUD"));
    Step();
    map->CreateItemDrop({}, Resource(ResourceId::Wood, 1));
    ASSERT_EQ(Drops().size(), 1u);
    EXPECT_EQ(Drops().front()->TargetUIPosition().x, 0);
    EXPECT_EQ(Drops().front()->TargetUIPosition().y, 0);
}

TEST_F(ItemDropTest, AMissingTemplateOrControllerLeavesNoWidget) {
    map->CreateItemDrop({}, Resource(ResourceId::Wood, 1));
    EXPECT_TRUE(log.Contains("请设置物品掉落预制体！", LogType::Error));
    map->dropItem = DropTemplate(false);
    map->CreateItemDrop({}, Resource(ResourceId::Wood, 1));
    EXPECT_TRUE(log.Contains("预制体上没有ItemDropController组件！", LogType::Error));
    Step();
    // rfind with position 0 matches only at the start of the name, so this also catches an
    // instance whose name has something appended to "Drop".
    for (Host::GameObject* g : world().AllObjects()) EXPECT_NE(g->name().rfind("Drop", 0), 0u) << g->name();
}

}  // namespace
