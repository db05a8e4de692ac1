#include <gtest/gtest.h>

#include <cmath>

#include "host/nav/NavMesh.h"
#include "host/nav/tests/NavFixture.h"

namespace NavTest {

using namespace Host;

using NavMeshAgentTest = NavFixture;

namespace {
float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

TEST_F(NavMeshAgentTest, AnAgentArrivesWithinItsStoppingDistanceAndStops) {
    Floor();
    const Vector3 target{7, 0, 7};
    for (float stopping : {0.0f, 0.5f, 2.0f}) {
        NavMeshAgent* agent = Agent({-7, 0, -7});
        ASSERT_TRUE(agent->isOnNavMesh());
        agent->SetStoppingDistance(stopping);
        ASSERT_TRUE(agent->SetDestination(target));
        EXPECT_TRUE(agent->hasPath());
        // 19.8 m at 3.5 m/s: about six seconds of walking.
        Step(60);
        const float walked = FlatDistance(agent->transform()->position(), {-7, 0, -7});
        EXPECT_NEAR(walked, 3.0f, 1.0f) << "after one second, stopping " << stopping;
        EXPECT_GT(agent->velocity().Magnitude(), 3.0f);
        EXPECT_GT(agent->remainingDistance(), 15.0f);
        Step(600);
        const Vector3 at = agent->transform()->position();
        EXPECT_LE(FlatDistance(at, target), stopping + 0.1f) << "stopping " << stopping;
        if (stopping > 1.0f) {
            EXPECT_GT(FlatDistance(at, target), 0.5f) << "walked on past its stopping distance";
        }
        EXPECT_LT(agent->velocity().Magnitude(), 0.01f);
        EXPECT_LE(agent->remainingDistance(), stopping + 0.1f);
        EXPECT_TRUE(agent->hasPath());
        // It faces the way it walked.
        EXPECT_GT(Vector3::Dot(agent->transform()->forward(), Vector3{1, 0, 1}.Normalized()), 0.95f);
        world().Destroy(agent->gameObject());
        Step();
    }
}

TEST_F(NavMeshAgentTest, AnAgentWalksAroundAnObstacleNeverThroughIt) {
    Floor();
    NavMeshObstacle* wall = Wall({0, 0, 0}, {1, 2, 12});
    wall->SetEnabled(false);
    NavMeshAgent* agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // The wall goes up across the agent's straight path while it walks.
    Step(30);
    ASSERT_LT(agent->transform()->position().x, -2.0f);
    wall->SetEnabled(true);
    bool wentRound = false;
    for (int i = 0; i < 900; ++i) {
        Step();
        const Vector3 p = agent->transform()->position();
        ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f) << "inside the wall at " << p.x << "," << p.z;
        wentRound = wentRound || std::abs(p.z) > 6.0f;
    }
    EXPECT_TRUE(wentRound);
    EXPECT_LE(FlatDistance(agent->transform()->position(), {5, 0, 0}), 0.1f);

    // With the obstacle gone the way back is straight.
    wall->SetEnabled(false);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 0}));
    Step(60 * 4);
    EXPECT_LE(FlatDistance(agent->transform()->position(), {-5, 0, 0}), 0.1f);
}

TEST_F(NavMeshAgentTest, AnAgentCrossesAnAreaOnlyOnceItsMaskUnlocksIt) {
    auto* g = Create("Ground")->AddComponent<NavMeshGeometry>();
    g->AddBox({-6, -0.5f, 0}, {8, 1, 8});
    g->AddBox({0, -0.5f, 0}, {4, 1, 8}, 5);
    g->AddBox({6, -0.5f, 0}, {8, 1, 8});
    NavMeshAgent* hero = Agent({-6, 0, 0}, "Hero");
    hero->SetAreaMask(1);
    ASSERT_TRUE(hero->SetDestination({6, 0, 0}));
    Step(60 * 6);
    EXPECT_LT(hero->transform()->position().x, -1.5f) << "walked into a locked area";
    EXPECT_TRUE(hero->hasPath());

    hero->SetAreaMask(1 | (1 << 5));
    EXPECT_EQ(hero->areaMask(), 33);
    Step(60 * 6);
    EXPECT_LE(FlatDistance(hero->transform()->position(), {6, 0, 0}), 0.1f);
}

TEST_F(NavMeshAgentTest, ADestinationOffTheMeshLeavesNoPath) {
    Floor();
    NavMeshAgent* agent = Agent({0, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    Step(10);
    for (Vector3 off : {Vector3{40, 0, 40}, Vector3{0, 8, 0}, Vector3{kFloorEdge + 3, 0, 0}}) {
        EXPECT_FALSE(agent->SetDestination(off)) << off.x << "," << off.y << "," << off.z;
        EXPECT_FALSE(agent->hasPath());
        EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
    }
    const Vector3 before = agent->transform()->position();
    Step(120);
    EXPECT_LT(FlatDistance(agent->transform()->position(), before), 0.5f) << "kept walking an old path";
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, WarpStoppingAndMovesByOthersKeepTheAgentOnTheMesh) {
    Floor();
    NavMeshAgent* agent = Agent({0, 0, 0});
    agent->SetBaseOffset(1.0f);
    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    EXPECT_TRUE(agent->Warp({-3, 0.4f, 2}));
    Vector3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, -3.0f, 0.01f);
    EXPECT_NEAR(p.y, 1.0f, 0.15f);
    EXPECT_NEAR(p.z, 2.0f, 0.01f);

    // A stopped agent keeps its path and waits; released, it walks on.
    ASSERT_TRUE(agent->SetDestination({3, 0, 2}));
    agent->SetIsStopped(true);
    Step(120);
    EXPECT_LT(FlatDistance(agent->transform()->position(), {-3, 0, 2}), 0.2f);
    EXPECT_TRUE(agent->hasPath());
    // Released at a slow speed it walks slowly; back at full speed it gets there.
    agent->SetIsStopped(false);
    agent->SetSpeed(1.0f);
    Step(60);
    EXPECT_NEAR(FlatDistance(agent->transform()->position(), {-3, 0, 2}), 1.0f, 0.3f);
    agent->SetSpeed(3.5f);
    Step(180);
    EXPECT_LE(FlatDistance(agent->transform()->position(), {3, 0, 2}), 0.1f);

    // Moved by hand past the edge, it stays on the floor; disabled, it lets the object go.
    agent->transform()->SetPosition({kFloorEdge + 4, 1, 2});
    Step();
    EXPECT_LE(agent->transform()->position().x, kFloorEdge + 0.05f);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    agent->transform()->SetPosition({2, 1, -2});
    Step();
    p = agent->transform()->position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().z, -2.0f, 0.01f);
}

}  // namespace NavTest
