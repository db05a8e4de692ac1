// The in-game HUD: the resource bar built from the store and kept in step with "UpdateResource"
// (order, removal, re-creation first in the bar, the visible count and its toggle) and the start
// ("EnterGameMap" sent on the first frame, "OnEnterGame" once, 0.1 s after it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/tests/HudFixture.h"

namespace GameTest {
namespace {

using ResourceId = Brask::GameEnum::ResourceId;

class InGameHudTest : public HudFixture {};

using Order = std::vector<ResourceId>;

// The HUD is built only after the store is filled, so the first check sees the opening order and
// the later ones see single updates. Wood is stored at 0 and gets no item, while Iron has the
// higher id and stands before Stone.
TEST_F(InGameHudTest, TheBarShowsStoredKindsByDescendingIdAndPutsARegainedKindFirst) {
    Store(ResourceId::Wood, 0);
    Store(ResourceId::Stone, 5);
    Store(ResourceId::Iron, 2);
    Hud();
    EXPECT_EQ(hud->ResourceOrder(), (Order{ResourceId::Iron, ResourceId::Stone}));
    EXPECT_EQ(Text(ResourceId::Stone), "5");
    EXPECT_TRUE(father->activeSelf());
    EXPECT_EQ(hud->GetResourceIconTransform(ResourceId::Iron), hud->_resourceItems.at(ResourceId::Iron)->transform());
    // A kind without an item yields the container's transform, so a caller asking for Wood here
    // still gets a place inside the bar.
    EXPECT_EQ(hud->GetResourceIconTransform(ResourceId::Wood), container->transform());

    player->resourceManager.ChangeResource(ResourceId::Stone, -1, false);  // spent, some left
    EXPECT_EQ(Text(ResourceId::Stone), "4");
    player->resourceManager.ChangeResource(ResourceId::Iron, -2, false);  // spent to 0
    EXPECT_EQ(hud->ResourceOrder(), (Order{ResourceId::Stone}));
    player->resourceManager.ChangeResource(ResourceId::Iron, 3, false);
    player->resourceManager.ChangeResource(ResourceId::Wood, 1, false);
    // A regained kind ignores the id order and goes to the front: Iron comes back before Stone,
    // then Wood goes before Iron.
    EXPECT_EQ(hud->ResourceOrder(), (Order{ResourceId::Wood, ResourceId::Iron, ResourceId::Stone}));
    EXPECT_EQ(Text(ResourceId::Iron), "3");

    // The number shown is read from the store, not from the announced amount: a gain of 2 with
    // nothing stored makes an item that reads "0".
    Announce(ResourceId::Meat, 2);  // a gain reported after the store was lowered again
    EXPECT_EQ(hud->ResourceOrder().front(), ResourceId::Meat);
    EXPECT_EQ(Text(ResourceId::Meat), "0");

    for (ResourceId id : {ResourceId::Meat, ResourceId::Wood, ResourceId::Iron, ResourceId::Stone}) {
        Store(id, 0);
        Announce(id, -1);
    }
    EXPECT_TRUE(hud->_resourceItems.empty());
    EXPECT_FALSE(father->activeSelf());
    // The item map is already empty here, but the container's children are counted only after a
    // further frame.
    Step();
    EXPECT_EQ(container->transform()->childCount(), 0);
}

// With five kinds the bar opens with three shown, the first toggle shows all five and the second
// returns to three. With three kinds neither toggle changes anything.
TEST_F(InGameHudTest, AtMostTheLimitIsShownAndTheButtonTogglesAllOnlyAboveThree) {
    struct Case {
        int kinds;
        std::vector<bool> atStart, afterOne, afterTwo;
    };
    // Hidden kinds keep their place as false, so each list is as long as the number of kinds held.
    const std::vector<bool> three{true, true, true, false, false}, five(5, true);
    for (const Case& c :
         {Case{5, three, five, three}, Case{3, {true, true, true}, {true, true, true}, {true, true, true}}}) {
        for (int id = 1; id <= c.kinds; ++id) Store(static_cast<ResourceId>(id), id);
        Hud();
        EXPECT_EQ(Shown(), c.atStart) << c.kinds;
        hud->ToggleResShowNum();
        EXPECT_EQ(Shown(), c.afterOne) << c.kinds;
        hud->ToggleResShowNum();
        EXPECT_EQ(Shown(), c.afterTwo) << c.kinds;
        // The second case needs an empty start: without clearing the store, kinds 4 and 5 would
        // still be there and the bar would have more than three.
        world().Destroy(hud->gameObject());
        for (int id = 1; id <= c.kinds; ++id) Store(static_cast<ResourceId>(id), 0);
        Step();
    }
}

// The list sizes are checked as well as the contents, so a second "EnterGameMap" or a repeated
// "OnEnterGame" within the following second fails the test.
TEST_F(InGameHudTest, EnterGameMapGoesOutOnTheFirstFrameAndOnEnterGameOnceATenthOfASecondLaterWithoutATask) {
    Hud();
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].name, "EnterGameMap");
    EXPECT_EQ(recorder->events[0].parameter, "Init");
    EXPECT_EQ(recorder->events[0].attributes, PlayerManager::GetBaseInfo());
    EXPECT_EQ(recorder->events[0].attributes.size(), 9u);
    EXPECT_EQ(heard, std::vector<std::string>{"ShowTaskTips"});
    Step();  // frames of 0.1 s: the next one
    EXPECT_EQ(heard, (std::vector<std::string>{"ShowTaskTips", "OnEnterGame"}));
    StepSeconds(1);
    EXPECT_EQ(heard.size(), 2u);
}

// The tasks are emptied and the chain is made before the HUD, so the HUD finds the chain finished
// when it starts. Only "OnEnterGame" is counted, which leaves the test independent of other
// notices.
TEST_F(InGameHudTest, AFinishedChainHidesThePanelAndStillRaisesOnEnterGameOnce) {
    SetTasks({});
    Chain();
    ASSERT_TRUE(TaskManger::I()->IsFinish());
    Hud();
    StepSeconds(1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "OnEnterGame"), 1);
    EXPECT_FALSE(taskRoot->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
}

}  // namespace
}  // namespace GameTest
