// Navigation guidance: one guide arrow's run on the game clock, and the manager's path (direct or
// through a substitute end), its queues and the pool that feeds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Map/NavigationManager.h"
#include "game/tests/Configured.h"
#include "game/tests/MapFixture.h"
#include "host/loop/Time.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/object/Transform.h"
#include "host/render/Renderer.h"

namespace GameTest {
namespace {

using Host::Vector3;

class NavigationArrowTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        Host::GameObject* g = Create("Arrow");
        g->SetActive(false);
        auto* renderer = g->AddComponent<Host::Renderer>();
        renderer->SetSharedMaterial(std::make_shared<Host::Material>());
        arrow = g->AddComponent<NavigationArrow>();
        g->SetActive(true);
        material = renderer->material();
        arrow->SetArrowColor(1, 0, 0, 1);
    }
    float Scale() const { return arrow->transform()->localScale().x; }
    float Alpha() const { return material->color().a; }
    Vector3 At() const { return arrow->transform()->position(); }

    NavigationArrow* arrow = nullptr;
    std::shared_ptr<Host::Material> material;
};

TEST_F(NavigationArrowTest, FiveUnitsASecondOverTenReachesTheEndAtTwoSecondsAndIsGoneHalfASecondLater) {
    arrow->StartMove({{0, 0, 0}, {10, 0, 0}}, 0, 0.25f);
    EXPECT_FLOAT_EQ(Scale(), 0);
    StepSeconds(1.0f);
    EXPECT_NEAR(At().x, 5, 0.01f);
    EXPECT_FLOAT_EQ(At().y, 0.25f);
    EXPECT_FLOAT_EQ(Scale(), 1);  // grown in after 0.5 s
    EXPECT_FLOAT_EQ(Alpha(), 1);
    StepSeconds(0.8f);
    EXPECT_TRUE(arrow->IsMoving());
    StepSeconds(0.3f);
    EXPECT_FALSE(arrow->IsMoving());
    EXPECT_TRUE(arrow->IsDisappearing());
    EXPECT_LT(Alpha(), 1);
    EXPECT_LT(Scale(), 1);
    EXPECT_FALSE(arrow->IsAnimationComplete());
    StepSeconds(0.3f);  // 2.4 s
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    StepSeconds(0.2f);  // 2.6 s
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_TRUE(arrow->IsAnimationComplete());
    EXPECT_EQ(material->color().r, 1);  // the resting colour's own channels throughout
}

TEST_F(NavigationArrowTest, ADelayHoldsItAtTheStartUnseenThenItGrowsInWhileMovingAndAResetCancelsIt) {
    arrow->StartMove({{0, 0, 0}, {0, 0, 20}}, 1, 0);
    StepSeconds(0.9f);
    EXPECT_TRUE(arrow->IsWaitingForDelay());
    EXPECT_FALSE(arrow->IsAnimationComplete());
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_EQ(At(), Vector3(0, 0, 0));
    StepSeconds(0.35f);  // 0.25 s into the growth
    EXPECT_FALSE(arrow->IsWaitingForDelay());
    EXPECT_TRUE(arrow->IsAppearing());
    EXPECT_GT(At().z, 0.5f);
    EXPECT_GT(Scale(), 0.2f);
    EXPECT_LT(Scale(), 0.8f);
    StepSeconds(0.4f);
    EXPECT_FALSE(arrow->IsAppearing());
    EXPECT_FLOAT_EQ(Scale(), 1);

    // A reset in the delay: the start never comes.
    arrow->StartMove({{0, 0, 0}, {0, 0, 20}}, 1, 0);
    StepSeconds(0.5f);
    arrow->ResetArrow();
    StepSeconds(2);
    EXPECT_FALSE(arrow->IsMoving());
    EXPECT_FALSE(arrow->IsAppearing());
    EXPECT_EQ(At(), Vector3(0, 0, 0));
    EXPECT_TRUE(arrow->IsAnimationComplete());
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(NavigationArrowTest, ATimeScaleOfZeroFreezesItAndWithoutTheScaleAnimationItFadesAtFullSize) {
    arrow->SetScaleAnimation(false);
    arrow->StartMove({{0, 0, 0}, {4, 0, 0}}, 0, 0);
    StepSeconds(0.2f);
    const Vector3 at = At();
    const float scale = Scale();
    Host::Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(At(), at);
    EXPECT_FLOAT_EQ(Scale(), scale);
    Host::Time::SetTimeScale(1);
    StepSeconds(0.8f);  // 0.6 s to the end, then into the fade
    ASSERT_TRUE(arrow->IsDisappearing());
    EXPECT_LT(Alpha(), 1);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

class NavigationManagerTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // A floor 20 m square round the origin; its walkable edge lies about 9.3 m out.
        Create("Floor")->AddComponent<Host::NavMeshGeometry>()->AddBox({0, -0.5f, 0}, {20, 1, 20});
        MakeUnit(
            Type::Player,
            [&](Host::GameObject& g) {
                AddAttribute(g, 100);
                g.AddComponent<Host::NavMeshAgent>();
                hero = g.AddComponent<PlayerBehaviour>();
            },
            "Hero");
        hero->transform()->SetPosition({-6, 0, 0});
        map->player = hero;
    }
    NavigationManager* Manager(int arrows = 10) {
        auto arrow = std::make_shared<Host::Template>(
            nlohmann::json{{"name", "Arrow"}, {"components", {{{"type", "NavigationArrow"}}}}});
        return AddConfigured<NavigationManager>(world(), "Navigation", [&](NavigationManager& n) {
            n._arrowPrefab = arrow;
            n._maxArrows = arrows;
        });
    }
    Host::GameObject* Target(Vector3 at) {
        Host::GameObject* g = Create("Target");
        g->transform()->SetPosition(at);
        return g;
    }
    PlayerBehaviour* hero = nullptr;

    int Out(NavigationManager* n) {
        int out = 0;
        for (const auto& a : n->Arrows()) out += a.isActive && a.gameObject->activeSelf();
        return out;
    }
};

TEST_F(NavigationManagerTest, ADirectPathIsUsedAndAQueueOfFiveLeavesEveryThreeSeconds) {
    NavigationManager* nav = Manager();
    ASSERT_EQ(nav->Arrows().size(), 10u);
    EXPECT_EQ(nav->Arrows()[3].gameObject->name(), "Arrow_03");
    EXPECT_FALSE(nav->Arrows()[0].gameObject->activeSelf());
    nav->StartNavigation(Target({6, 0, 0}));
    EXPECT_FALSE(nav->IsNavigationActive());  // a frame later
    Step(1);
    ASSERT_TRUE(nav->IsNavigationActive());
    ASSERT_TRUE(nav->CurrentPathPoints().has_value());
    EXPECT_NEAR(nav->CurrentPathPoints()->back().x, 6, 0.05f);
    Step(1);
    EXPECT_EQ(Out(nav), 5);
    // Started 0, 0.4, 0.8, 1.2 and 1.6 s after the send: only the first is on its way.
    EXPECT_TRUE(nav->Arrows()[0].navigationArrow->IsMoving());
    EXPECT_TRUE(nav->Arrows()[1].navigationArrow->IsWaitingForDelay());
    StepSeconds(3.1f);
    // The second queue: the first arrow of the first (12 m at 5 m/s, then the fade) is back and
    // out again with four fresh ones; the other four of the first still run.
    EXPECT_EQ(Out(nav), 9);
    nav->SetMaxArrows(3);  // the pool keeps its size
    nav->StopNavigation();
    EXPECT_EQ(Out(nav), 0);
    EXPECT_FALSE(nav->CurrentPathPoints().has_value());
    EXPECT_EQ(nav->Arrows().size(), 10u);
    EXPECT_TRUE(logs().Contains("停止导航"));
}

TEST_F(NavigationManagerTest, ATargetOffTheMeshIsReachedThroughASubstituteEndShortOfItOrNavigationStops) {
    NavigationManager* nav = Manager();
    std::vector<Vector3> points;
    // 2.5 m past the walkable edge: the direct query misses, a substitute end 3 m back reaches.
    const Vector3 off(0, 0, 11.8f);
    ASSERT_TRUE(nav->CalculatePathSafely({-6, 0, 0}, off, points));
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(Vector3::Distance(points.back(), off), 0.5f, 1e-3f);
    EXPECT_LT(points.back().z, off.z);
    nav->SetPenetrationBuffer(-1);
    EXPECT_EQ(nav->PenetrationBuffer(), 0);
    ASSERT_TRUE(nav->CalculatePathSafely({-6, 0, 0}, off, points));
    EXPECT_NEAR(Vector3::Distance(points.back(), off), 0, 1e-4f);

    // Far off the mesh nothing reaches: the start stops with its three lines, and no arrow shows.
    nav->StartNavigation(Target({0, 0, 30}));
    Step(3);
    EXPECT_FALSE(nav->IsNavigationActive());
    EXPECT_EQ(Out(nav), 0);
    const std::vector<std::string> lines = logs().Messages();
    auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    const auto none = at("[NavigationManager] 无法找到有效的替代路径");
    const auto cannot = at("无法计算路径，停止导航");
    const auto stop = at("停止导航");
    ASSERT_NE(none, lines.end());
    ASSERT_NE(cannot, lines.end());
    EXPECT_LT(none, cannot);
    EXPECT_GT(std::find_if(cannot + 1, lines.end(), [](const std::string& l) { return l == "停止导航"; }), cannot);
    (void)stop;
}

TEST_F(NavigationManagerTest, WhenThePoolRunsDryReturnedArrowsGoFirstThenFinishedOnesThenTheFirstIsCutShort) {
    NavigationManager* nav = Manager(5);
    nav->StartNavigation(Target({6, 0, 0}));
    Step(2);  // the first queue: arrows 0 to 4
    nav->SetQueueInterval(100);
    EXPECT_EQ(Out(nav), 5);
    StepSeconds(3.0f);  // 12 m at 5 m/s and the fade: arrow 0 is back in the pool, 1 to 4 still out
    EXPECT_FALSE(nav->Arrows()[0].isActive);
    EXPECT_TRUE(nav->Arrows()[1].isActive);
    const float runner = nav->Arrows()[3].navigationArrow->transform()->position().x;
    nav->Arrows()[2].gameObject->SetActive(false);  // arrow 2 finished, not yet taken back
    nav->SetQueueInterval(0);
    Step(1);  // the second queue
    nav->SetQueueInterval(100);
    // Slot 0 takes the returned arrow 0, slot 1 the finished arrow 2, and slots 2 to 4 each cut
    // arrow 0 short in turn: only the last start (1.6 s) holds. Arrows 1, 3 and 4 run on.
    EXPECT_EQ(logs().Count("无法获取可用箭头"), 0);
    EXPECT_EQ(Out(nav), 5);
    EXPECT_TRUE(nav->Arrows()[2].navigationArrow->IsWaitingForDelay());
    EXPECT_GT(nav->Arrows()[3].navigationArrow->transform()->position().x, runner);
    StepSeconds(1.2f);
    EXPECT_TRUE(nav->Arrows()[0].navigationArrow->IsWaitingForDelay());
    EXPECT_TRUE(nav->Arrows()[2].navigationArrow->IsMoving());
    StepSeconds(0.5f);
    EXPECT_TRUE(nav->Arrows()[0].navigationArrow->IsMoving());
}

}  // namespace
}  // namespace GameTest
