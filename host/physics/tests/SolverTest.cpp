#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "host/base/Log.h"
#include "host/object/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/physics/tests/PhysicsFixture.h"
#include "host/physics/tests/Probe.h"

namespace {

using namespace Host;
using PhysicsTest::ExpectNear;
using PhysicsTest::kStep;
using Strings = std::vector<std::string>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class SolverTest : public PhysicsTest::PhysicsFixture {
public:
    // A 40 m ground slab with its top at y = 0: a box, or a mesh of two triangles.
    Collider* Ground(bool mesh = false) {
        GameObject* g = Create("Ground");
        if (mesh) {
            auto* m = g->AddComponent<MeshCollider>();
            m->SetMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2});
            return m;
        }
        g->transform()->SetPosition({0, -0.5f, 0});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({40, 1, 40});
        return box;
    }
    Rigidbody* Box(const std::string& name, Vector3 at, Vector3 size = Vector3::one()) {
        GameObject* g = Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g->AddComponent<Rigidbody>();
    }
    Rigidbody* Ball(const std::string& name, Vector3 at, float radius) {
        GameObject* g = Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<SphereCollider>()->SetRadius(radius);
        return g->AddComponent<Rigidbody>();
    }
    // Steps until `done` holds, at most `limit` steps; the steps it took.
    int StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }
};

TEST_F(SolverTest, ADroppedBodyComesToRestOnTheGroundAndSleeps) {
    struct Case {
        const char* what;
        bool meshGround;
        bool ball;
        float restingHeight;  // of the body's centre
    };
    const Case cases[] = {
        {"a box on a slab", false, false, 0.5f},
        {"a box on a mesh", true, false, 0.5f},
        {"a ball on a slab", false, true, 0.3f},
    };
    for (const Case& c : cases) {
        RestartHost();
        Collider* ground = Ground(c.meshGround);
        Rigidbody* body = c.ball ? Ball("Item", {0, 3, 0}, 0.3f) : Box("Item", {0, 3, 0});
        // A little spin, so that it lands on an edge and has to settle.
        body->SetAngularVelocity({0.4f, 0, 0.3f});
        const int steps = StepUntil([&] { return body->IsSleeping(); }, 500);
        EXPECT_GT(steps, 0) << c.what << ": never slept";
        EXPECT_NEAR(body->position().y, c.restingHeight, 0.03f) << c.what;
        EXPECT_LT(body->velocity().Magnitude(), 0.05f) << c.what;
        // Asleep, it stays put; a push wakes it.
        const Vector3 rest = body->position();
        Step(20);
        ExpectNear(body->position(), rest, 1e-4f, c.what);
        body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
        EXPECT_FALSE(body->IsSleeping()) << c.what;
        Step();
        EXPECT_GT(body->position().z, rest.z) << c.what;
        // Put to sleep, it falls when the ground goes.
        body->Sleep();
        Step();
        EXPECT_TRUE(body->IsSleeping()) << c.what;
        world().DestroyImmediate(ground->gameObject());
        Step(10);
        EXPECT_LT(body->position().y, c.restingHeight - 0.1f) << c.what;
    }
}

TEST_F(SolverTest, ABallBouncesBackToItsBouncinessSquaredOfTheHeight) {
    struct Case {
        const char* what;
        float ball, ground;
        PhysicMaterial::Combine combine;
        float share;  // of the drop height it climbs back to
    };
    const Case cases[] = {
        {"0.8 on a dead ground, the larger taken", 0.8f, 0.0f, PhysicMaterial::Combine::Maximum, 0.64f},
        {"0.8 on 0.8, averaged", 0.8f, 0.8f, PhysicMaterial::Combine::Average, 0.64f},
        {"0.8 on a dead ground, averaged", 0.8f, 0.0f, PhysicMaterial::Combine::Average, 0.16f},
        {"no bounce", 0.0f, 0.0f, PhysicMaterial::Combine::Average, 0.0f},
    };
    const float drop = 2.0f, radius = 0.25f;
    for (const Case& c : cases) {
        RestartHost();
        PhysicMaterial g;
        g.bounciness = c.ground;
        Ground()->SetMaterial(g);
        Rigidbody* ball = Ball("Ball", {0, drop + radius, 0}, radius);
        PhysicMaterial m;
        m.bounciness = c.ball;
        m.bounceCombine = c.combine;
        ball->GetComponent<SphereCollider>()->SetMaterial(m);
        // Down to the ground, then up to the top of the first bounce.
        ASSERT_GT(StepUntil([&] { return ball->velocity().y > 0.0f; }, 200), 0) << c.what;
        float top = ball->position().y;
        while (ball->velocity().y > 0.0f) {
            Step();
            top = std::max(top, ball->position().y);
        }
        EXPECT_NEAR((top - radius) / drop, c.share, 0.05f) << c.what;
    }
}

TEST_F(SolverTest, AStackOfFiveBoxesStands) {
    Ground();
    std::vector<Rigidbody*> stack;
    for (int i = 0; i < 5; ++i) stack.push_back(Box("Box" + std::to_string(i), {0, 0.5f + i * 1.0f, 0}));
    Step(250);  // five seconds
    for (int i = 0; i < 5; ++i) {
        const std::string what = "box " + std::to_string(i);
        ExpectNear(stack[i]->position(), {0, 0.5f + i * 1.0f, 0}, 0.03f, what);
        EXPECT_LT(Quaternion::Angle(stack[i]->rotation(), Quaternion::identity()), 2.0f) << what;
    }
}

TEST_F(SolverTest, AKinematicBodyPushesADynamicOne) {
    struct Case {
        const char* what;
        bool byMovePosition;
    };
    for (const Case& c : {Case{"moved by MovePosition", true}, Case{"moved by its transform", false}}) {
        RestartHost();
        Ground();
        Rigidbody* crate = Box("Crate", {2, 0.5f, 0});
        Rigidbody* pusher = Box("Pusher", {0, 0.6f, 0}, {1, 1.2f, 1});
        pusher->SetIsKinematic(true);
        Strings events;
        crate->gameObject()->AddComponent<PhysicsTest::Probe>(&events);
        // 2 m/s along x for two seconds: the pusher ends at x = 4.
        for (int i = 1; i <= 100; ++i) {
            const Vector3 to{2.0f * kStep * static_cast<float>(i), 0.6f, 0};
            if (c.byMovePosition)
                pusher->MovePosition(to);
            else
                pusher->transform()->SetPosition(to);
            Step();
            // The crate is never pushed into: its near face stays ahead of the pusher's.
            EXPECT_GT(crate->position().x - 0.5f, pusher->position().x + 0.5f - 0.05f) << c.what << " step " << i;
        }
        EXPECT_NEAR(pusher->position().x, 4.0f, 1e-4f) << c.what;
        EXPECT_GT(crate->position().x, 4.9f) << c.what;
        EXPECT_EQ(std::count(events.begin(), events.end(), "Crate<Pusher:Collision"), 1) << c.what;
    }
}

TEST_F(SolverTest, AWalkingKinematicBodyStopsAtSceneryAndSlidesAlongIt) {
    // A ball of 0.4 m standing on the ground walks along +x at 4 m/s for two seconds (to x = 8 when
    // nothing is in the way), moved as the game moves its hero: its transform, a step at a time.
    const auto wall = [&](Vector3 at, Quaternion turn = Quaternion::identity()) {
        GameObject* g = Create("Wall");
        g->transform()->SetPositionAndRotation(at, turn);
        return g;
    };
    const auto box = [&](Vector3 at, Quaternion turn = Quaternion::identity()) {
        return wall(at, turn)->AddComponent<BoxCollider>();
    };
    struct Case {
        const char* what;
        std::function<void()> build;
        float lowX, highX;  // where the walk ends
        float lowZ, highZ;
        bool byMovePosition = false;
        bool placed = false;      // put at x = 8 in one step instead
        bool boxWalker = false;   // a box of 0.8 m in place of the ball
        bool meshGround = false;  // a ground of many triangles in place of the slab
        bool carries = false;     // the ball carries a box of 0.4 m held 0.6 m ahead of it
    };
    const Case cases[] = {
        {"a box wall (face at x = 2.5)",
         [&] {
             box({3, 1, 0})->SetSize({1, 2, 10});
         },
         2.09f, 2.1f, -0.01f, 0.01f},
        {"a box wall, moved by MovePosition",
         [&] {
             box({3, 1, 0})->SetSize({1, 2, 10});
         },
         2.09f, 2.1f, -0.01f, 0.01f, true},
        {"a mesh wall at x = 3",
         [&] {
             wall({3, 0, 0})->AddComponent<MeshCollider>()->SetMesh({{0, -2, -5}, {0, 2, -5}, {0, 2, 5}, {0, -2, 5}},
                                                                    {0, 1, 2, 0, 2, 3});
         },
         2.59f, 2.6f, -0.01f, 0.01f},
        {"a standing capsule of 0.5 m (an enemy's) at x = 3",
         [&] {
             auto* c = wall({3, 1, 0})->AddComponent<CapsuleCollider>();
             c->SetRadius(0.5f);
             c->SetHeight(2);
         },
         2.09f, 2.11f, -0.05f, 0.05f},  // round shapes meet to within half a centimetre
        {"a wall at 45 degrees: slides along it towards +z",
         [&] {
             box({4, 1, 0}, Quaternion::Euler(0, 45, 0))->SetSize({1, 2, 20});
         },
         2.0f, 7.0f, 1.0f, 5.0f},
        {"a trigger in the way",
         [&] {
             box({3, 1, 0})->SetIsTrigger(true);
         },
         8.0f, 8.0f, 0, 0},
        {"a wall on a layer the ball's ignores",
         [&] {
             Physics::IgnoreLayerCollision(0, 9);
             box({3, 1, 0})->gameObject()->SetLayer(9);
         },
         8.0f, 8.0f, 0, 0},
        {"nothing in the way", [] {}, 8.0f, 8.0f, 0, 0},
        {"a box, nothing in the way", [] {}, 8.0f, 8.0f, 0, 0, false, false, true},
        {"over a ground of many triangles", [] {}, 8.0f, 8.0f, 0, 0, false, false, false, true},
        {"a box over a ground of many triangles", [] {}, 8.0f, 8.0f, 0, 0, false, false, true, true},
        {"a box at a box wall",
         [&] {
             box({3, 1, 0})->SetSize({1, 2, 10});
         },
         2.09f, 2.1f, -0.01f, 0.01f, false, false, true},
        {"a ball carrying a box ahead: the box meets the wall",
         [&] {
             box({3, 1, 0})->SetSize({1, 2, 10});
         },
         1.69f, 1.7f, -0.01f, 0.01f, false, false, false, false, true},
        {"put past the wall in one step",
         [&] {
             box({3, 1, 0})->SetSize({1, 2, 10});
         },
         8.0f, 8.0f, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        RestartHost();
        if (c.meshGround) {
            // Squares of a metre, two triangles each, from -10 to 10 along x and z, at y = 0.
            std::vector<Vector3> vertices;
            std::vector<int> triangles;
            for (int z = 0; z <= 20; ++z)
                for (int x = 0; x <= 20; ++x) vertices.push_back({x - 10.0f, 0, z - 10.0f});
            for (int z = 0; z < 20; ++z)
                for (int x = 0; x < 20; ++x) {
                    const int a = z * 21 + x, b = a + 1, d = a + 21, e = d + 1;
                    triangles.insert(triangles.end(), {a, d, b, b, d, e});
                }
            Create("Ground")->AddComponent<MeshCollider>()->SetMesh(vertices, triangles);
        } else {
            Ground();
        }
        c.build();
        Rigidbody* ball =
            c.boxWalker ? Box("Hero", {0, 0.4f, 0}, Vector3::one() * 0.8f) : Ball("Hero", {0, 0.4f, 0}, 0.4f);
        ball->SetIsKinematic(true);
        ball->SetUseGravity(false);
        if (c.carries) {
            GameObject* held = CreateChild("Held", ball->gameObject());
            held->transform()->SetLocalPosition({0.6f, 0, 0});
            held->AddComponent<BoxCollider>()->SetSize(Vector3::one() * 0.4f);
        }
        Step();
        const auto walk = [&](Vector3 velocity, int steps) {
            for (int i = 0; i < steps; ++i) {
                const Vector3 to = ball->transform()->position() + velocity * kStep;
                if (c.byMovePosition)
                    ball->MovePosition(to);
                else
                    ball->transform()->SetPosition(to);
                Step();
            }
        };
        if (c.placed) {
            ball->transform()->SetPosition({8, 0.4f, 0});
            Step();
        } else {
            walk({4, 0, 0}, 100);
        }
        const Vector3 end = ball->position();
        EXPECT_GE(end.x, c.lowX - 1e-4f) << c.what;
        EXPECT_LE(end.x, c.highX + 1e-4f) << c.what;
        EXPECT_GE(end.z, c.lowZ - 1e-4f) << c.what;
        EXPECT_LE(end.z, c.highZ + 1e-4f) << c.what;
        EXPECT_NEAR(end.y, 0.4f, 1e-3f) << c.what << ": the ground it walks on does not hold it";
        // It walks back away at once.
        walk({-4, 0, 0}, 10);
        EXPECT_NEAR(ball->position().x, end.x - 0.8f, 1e-3f) << c.what;
    }
}

TEST_F(SolverTest, AKinematicBodyInsideSceneryWalksOutButNotFurtherIn) {
    // A capsule has come over the standing ball (as an enemy walks into the hero): the ball's walks
    // into it are held, its walks out of it go.
    Ground();
    GameObject* g = Create("Enemy");
    g->transform()->SetPosition({0.6f, 1, 0});
    auto* capsule = g->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2);
    Rigidbody* ball = Ball("Hero", {0, 0.4f, 0}, 0.4f);
    ball->SetIsKinematic(true);
    Step();
    const auto walk = [&](Vector3 by) {
        ball->transform()->SetPosition(ball->transform()->position() + by);
        Step();
        return ball->position();
    };
    ExpectNear(walk({0.05f, 0, 0}), {0, 0.4f, 0}, 1e-4f, "further in");
    ExpectNear(walk({0, 0, 0.05f}), {0, 0.4f, 0.05f}, 1e-3f, "across");
    ExpectNear(walk({-0.05f, 0, 0}), {-0.05f, 0.4f, 0.05f}, 1e-4f, "out");
}

TEST_F(SolverTest, ARagdollsJointsHoldTogetherWithinTheirLimitsAsItFalls) {
    struct Case {
        const char* what;
        float low, high;  // twist limits
        float blow;       // how hard it is struck
    };
    const float swing = 30.0f, bone = 0.6f;
    const Case cases[] = {
        {"twist within -20 to 20", -20, 20, 1},
        {"twist within 0 to 40", 0, 40, 1},
        {"twist within -20 to 20, struck twice as hard", -20, 20, 2},
    };
    for (const Case& c : cases) {
        RestartHost();
        Ground();
        // A ball dropped beside it falls as in a world without joints.
        Rigidbody* ball = Ball("Ball", {15, 10, 15}, 0.2f);
        // Three bones of 0.6 m in a chain along x, 1.5 m up; each turns about x within the twist
        // limits and swings within 30 degrees.
        std::vector<Rigidbody*> bones;
        for (int i = 0; i < 3; ++i) {
            GameObject* g = Create("Bone" + std::to_string(i));
            g->transform()->SetPosition({bone * static_cast<float>(i), 1.5f, 0});
            auto* capsule = g->AddComponent<CapsuleCollider>();
            capsule->SetDirection(0);
            capsule->SetRadius(0.15f);
            capsule->SetHeight(bone - 0.05f);
            capsule->SetCenter({bone * 0.5f, 0, 0});
            auto* body = g->AddComponent<Rigidbody>();
            if (i > 0) {
                auto* joint = g->AddComponent<CharacterJoint>();
                joint->SetConnectedBody(bones.back());
                joint->SetTwistLimits(c.low, c.high);
                joint->SetSwingLimits(swing, swing);
            }
            bones.push_back(body);
        }
        // Struck at one end, as by a blow that fells it: the joints are driven to their limits.
        bones[2]->SetVelocity(Vector3{0, 3, 3} * c.blow);
        bones[2]->SetAngularVelocity(Vector3{4, 0, 4} * c.blow);
        // How far past its limits a joint went (degrees): while falling, at the landing's blow,
        // and lying still at the end.
        enum Phase { Falling, Landing, Lying };
        float over[3] = {0, 0, 0}, worstGap = 0.0f, lowTwist = 0.0f, highTwist = 0.0f;
        Phase phase = Falling;
        for (int step = 0; step < 200; ++step) {
            Step();
            // Half a second: half of g times its square.
            if (step == 24) {
                EXPECT_NEAR(ball->position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.05f) << c.what;
            }
            for (Rigidbody* b : bones)
                if (phase == Falling && b->position().y < 0.3f) phase = Landing;
            if (step >= 150) phase = Lying;
            for (int i = 1; i < 3; ++i) {
                const Transform* parent = bones[i - 1]->transform();
                const Transform* child = bones[i]->transform();
                ASSERT_TRUE(Finite(child->position())) << c.what;
                // The child's axis leaves the parent's by its swing.
                const Vector3 a = parent->TransformDirection(Vector3::right());
                const Vector3 b = child->TransformDirection(Vector3::right());
                const float swung = std::acos(std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f)) * Mathf::Rad2Deg;
                // Its turn about its own axis, against the parent's.
                const Quaternion rel = Quaternion::Inverse(parent->rotation()) * child->rotation();
                float turn = 2.0f * std::atan2(rel.x, rel.w) * Mathf::Rad2Deg;
                if (turn > 180.0f) turn -= 360.0f;
                if (turn < -180.0f) turn += 360.0f;
                lowTwist = std::min(lowTwist, turn);
                highTwist = std::max(highTwist, turn);
                over[phase] = std::max({over[phase], swung - swing, c.low - turn, turn - c.high});
                // The bone starts where its parent ends.
                const Vector3 end = parent->TransformPoint({bone, 0, 0});
                worstGap = std::max(worstGap, Vector3::Distance(end, child->position()));
            }
        }
        // A limit acts once reached: a joint may pass it by about its turn in a quarter of a step
        // (4 radians a second: 1.1 degrees; twice as hard, 2.3).
        EXPECT_LE(over[Falling], 2.0f * c.blow) << c.what;
        // The landing's blow does not carry a joint far past its limit either.
        EXPECT_LE(over[Landing], 4.0f) << c.what;
        EXPECT_LE(over[Lying], 1.0f) << c.what;
        EXPECT_GT(highTwist - lowTwist, 10.0f) << c.what << ": the joints did turn";
        EXPECT_LT(worstGap, 0.015f) << c.what;
        // It lies on the ground.
        for (Rigidbody* b : bones) EXPECT_LT(b->position().y, 0.5f) << c.what;
    }
}

TEST_F(SolverTest, ARayHitsTheNearestColliderOfTheMaskedLayersOnly) {
    // Along +x from the origin: a box at 2 (layer 8), a trigger at 4 (layer 9), a box at 6 (layer 9),
    // a mesh wall at 8 (layer 8).
    const auto make = [&](const char* name, float x, int layer) {
        GameObject* g = Create(name);
        g->SetLayer(layer);
        g->transform()->SetPosition({x, 0, 0});
        return g;
    };
    make("Near", 2, 8)->AddComponent<BoxCollider>();
    make("Zone", 4, 9)->AddComponent<SphereCollider>()->SetIsTrigger(true);
    make("Far", 6, 9)->AddComponent<BoxCollider>();
    make("Wall", 8, 8)
        ->AddComponent<MeshCollider>()
        ->SetMesh({{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}}, {0, 1, 2, 0, 2, 3});
    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        const char* hit;  // null: none
        float distance;
    };
    const int l8 = 1 << 8, l9 = 1 << 9;
    const Case cases[] = {
        {"every layer", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "Near", 1.5f},
        {"layer 9, triggers seen", l9, QueryTriggerInteraction::Collide, "Zone", 3.5f},
        {"layer 9, triggers ignored", l9, QueryTriggerInteraction::Ignore, "Far", 5.5f},
        {"layer 8 past the near box's layer", l8, QueryTriggerInteraction::UseGlobal, "Near", 1.5f},
        {"no layer", 0, QueryTriggerInteraction::UseGlobal, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast({0, 0, 0}, Vector3::right(), hit, 100.0f, c.mask, c.triggers);
        ASSERT_EQ(got, c.hit != nullptr) << c.what;
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.hit) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        ExpectNear(hit.normal, {-1, 0, 0}, 1e-3f, c.what);
    }
    // The buffer forms give the nearest that fit, nearest first.
    RaycastHit two[2];
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, Vector3::right(), two, 100.0f, l8), 2);
    EXPECT_EQ(two[0].collider->name(), "Near");
    EXPECT_EQ(two[1].collider->name(), "Wall");
    EXPECT_NEAR(two[1].distance, 8.0f, 1e-3f);
    RaycastHit ball;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 1.2f}, 0.5f, Vector3::right(), ball, 100.0f, l8));
    EXPECT_EQ(ball.collider->name(), "Wall");  // the boxes are beside the sphere's path
    EXPECT_NEAR(ball.distance, 7.5f, 1e-2f);
    Collider* found[4] = {};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({5, 0, 0}, {1.6f, 0.5f, 0.5f}, found), 2);
    EXPECT_EQ(found[0]->name(), "Zone");
    EXPECT_EQ(found[1]->name(), "Far");
    EXPECT_EQ(Physics::OverlapSphere({8, 0, 0}, 0.2f).size(), 1u);  // the wall
}

TEST_F(SolverTest, ABodyLandingOnAMeshReportsOneTouchWithItsContact) {
    Collider* ground = Ground(true);
    Strings events;
    ground->gameObject()->AddComponent<PhysicsTest::Probe>(&events);
    Rigidbody* box = Box("Box", {0, 1, 0});
    struct Contact : Behaviour {
        Collision seen;
        void OnCollisionEnter(const Collision& c) override { seen = c; }
    };
    auto* contact = box->gameObject()->AddComponent<Contact>();
    Step(60);
    EXPECT_EQ(events, Strings{"Ground<Box:Collision"});
    ASSERT_EQ(contact->seen.contactCount, 1);
    ExpectNear(contact->seen.contacts[0].normal, {0, 1, 0}, 1e-3f, "the mesh's normal, towards the box");
    EXPECT_NEAR(contact->seen.contacts[0].point.y, 0.0f, 0.02f);
    EXPECT_LT(contact->seen.relativeVelocity.y, -1.0f);  // it came down at some speed
}

TEST_F(SolverTest, BadInputGivesOneWarningAndNeverANaN) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody*)> spoil;
        const char* warning;
    };
    const Case cases[] = {
        {"a position that is not a number",
         [](Rigidbody* b) {
             b->transform()->SetPosition({kNaN, 1, 0});
         },
         "not finite"},
        {"an infinite velocity",
         [](Rigidbody* b) {
             b->SetVelocity({0, std::numeric_limits<float>::infinity(), 0});
         },
         "not finite"},
        {"a force that is not a number",
         [](Rigidbody* b) {
             b->AddForce({kNaN, 0, 0});
         },
         "not finite"},
        {"a mass of zero", [](Rigidbody* b) { b->SetMass(0.0f); }, "mass of 0"},
        {"a negative mass", [](Rigidbody* b) { b->SetMass(-3.0f); }, "mass of -3"},
        {"a box of zero size",
         [](Rigidbody* b) {
             b->GetComponent<BoxCollider>()->SetSize({1, 0, 1});
         },
         "treated as empty"},
        {"a box of negative size",
         [](Rigidbody* b) {
             b->GetComponent<BoxCollider>()->SetSize({1, -1, 1});
         },
         "treated as empty"},
        {"a box of infinite size",
         [](Rigidbody* b) {
             b->GetComponent<BoxCollider>()->SetSize({1, std::numeric_limits<float>::infinity(), 1});
         },
         "treated as empty"},
    };
    for (const Case& c : cases) {
        RestartHost();
        Ground();
        Rigidbody* bad = Box("Spoilt", {0, 2, 0});
        Rigidbody* neighbour = Box("Neighbour", {0.8f, 4, 0});
        Step(5);
        logs().Clear();
        c.spoil(bad);
        Step(100);
        EXPECT_EQ(logs().Count(c.warning, LogType::Warning), 1) << c.what;
        EXPECT_EQ(logs().Count("Spoilt", LogType::Warning), 1) << c.what;
        EXPECT_EQ(logs().Count("Neighbour", LogType::Warning), 0) << c.what;
        for (Rigidbody* b : {bad, neighbour}) {
            EXPECT_TRUE(Finite(b->position())) << c.what << ": " << b->name();
            EXPECT_TRUE(Finite(b->velocity())) << c.what << ": " << b->name();
            EXPECT_LT(b->position().y, 10.0f) << c.what << ": " << b->name();
        }
        // The neighbour fell and landed as it would have.
        EXPECT_LT(neighbour->position().y, 2.0f) << c.what;
        EXPECT_GT(neighbour->position().y, 0.3f) << c.what;
    }
}

TEST_F(SolverTest, TheSameSceneGivesTheSamePositions) {
    const auto run = [&] {
        RestartHost();
        Ground();
        std::vector<Rigidbody*> pile;
        for (int i = 0; i < 12; ++i)
            pile.push_back(Box("B" + std::to_string(i), {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * i, 0.2f * i}));
        Step(150);
        std::vector<float> out;
        for (Rigidbody* b : pile) {
            const Vector3 p = b->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(run(), first);
}

}  // namespace
