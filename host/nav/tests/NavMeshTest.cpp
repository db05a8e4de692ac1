#include <gtest/gtest.h>

#include <cmath>

#include "host/nav/NavMesh.h"
#include "host/nav/tests/NavFixture.h"
#include "host/scene/SceneManager.h"

namespace NavTest {

using namespace Host;

namespace {
float PathLength(const NavMeshPath& path) {
    float total = 0.0f;
    for (std::size_t i = 1; i < path.corners().size(); ++i)
        total += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
    return total;
}
bool InsideFootprint(Vector3 p, Vector3 centre, Vector3 half) {
    return std::abs(p.x - centre.x) < half.x && std::abs(p.z - centre.z) < half.z;
}
}  // namespace

using NavMeshQueryTest = NavFixture;

TEST_F(NavMeshQueryTest, PathGoesAroundAnEnabledObstacleAndStraightOnceItIsDisabled) {
    Floor();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners().size(), 2u);
    EXPECT_NEAR(PathLength(path), 12.0f, 0.1f);

    NavMeshObstacle* wall = Wall({0, 0, 0}, {1, 2, 12});
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GT(path.corners().size(), 2u);
    EXPECT_GT(PathLength(path), 16.0f);
    for (const Vector3& c : path.corners())
        EXPECT_FALSE(InsideFootprint(c, {0, 0, 0}, {1.0f, 0, 6.5f})) << c.x << "," << c.z;
    EXPECT_NEAR(path.corners().back().x, 6.0f, 0.05f);

    wall->SetEnabled(false);
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners().size(), 2u);

    // A wall from edge to edge (lying along x, turned a quarter about the vertical) leaves only a
    // partial path, ending on this side of it.
    wall->SetSize({30, 2, 1});
    wall->transform()->SetEulerAngles({0, 90, 0});
    wall->SetEnabled(true);
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners().back().x, -0.5f);
}

TEST_F(NavMeshQueryTest, MovingObstaclesAreCarvedWhereTheyAreNowAndLeaveWhereTheyWere) {
    Floor();
    // Two walls from edge to edge, west and east of the middle; each step moves some of them.
    NavMeshObstacle* west = Wall({-3, 0, 0}, {1, 2, 30});
    NavMeshObstacle* east = Wall({3, 0, 0}, {1, 2, 30});
    struct Case {
        float westX, eastX;
        bool westOpen, eastOpen;  // a complete path from the middle to x = -6, and to x = 6
    };
    const Case cases[] = {
        {-3, 3, false, false}, {-30, 3, true, false}, {-3, 30, false, true},
        {-30, 30, true, true}, {-3, 3, false, false}, {-5, 5, false, false},
    };
    for (const Case& c : cases) {
        west->transform()->SetPosition({c.westX, 0, 0});
        east->transform()->SetPosition({c.eastX, 0, 0});
        NavMeshPath toWest, toEast;
        ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {-6, 0, 0}, NavMesh::AllAreas, toWest));
        ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, toEast));
        EXPECT_EQ(toWest.status() == NavMeshPathStatus::PathComplete, c.westOpen) << c.westX << " " << c.eastX;
        EXPECT_EQ(toEast.status() == NavMeshPathStatus::PathComplete, c.eastOpen) << c.westX << " " << c.eastX;
    }
}

TEST_F(NavMeshQueryTest, AnAreaIsCrossedOnlyByMasksThatUnlockIt) {
    // West and east floors of area 0 joined by a bridge of area 3.
    auto* g = Create("Ground")->AddComponent<NavMeshGeometry>();
    g->AddBox({-6, -0.5f, 0}, {8, 1, 8});
    g->AddBox({0, -0.5f, 0}, {4, 1, 8}, 3);
    g->AddBox({6, -0.5f, 0}, {8, 1, 8});

    struct Case {
        int mask;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {1 << 0, NavMeshPathStatus::PathPartial},
        {(1 << 0) | (1 << 3), NavMeshPathStatus::PathComplete},
        {(1 << 0) | (1 << 5), NavMeshPathStatus::PathPartial},
        {NavMesh::AllAreas, NavMeshPathStatus::PathComplete},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, c.mask, path)) << c.mask;
        EXPECT_EQ(path.status(), c.status) << c.mask;
        if (c.status == NavMeshPathStatus::PathPartial) {
            EXPECT_LT(path.corners().back().x, -1.5f) << c.mask;
        }
    }

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 3);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, 1 << 0));
}

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointWithinTheDistance) {
    Floor();
    struct Case {
        Vector3 source;
        float maxDistance;
        bool found;
        Vector3 expected;
    };
    const Case cases[] = {
        {{2, 0.5f, 3}, 1.0f, true, {2, 0, 3}},
        {{2, 3.0f, 3}, 1.0f, false, {}},
        {{kFloorEdge + 2, 0, 0}, 1.5f, false, {}},
        {{kFloorEdge + 2, 0, 0}, 2.5f, true, {kFloorEdge, 0, 0}},
        {{0, 0, -(kFloorEdge + 1)}, 5.0f, true, {0, 0, -kFloorEdge}},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, NavMesh::AllAreas), c.found)
            << c.source.x << "," << c.source.y << "," << c.source.z << " within " << c.maxDistance;
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.15f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.15f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_EQ(hit.mask, 1);
    }
}

TEST_F(NavMeshQueryTest, RaysStopAtTheMeshEdgeAndEdgesAreFoundFromInside) {
    Floor();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::Raycast({0, 0, 0}, {5, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 5.0f, 0.01f);

    ASSERT_TRUE(NavMesh::Raycast({0, 0, 0}, {20, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, kFloorEdge, 0.15f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
    EXPECT_NEAR(hit.distance, kFloorEdge, 0.15f);

    // A ray from a point off the mesh is blocked where it starts.
    EXPECT_TRUE(NavMesh::Raycast({30, 0, 0}, {0, 0, 0}, hit, NavMesh::AllAreas));

    ASSERT_TRUE(NavMesh::FindClosestEdge({0, 0, kFloorEdge - 1.5f}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.z, kFloorEdge, 0.15f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.15f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    EXPECT_FALSE(NavMesh::FindClosestEdge({40, 0, 40}, hit, NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, BadGeometryIsReportedAndBuildsNothing) {
    struct Case {
        NavMeshBox box;
        const char* log;
    };
    const Case cases[] = {
        {{{0, -0.5f, 0}, {20, 1, 20}, 16}, "area 16 is not in 0..15"},
        {{{0, -0.5f, 0}, {20, 1, -2}, 0}, "is empty or not a number"},
        {{{0, -0.5f, 0}, {2e6f, 1, 2e6f}, 0}, "more than a mesh holds"},
    };
    for (const Case& c : cases) {
        auto* g = Create("Bad")->AddComponent<NavMeshGeometry>();
        g->boxes = {c.box};
        g->MarkChanged();
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas)) << c.log;
        EXPECT_TRUE(logs().Contains(c.log)) << c.log;
        world().DestroyImmediate(g->gameObject());
    }
}

TEST_F(NavMeshQueryTest, PointsOffTheMeshGiveAnInvalidPath) {
    Floor();
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {40, 0, 40}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
    EXPECT_FALSE(NavMesh::CalculatePath({0, 10, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
}

TEST_F(NavMeshQueryTest, TrianglesFromASceneFileBuildTheMeshAndTheMeshGoesWithTheHost) {
    // Two triangles of the 8 m x 8 m square around (10, 0, 10), wound differently.
    WriteContent("Scenes/Field.json", R"({"objects": [
      {"name": "Field", "transform": {"position": [10, 0, 10]},
       "components": [{"type": "Host.NavMeshGeometry", "fields": {
         "vertices": [[-4, 0, -4], [4, 0, -4], [4, 0, 4], [-4, 0, 4]],
         "triangles": [0, 1, 2, 0, 3, 2, 0, 1, 9]}}]},
      {"name": "Walker", "transform": {"position": [8, 0.3, 8]},
       "components": [{"type": "Host.NavMeshAgent", "fields": {"speed": 2.5, "stoppingDistance": 0.25,
                                                                "obstacleAvoidanceType": "LowQualityObstacleAvoidance"}}]}
    ]})");
    SceneManager::RegisterFile("Field", "Scenes/Field.json");
    ASSERT_TRUE(SceneManager::LoadScene("Field"));
    EXPECT_TRUE(logs().Contains("triangle 2 uses a vertex that does not exist"));

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({10, 0, 10}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    auto* walker = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_NEAR(walker->transform()->position().y, 0.0f, 0.15f);
    EXPECT_FLOAT_EQ(walker->speed(), 2.5f);
    EXPECT_EQ(walker->obstacleAvoidanceType(), ObstacleAvoidanceType::LowQualityObstacleAvoidance);

    RestartHost();
    EXPECT_FALSE(NavMesh::SamplePosition({10, 0, 10}, hit, 0.5f, NavMesh::AllAreas));
}

}  // namespace NavTest
