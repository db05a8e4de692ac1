// The enemies' special attacks: the Giant's smash with its cooldown, volume, range fallback,
// knockback and time-out; the Mage's retreat, its end and its failure, and its cast pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Script/Game/Camera/CameraPatchNumbers.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Behaviour/GiantSmashCollider.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/MapFixture.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/SphereCollider.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::UnitState;
namespace PatchNo = Brask::HotFix::PatchNo;

// The clips of a special enemy: "AttackIndex" 1 or 2 leads to a melee (or cast) clip, 3 to the
// smash clip with its three events; either may be left out.
struct Clips {
    // The attack event fires halfway through, at 0.25 s for this length.
    float attackLength = 0.5f;
    std::string attackEvent = "OnAttackDamage";
    // Without it the controller has no smash state, and setting "AttackIndex" to 3 starts no clip.
    bool smash = true;
    float smashLength = 0.8f;
};

// Builds Giants and Mages from one table row, with animator controllers assembled in code, so that
// a test decides when the attack events fire. A test lays the ground, places the hero, creates the
// enemy and then steps frames or calls the event methods itself.
class SpecialAttackTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        EnemyExcelItem row;
        row.ID = 1;
        // The base of the expected damage: a smash deals 200 %, so 16 with this attack.
        row.Enemy_Attrack = 8;
        row.Enemy_HP = 60;
        row.Walk_Speed = 2;
        row.Alert_Dis_MC = 12;
        row.Attack_Dis_MC = 4;  // within reach of a smash (3.5)
        AddEnemyTable(row);
        Create("Pools")->AddComponent<ObjectPoolManager>();
    }
    // The box is 1 high and centred at -0.5, which puts its top at height 0, where the characters
    // are placed.
    void Ground(Host::Vector3 size = {80, 1, 80}) {
        Create("Ground")->AddComponent<Host::NavMeshGeometry>()->AddBox({0, -0.5f, 0}, size);
    }
    // Idle leads to Attack for index 1 or 2 and, if wanted, to Smash for index 3; both return to
    // Idle when their clip has run out. Clips thus fixes the time of each event.
    static std::shared_ptr<Host::AnimatorController> Controller(const Clips& c) {
        auto controller = std::make_shared<Host::AnimatorController>();
        using T = Host::AnimatorControllerParameterType;
        controller->parameters = {{.name = "MoveSpeed", .type = T::Float}, {.name = "SkipBorn", .type = T::Bool},
                                  {.name = "AttackIndex", .type = T::Int}, {.name = "HitIndex", .type = T::Int},
                                  {.name = "IsDead", .type = T::Bool},     {.name = "Die", .type = T::Trigger}};
        const auto clip = [](std::string name, float length, std::vector<std::pair<float, std::string>> events) {
            Host::AnimatorState st;
            st.name = std::move(name);
            st.length = length;
            // Tests wait for the "Attack" tag to know that a clip is really playing, so everything
            // but Idle carries it, the smash included.
            st.tag = st.name == "Idle" ? "" : "Attack";
            st.loop = st.name == "Idle";
            for (auto& [at, fn] : events) {
                Host::AnimationEvent e;
                e.time = at;
                e.functionName = fn;
                st.events.push_back(e);
            }
            return st;
        };
        const auto when = [](std::string from, std::string to, int index) {
            Host::AnimatorStateTransition t;
            t.from = std::move(from);
            t.to = std::move(to);
            // Index 0 stands for no condition: the transition waits for the end of the clip. Other
            // values become a test of "AttackIndex".
            if (index == 0) {
                t.hasExitTime = true;
            } else {
                t.conditions.push_back({"AttackIndex", Host::AnimatorConditionMode::Equals, static_cast<float>(index)});
            }
            return t;
        };
        Host::AnimatorControllerLayer l;
        l.name = "Base";
        l.states.push_back(clip("Idle", 1, {}));
        l.states.push_back(clip("Attack", c.attackLength, {{c.attackLength / 2, c.attackEvent}}));
        l.transitions = {when("Idle", "Attack", 1), when("Idle", "Attack", 2), when("Attack", "Idle", 0)};
        if (c.smash) {
            // Events are placed as fractions of the clip: at 0.8 s long, the rotation locks at
            // 0.08, the blow lands at 0.32 and the rotation unlocks at 0.56.
            const float n = c.smashLength;
            l.states.push_back(clip(
                "Smash", n,
                {{n * 0.1f, "OnSmashRotationLock"}, {n * 0.4f, "OnSmashDamage"}, {n * 0.7f, "OnSmashRotationUnlock"}}));
            l.transitions.push_back(when("Idle", "Smash", 3));
            l.transitions.push_back(when("Smash", "Idle", 0));
        }
        // The layer is copied in, so its states and transitions have to be complete by now.
        controller->layers.push_back(l);
        return controller;
    }
    // An enemy of table row 1 and `kind` at `at`; `tune` sets its fields before it is created.
    EnemyBehaviour* Special(EnemyType kind, Host::Vector3 at, const Clips& clips = {}, bool agent = true,
                            const std::function<void(Host::GameObject&, EnemyBehaviour&)>& tune = {}) {
        // The object's name turns up in the enemy's log lines, and a test looks for "Mage" there.
        Host::GameObject* g = Create(kind == EnemyType::Mage ? "Mage" : "Giant");
        // Kept inactive while the parts are added, so that the controller, the kind and the
        // changes made by tune are set before the enemy wakes.
        g->SetActive(false);
        g->transform()->SetPosition(at);
        auto* stats = g->AddComponent<Attribute>();
        g->AddComponent<Host::Animator>()->SetRuntimeAnimatorController(Controller(clips));
        // Without an agent the enemy stays where it was put, which the damage test relies on.
        if (agent) g->AddComponent<Host::NavMeshAgent>();
        g->AddComponent<Host::CapsuleCollider>();
        auto* enemy = g->AddComponent<EnemyBehaviour>();
        enemy->SetEnemyKind(kind);
        // An empty function would throw if called, so the default is skipped.
        if (tune) tune(*g, *enemy);
        FinishEnemy(g, stats);
        return enemy;
    }
    // The hero at `at`, with a body the smash volume can meet.
    PlayerBehaviour* HeroAt(Host::Vector3 at) {
        PlayerBehaviour* hero = Hero(at);
        // High enough to outlive many hits; damage then reads as the difference from 10000. The
        // maximum is raised before the health.
        hero->Unit()->attribute->SetHealthMax(10000);
        hero->Unit()->attribute->SetHealth(10000);
        hero->gameObject()->SetTag("Player");
        hero->gameObject()->AddComponent<Host::SphereCollider>()->SetRadius(0.3f);
        return hero;
    }
    static float HealthOf(Behaviour* b) { return b->Unit()->attribute->Health(); }
    // One recorded call whose float arguments are `expected`.
    static void ExpectArgs(const std::vector<std::vector<float>>& calls, std::vector<float> expected) {
        // Insists on exactly one call, so the callers also prove that nothing fired twice. An
        // ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(calls[0][i], expected[i], 1e-5f) << i;
    }
    // Steps 0.1 s frames until `done`, at most `seconds`; false when it never came.
    bool Until(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each step, so one that already holds costs no frame.
        for (float t = 0; t < seconds; t += 0.1f) {
            if (done()) return true;
            Step();
        }
        // Covers the last step of the loop, whose outcome has not been looked at yet.
        return done();
    }
};

// ---- the Giant ----

TEST(KnockbackDirectionTest, PointsFromTheGiantToTheHeroIncludingHeightAndIsZeroWhereTheyMeet) {
    struct Case {
        Host::Vector3 giant, hero, expected;
    };
    // In the second row the offset is (0, 3, 4) with length 5, giving (0, 0.6, 0.8), so a height
    // difference lifts the push. In the last row the two are a millionth apart, which counts as
    // meeting and gives zero instead of a unit vector.
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {1, 0, 0}},
        {{0, -3, 0}, {0, 0, 4}, {0, 0.6f, 0.8f}},
        {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
        {{0, 0, 0}, {0.000001f, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Host::Vector3 d = GiantSmashCollider::KnockbackDirection(c.giant, c.hero);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(d.z, c.expected.z, 1e-5f);
    }
}

TEST_F(SpecialAttackTest, TheFirstSmashStartsAtOnceWithinThreeAndAHalfAndTheNextNotBeforeFiveSecondsAfterItLanded) {
    Ground();
    struct Case {
        float distance;
        bool smashes;
    };
    // One distance on each side of 3.5. Both are inside the normal attack distance of 4, so at 3.6
    // the Giant still strikes but does not smash.
    for (const Case c : {Case{3.4f, true}, Case{3.6f, false}}) {
        PlayerBehaviour* hero = HeroAt({c.distance, 0, 0});
        EnemyBehaviour* giant = Special(EnemyType::Giant, {});
        std::vector<float> starts, landings;
        bool was = false, attacking = false;
        // Starts from the value the Giant has before it has landed anything, so the first change
        // seen below is the first landing.
        float landed = giant->LastSmashTime();
        // 130 frames of 0.1 s make 13 s, enough for a first smash, the cooldown of 5 s and a
        // second one.
        for (int i = 0; i < 130; ++i) {
            Step();
            // The hero holds its place against the knockbacks.
            hero->transform()->SetPosition({c.distance, 0, 0});
            // The Giant is put back as well, so the distance under test stays the same in every
            // frame.
            giant->transform()->SetPosition({});
            // Records the change from not smashing to smashing, once per smash. The flag is
            // updated right after, so the order of these two lines matters.
            if (giant->IsPerformingSmash() && !was) starts.push_back(Host::Time::time());
            was = giant->IsPerformingSmash();
            // The inner assignment also remembers the new time, so a landing is listed once and
            // not again in each later frame.
            if (giant->LastSmashTime() != landed) landings.push_back(landed = giant->LastSmashTime());
            // Every other attack is a normal strike.
            if (giant->IsAttacking() && !attacking && !giant->IsPerformingSmash()) {
                EXPECT_TRUE(giant->CurrentAttackIndex() == 1 || giant->CurrentAttackIndex() == 2);
            }
            attacking = giant->IsAttacking();
        }
        if (!c.smashes) {
            EXPECT_TRUE(starts.empty());
            EXPECT_LT(HealthOf(hero), 10000);  // normal strikes only
        } else {
            ASSERT_GE(starts.size(), 2u);
            ASSERT_GE(landings.size(), 2u);
            EXPECT_LE(starts[0], 0.2f + 1e-4f);  // the first active frame
            for (std::size_t k = 1; k < starts.size(); ++k) {
                // Start k is compared with landing k - 1: the cooldown counts from the blow, not
                // from the start of the earlier smash. The small slack absorbs float rounding.
                EXPECT_GE(starts[k] - landings[k - 1], 5 - 1e-3f) << k;
                EXPECT_LE(starts[k] - landings[k - 1], 6.6f) << k;  // not held back longer than a strike
            }
        }
        // Both must be gone before the next distance is tried, and the Step carries the removal
        // out.
        world().Destroy(giant->gameObject());
        world().Destroy(hero->gameObject());
        Step();
    }
}

TEST_F(SpecialAttackTest, TheVolumeHitsTheHeroOnceAnOpeningWithTheSetUpAttackTheFallbackWithTheLandingOne) {
    Ground();
    PlayerBehaviour* hero = HeroAt({1, 0, 0});
    Host::GameObject* holder = nullptr;
    // With neither a smash clip nor an agent, the Giant stays at the origin and a blow lands when
    // the test calls OnSmashDamage.
    EnemyBehaviour* giant =
        Special(EnemyType::Giant, {}, {.smash = false}, false, [&](Host::GameObject& g, EnemyBehaviour& e) {
            holder = CreateChild("Smash", &g);
            holder->AddComponent<Host::SphereCollider>()->SetRadius(2);
            // Set while the Giant is still inactive; the volume is prepared from this object when
            // it wakes.
            e.giantSmashColliderObject = holder;
        });
    Step();  // awake
    GiantSmashCollider* volume = giant->SmashVolume();
    ASSERT_NE(volume, nullptr);
    EXPECT_FLOAT_EQ(volume->BaseDamage(), 8);
    EXPECT_FALSE(volume->IsOpen());
    EXPECT_TRUE(volume->SmashCollider()->isTrigger());
    giant->Unit()->attribute->SetAttack(20);  // after set-up: the volume keeps 8

    // Created before the first blow, so that it sees the knockback, the shake and the vibration.
    CallRecorder calls;
    giant->OnSmashDamage();
    EXPECT_TRUE(volume->IsOpen());
    EXPECT_TRUE(giant->SmashCompleted());
    EXPECT_FLOAT_EQ(giant->LastSmashTime(), Host::Time::time());
    Step(1, 0.05f);
    // 8 × 200 % = 16. Had the volume used the later attack of 20, the loss would be 40.
    EXPECT_FLOAT_EQ(HealthOf(hero), 10000 - 16);
    // Out and back in while it is open: no second hit.
    hero->transform()->SetPosition({6, 0, 0});
    // At 6 the hero is well clear of the volume's radius of 2 plus its own 0.3.
    Step(1, 0.05f);
    hero->transform()->SetPosition({1, 0, 0});
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(HealthOf(hero), 10000 - 16);
    // Makes five frames of 0.05 s since the blow: by 0.25 s the volume has closed by itself.
    Step(2, 0.05f);
    EXPECT_FALSE(volume->IsOpen());
    // One knockback for the whole opening, although the hero entered the volume twice.
    ExpectArgs(calls.FloatArgs(PatchNo::PlayerBehaviour_ApplyKnockback), {12, 0.48f});
    ExpectArgs(calls.FloatArgs(PatchNo::LensrigCameraController_Shake), {0.25f, 0.6f});
    EXPECT_EQ(calls.Only({PatchNo::VibrationManager_TriggerHeavy}).size(), 1u);
    // A new opening may hit again.
    hero->transform()->SetPosition({1, 0, 0});
    giant->OnSmashDamage();
    Step(1, 0.05f);
    // A second hit of 16 on top of the first: each opening starts with no memory of whom it has
    // hit.
    EXPECT_FLOAT_EQ(HealthOf(hero), 10000 - 32);

    // The range fallback takes the attack at landing: 20 × 200 %.
    calls.Clear();
    // No smash object is given, so this Giant takes the fallback that measures distance.
    EnemyBehaviour* bare = Special(EnemyType::Giant, {0, 0, 10}, {.smash = false}, false);
    Step();
    EXPECT_TRUE(logs().Contains("[Giant] 巨人铁球碰撞器对象未配置，将使用原有范围检测"));
    bare->Unit()->attribute->SetAttack(20);
    hero->Unit()->attribute->ReLife();
    hero->transform()->SetPosition({0, 0, 16});  // beyond its reach of 5: nothing
    bare->SetCurrentTarget(hero, false);
    bare->OnSmashDamage();
    EXPECT_FLOAT_EQ(HealthOf(hero), 10000);
    // A blow that reaches nobody does not count as a completed smash.
    EXPECT_FALSE(bare->SmashCompleted());
    hero->transform()->SetPosition({0, 0, 13});
    bare->OnSmashDamage();
    // At 3 units the hero is within reach. The attack of 20 set after the start counts here,
    // unlike with the volume: 20 × 200 % = 40.
    EXPECT_FLOAT_EQ(HealthOf(hero), 10000 - 40);
    EXPECT_TRUE(bare->SmashCompleted());
    EXPECT_FLOAT_EQ(bare->LastSmashTime(), Host::Time::time());
    ExpectArgs(calls.FloatArgs(PatchNo::PlayerBehaviour_ApplyKnockback), {12, 0.48f});
    // The fallback knocks back with the same values as the volume but shakes the camera with its
    // own.
    ExpectArgs(calls.FloatArgs(PatchNo::LensrigCameraController_Shake), {3, 3});
    // The hero is pushed away from the Giant, along +z.
    StepSeconds(0.6f);
    // The hero stood at 13, so it has been moved by more than 1.
    EXPECT_GT(hero->transform()->position().z, 14);
    EXPECT_NEAR(hero->transform()->position().x, 0, 1e-3f);
}

TEST_F(SpecialAttackTest, ASmashWhoseClipNeverEndsItIsClearedAfterTwoAndAHalfSeconds) {
    Ground();
    HeroAt({3, 0, 0});
    EnemyBehaviour* giant = Special(EnemyType::Giant, {}, {.smash = false});  // "AttackIndex" 3 leads nowhere
    Step();
    ASSERT_TRUE(giant->IsPerformingSmash());
    ASSERT_EQ(giant->CurrentAttackIndex(), 3);
    // The agent is held still for as long as the smash lasts.
    EXPECT_FLOAT_EQ(giant->NavAgent()->speed(), 0);
    const float started = Host::Time::time();
    // Asserts in each frame that the smash still holds up to about 2.35 s; the 0.3 s that follow
    // carry it past 2.5. Together they bracket the time-out within a few 0.1 s frames.
    while (Host::Time::time() - started < 2.35f) {
        Step();
        ASSERT_TRUE(giant->IsPerformingSmash()) << Host::Time::time() - started;
    }
    StepSeconds(0.3f);
    EXPECT_FALSE(giant->IsPerformingSmash());
    EXPECT_EQ(giant->CurrentState(), State::Idle);
    // The general reset of a stuck attack logs this line; its absence shows that the smash's own
    // time-out did the clearing.
    EXPECT_FALSE(logs().Contains("[Enemy] Force resetting attack state"));
    EXPECT_FLOAT_EQ(giant->Unit()->attribute->MoveSpeed(), 2);
}

// ---- the Mage ----

TEST_F(SpecialAttackTest, AMageRetreatsAtOnceWithinFourUnlessACastIsUnderWayThenWhenItEnds) {
    Ground();
    // At once.
    PlayerBehaviour* hero = HeroAt({3.5f, 0, 0});
    EnemyBehaviour* mage =
        Special(EnemyType::Mage, {}, {.attackLength = 2, .attackEvent = "OnCastStart", .smash = false});
    Step();
    EXPECT_TRUE(mage->IsRetreating());
    // The hero stands on the +x side, so the retreat point has to have a negative x.
    EXPECT_LT(mage->RetreatTargetPosition().x, -2);  // away from the hero
    // Retreating uses a speed of its own, faster than the walk speed of 2 from the table.
    EXPECT_FLOAT_EQ(mage->NavAgent()->speed(), 3.5f);
    world().Destroy(mage->gameObject());

    // A cast under way finishes first.
    hero->transform()->SetPosition({6.5f, 0, 20});
    mage = Special(EnemyType::Mage, {0, 0, 20}, {.attackLength = 2, .attackEvent = "OnCastStart", .smash = false});
    // Waits for the clip itself, so the hero comes close during a cast and not merely after one
    // was requested. From 6.5 the Mage can cast without having to retreat.
    ASSERT_TRUE(Until([&] { return mage->Unit()->animator->GetCurrentAnimatorStateInfo(0).IsTag("Attack"); }, 3));
    hero->transform()->SetPosition({3.5f, 0, 20});
    // Half a second into a clip of 2 s: the wish to retreat is noted but has to wait.
    StepSeconds(0.5f);
    EXPECT_TRUE(mage->NeedRetreatAfterAttack());
    EXPECT_FALSE(mage->IsRetreating());
    // 2.1 s since the hero came close, so the clip has ended. The noted wish is then acted on and
    // cleared.
    StepSeconds(1.6f);
    EXPECT_TRUE(mage->IsRetreating());
    EXPECT_FALSE(mage->NeedRetreatAfterAttack());
}

TEST_F(SpecialAttackTest, ARetreatEndsAfterThreeSecondsEvenShortOfItsPoint) {
    Ground();
    PlayerBehaviour* hero = HeroAt({4.5f, 0, 0});
    // At 0.05 units per second the Mage covers about 0.15 in 3 s, so it cannot reach its point and
    // only the time limit can end the retreat.
    EnemyBehaviour* mage = Special(EnemyType::Mage, {}, {.smash = false}, true,
                                   [](Host::GameObject&, EnemyBehaviour& e) { e.retreatSpeed = 0.05f; });
    Step();
    ASSERT_TRUE(mage->IsRetreating());
    const float started = Host::Time::time();
    hero->transform()->SetPosition({5.5f, 0, 0});  // no longer too close, not yet comfortable
    ASSERT_TRUE(Until([&] { return !mage->IsRetreating(); }, 5));
    // The tolerance allows for the 0.1 s frames in which Until looks.
    EXPECT_NEAR(Host::Time::time() - started, 3, 0.15f);
    EXPECT_GT(Host::Vector3::Distance(mage->transform()->position(), mage->RetreatTargetPosition()), 0.5f);
}

TEST_F(SpecialAttackTest, WithEveryRetreatPointOffTheMeshTheMageWarnsAndCastsWhereItStands) {
    Ground({4, 1, 4});  // an island: every retreat point lies more than 5 m off it
    PlayerBehaviour* hero = HeroAt({6.5f, 0, 0});
    auto fireball =
        std::make_shared<Host::Template>(nlohmann::json{{"name", "Fireball"}, {"components", {{{"type", "Bullet"}}}}});
    EnemyBehaviour* mage =
        Special(EnemyType::Mage, {}, {.attackLength = 1, .attackEvent = "OnCastStart", .smash = false}, true,
                [&](Host::GameObject&, EnemyBehaviour& e) {
                    // A large preferred distance pushes the retreat points far out, while the
                    // island ends 2 units from its centre.
                    e.preferredDistance = 12;
                    e.projectilePrefab = fireball;
                });
    // The cast has to start while the hero is still at 6.5; moving it to 3.5 then makes the Mage
    // look for a retreat it cannot find.
    ASSERT_TRUE(Until([&] { return mage->Unit()->animator->GetCurrentAnimatorStateInfo(0).IsTag("Attack"); }, 3));
    CallRecorder calls;
    hero->transform()->SetPosition({3.5f, 0, 0});
    const Host::Vector3 stood = mage->transform()->position();
    StepSeconds(8);
    EXPECT_TRUE(logs().Contains("[法师撤退] Mage 无法找到后退路径，站在原地攻击"));
    EXPECT_FALSE(mage->IsRetreating());
    EXPECT_LT(Host::Vector3::Distance(mage->transform()->position(), stood), 0.05f);
    // The cast under way is finished, and later ones follow, where it stands.
    EXPECT_GE(calls.Only({PatchNo::EnemyBehaviour_LaunchMageProjectile}).size(), 3u);
}

TEST_F(SpecialAttackTest, CastsComeOneAndAHalfToThreeSecondsApartFromASeededDraw) {
    Ground();
    auto fireball =
        std::make_shared<Host::Template>(nlohmann::json{{"name", "Fireball"}, {"components", {{{"type", "Bullet"}}}}});
    // One complete pass of 15 s with a fresh hero and Mage. It returns the interval drawn at each
    // cast start, for comparison between seeds.
    const auto run = [&](int seed) {
        Host::Random::InitState(seed);
        PlayerBehaviour* hero = HeroAt({6.5f, 0, 0});
        EnemyBehaviour* mage = Special(EnemyType::Mage, {}, {.attackEvent = "OnCastStart", .smash = false}, true,
                                       [&](Host::GameObject&, EnemyBehaviour& e) { e.projectilePrefab = fireball; });
        std::vector<float> drawn;
        bool was = false;
        for (int i = 0; i < 150; ++i) {
            // The interval drawn at the previous start, counted from the previous end.
            const float interval = mage->NextAttackInterval();
            const float last = mage->LastAttackTime();
            Step();
            // Holding the hero at 6.5 keeps it in casting range without setting off a retreat.
            hero->transform()->SetPosition({6.5f, 0, 0});
            if (mage->IsAttacking() && !was) {
                drawn.push_back(mage->NextAttackInterval());
                EXPECT_GE(Host::Time::time() - last, interval - 1e-3f);
            }
            was = mage->IsAttacking();
        }
        // Removes the pair, so that the next run has a single Mage and hero and draws from the
        // seed in the same order.
        world().Destroy(mage->gameObject());
        world().Destroy(hero->gameObject());
        Step();
        return drawn;
    };
    const std::vector<float> first = run(7);
    ASSERT_GE(first.size(), 3u);
    for (float d : first) {
        EXPECT_GE(d, 1.5f);
        EXPECT_LE(d, 3);
    }
    // The same seed draws the same intervals (the runs start at other times, so their counts may
    // differ).
    const std::vector<float> again = run(7);
    // Just the intervals that both runs reached are compared.
    const std::size_t n = std::min(first.size(), again.size());
    EXPECT_EQ(std::vector<float>(again.begin(), again.begin() + n),
              std::vector<float>(first.begin(), first.begin() + n));

    // A cast's fireball carries the Mage's attack and its flight.
    PlayerBehaviour* hero = HeroAt({6.5f, 0, 0});
    EnemyBehaviour* mage = Special(EnemyType::Mage, {}, {.smash = false}, true,
                                   [&](Host::GameObject&, EnemyBehaviour& e) { e.projectilePrefab = fireball; });
    // Called directly and with no frame stepped, so the fireball below is looked at as it was
    // launched.
    mage->LaunchMageProjectile(hero);
    Bullet* shot = nullptr;
    // Fireballs of the two runs may still be in the world, so the search skips destroyed objects
    // and matches the owner to this Mage.
    for (Host::GameObject* g : world().AllObjects())
        if (auto* b = !g->IsDestroyed() ? g->GetComponent<Bullet>() : nullptr;
            b && b->owner.Get() == mage->gameObject())
            shot = b;
    ASSERT_NE(shot, nullptr);
    // The table's attack of 8, passed on unchanged.
    EXPECT_FLOAT_EQ(shot->damage, 8);
    EXPECT_FLOAT_EQ(shot->horizontalInitialSpeed, 5);
    EXPECT_FLOAT_EQ(shot->horizontalMaxSpeed, 25);
    EXPECT_FLOAT_EQ(shot->maxLifetime, 5);
}

}  // namespace
}  // namespace GameTest
