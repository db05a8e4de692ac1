// The in-game HUD: the resource bar built from the store and kept in step with "UpdateResource"
// (order, removal, re-creation first in the bar, the visible count and its toggle) and the start
// ("OnEnterGame" once, 0.1 s after the first frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Script/Game/UI/ResourceIcon.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/tests/TaskFixture.h"

namespace GameTest {
namespace {

using ResourceId = Brask::GameEnum::ResourceId;

class InGameHudTest : public TaskFixture {
protected:
    void SetUp() override {
        TaskFixture::SetUp();
        for (const char* name : {"OnEnterGame", "ShowTaskTips"})
            EventManager::I()->StartListening(name, {this, name, [this, name](EventData*) { heard.push_back(name); }});
        father = Create("Bar");
        container = Create("Icons");
        container->transform()->SetParent(father->transform());
    }
    // Stores `amount` of `id` without announcing it.
    void Store(ResourceId id, int amount) { player->resourceManager.GetResourceById(id)->amount = amount; }
    // The HUD past its first frame.
    UI_InGame* Hud(int showMax = 3) {
        hud = AddConfigured<UI_InGame>(world(), "HUD", [&](UI_InGame& h) {
            nlohmann::json label = {{"id", "num"}, {"name", "Num"}, {"components", {{{"type", "Host.Text"}}}}};
            h._resourceIconPrefab = std::make_shared<Host::Template>(nlohmann::json{
                {"name", "ResIcon"},
                {"components", {{{"type", "ResourceIcon"}, {"fields", {{"numText", {{"ref", "num"}, {"component", 0}}}}}}}},
                {"children", nlohmann::json::array({label})}});
            h._resourceContainer = container->transform();
            h._resourceContainerFather = father;
            h._taskResShowNumMax = showMax;
        });
        Step();
        return hud;
    }
    void Announce(ResourceId id, int amount) {
        EventData d;
        d.AddParameter("resourceId", id);
        d.AddParameter("amount", amount);
        EventManager::I()->TriggerEvent("UpdateResource", &d);
    }
    std::string Text(ResourceId id) { return hud->_resourceItems.at(id)->GetComponent<ResourceIcon>()->numText->text(); }
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (ResourceId id : hud->ResourceOrder()) shown.push_back(hud->_resourceItems.at(id)->activeSelf());
        return shown;
    }

    Host::GameObject* father = nullptr;
    Host::GameObject* container = nullptr;
    UI_InGame* hud = nullptr;
    std::vector<std::string> heard;
};

using Order = std::vector<ResourceId>;

TEST_F(InGameHudTest, TheBarShowsStoredKindsByDescendingIdAndPutsARegainedKindFirst) {
    Store(ResourceId::Wood, 0);
    Store(ResourceId::Stone, 5);
    Store(ResourceId::Iron, 2);
    Hud();
    EXPECT_EQ(hud->ResourceOrder(), (Order{ResourceId::Iron, ResourceId::Stone}));
    EXPECT_EQ(Text(ResourceId::Stone), "5");
    EXPECT_TRUE(father->activeSelf());
    EXPECT_EQ(hud->GetResourceIconTransform(ResourceId::Iron), hud->_resourceItems.at(ResourceId::Iron)->transform());
    EXPECT_EQ(hud->GetResourceIconTransform(ResourceId::Wood), container->transform());

    player->resourceManager.ChangeResource(ResourceId::Stone, -1, false);  // spent, some left
    EXPECT_EQ(Text(ResourceId::Stone), "4");
    player->resourceManager.ChangeResource(ResourceId::Iron, -2, false);  // spent to 0
    EXPECT_EQ(hud->ResourceOrder(), (Order{ResourceId::Stone}));
    player->resourceManager.ChangeResource(ResourceId::Iron, 3, false);
    player->resourceManager.ChangeResource(ResourceId::Wood, 1, false);
    EXPECT_EQ(hud->ResourceOrder(), (Order{ResourceId::Wood, ResourceId::Iron, ResourceId::Stone}));
    EXPECT_EQ(Text(ResourceId::Iron), "3");

    Announce(ResourceId::Meat, 2);  // a gain reported after the store was lowered again
    EXPECT_EQ(hud->ResourceOrder().front(), ResourceId::Meat);
    EXPECT_EQ(Text(ResourceId::Meat), "0");

    for (ResourceId id : {ResourceId::Meat, ResourceId::Wood, ResourceId::Iron, ResourceId::Stone}) {
        Store(id, 0);
        Announce(id, -1);
    }
    EXPECT_TRUE(hud->_resourceItems.empty());
    EXPECT_FALSE(father->activeSelf());
    Step();
    EXPECT_EQ(container->transform()->childCount(), 0);
}

TEST_F(InGameHudTest, AtMostTheLimitIsShownAndTheButtonTogglesAllOnlyAboveThree) {
    struct Case {
        int kinds;
        std::vector<bool> atStart, afterOne, afterTwo;
    };
    const std::vector<bool> three{true, true, true, false, false}, five(5, true);
    for (const Case& c : {Case{5, three, five, three}, Case{3, {true, true, true}, {true, true, true}, {true, true, true}}}) {
        for (int id = 1; id <= c.kinds; ++id) Store(static_cast<ResourceId>(id), id);
        Hud();
        EXPECT_EQ(Shown(), c.atStart) << c.kinds;
        hud->ToggleResShowNum();
        EXPECT_EQ(Shown(), c.afterOne) << c.kinds;
        hud->ToggleResShowNum();
        EXPECT_EQ(Shown(), c.afterTwo) << c.kinds;
        world().Destroy(hud->gameObject());
        for (int id = 1; id <= c.kinds; ++id) Store(static_cast<ResourceId>(id), 0);
        Step();
    }
}

TEST_F(InGameHudTest, OnEnterGameIsRaisedOnceATenthOfASecondAfterTheFirstFrameWithoutATask) {
    Hud();
    EXPECT_EQ(heard, std::vector<std::string>{"ShowTaskTips"});
    Step();  // frames of 0.1 s: the next one
    EXPECT_EQ(heard, (std::vector<std::string>{"ShowTaskTips", "OnEnterGame"}));
    StepSeconds(1);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace GameTest
