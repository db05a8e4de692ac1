/*
 * Checks when overlapping colliders are told of trigger enters, stays and exits, in what order,
 * and to whom. Probes on the objects write what they hear into one shared list as
 * "listener<other:what", and the tests compare that list with an expected one, so delivery order
 * counts as much as content. Moving a transform or flipping a switch sets up a change, and the
 * next physics step reports it; immediate destruction is the exception and delivers exits within
 * the call. Objects are made in a deliberate order, because creation order decides whose events
 * come first. Table-driven tests restart the host for each case, and the callback cases also count
 * the pairs the physics world still holds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/object/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/SphereCollider.h"
#include "host/physics/tests/PhysicsFixture.h"
#include "host/physics/tests/Probe.h"

namespace {

using namespace Host;
using PhysicsTest::Probe;
using Strings = std::vector<std::string>;

// A 2 m trigger box at the origin ("Zone") and a ball of radius 0.5 five metres away ("Hero"),
// both listening; no bodies. One physics step per frame.
class TriggerTest : public PhysicsTest::PhysicsFixture {
public:
    // Shared by the probes, which are given its address. It belongs to the test object, not the
    // world, so a host restart does not empty it.
    Strings events;
    BoxCollider* zone = nullptr;
    SphereCollider* hero = nullptr;

    // The zone is made before the hero, and the older collider hears first: this is why the
    // expected lists put "Zone<Hero" ahead of "Hero<Zone". Swapping the two blocks would turn
    // those lists round.
    void Build() {
        events.clear();
        GameObject* z = Create("Zone");
        z->AddComponent<Probe>(&events);
        zone = z->AddComponent<BoxCollider>();
        zone->SetSize({2, 2, 2});
        zone->SetIsTrigger(true);
        GameObject* h = Create("Hero");
        h->transform()->SetPosition({5, 0, 0});
        h->AddComponent<Probe>(&events);
        hero = h->AddComponent<SphereCollider>();
    }
    // One frame, then a marker, so the expected lists show which step delivered what.
    void Frame() {
        // The marker goes in after the step, so whatever stands before a "|" was delivered during
        // that frame or since the previous marker. A step that delivers nothing still leaves its
        // "|".
        Step();
        events.push_back("|");
    }
    // Goes through the collider, so it needs `hero` to be alive: a script that destroys it has to
    // move it first. Nothing is delivered until the next step.
    void MoveHero(Vector3 p) { hero->transform()->SetPosition(p); }

    // Runs `script` on a fresh host with the two objects built; returns what was delivered.
    Strings Run(const std::function<void(TriggerTest&)>& script) {
        // The restart comes first so that Build makes its objects in the new world and replaces
        // `zone` and `hero`, which a script may have left pointing at destroyed colliders.
        RestartHost();
        Build();
        script(*this);
        return events;
    }
};

// One overlap gives two lines, one per listener, with the older collider's line first.
const Strings kEnter = {"Zone<Hero:Enter", "Hero<Zone:Enter"};
const Strings kStay = {"Zone<Hero:Stay", "Hero<Zone:Stay"};
const Strings kExit = {"Zone<Hero:Exit", "Hero<Zone:Exit"};

// Flattens the parts into one list, so an expected sequence reads frame by frame: {kEnter, kMark,
// kStay, kMark} becomes six strings.
Strings Join(std::initializer_list<Strings> parts) {
    Strings out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
const Strings kMark = {"|"};

TEST_F(TriggerTest, EnterStayExitSequences) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&)> script;
        Strings expected;
    };
    const Case cases[] = {
        {"walking in, staying and walking out",
         [](TriggerTest& t) {
             t.Frame();
             t.MoveHero({0.5f, 0, 0});
             t.Frame();
             t.Frame();
             // The box ends at x = 1 and the ball now starts at 1.6 - 0.5 = 1.1. The second frame
             // after this one shows that an exit is told once.
             t.MoveHero({1.6f, 0, 0});  // 0.1 m clear of the box
             t.Frame();
             t.Frame();
         },
         Join({kMark, kEnter, kMark, kStay, kMark, kExit, kMark, kMark})},
        {"a trigger switched on over a collider already inside enters on the next step",
         [](TriggerTest& t) {
             t.zone->SetEnabled(false);
             t.MoveHero({0, 0, 0});
             t.Frame();
             t.zone->SetEnabled(true);
             // Stands between the switch and the step: the enter is expected after "on", so
             // enabling delivers nothing by itself.
             t.events.push_back("on");
             t.Frame();
             t.Frame();
         },
         Join({kMark, {"on"}, kEnter, kMark, kStay, kMark})},
        {"switching the trigger off exits, on again enters",
         [](TriggerTest& t) {
             t.MoveHero({0, 0, 0});
             t.Frame();
             // Both objects are still active with the collider off, so both hear the exit, unlike
             // the case below where the visitor itself is deactivated.
             t.zone->SetEnabled(false);
             t.Frame();
             t.Frame();
             t.zone->SetEnabled(true);
             t.Frame();
         },
         Join({kEnter, kMark, kExit, kMark, kMark, kEnter, kMark})},
        {"switching off and on between two steps changes nothing",
         [](TriggerTest& t) {
             t.MoveHero({0, 0, 0});
             t.Frame();
             t.zone->SetEnabled(false);
             // The overlap is judged at the step, not at the switch. If disabling ended the pair
             // at once, an exit and a new enter would show here in place of the stay.
             t.zone->SetEnabled(true);
             t.Frame();
         },
         Join({kEnter, kMark, kStay, kMark})},
        {"a deactivated visitor gives the zone its exit",
         [](TriggerTest& t) {
             t.MoveHero({0, 0, 0});
             t.Frame();
             // An inactive object hears nothing, so just the zone's half of the exit is expected.
             // Reactivated in the same place, it enters again and both are told.
             t.hero->gameObject()->SetActive(false);
             t.Frame();
             t.hero->gameObject()->SetActive(true);
             t.Frame();
         },
         Join({kEnter, kMark, {"Zone<Hero:Exit"}, kMark, kEnter, kMark})},
        {"a destroyed visitor gives the zone its exit when it goes",
         [](TriggerTest& t) {
             t.MoveHero({0, 0, 0});
             t.Frame();
             t.world().Destroy(t.hero->gameObject());
             t.Frame();  // the step still sees it; the end of the frame destroys it
             t.Frame();
         },
         Join({kEnter, kMark, kStay, {"Zone<Hero:Exit"}, kMark, kMark})},
        {"destroying the zone's collider at once exits on the visitor at once",
         [](TriggerTest& t) {
             t.MoveHero({0, 0, 0});
             t.Frame();
             // Removes the collider but leaves the zone's object and probe. Even so the zone does
             // not hear of its own collider's end: the one line is the hero's, and it comes before
             // "gone", thus inside this call.
             t.world().DestroyImmediate(t.zone);
             t.events.push_back("gone");
             t.Frame();
         },
         Join({kEnter, kMark, {"Hero<Zone:Exit", "gone"}, kMark})},
        {"a collider added inside the zone enters on the next step",
         [](TriggerTest& t) {
             t.MoveHero({0, 0, 0});
             // The collider goes while the object stays, so Find still reaches it below. The
             // replacement is younger than the zone, as the first one was, and the zone still
             // hears first.
             t.world().DestroyImmediate(t.hero);
             t.Frame();
             t.hero = t.world().Find("Hero")->AddComponent<SphereCollider>();
             t.Frame();
         },
         Join({kMark, kEnter, kMark})},
        {"a solid collider made a trigger while overlapping enters",
         [](TriggerTest& t) {
             t.zone->SetIsTrigger(false);
             t.MoveHero({0, 0, 0});
             t.Frame();  // two solid colliders without a body: nothing to report
             t.zone->SetIsTrigger(true);
             t.Frame();
             // Turned solid again, the pair ends with an exit although nothing has moved, since
             // two solid colliders without a body are not reported.
             t.zone->SetIsTrigger(false);
             t.Frame();
         },
         Join({kMark, kEnter, kMark, kExit, kMark})},
        {"a rotated, scaled zone is tested where its transform puts it",
         [](TriggerTest& t) {
             // 2 m x 2 m x 2 m scaled to 8 m along its own x, which the turn points along world z.
             t.zone->transform()->SetLocalScale({4, 1, 1});
             // The zone now reaches 4 m along world z and 1 m along world x. The ball at z = 3.5
             // is inside, and at x = 3.5 its near side is at 3, well clear. With the scale applied
             // but not the turn, the two answers would be swapped.
             t.zone->transform()->SetEulerAngles({0, 90, 0});
             t.MoveHero({0, 0, 3.5f});
             t.Frame();
             t.MoveHero({3.5f, 0, 0});
             t.Frame();
         },
         Join({kEnter, kMark, kExit, kMark})},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.name;
}

// Runs `react` when the zone hears of an enter or exit (after the zone's probe has noted it).
struct Reaction : Behaviour {
    // Empty until a script sets it, hence the test before each call. It may destroy colliders, the
    // zone's own included, while the step is still delivering events.
    std::function<void(const std::string& what, Collider* other)> react;
    void OnTriggerEnter(Collider* other) override {
        if (react) react("Enter", other);
    }
    void OnTriggerExit(Collider* other) override {
        if (react) react("Exit", other);
    }
};

// An exit is owed just to a surviving side whose collider was part of a pair already told of. Each
// list pins down which lines vanish, which come early from within the callback, and that none
// comes twice.
TEST_F(TriggerTest, CollidersDestroyedAtOnceInsideACallback) {
    // Four listening balls far from the zone, younger than it, so their pairs come in this order.
    struct Case {
        const char* name;
        std::function<void(TriggerTest&, std::map<std::string, SphereCollider*>&, Reaction&)> script;
        Strings expected;
        // Pairs the physics world still holds after the script, so a destroyed collider that left
        // a pair behind shows up even when the events are right.
        std::size_t pairsLeft;
    };
    using Balls = std::map<std::string, SphereCollider*>;
    // Names must be among the four balls made below: operator[] would add a null entry for another
    // name, and the move would go through it.
    const auto moveIn = [](Balls& b, std::initializer_list<const char*> names) {
        for (const char* n : names) b[n]->transform()->SetPosition({0, 0, 0});
    };
    const auto moveOut = [](Balls& b, std::initializer_list<const char*> names) {
        for (const char* n : names) b[n]->transform()->SetPosition({20, 0, 0});
    };
    const Case cases[] = {
        {"the first enter destroys a later visitor whole and the collider of one already inside",
         [&](TriggerTest& t, Balls& b, Reaction& r) {
             moveIn(b, {"Old"});
             t.Frame();
             r.react = [&t, &b](const std::string& what, Collider* other) {
                 if (what != "Enter" || other->name() != "A") return;
                 // C has moved in but nobody has been told yet, so neither an enter nor an exit of
                 // it appears.
                 t.world().DestroyImmediate(b["C"]->gameObject());
                 // Old's enter was told a frame ago, so the zone is owed an exit and gets it
                 // inside this call. That is why "Zone<Old:Exit" stands between the two halves of
                 // A's enter.
                 t.world().DestroyImmediate(b["Old"]);
             };
             moveIn(b, {"A", "B", "C"});
             t.Frame();
             r.react = nullptr;
             moveOut(b, {"A"});
             t.Frame();
         },
         {"Zone<Old:Enter", "Old<Zone:Enter", "|", "Zone<Old:Stay", "Old<Zone:Stay", "Zone<A:Enter", "Zone<Old:Exit",
          "A<Zone:Enter", "Zone<B:Enter", "B<Zone:Enter", "|", "Zone<A:Exit", "A<Zone:Exit", "Zone<B:Stay",
          "B<Zone:Stay", "|"},
         1},
        {"the first enter destroys the zone: only the visitor that heard its enter hears the exit",
         [&](TriggerTest& t, Balls& b, Reaction& r) {
             moveIn(b, {"Old"});
             t.Frame();
             r.react = [&t](const std::string& what, Collider* other) {
                 // Runs after the zone has heard A's enter and before A has. A therefore hears
                 // nothing, B and C are not mentioned, and Old alone gets an exit. The reaction
                 // survives, as just the collider is destroyed.
                 if (what == "Enter" && other->name() == "A") t.world().DestroyImmediate(t.zone);
             };
             moveIn(b, {"A", "B", "C"});
             t.Frame();
             t.Frame();
         },
         {"Zone<Old:Enter", "Old<Zone:Enter", "|", "Zone<Old:Stay", "Old<Zone:Stay", "Zone<A:Enter", "Old<Zone:Exit",
          "|", "|"},
         0},
        {"an exit destroys a visitor whose exit is due: the zone still hears it",
         [&](TriggerTest& t, Balls& b, Reaction& r) {
             moveIn(b, {"Old", "A"});
             t.Frame();
             r.react = [&t, &b](const std::string& what, Collider* other) {
                 // Both exits are due in this step. Destroying A brings the zone's line for it
                 // forward, ahead of Old's own half, and A's half is dropped. The further frame
                 // shows the exit is not told again.
                 if (what == "Exit" && other->name() == "Old") t.world().DestroyImmediate(b["A"]);
             };
             moveOut(b, {"Old", "A"});
             t.Frame();
             t.Frame();
         },
         {"Zone<Old:Enter", "Old<Zone:Enter", "Zone<A:Enter", "A<Zone:Enter", "|", "Zone<Old:Exit", "Zone<A:Exit",
          "Old<Zone:Exit", "|", "|"},
         0},
    };
    for (const Case& c : cases) {
        RestartHost();
        Build();
        auto* reaction = zone->gameObject()->AddComponent<Reaction>();
        Balls balls;
        // This order of making decides the order of events; the map serves for lookup. The balls
        // share one spot at x = 20, but solid colliders without bodies form no pair: the last case
        // ends with three of them there and a count of 0.
        for (const char* n : {"Old", "A", "B", "C"}) {
            GameObject* g = Create(n);
            g->transform()->SetPosition({20, 0, 0});
            g->AddComponent<Probe>(&events);
            balls[n] = g->AddComponent<SphereCollider>();
        }
        c.script(*this, balls, *reaction);
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_EQ(PhysicsWorld::Current()->PairCount(), c.pairsLeft) << c.name;
    }
}

// Arrival order differs from age on purpose, so a list kept in order of arrival would fail.
TEST_F(TriggerTest, SeveralVisitorsComingAndGoingAreToldInTheOrderTheyWereMade) {
    Build();
    std::vector<SphereCollider*> visitors;
    for (const char* name : {"Ann", "Bo", "Cy"}) {
        GameObject* v = Create(name);
        // Places them at heights 3, 6 and 9, clear of the zone, the hero and one another. `place`
        // uses the same formula from the index to send a visitor back.
        v->transform()->SetPosition({5, 3.0f * static_cast<float>(visitors.size() + 1), 0});
        v->AddComponent<Probe>(&events);
        visitors.push_back(v->AddComponent<SphereCollider>());
    }
    const auto place = [&](std::size_t visitor, bool inside) {
        visitors[visitor]->transform()->SetPosition(inside ? Vector3{0, 0, 0}
                                                           : Vector3{5, 3.0f * static_cast<float>(visitor + 1), 0});
    };
    const auto told = [](const char* visitor, const char* what) {
        return Strings{std::string("Zone<") + visitor + ":" + what, std::string(visitor) + "<Zone:" + what};
    };
    // The last made comes first, the first made second, the middle one last; then they leave.
    place(2, true);
    Frame();
    place(0, true);
    Frame();
    place(1, true);
    Frame();
    place(0, false);
    Frame();
    place(2, false);
    Frame();
    // Within a step, exits come first: Cy's exit precedes Bo's stay though Bo is older. Enters and
    // stays then follow together by age, so Ann's enter comes before the stay of Cy, who was
    // already inside.
    EXPECT_EQ(events, Join({told("Cy", "Enter"), kMark,                                           //
                            told("Ann", "Enter"), told("Cy", "Stay"), kMark,                      //
                            told("Ann", "Stay"), told("Bo", "Enter"), told("Cy", "Stay"), kMark,  //
                            told("Ann", "Exit"), told("Bo", "Stay"), told("Cy", "Stay"), kMark,   //
                            told("Cy", "Exit"), told("Bo", "Stay"), kMark}));
    EXPECT_EQ(PhysicsWorld::Current()->PairCount(), 1u);
}

TEST_F(TriggerTest, ChildCollidersMoveWithTheirParent) {
    Build();
    // Takes away the collider and leaves the Hero object as a bare parent. From here the object is
    // looked up by name, since `hero` no longer points to a live collider.
    world().DestroyImmediate(hero);
    GameObject* hand = Create("Hand");
    hand->transform()->SetParent(world().Find("Hero")->transform(), false);
    hand->transform()->SetLocalPosition({0, 0, 3});
    hand->AddComponent<Probe>(&events);
    auto* capsule = hand->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(1.0f);
    capsule->SetIsTrigger(true);
    // A first step with the hand at (5, 0, 3), so that the enter below can come only from noticing
    // the parent's move. With the hero at z = -3 the hand is at the origin. Its own probe hears
    // the enter; the parent's probe does not.
    Frame();
    // The hero walks so that its hand reaches the zone.
    world().Find("Hero")->transform()->SetPosition({0, 0, -3});
    Frame();
    EXPECT_EQ(events, (Strings{"|", "Zone<Hand:Enter", "Hand<Zone:Enter", "|"}));
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichPairsMeet) {
    struct Case {
        int zoneLayer, heroLayer;
        // `ignored` is applied first, then `restored` is switched back on. The last case restores
        // {4, 0} after ignoring {0, 4}, so it passes only if both orders name the same entry.
        std::vector<std::pair<int, int>> ignored, restored;
        bool meets;
    };
    const Case cases[] = {
        {0, 0, {}, {}, true},
        {0, 4, {{0, 4}}, {}, false},
        {4, 0, {{0, 4}}, {}, false},  // the matrix is symmetric
        {4, 4, {{0, 4}}, {}, true},
        {8, 8, {{8, 8}}, {}, false},
        {0, 4, {{0, 4}}, {{4, 0}}, true},
    };
    for (const Case& c : cases) {
        RestartHost();
        Build();
        for (auto [a, b] : c.ignored) Physics::IgnoreLayerCollision(a, b);
        for (auto [a, b] : c.restored) Physics::IgnoreLayerCollision(a, b, false);
        // Asks with the hero's layer first, the reverse of how most cases ignore them, which
        // checks the symmetry on the reading side too.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.heroLayer, c.zoneLayer), !c.meets);
        zone->gameObject()->SetLayer(c.zoneLayer);
        hero->gameObject()->SetLayer(c.heroLayer);
        MoveHero({0, 0, 0});
        Step();
        EXPECT_EQ(events, c.meets ? kEnter : Strings{}) << c.zoneLayer << "/" << c.heroLayer;
    }

    // Ignoring the layers of a pair that overlaps ends it.
    RestartHost();
    Build();
    MoveHero({0, 0, 0});
    Step();
    Physics::IgnoreLayerCollision(0, 0);
    // Cleared after the layers are ignored, not before: the exit has to come from the next step,
    // and one delivered by the call itself would be lost here and fail the test.
    events.clear();
    Step();
    EXPECT_EQ(events, kExit);
}

// Without bodies, a mesh and a ball are reported when at least one is a trigger, whichever it is.
TEST_F(TriggerTest, TriggersMeetMeshColliders) {
    // A ground of two triangles ("Mesh", 10 m square at y = 0 before its scale) and a ball of 0.5 m
    // ("Ball") put at each height in turn, one a trigger; a surface is met where a triangle is touched.
    struct Case {
        const char* what;
        bool meshIsTrigger, ballIsTrigger;
        Vector3 scale;
        float x;  // where the ball goes up and down
        int ballLayer;
        std::vector<bool> meets;  // at heights 3, 0.4, 0.2, -0.3, 3
    };
    // With a radius of 0.5 the ball touches y = 0 at 0.4 and 0.2, and at -0.3 too, where its
    // centre is already below the surface. This gives enter, stay, stay, exit.
    const std::vector<bool> through = {false, true, true, true, false};
    const std::vector<bool> never = {false, false, false, false, false};
    // The ground ends at x = 5, so a ball at 6 is 1 m from it and misses; scaled by 2 it ends at
    // 10 and a ball at 8 meets it. Squashing y changes nothing, as all its corners have y = 0.
    const Case cases[] = {
        {"a trigger ball through a ground", false, true, Vector3::one(), 0, 0, through},
        {"a ball through a trigger ground", true, false, Vector3::one(), 0, 0, through},
        {"beyond the ground's edge", false, true, Vector3::one(), 6, 0, never},
        {"beyond the edge of the unscaled ground, on the scaled one", false, true, {2, 1, 2}, 8, 0, through},
        {"a ground scaled flat", false, true, {1, 0.1f, 1}, 0, 0, through},
        {"on a layer the ground's ignores", false, true, Vector3::one(), 0, 9, never},
        {"neither a trigger", false, false, Vector3::one(), 0, 0, never},
    };
    const float heights[] = {3, 0.4f, 0.2f, -0.3f, 3};
    for (const Case& c : cases) {
        RestartHost();
        // Needed here because Build, which otherwise empties the list, is not called.
        events.clear();
        Physics::IgnoreLayerCollision(0, 9);
        GameObject* m = Create("Mesh");
        m->transform()->SetLocalScale(c.scale);
        m->AddComponent<Probe>(&events);
        auto* mesh = m->AddComponent<MeshCollider>();
        mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
        mesh->SetIsTrigger(c.meshIsTrigger);
        GameObject* b = Create("Ball");
        b->SetLayer(c.ballLayer);
        b->AddComponent<Probe>(&events);
        auto* ball = b->AddComponent<SphereCollider>();
        ball->SetRadius(0.5f);
        ball->SetIsTrigger(c.ballIsTrigger);
        Strings expected;
        // Whether the ball touched at the previous height. Together with `now` it picks the event:
        // touching now is a stay or an enter, touching only before is an exit, and neither adds
        // just the marker.
        bool in = false;
        for (std::size_t i = 0; i < std::size(heights); ++i) {
            b->transform()->SetPosition({c.x, heights[i], 0});
            Frame();
            const bool now = c.meets[i];
            if (now || in) {
                const char* what = now ? (in ? "Stay" : "Enter") : "Exit";
                expected.push_back(std::string("Mesh<Ball:") + what);
                expected.push_back(std::string("Ball<Mesh:") + what);
            }
            expected.push_back("|");
            in = now;
        }
        EXPECT_EQ(events, expected) << c.what;
    }
}

// An empty collider has to be ignored by steps and queries alike, and come to life once its size
// is mended.
TEST_F(TriggerTest, DegenerateCollidersAreEmptyWithOneWarning) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> add;
        std::function<void(Collider*)> mend;
    };
    const Case cases[] = {
        {"sphere of radius 0", [](GameObject* g) { return g->AddComponent<SphereCollider>(); },
         [](Collider* c) { static_cast<SphereCollider*>(c)->SetRadius(0.5f); }},
        {"capsule of negative height",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetHeight(-1.0f);
             return c;
         },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->SetHeight(1.0f); }},
        {"flat box", [](GameObject* g) { return g->AddComponent<BoxCollider>(); },
         [](Collider* c) {
             static_cast<BoxCollider*>(c)->SetSize({1, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        RestartHost();
        Build();
        MoveHero({0, 0, 0});
        // Removes the good box and keeps the Zone object with its probe for the bad collider. No
        // step has run since the hero moved in, so no enter was told and no exit is owed.
        world().DestroyImmediate(zone);
        Collider* bad = c.add(world().Find("Zone"));
        // Spoils the sphere and the box; the capsule already got its negative height in `add`, so
        // neither cast matches it.
        if (auto* s = dynamic_cast<SphereCollider*>(bad)) s->SetRadius(0.0f);
        if (auto* b = dynamic_cast<BoxCollider*>(bad)) b->SetSize({1, 0, 1});
        bad->SetIsTrigger(true);
        logs().Clear();
        // Three steps and a count of one below: the warning is not repeated at each step.
        Step(3);
        EXPECT_EQ(events, Strings{}) << c.name;
        EXPECT_EQ(logs().Count("treated as empty", LogType::Warning), 1) << c.name;
        const auto found = Physics::OverlapSphere({0, 0, 0}, 5.0f);
        EXPECT_EQ(found, std::vector<Collider*>{hero}) << c.name;
        // An empty collider has no surface to be near, so the point asked about comes back
        // unchanged.
        EXPECT_EQ(bad->ClosestPoint({3, 0, 0}), Vector3(3, 0, 0)) << c.name;
        c.mend(bad);
        Step();
        // The new collider is the younger of the pair, so the hero hears first.
        EXPECT_EQ(events, (Strings{"Hero<Zone:Enter", "Zone<Hero:Enter"})) << c.name;
    }
}

TEST_F(TriggerTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    struct Thrower : Behaviour {
        void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
    };
    Build();
    zone->gameObject()->AddComponent<Thrower>();
    GameObject* z = zone->gameObject();
    z->AddComponent<Probe>(&events);  // after the thrower
    MoveHero({0, 0, 0});
    Step();
    EXPECT_TRUE(logs().Contains("boom"));
    // The zone's object holds a probe, the thrower and a second probe, in that order. Two
    // "Zone<Hero:Enter" lines mean the probe after the throw still ran, and the last line that the
    // hero was told as well.
    EXPECT_EQ(events, (Strings{"Zone<Hero:Enter", "Zone<Hero:Enter", "Hero<Zone:Enter"}));
}

}  // namespace
