/*
 * Checks how rigid bodies move, take forces and report contacts, against values worked out by
 * hand. A test places a body, sets its flags, advances the host with Step at 0.02 s a step, then
 * reads the body back. Tests that run a table restart the host for each row, so bodies and gravity
 * from one row cannot reach the next. Contacts are read from a list of strings that the Probe
 * components write into, and both the order and the number of entries count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/object/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/physics/tests/PhysicsFixture.h"
#include "host/physics/tests/Probe.h"

namespace {

using namespace Host;
using PhysicsTest::ExpectNear;
using PhysicsTest::kStep;
using PhysicsTest::Probe;
using Strings = std::vector<std::string>;

class BodyTest : public PhysicsTest::PhysicsFixture {
public:
    // The body gets no collider, so it moves freely until a test adds one through gameObject().
    Rigidbody* Body(const std::string& name, Vector3 at) {
        GameObject* g = Create(name);
        g->transform()->SetPosition(at);
        return g->AddComponent<Rigidbody>();
    }
};

// Fifty steps of 0.02 s make t = 1 s. Under the default gravity the height is 2 + 8 - 9.81 *
// 0.0004 * 50 * 51 / 2 = 4.997, where the continuous formula would give 5.095. The 1e-3 tolerance
// therefore tells the two integration orders apart.
TEST_F(BodyTest, BallisticFlightAfterNSteps) {
    struct Case {
        const char* name;
        bool useGravity, kinematic;
        Vector3 gravity;
    };
    const Case cases[] = {
        {"under the default gravity", true, false, {0, -9.81f, 0}},
        {"under a changed gravity", true, false, {1, -3, 0}},
        {"gravity off: a straight line", false, false, {0, -9.81f, 0}},
        {"kinematic: stays where its transform is", true, true, {0, -9.81f, 0}},
    };
    const Vector3 start{0, 2, 0}, launch{3, 8, -1};
    const int n = 50;
    for (const Case& c : cases) {
        RestartHost();
        // The default is left unset on purpose: those rows then also prove that a fresh host
        // starts with -9.81.
        if (!(c.gravity == Vector3(0, -9.81f, 0))) Physics::SetGravity(c.gravity);
        Rigidbody* shot = Body("Shot", start);
        shot->SetUseGravity(c.useGravity);
        shot->SetIsKinematic(c.kinematic);
        shot->SetVelocity(launch);
        Step(n);
        // The velocity takes each step's gravity before the position moves: after n steps the
        // shot has fallen g dt^2 n(n+1)/2.
        const Vector3 g = c.useGravity ? c.gravity : Vector3::zero();
        const float t = kStep * n;
        const Vector3 expected = c.kinematic ? start : start + launch * t + g * (kStep * kStep * n * (n + 1) / 2.0f);
        ExpectNear(shot->position(), expected, 1e-3f, c.name);
        // A kinematic body keeps the velocity it was given, untouched by gravity, although its
        // position does not follow it.
        ExpectNear(shot->velocity(), c.kinematic ? launch : launch + g * t, 1e-3f, c.name);
    }
}

// Force and Impulse are divided by the mass, Acceleration and VelocityChange are not; Force and
// Acceleration are also scaled by the step. For 4 on 2 kg that gives 0.04, 0.08, 2 and 4 m/s.
TEST_F(BodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        Vector3 velocityAfterOneStep;
    };
    // A 2 kg body without gravity given (4, 0, 0).
    const Case cases[] = {
        {ForceMode::Force, {4.0f / 2.0f * kStep, 0, 0}},
        {ForceMode::Acceleration, {4.0f * kStep, 0, 0}},
        {ForceMode::Impulse, {2, 0, 0}},
        {ForceMode::VelocityChange, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        RestartHost();
        Rigidbody* b = Body("B", {});
        // Gravity would add about -0.2 m/s in y per step and hide the small expected values.
        b->SetUseGravity(false);
        b->SetMass(2.0f);
        b->AddForce({4, 0, 0}, c.mode);
        Step();
        ExpectNear(b->velocity(), c.velocityAfterOneStep, 1e-5f, std::to_string(static_cast<int>(c.mode)));
        Step();  // forces last one step; the velocity keeps
        ExpectNear(b->velocity(), c.velocityAfterOneStep, 1e-5f, std::to_string(static_cast<int>(c.mode)));
    }
    // This body lives in the host of the last row. Its velocity is read without a step, and a
    // kinematic body must show no change even for the mode that ignores mass and time.
    Rigidbody* k = Body("K", {});
    k->SetIsKinematic(true);
    k->AddForce({4, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(k->velocity(), Vector3::zero());
}

// The push fades linearly with the distance from the centre: 1 - 2/10 = 0.8 at 2 m and 1 - 5/10 =
// 0.5 at 5 m with radius 10. The upwards value lowers the point the push is aimed from but not the
// one the fading is measured from: the lifted row keeps 0.8, while the distance from the lowered
// point, 2.83 m, would give 0.72.
TEST_F(BodyTest, ExplosionPushesAwayAndFadesWithDistance) {
    struct Case {
        Vector3 body;
        float radius, upwards;
        Vector3 direction;  // unit, or zero for no push
        float strength;     // share of the full force
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {{2, 0, 0}, 10, 0, {1, 0, 0}, 0.8f},  {{0, 0, -5}, 10, 0, {0, 0, -1}, 0.5f},
        {{2, 0, 0}, 10, 2, {s, s, 0}, 0.8f},   // aimed from 2 m below: lifted at 45 degrees
        {{0, 0, 12}, 10, 0, {0, 0, 0}, 0.0f},  // beyond the radius
        {{0, 0, 12}, 0, 0, {0, 0, 1}, 1.0f},   // radius 0: everywhere, no fading
        {{0, 0, 0}, 10, 0, {0, 1, 0}, 1.0f},   // at the centre: straight up
    };
    for (const Case& c : cases) {
        RestartHost();
        Rigidbody* b = Body("B", c.body);
        b->SetUseGravity(false);
        // VelocityChange shows in the velocity at once, so no step is needed and the mass plays no
        // part.
        b->AddExplosionForce(10.0f, {0, 0, 0}, c.radius, c.upwards, ForceMode::VelocityChange);
        ExpectNear(b->velocity(), c.direction * (10.0f * c.strength), 1e-4f,
                   "body at " + std::to_string(c.body.x) + "," + std::to_string(c.body.z));
    }
}

// Angular velocity is in radians per second: PI * 25 * 0.02 is a quarter turn, which takes forward
// from +z to +x.
TEST_F(BodyTest, SpinTurnsTheBody) {
    Rigidbody* b = Body("B", {});
    b->SetUseGravity(false);
    b->SetAngularVelocity({0, Mathf::PI, 0});  // half a turn per second
    Step(25);                                  // half a second
    ExpectNear(b->transform()->forward(), {1, 0, 0}, 1e-3f, "quarter turn about y");
}

TEST_F(BodyTest, CollisionEnterWhenABodyLandsOnce) {
    Strings events;
    GameObject* ground = Create("Ground");
    ground->AddComponent<Probe>(&events);
    ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});  // top at y = 0.5
    // The ball's underside starts at 1.2 - 0.5 = 0.7, which is 0.2 m above the ground's top. At
    // 0.06 m and more a step it gets there within the first five steps, not on the first.
    Rigidbody* ball = Body("Ball", {0, 1.2f, 0});
    ball->gameObject()->AddComponent<Probe>(&events);
    ball->gameObject()->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->SetVelocity({0, -3, 0});
    Step(5);  // 3 m/s and more: it reaches the ground within 0.1 s
    // One contact gives two entries, one from each side, with the ground's first. ASSERT stops
    // here on a mismatch, since the count below builds on these two.
    ASSERT_EQ(events, (Strings{"Ground<Ball:Collision", "Ball<Ground:Collision"}));
    Step(5);  // still touching: no second enter
    EXPECT_EQ(events.size(), 2u);

    // A body that skips collisions meets nothing, triggers included.
    events.clear();
    // The ghost starts 0.2 m deep in the slab (0.8 - 0.5 = 0.3 against a top at 0.5), so any
    // contact would show up straight away.
    Rigidbody* ghost = Body("Ghost", {3, 0.8f, 0});
    ghost->gameObject()->AddComponent<Probe>(&events);
    ghost->gameObject()->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ghost->SetDetectCollisions(false);
    Step(3);
    EXPECT_EQ(events, Strings{});
    RaycastHit hit;
    // The ray ends at y = 1, short of the ground at 0.5 but past the ghost's top near 1.3. A miss
    // therefore shows that queries skip the ghost as well.
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, Vector3::down(), hit, 4.0f));
}

// Two solid colliders report a touch when at least one of them belongs to a body that is not
// kinematic. With a trigger in the pair, the same overlap arrives as Enter instead of Collision.
TEST_F(BodyTest, WhichSolidPairsReportATouch) {
    // Inside this test the name hides the fixture's Body(), which is why the objects are built by
    // the lambda below.
    enum Body { None, Dynamic, Kinematic };
    struct Case {
        const char* what;
        Body ball, ground;
        bool groundIsTrigger;
        Strings expected;
    };
    const Strings touch = {"Ground<Ball:Collision", "Ball<Ground:Collision"};
    const Case cases[] = {
        {"a moving body on scenery", Dynamic, None, false, touch},
        {"a kinematic body on scenery", Kinematic, None, false, {}},
        {"a kinematic body on a moving one", Kinematic, Dynamic, false, touch},
        {"scenery on scenery", None, None, false, {}},
        {"a moving body in a trigger", Dynamic, None, true, {"Ground<Ball:Enter", "Ball<Ground:Enter"}},
    };
    for (const Case& c : cases) {
        RestartHost();
        Strings events;
        auto make = [&](const char* name, Vector3 at, Body body) {
            GameObject* g = Create(name);
            g->transform()->SetPosition(at);
            g->AddComponent<Probe>(&events);
            if (body != None) {
                auto* rb = g->AddComponent<Rigidbody>();
                // Without gravity nothing drifts: the ball is placed already overlapping the slab,
                // and a single step is enough to report it.
                rb->SetUseGravity(false);
                rb->SetIsKinematic(body == Kinematic);
            }
            return g;
        };
        GameObject* ground = make("Ground", {}, c.ground);
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetSize({10, 1, 10});
        box->SetIsTrigger(c.groundIsTrigger);
        make("Ball", {0, 0.8f, 0}, c.ball)->AddComponent<SphereCollider>();
        Step();
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

// Gravity and the ignored layer pairs are reached through static calls, so they could leak from
// one host into the next. The restart has to bring back the defaults and leave no collider within
// 100 m.
TEST_F(BodyTest, SettingsAndBodiesDoNotOutliveTheirHost) {
    Physics::SetGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(3, 7);
    Body("B", {})->gameObject()->AddComponent<SphereCollider>();
    RestartHost();
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 100.0f).empty());
}

}  // namespace
