/*
 * Runs the systems that point at off-screen enemies and villagers through real frames on a map
 * with a hero, a camera and a canvas. Tests place units relative to the hero at (0, 0, 5), let a
 * scan pass, and then ask the system whom it indicates and which arrow that unit holds. A scan
 * picks the nearest unit that passes the distance, camera and exclusion checks, so a test that
 * isolates one check must let the unit pass the others. Results are read only after enough frames
 * have run, because nothing is indicated before the first scan.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicator.h"
#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicatorSystem.h"
#include "game/Script/Game/UI/Indicator/NpcRescueIndicator.h"
#include "game/Script/Game/UI/Indicator/NpcRescueIndicatorSystem.h"
#include "game/tests/MapFixture.h"
#include "host/loop/Time.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"

namespace {

using Host::Vector2;
using Host::Vector3;

// 1/32 is exact in binary, so four frames add up to 0.125 without rounding and the frame on which
// a scan falls does not drift.
constexpr float kFrame = 1.0f / 32;  // scans fall every fourth frame (0.125 s > 0.1 s)

// The map fixture on frames of 1/32 s, with a main camera at the origin looking along +z with a
// narrow view (10 degrees), the hero at (0, 0, 5) and a screen-overlay canvas. At the hero's depth
// the view is under a metre wide, so enemies placed a few metres to a side are off screen.
class IndicatorSystemTest : public GameTest::MapFixture {
protected:
    // Only the frame length is replaced; the other options stay those of the map fixture.
    Host::EngineOptions Options() const override {
        Host::EngineOptions o = MapFixture::Options();
        o.stepDelta = kFrame;
        return o;
    }
    void SetUp() override {
        MapFixture::SetUp();
        Host::GameObject* cam = Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Host::Camera>()->SetFieldOfView(10);
        hero = Hero({0, 0, 5});
        canvas = Create("Canvas");
        canvas->AddComponent<Host::Canvas>();
    }
    // The object is inactive while the component is added and configured, so the settings are in
    // place before activation starts the system.
    EnemyEdgeIndicatorSystem* EnemySystem(const std::function<void(EnemyEdgeIndicatorSystem&)>& configure = {}) {
        Host::GameObject* g = CreateChild("EnemyIndicators", canvas);
        g->SetActive(false);
        auto* sys = g->AddComponent<EnemyEdgeIndicatorSystem>();
        if (configure) configure(*sys);
        g->SetActive(true);
        return sys;
    }
    NpcRescueIndicatorSystem* NpcSystem() {
        return CreateChild("NpcIndicators", canvas)->AddComponent<NpcRescueIndicatorSystem>();
    }
    // Exactly one scan.
    void Scan() {
        // Marks the map's unit cache dirty before the frames run, so the scan works from the
        // current units. With a scan on every fourth frame, any four successive frames contain
        // one, even if a test has stepped a single frame before.
        map->MarkUnitCacheDirty();
        Step(4);
    }
    static void Kill(Behaviour* b) { b->Unit()->attribute->SetHealth(0); }
    // Needs an indicated enemy, since the arrow is dereferenced without a check.
    static Vector3 ArrowAt(EnemyEdgeIndicatorSystem* sys) {
        return sys->IndicatorFor(sys->IndicatedEnemy())->transform()->position();
    }

    PlayerBehaviour* hero = nullptr;
    Host::GameObject* canvas = nullptr;
};

// Both enemies are off screen and inside the distance band, 5 m and 8 m from the hero, so only
// nearness decides. After the kill the count is still 1: the dead enemy's arrow has gone and the
// other enemy has one.
TEST_F(IndicatorSystemTest, OnlyTheNearestEnemyHasAnArrowAndItMovesOnWhenThatOneDies) {
    EnemyEdgeIndicatorSystem* sys = EnemySystem();
    EnemyBehaviour* near = Enemy({5, 0, 5}, 10, "Near");
    EnemyBehaviour* far = Enemy({-8, 0, 5}, 10, "Far");
    Scan();
    EXPECT_EQ(sys->ActiveIndicatorCount(), 1);
    EXPECT_EQ(sys->IndicatedEnemy(), near);
    EXPECT_TRUE(sys->IndicatorFor(near)->gameObject()->activeSelf());
    EXPECT_TRUE(sys->IndicatorFor(near)->IsShowing());
    Kill(near);
    Scan();
    EXPECT_EQ(sys->ActiveIndicatorCount(), 1);
    EXPECT_EQ(sys->IndicatedEnemy(), far);
}

TEST_F(IndicatorSystemTest, TheDistanceBandAndTheCameraDecideWhoQualifies) {
    struct Case {
        Vector3 at;
        bool arrow;
        const char* why;
    };
    // Both ends of the band, 3 m and 15 m, belong to it. The last two places lie about 11 m and 5
    // m from the hero, well within the band, so only the camera can rule them out.
    const std::vector<Case> cases = {
        {{15, 0, 5}, true, "exactly the warning distance"},
        {{3, 0, 5}, true, "exactly the smallest distance"},
        {{2.9f, 0, 5}, false, "too near"},
        {{15.1f, 0, 5}, false, "too far"},
        {{0, 0, -6}, false, "behind the camera"},
        {{0.1f, 0, 10}, false, "on screen"},
    };
    // One enemy serves all cases, so a false case also shows that the arrow from an earlier case
    // has been taken away.
    EnemyEdgeIndicatorSystem* sys = EnemySystem();
    EnemyBehaviour* enemy = Enemy({}, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        enemy->transform()->SetPosition(c.at);
        Scan();
        EXPECT_EQ(sys->IndicatedEnemy() == enemy, c.arrow);
    }
}

// Whether an enemy qualifies depends on its own position, but the arrow aims 1.5 m above it. At
// depth 10 half the view is about 0.87 m high, so y = -1 falls below the screen while the aim
// point at 0.5 lands near pixel 849, inside the inner rectangle. The entry stays and only its
// arrow is hidden.
TEST_F(IndicatorSystemTest, AnEnemyWhoseAimPointIsInsideKeepsItsEntryWithTheArrowHidden) {
    EnemyEdgeIndicatorSystem* sys = EnemySystem();
    EnemyBehaviour* enemy = Enemy({0, -1, 10}, 10);  // just below the screen; aimed 1.5 m higher
    Scan();
    ASSERT_EQ(sys->IndicatedEnemy(), enemy);
    EnemyEdgeIndicator* arrow = sys->IndicatorFor(enemy);
    EXPECT_FALSE(arrow->IsShowing());
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
}

TEST_F(IndicatorSystemTest, TheEdgePointIsWhereTheRayFromTheCentreLeavesTheInnerRectangle) {
    EnemyEdgeIndicatorSystem* sys = EnemySystem();
    struct Case {
        Vector3 screen;
        Vector2 edge;
    };
    // 1920 x 1080: the inner rectangle runs from x 192 to 1728 and from y 108 to 918.
    const std::vector<Case> cases = {
        {{3000, 540, 5}, {1728, 540}},
        {{960, 2000, 5}, {960, 918}},
        {{-500, 540, 5}, {192, 540}},
        {{960 + 1536, 540 + 1512, 5}, {1344, 918}},  // toward a corner: the top edge comes first
        {{960, 540, 5}, {960, 540}},
    };
    // The nearer border along the ray wins. For the corner case the offset from the centre is
    // (1536, 1512): the right edge is reached at 768 / 1536 = 0.5 and the top at 378 / 1512 =
    // 0.25, so x is 960 + 0.25 * 1536 = 1344. The centre itself has no direction and comes back
    // unchanged.
    for (const Case& c : cases) {
        const Vector2 e = sys->CalculateEdgePosition(c.screen);
        EXPECT_NEAR(e.x, c.edge.x, 1e-2) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(e.y, c.edge.y, 1e-2) << c.screen.x << "," << c.screen.y;
    }
    EXPECT_FALSE(sys->IsPositionVisible({192, 540, 5}));  // the border itself is outside
    EXPECT_TRUE(sys->IsPositionVisible({193, 540, 5}));
    // A negative depth means behind the camera, which is not visible even at the centre of the
    // screen.
    EXPECT_FALSE(sys->IsPositionVisible({960, 540, -1}));

    // With the 1.5 m aim offset the ray would climb 0.3 for each unit across and meet the right
    // edge at 540 + 768 * 0.3 = 770, not at 540.
    sys->SetEnemyHeightOffset(0);
    Enemy({5, 0, 5}, 10);  // straight to the right of the centre
    Scan();
    const Vector3 at = ArrowAt(sys);
    EXPECT_NEAR(at.x, 1728, 1e-2);
    EXPECT_NEAR(at.y, 540, 1e-2);
}

TEST_F(IndicatorSystemTest, TheFirstScanWaitsForTheIntervalAndScansNeverComeCloser) {
    // The frame times noted below count from zero, so the clock must not have run yet.
    ASSERT_EQ(Host::Time::time(), 0);
    EnemyEdgeIndicatorSystem* sys = EnemySystem([](EnemyEdgeIndicatorSystem& s) { s.SetEnemyHeightOffset(0); });
    EnemyBehaviour* enemy = Enemy({5, 0, 5}, 10);
    Step(3);  // 0.09375 s
    EXPECT_EQ(sys->ActiveIndicatorCount(), 0);
    Step();  // 0.125 s: the first scan
    ASSERT_EQ(sys->ActiveIndicatorCount(), 1);
    const float y = ArrowAt(sys).y;
    // A rise of 0.2 m keeps the enemy in the band and off screen, so the arrow's height is the
    // only thing that can change, and it must wait for the next scan.
    enemy->transform()->SetPosition({5, 0.2f, 5});
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_EQ(ArrowAt(sys).y, y) << frame;
    }
    Step();  // 0.25 s
    EXPECT_GT(ArrowAt(sys).y, y);
}

// The enemy is moved to the other side and killed, either of which would change the arrow if the
// hero lived. Two scan intervals pass, and both the entry and the exact position remain.
TEST_F(IndicatorSystemTest, WhileTheHeroIsDeadArrowsNeitherMoveNorGo) {
    EnemyEdgeIndicatorSystem* sys = EnemySystem();
    EnemyBehaviour* enemy = Enemy({5, 0, 5}, 10);
    Scan();
    ASSERT_EQ(sys->IndicatedEnemy(), enemy);
    const Vector3 at = ArrowAt(sys);
    Kill(hero);
    enemy->transform()->SetPosition({-5, 0, 5});
    Kill(enemy);
    Scan();
    Scan();
    EXPECT_EQ(sys->IndicatedEnemy(), enemy);
    EXPECT_EQ(ArrowAt(sys), at);
}

// Both modes ignore case. "archer" is part of "Goblin_Archer(Clone)" but not the whole name, while
// "goblin_ARCHER" equals it once "(Clone)" is dropped. An empty entry is skipped; as a part of
// every name it would otherwise exclude every enemy.
TEST_F(IndicatorSystemTest, ExcludedNamesMatchAPartOrWithExactMatchTheWholeNameWithoutItsCopyMark) {
    struct Case {
        std::vector<std::string> names;
        bool exact;
        bool excluded;
    };
    const std::vector<Case> cases = {
        {{}, false, false},
        {{"archer"}, false, true},
        {{"archer"}, true, false},
        {{"goblin_ARCHER"}, true, true},
        {{"", "orc", "Goblin"}, false, true},
        {{"", "orc"}, false, false},
    };
    EnemyEdgeIndicatorSystem* sys = EnemySystem();
    EnemyBehaviour* enemy = Enemy({5, 0, 5}, 10, "Goblin_Archer(Clone)");
    for (const Case& c : cases) {
        sys->excludedPrefabNames = c.names;
        sys->useExactMatch = c.exact;
        EXPECT_EQ(sys->ShouldExcludeEnemy(enemy), c.excluded) << (c.names.empty() ? "" : c.names.back()) << c.exact;
    }
    // The enemy stands 5 m away and off screen, so without this exclusion the scan would indicate
    // it.
    sys->excludedPrefabNames = {"archer"};
    sys->useExactMatch = false;
    Scan();
    EXPECT_EQ(sys->IndicatedEnemy(), nullptr);
}

TEST_F(IndicatorSystemTest, RescuedOrPrayingVillagersGetNoArrowWhileHidden) {
    NpcRescueIndicatorSystem* sys = NpcSystem();
    NpcBehaviour* waiting = MakeVillager(10);
    NpcBehaviour* rescued = MakeVillager(10);
    NpcBehaviour* praying = MakeVillager(10);
    Step();
    rescued->TriggerRescueTask();
    static_cast<Behaviour*>(praying)->ChangeState(Behaviour::UnitState::Pray);
    EXPECT_FALSE(sys->ShouldExcludeNpc(waiting));
    EXPECT_TRUE(sys->ShouldExcludeNpc(rescued));
    EXPECT_TRUE(sys->ShouldExcludeNpc(praying));
    // One flag governs both the rescued and the praying villager.
    sys->hideRescuedNpcs = false;
    EXPECT_FALSE(sys->ShouldExcludeNpc(rescued));
    EXPECT_FALSE(sys->ShouldExcludeNpc(praying));

    sys->hideRescuedNpcs = true;
    // The two excluded villagers stand at 4 m and the waiting one at 9 m, so nearness alone would
    // pick the wrong one.
    rescued->transform()->SetPosition({4, 0, 5});
    praying->transform()->SetPosition({-4, 0, 5});
    waiting->transform()->SetPosition({9, 0, 5});
    Scan();
    EXPECT_EQ(sys->IndicatedNpc(), waiting);
    NpcRescueIndicator* arrow = sys->IndicatorFor(waiting);
    EXPECT_TRUE(arrow->IsShowing());
    EXPECT_EQ(arrow->Parts().distanceText->text(), "9.0m");
}

// Each arrow knows whom it marks, and a marked unit that is destroyed reads as none.
TEST_F(IndicatorSystemTest, AnArrowGivesItsTargetUntilTheTargetIsGone) {
    EnemyEdgeIndicatorSystem* enemies = EnemySystem();
    NpcRescueIndicatorSystem* villagers = NpcSystem();
    EnemyBehaviour* enemy = Enemy({5, 0, 5}, 10);
    NpcBehaviour* villager = MakeVillager(10);
    villager->transform()->SetPosition({-5, 0, 5});
    Scan();
    EnemyEdgeIndicator* enemyArrow = enemies->IndicatorFor(enemy);
    NpcRescueIndicator* villagerArrow = villagers->IndicatorFor(villager);
    ASSERT_NE(enemyArrow, nullptr);
    ASSERT_NE(villagerArrow, nullptr);
    EXPECT_EQ(enemyArrow->GetTarget(), enemy);
    EXPECT_EQ(villagerArrow->GetTarget(), villager);
    // No frame runs between the destruction and the checks, so no scan can clear the arrows first:
    // the arrows themselves must report the loss.
    Host::World::Current()->DestroyImmediate(enemy->gameObject());
    Host::World::Current()->DestroyImmediate(villager->gameObject());
    EXPECT_EQ(enemyArrow->GetTarget(), nullptr);
    EXPECT_EQ(villagerArrow->GetTarget(), nullptr);
}

// The two villagers swap places each cycle, so the arrow changes hands every time and the pool is
// used over and over.
TEST_F(IndicatorSystemTest, ManyAddAndRemoveCyclesNeverGiveOneIndicatorToTwoVillagers) {
    NpcRescueIndicatorSystem* sys = NpcSystem();
    NpcBehaviour* a = MakeVillager(10);
    NpcBehaviour* b = MakeVillager(10);
    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE(cycle);
        NpcBehaviour* nearer = cycle % 2 ? a : b;
        NpcBehaviour* farther = cycle % 2 ? b : a;
        nearer->transform()->SetPosition({5, 0, 5});
        farther->transform()->SetPosition({-8, 0, 5});
        Scan();
        ASSERT_EQ(sys->IndicatedNpc(), nearer);
        // The argument true includes inactive children, so pooled arrows are counted too and must
        // hold no target.
        const auto widgets = sys->GetComponentsInChildren<NpcRescueIndicator>(true);
        int withTarget = 0;
        for (NpcRescueIndicator* w : widgets) withTarget += w->GetTarget() ? 1 : 0;
        EXPECT_EQ(withTarget, 1);
        EXPECT_EQ(sys->IndicatorFor(nearer)->GetTarget(), nearer);
        // Every indicator object is either in the map or in the pool, once.
        EXPECT_EQ(sys->transform()->childCount(), sys->PooledIndicatorCount() + sys->ActiveIndicatorCount());
    }
    // Forty placements leave at most two arrow objects, which shows that released ones are used
    // again.
    EXPECT_LE(sys->transform()->childCount(), 2);
}

// The error is expected as soon as the component is added; no frame is run.
TEST_F(IndicatorSystemTest, WithoutACanvasTheSystemSaysWhereItBelongs) {
    Create("Loose")->AddComponent<EnemyEdgeIndicatorSystem>();
    EXPECT_TRUE(
        logs().Contains("[EnemyEdgeIndicatorSystem] 必须放在Canvas下的某个节点中！请将此组件挂在Canvas/"
                        "IndicatorContainer/EnemyIndicators节点上。",
                        Host::LogType::Error));
}

}  // namespace
