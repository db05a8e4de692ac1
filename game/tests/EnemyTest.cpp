// An enemy: its stats and distances from the Enemy table, its targets, its waking, its melee cycle
// with the watchdog and the alert radius, its hit reaction and hate, and its death.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/HateSystem.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/tests/MapFixture.h"
#include "host/loop/Time.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/object/Transform.h"
#include "host/physics/CapsuleCollider.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::UnitState;

// What an enemy's object carries, and its clips.
struct Parts {
    // Without an Animator the enemy never becomes active, which suits tests that only call its
    // setters.
    bool animator = true;
    bool gettingUp = false;  // starts in a getting-up clip of 1 s
    bool attackClip = true;  // "AttackIndex" leads to the attack clip
    // Clips puts the strike event at half this length, so 0.5 s strikes at 0.25 s.
    float attackLength = 0.5f;
    std::string death = "Die";  // the state the "Die" trigger leads to
    float deathLength = 1;
    bool deathLoops = false;
    bool agent = true;
};

// Sets up the event bus, one enemy table row, the pools and a walkable ground. Foe then builds an
// enemy from that row with the animation graph from Clips, and the tests move time on with Step,
// StepSeconds or StepUntil. Expected distances, speeds and damage in the tests all go back to the
// row filled in here.
class EnemyTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Create("Events")->AddComponent<EventManager>();
        EnemyExcelItem row;
        row.ID = 1;
        row.Enemy_Attrack = 8;
        // One strike takes 8 from the hero, and any damage of 60 or more kills the enemy at once.
        row.Enemy_HP = 60;
        row.Walk_Speed = 2.5f;
        // The MC pair applies to the hero and to having no target, the ATH pair to the statue. All
        // four numbers differ, so an assertion shows which pair was loaded.
        row.Alert_Dis_MC = 8;
        row.Attack_Dis_MC = 1.5f;
        row.Alert_Dis_ATH = 12;
        row.Attack_Dis_ATH = 2.5f;
        AddEnemyTable(row);
        pools = Create("Pools")->AddComponent<ObjectPoolManager>();
        // Centred half a unit down and one unit high, the box has its top at y = 0, the height at
        // which the units are placed.
        Create("Ground")->AddComponent<Host::NavMeshGeometry>()->AddBox({0, -0.5f, 0}, {80, 1, 80});
    }

    // Builds one layer: an optional getting-up clip leads to Idle, Idle to Attack and back, and
    // any state through the death clip to Corpse. The parts change lengths, names and which links
    // exist, so a test can withhold the clip that the enemy waits for.
    static std::shared_ptr<Host::AnimatorController> Clips(const Parts& p) {
        auto c = std::make_shared<Host::AnimatorController>();
        using T = Host::AnimatorControllerParameterType;
        // Only AttackIndex and Die drive a transition below. HitIndex and IsDead have no clip
        // here; the tests read their values back from the Animator.
        c->parameters = {{.name = "MoveSpeed", .type = T::Float}, {.name = "SkipBorn", .type = T::Bool},
                         {.name = "AttackIndex", .type = T::Int}, {.name = "HitIndex", .type = T::Int},
                         {.name = "IsDead", .type = T::Bool},     {.name = "Die", .type = T::Trigger}};
        const auto state = [](std::string name, float length, bool loop, std::string tag = {}) {
            Host::AnimatorState st;
            st.name = std::move(name);
            st.length = length;
            st.loop = loop;
            st.tag = std::move(tag);
            return st;
        };
        // Makes a transition that waits for the clip to end when no parameter is given, or else
        // one that waits for that parameter.
        const auto to = [](std::string from, std::string next, const char* when = nullptr) {
            Host::AnimatorStateTransition t;
            t.from = std::move(from);
            t.to = std::move(next);
            if (!when) {
                t.hasExitTime = true;
            } else {
                Host::AnimatorCondition c;
                c.parameter = when;
                // Die is a trigger and needs only to be set. AttackIndex is a number, so an index
                // of 1 or 2 starts the clip and 0 does not.
                c.mode =
                    std::string(when) == "Die" ? Host::AnimatorConditionMode::If : Host::AnimatorConditionMode::Greater;
                t.conditions.push_back(c);
            }
            return t;
        };
        Host::AnimatorControllerLayer l;
        l.name = "Base";
        // No start state is named, so the order counts: the layer begins in the state added first,
        // which is Idle when this one is left out.
        if (p.gettingUp) l.states.push_back(state("Getting Up", 1, false));
        l.states.push_back(state("Idle", 1, true));
        Host::AnimatorState attack = state("Attack", p.attackLength, false, "Attack");
        Host::AnimationEvent strike;
        // The hit comes from this event in the middle of the clip, not from the start of the
        // attack.
        strike.time = p.attackLength / 2;
        strike.functionName = "OnAttackDamage";
        attack.events.push_back(strike);
        l.states.push_back(attack);
        l.states.push_back(state(p.death, p.deathLength, p.deathLoops));
        l.states.push_back(state("Corpse", 1, true));
        l.transitions.push_back(to("Getting Up", "Idle"));
        // Left out, AttackIndex can be set but the Attack state is never entered, which is how the
        // timeout is reached.
        if (p.attackClip) l.transitions.push_back(to("Idle", "Attack", "AttackIndex"));
        l.transitions.push_back(to("Attack", "Idle"));
        // An empty source means any state, so death also interrupts getting up or attacking.
        l.transitions.push_back(to("", p.death, "Die"));
        l.transitions.push_back(to(p.death, "Corpse"));
        c->layers.push_back(l);
        return c;
    }

    // An enemy of table row 1 at `at`, made as a spawner makes it.
    EnemyBehaviour* Foe(Host::Vector3 at, const Parts& p = {}, const std::function<void(EnemyBehaviour&)>& tune = {}) {
        Host::GameObject* g = Create("Foe");
        // Inactive while it is put together, so the enemy does not start up before its components
        // and the tuning are in place.
        g->SetActive(false);
        g->transform()->SetPosition(at);
        auto* stats = g->AddComponent<Attribute>();
        if (p.animator) g->AddComponent<Host::Animator>()->SetRuntimeAnimatorController(Clips(p));
        if (p.agent) g->AddComponent<Host::NavMeshAgent>();
        g->AddComponent<Host::CapsuleCollider>();
        auto* enemy = g->AddComponent<EnemyBehaviour>();
        // Must come before FinishEnemy: the spawn event goes out before Foe returns and already
        // carries the kind set here.
        if (tune) tune(*enemy);
        FinishEnemy(g, stats);
        return enemy;
    }
    AthenaBehaviour* Statue(Host::Vector3 at) {
        // Filled in by the callback below, which has to run before MakeUnit returns.
        AthenaBehaviour* statue = nullptr;
        Unit* u = MakeUnit(
            Type::Athena,
            [&](Host::GameObject& g) {
                AddAttribute(g, 100);
                statue = g.AddComponent<AthenaBehaviour>();
            },
            "Statue");
        u->transform()->SetPosition(at);
        return statue;
    }
    Host::Animator* AnimatorOf(EnemyBehaviour* e) { return e->Unit()->animator.Get(); }
    std::string Clip(EnemyBehaviour* e) { return AnimatorOf(e)->GetCurrentAnimatorStateInfo(0).name; }
    // Steps until `done`, at most `seconds`; false when it never came.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // Counts 0.1 s for each step, so 2 s allows about twenty. The condition is tested before
        // each step and once more after the last.
        for (float t = 0; t < seconds; t += 0.1f) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    ObjectPoolManager* pools = nullptr;
};

TEST_F(EnemyTest, StatsComeFromTheTableAndTargetsLoadTheStatueOrTheHeroDistances) {
    // No Animator and no steps: the enemy stays inactive, so only the calls below change its
    // target and distances.
    EnemyBehaviour* e = Foe({0, 0, 30}, {.animator = false});
    Attribute* stats = e->Unit()->attribute.Get();
    EXPECT_FLOAT_EQ(stats->Health(), 60);
    EXPECT_FLOAT_EQ(stats->HealthMax(), 60);
    EXPECT_FLOAT_EQ(stats->Attack(), 8);
    EXPECT_FLOAT_EQ(e->NavAgent()->speed(), 2.5f);
    EXPECT_FLOAT_EQ(e->OriginMoveSpeed(), 2.5f);
    EXPECT_FALSE(e->IsActive());
    // Being listed does not depend on being awake.
    EXPECT_TRUE(map->IsEnemyInGlobalList(e));

    struct Case {
        Behaviour* target;
        bool accepted;
        float warning, attack;
    };
    AthenaBehaviour* statue = Statue({0, 0, 40});
    NpcBehaviour* dead = MakeVillager(10);
    dead->SetIsDie(true);
    // The order matters. The dead villager is refused and must leave the statue's 12 and 2.5 from
    // the case before; clearing the target then loads the hero's 8 and 1.5.
    const Case cases[] = {{statue, true, 12, 2.5f}, {dead, false, 12, 2.5f}, {nullptr, true, 8, 1.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(e->SetCurrentTarget(c.target, c.target == nullptr), c.accepted);
        EXPECT_FLOAT_EQ(e->WarningDistance(), c.warning);
        EXPECT_FLOAT_EQ(e->AttackDistance(), c.attack);
        EXPECT_FLOAT_EQ(e->AttackRange(), c.attack);
    }
    EXPECT_EQ(e->CurrentTarget(), nullptr);
    // Loads the statue's 12 again, so that the 8 below can only come from clearing.
    e->SetCurrentTarget(statue, false);
    e->ClearCurrentTarget();  // the hero's distances
    EXPECT_FLOAT_EQ(e->WarningDistance(), 8);
    EXPECT_FLOAT_EQ(e->BaseWarningDistance(), 8);
}

TEST_F(EnemyTest, TheAlertRadiusDoublesWhileChasingAndTheSameTargetReReadsItWithoutDoublingAgain) {
    PlayerBehaviour* hero = Hero({0, 0, 0});
    // At 6 the hero is inside the alert radius of 8 but outside the reach of 1.5, so the enemy
    // runs and does not strike.
    EnemyBehaviour* e = Foe({0, 0, 6});
    Step(2);
    ASSERT_TRUE(e->IsActive());
    EXPECT_EQ(e->CurrentTarget(), hero);
    EXPECT_FLOAT_EQ(e->WarningDistance(), 16);
    EXPECT_TRUE(e->WarningExpanded());
    EXPECT_EQ(e->CurrentBaseState(), State::Run);

    // Setting the same target again reads 8 from the table but keeps the expanded flag, and that
    // flag is what stops the next step from doubling.
    EXPECT_TRUE(e->SetCurrentTarget(hero, false));
    EXPECT_FLOAT_EQ(e->WarningDistance(), 8);
    EXPECT_TRUE(e->WarningExpanded());
    Step();
    EXPECT_FLOAT_EQ(e->WarningDistance(), 8);  // not doubled again

    // Stopping beyond the radius resets it; noticing the hero again doubles it.
    hero->transform()->SetPosition(e->transform()->position() + Host::Vector3(0, 0, 12));
    // 12 would lie within the doubled radius of 16 but is beyond the 8 now in force, so the chase
    // ends.
    Step();
    EXPECT_FALSE(e->WarningExpanded());
    EXPECT_EQ(e->CurrentBaseState(), State::Idle);
    hero->transform()->SetPosition(e->transform()->position() + Host::Vector3(0, 0, 5));
    // 5 is inside 8 and the flag was cleared, so the radius doubles afresh.
    Step();
    EXPECT_FLOAT_EQ(e->WarningDistance(), 16);
}

TEST_F(EnemyTest, ADyingTargetGivesWayToTheHeroAndADestroyedOneWithoutAHeroLeavesTheEnemyIdle) {
    PlayerBehaviour* hero = Hero({0, 0, 0});
    // The hero is 20 away, outside the alert radius of 8, so the later switch to him does not come
    // from noticing him.
    EnemyBehaviour* e = Foe({20, 0, 0}, {.agent = false});
    NpcBehaviour* villager = MakeVillager(10);
    Step();
    ASSERT_TRUE(e->SetCurrentTarget(villager, false));
    villager->SetIsDie(true);
    Step();
    EXPECT_EQ(e->CurrentTarget(), hero);

    // Takes away the fallback, so losing the next target leaves nobody to chase.
    map->player = nullptr;
    NpcBehaviour* other = MakeVillager(10);
    ASSERT_TRUE(e->SetCurrentTarget(other, false));
    // Run is set by taking the target, before any step.
    EXPECT_EQ(e->CurrentBaseState(), State::Run);
    world().Destroy(other->gameObject());
    // Two steps leave room for the destruction to finish and for the enemy to look at its target
    // after it.
    Step(2);
    EXPECT_EQ(e->CurrentTarget(), nullptr);
    EXPECT_EQ(e->CurrentBaseState(), State::Idle);
}

TEST_F(EnemyTest, AnEnemyAnnouncesItselfGetsUpFacingItsTargetAndWakesOnlyWithAnAnimator) {
    std::vector<std::pair<EnemyBehaviour*, EnemyType>> spawns;
    // Registered before the enemy is made, because the announcement comes while Foe is still
    // running.
    EventManager::I()->StartListening("OnEnemySpawn", EventManager::GameEventHandler(this, &spawns, [&](EventData* d) {
                                          spawns.emplace_back(d->GetParameter<EnemyBehaviour*>("enemy"),
                                                              d->GetParameter<EnemyType>("enemyType"));
                                      }));
    Hero({0, 0, 0});
    auto born =
        std::make_shared<Host::Template>(nlohmann::json{{"name", "Born"}, {"components", nlohmann::json::array()}});
    born->SetName("Born");
    EnemyBehaviour* e = Foe({5, 0, 0}, {.gettingUp = true}, [&](EnemyBehaviour& b) {
        b.SetEnemyKind(EnemyType::Archer);
        b.bornEffectPrefab = born;
    });
    // No step has run yet.
    EXPECT_EQ(spawns, (std::vector<std::pair<EnemyBehaviour*, EnemyType>>{{e, EnemyType::Archer}}));
    auto* body = e->GetComponent<Host::CapsuleCollider>();
    // The collider stays off while the enemy gets up and comes back on when it wakes.
    EXPECT_FALSE(body->enabled());
    Step(3);
    EXPECT_EQ(Clip(e), "Getting Up");
    EXPECT_FALSE(e->IsActive());
    // The enemy is at x = 5 and the hero at 0, so facing him means looking along negative x.
    EXPECT_NEAR(e->transform()->forward().x, -1, 1e-4f);
    EXPECT_EQ(pools->PoolOf(born.get())->CountUsedItems(), 1);  // once per getting-up
    EXPECT_EQ(e->CurrentBaseState(), State::Idle);
    StepSeconds(1);
    EXPECT_TRUE(e->IsActive());
    EXPECT_TRUE(body->enabled());
    // With the second before it this makes 2.2 s, past the effect's 2 s.
    StepSeconds(1.2f);
    EXPECT_EQ(pools->PoolOf(born.get())->CountUsedItems(), 0);  // back after its 2 s

    EnemyBehaviour* blind = Foe({9, 0, 0}, {.animator = false});
    Step(5);
    EXPECT_FALSE(blind->IsActive());
}

// An enemy that dies while its born effect plays (and the death effect it plays then) gives both
// back to their pools once they have played, though its own routines stop at its death.
TEST_F(EnemyTest, EffectsStillPlayingAtDeathGoBackToTheirPools) {
    const auto effect = [](const char* name) {
        auto t =
            std::make_shared<Host::Template>(nlohmann::json{{"name", name}, {"components", nlohmann::json::array()}});
        t->SetName(name);
        return t;
    };
    // The test keeps both templates alive, since the pools are looked up by their addresses.
    const auto born = effect("Born"), death = effect("Death");
    EnemyBehaviour* e = Foe({5, 0, 0}, {.gettingUp = true}, [&](EnemyBehaviour& b) {
        b.bornEffectPrefab = born;
        b.deathEffectPrefab = death;
    });
    Step(3);
    ASSERT_EQ(pools->PoolOf(born.get())->CountUsedItems(), 1);
    // Far above the 60 health, so one hit kills while the born effect is still out.
    e->Unit()->attribute->TakeDamage(1000, nullptr);
    ASSERT_TRUE(e->IsDie());
    EXPECT_EQ(pools->PoolOf(death.get())->CountUsedItems(), 1);
    // Longer than the 2 s that an effect plays, so both must be back although the enemy is dead.
    StepSeconds(2.2f);
    EXPECT_EQ(pools->PoolOf(born.get())->CountUsedItems(), 0);
    EXPECT_EQ(pools->PoolOf(death.get())->CountUsedItems(), 0);
}

TEST_F(EnemyTest, AStrikeStartsWithinReachAfterTheIntervalHitsOnTheClipsEventAndItsEndSetsIdle) {
    PlayerBehaviour* hero = Hero({0, 0, 0});
    // 1.2 is within the reach of 1.5, so the first step already strikes; the interval does not
    // hold back a first attack.
    EnemyBehaviour* e = Foe({0, 0, 1.2f});
    Step();
    ASSERT_TRUE(e->IsAttacking());
    const int index = e->CurrentAttackIndex();
    EXPECT_TRUE(index == 1 || index == 2);
    EXPECT_EQ(AnimatorOf(e)->GetInteger("AttackIndex"), index);
    EXPECT_TRUE(logs().Contains("[Enemy] Starting attack - distance=1.20, AttackIndex="));
    // The agent is held still for as long as the strike lasts.
    EXPECT_FLOAT_EQ(e->NavAgent()->speed(), 0);
    ASSERT_TRUE(StepUntil([&] { return !e->IsAttacking(); }, 2));
    // 100 less the table's 8: the clip's single event hits once.
    EXPECT_FLOAT_EQ(hero->Unit()->attribute->Health(), 92);
    EXPECT_EQ(e->CurrentState(), State::Idle);
    EXPECT_EQ(e->CurrentAttackIndex(), 0);
    EXPECT_EQ(AnimatorOf(e)->GetInteger("AttackIndex"), 0);
    EXPECT_TRUE(logs().Contains("[Enemy] Attack animation started, AttackIndex="));
    // Read once the attack is over, so the interval below is measured from this stored time and
    // not from the start of the strike.
    const float ended = e->LastAttackTime();
    ASSERT_TRUE(StepUntil([&] { return e->IsAttacking(); }, 2));
    EXPECT_GE(Host::Time::time() - ended, 1 - 1e-4f);  // the interval
}

TEST_F(EnemyTest, AnAttackIsResetAfterTwoSecondsOrWhenTheTargetGetsAwayAndTheAgentWalksAgain) {
    PlayerBehaviour* hero = Hero({0, 0, 0});
    // No clip ever answers "AttackIndex".
    EnemyBehaviour* stuck = Foe({0, 0, 1.2f}, {.attackClip = false});
    Step();
    ASSERT_TRUE(stuck->IsAttacking());
    // The limit of 3 s lies beyond the 2 s timeout, so the reset has time to come.
    ASSERT_TRUE(StepUntil([&] { return !stuck->IsAttacking(); }, 3));
    // Stops after the decimal point because the exact time depends on the steps; the rest of the
    // message is matched separately.
    EXPECT_TRUE(logs().Contains("[Enemy] Normal attack timeout after 2."));
    EXPECT_TRUE(logs().Contains("s, forcing reset (AttackIndex="));
    EXPECT_EQ(stuck->CurrentState(), State::Idle);
    // Both the agent and the attribute must be back at the table speed, or the enemy would stay
    // rooted after a reset.
    EXPECT_FLOAT_EQ(stuck->NavAgent()->speed(), 2.5f);
    EXPECT_FLOAT_EQ(stuck->Unit()->attribute->MoveSpeed(), 2.5f);

    world().Destroy(stuck->gameObject());
    // With a 3 s clip neither its end nor its hit at 1.5 s falls within the few steps below, so
    // only the distance can end the attack.
    EnemyBehaviour* e = Foe({10, 0, 1.2f}, {.attackLength = 3});
    hero->transform()->SetPosition({10, 0, 0});
    Step(3);
    ASSERT_TRUE(e->IsAttacking());
    hero->transform()->SetPosition({10, 0, 4});  // beyond the reach of 1.5 plus 1
    // The enemy has not moved from z = 1.2, so the distance is 4 − 1.2 = 2.8, past the limit of
    // 2.5.
    Step();
    EXPECT_FALSE(e->IsAttacking());
    EXPECT_TRUE(logs().Contains("[Enemy] Player left attack range (distance=2.80), cancelling attack"));
    EXPECT_EQ(e->CurrentState(), State::Idle);
}

TEST_F(EnemyTest, TwoHitsWithinTheCooldownGiveOneReactionAndTheHerosSecondHitMakesItTheTarget) {
    PlayerBehaviour* hero = Hero({0, 0, 0});
    AthenaBehaviour* statue = Statue({30, 0, 0});
    // About 36 from the hero and without an agent, so only hate can turn it from the statue to
    // him.
    EnemyBehaviour* e = Foe({30, 0, 20}, {.agent = false});
    Step(2);
    e->SetCurrentTarget(statue, false);
    Attribute* stats = e->Unit()->attribute.Get();
    stats->TakeDamage(1, hero->Unit());
    // The cooldown holds back the second reaction but not the hate, which counts both hits.
    stats->TakeDamage(1, hero->Unit());  // the same moment
    EXPECT_EQ(e->GetHitFeedback()->PlayCount(), 1);
    EXPECT_EQ(e->CurrentState(), State::Hit);
    EXPECT_NE(AnimatorOf(e)->GetInteger("HitIndex"), 0);
    EXPECT_EQ(e->CurrentTarget(), hero);  // two hits of hate 1 each
    EXPECT_TRUE(logs().Contains("[EnemyBehaviour] Foe 仇恨系统触发目标切换: 无 -> Hero"));
    // Past the cooldown, and long enough for HitIndex to fall back to 0.
    StepSeconds(0.4f);
    EXPECT_EQ(AnimatorOf(e)->GetInteger("HitIndex"), 0);
    // A hit without an attacker still plays the reaction but adds no hate, so the hero's value
    // stays at 2.
    stats->TakeDamage(1, nullptr);
    EXPECT_EQ(e->GetHitFeedback()->PlayCount(), 2);
    EXPECT_FLOAT_EQ(e->GetHateSystem()->GetHateValue(HateSystem::AttackerId(hero)), 2);
}

TEST_F(EnemyTest, ADeadEnemyLeavesTheListsWaitsForItsDeathClipSinksAndIsDestroyed) {
    int deaths = 0;
    EventManager::I()->StartListening("OnEnemyDeath",
                                      EventManager::GameEventHandler(this, &deaths, [&](EventData*) { ++deaths; }));
    struct Case {
        Parts parts;
        float sinkFrom;  // seconds after the death
    };
    // Each time is the first look after 0.1 s plus the wait for the clip: 1 s, 2 s, or 3 s where
    // the clip would run for 10.
    const Case cases[] = {
        {{.agent = false}, 1.1f},                                         // a 1 s death clip
        {{.death = "Fall", .agent = false}, 2.1f},                        // no death-named state: 2 s
        {{.deathLength = 10, .deathLoops = true, .agent = false}, 3.1f},  // at most 3 s
    };
    // At a frame rate, so that the clip's death state has come by the first look after 0.1 s.
    const auto run = [&](float seconds) { Step(static_cast<int>(std::lround(seconds * 50)), 0.02f); };
    for (const Case& c : cases) {
        EnemyBehaviour* e = Foe({0, 0, 0}, c.parts);
        Step(2);
        // Put in the list by hand, so that its removal at death can be seen.
        map->SetEnemyInRangeList({e});
        // Reads as null once the enemy is destroyed, whereas the plain pointer would dangle.
        const Host::Ref<EnemyBehaviour> held = e;
        e->Unit()->attribute->TakeDamage(100, nullptr);
        EXPECT_EQ(e->CurrentState(), State::Dead);
        EXPECT_TRUE(e->IsDie());
        EXPECT_FALSE(map->IsEnemyInGlobalList(e));
        EXPECT_TRUE(map->EnemyInRangeList().empty());
        // Already off within the call that dealt the damage, before any step.
        EXPECT_FALSE(e->GetComponent<Host::CapsuleCollider>()->enabled());
        EXPECT_TRUE(AnimatorOf(e)->GetBool("IsDead"));
        // Ends 2.5 s into the sinking. It moves at about 0.225 units a second there, so the
        // tolerance of 0.06 forgives roughly a quarter of a second.
        run(c.sinkFrom + 2.5f);
        // Halfway through the 5 s the cubic ease has it 1.5 × (1 − 0.5³) down.
        EXPECT_NEAR(e->transform()->position().y, -1.5f * 0.875f, 0.06f) << c.parts.death << c.parts.deathLength;
        // 4.8 s into the 5 s sinking the enemy must still exist; the 0.4 s after that take it past
        // the end.
        run(2.3f);
        ASSERT_NE(held.Get(), nullptr);
        run(0.4f);
        EXPECT_EQ(held.Get(), nullptr);
    }
    // One event for each of the three enemies, although each was stepped long after its death.
    EXPECT_EQ(deaths, 3);
}

}  // namespace
}  // namespace GameTest
