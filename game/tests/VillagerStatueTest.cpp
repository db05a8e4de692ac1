// The villagers and the statue: the villager's cowering, rescue, walk and prayer with their
// states, its panel and bubble; the statue's stats, defence, shooting, defeat, restart and
// celebration; the hero's area unlock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Map/MonsterSpawner.h"
#include "game/Script/Game/Marker/BubbleTip.h"
#include "game/Script/Game/Marker/PopUpDownBillboard.h"
#include "game/Script/Game/UI/PlayCutScene.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UI_Defeat.h"
#include "game/Script/Game/UI/UI_RescueFarmer.h"
#include "game/Script/Game/Unit/Behaviour/AreaUnlock.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/FSM/AthenaDefendState.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/tests/CallRecorder.h"
#include "game/tests/MapFixture.h"
#include "host/anim/AnimatorController.h"
#include "host/assets/Template.h"
#include "host/loop/Time.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/physics/SphereCollider.h"
#include "host/ui/RectTransform.h"

namespace GameTest {
namespace {

using State = Brask::GameEnum::UnitState;
namespace PatchNo = Brask::HotFix::PatchNo;

// Builds a template whose JSON lists a single component, so a view opened from it can be asked for
// exactly that script: "Defeat" later yields its UI_Defeat.
std::shared_ptr<Host::Template> View(const char* name, const char* component) {
    auto t = std::make_shared<Host::Template>(nlohmann::json{{"name", name}, {"components", {{{"type", component}}}}});
    t->SetName(name);
    return t;
}

// Adds to the map fixture a UI manager that knows three views and a player manager. The statue
// tests derive from it, so they start from the same scene.
class VillagerStatueTest : public MapFixture {
protected:
    // The base set-up has to come first, because Create and world() work on what it prepares.
    void SetUp() override {
        MapFixture::SetUp();
        Host::GameObject* uiRoot = Create("UIRoot");
        ui = AddConfigured<UIManager>(world(), "UI", [&](UIManager& u) {
            u.root = uiRoot;
            // The keys are the strings the tests pass to GetOpenView, so a renamed key makes those
            // lookups come back null.
            u.uis = {{"RescueFarmer", View("RescueFarmer", "UI_RescueFarmer")},
                     {"PlayCutScene", View("PlayCutScene", "PlayCutScene")},
                     {"Defeat", View("Defeat", "UI_Defeat")}};
        });
        player = Create("Player")->AddComponent<PlayerManager>();
    }
    // A villager at `at` with an animator, the given attackers and, when `prayAt` is set, a
    // prayer point there; `more` adds further parts first.
    NpcBehaviour* Villager(Host::Vector3 at, std::vector<EnemyBehaviour*> attackers,
                           std::optional<Host::Vector3> prayAt = std::nullopt,
                           const std::function<void(Host::GameObject&, NpcBehaviour&)>& more = {}) {
        // Filled inside the MakeUnit callback and returned afterwards, so this relies on the
        // callback having run by the time MakeUnit returns.
        NpcBehaviour* v = nullptr;
        Unit* u = MakeUnit(Type::Npc, [&](Host::GameObject& g) {
            g.transform()->SetPosition(at);
            AddAttribute(g, 10);
            AddAnimator(g);
            v = g.AddComponent<NpcBehaviour>();
            // Null entries are kept in the list as they are; one test passes a nullptr attacker on
            // purpose.
            for (EnemyBehaviour* e : attackers) v->Enemys.emplace_back(e);
            if (prayAt) {
                // The prayer point is an object of its own and not a child of the villager, so it
                // stays put while the villager walks towards it.
                Host::GameObject* point = Create("Prayer");
                point->transform()->SetPosition(*prayAt);
                v->prayTrans = point->transform();
            }
            // Runs last in the callback, when the animator, attackers and prayer point are already
            // in place, so it may read or override them.
            if (more) more(g, *v);
        });
        // The rescue is counted under this ID: the button test reads GetDeleteAmount(31), so the
        // two numbers must stay equal.
        u->SetID(31);
        return v;
    }
    Host::Animator* AnimatorOf(Behaviour* b) { return b->Unit()->animator.Get(); }

    UIManager* ui = nullptr;
    PlayerManager* player = nullptr;
};

// ---- villager states ----

TEST_F(VillagerStatueTest, AVillagerCowersOnItsFirstFrameAndWaitsForRescueFromTheNextPhysicsStep) {
    // The recorder must exist before the villager does, or the call to Start could be missed.
    CallRecorder calls;
    NpcBehaviour* v = Villager({}, {});
    Step();
    EXPECT_EQ(v->CurrentState(), State::Rescue);
    // BeAttack is entered by the first frame, Rescue by a physics step after it.
    const std::vector<int> order = calls.Only({PatchNo::NpcBehaviour_Start, PatchNo::BeAttackState_OnEnter,
                                               PatchNo::NpcBehaviour_FixedUpdate, PatchNo::RescueState_OnEnter});
    // Stops the test here when there are too few calls, since begin() + 4 below would otherwise
    // run past the end of the vector.
    ASSERT_GE(order.size(), 4u);
    // Only the first four entries are compared, because further physics steps may add more
    // FixedUpdate calls behind them.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4),
              (std::vector<int>{PatchNo::NpcBehaviour_Start, PatchNo::BeAttackState_OnEnter,
                                PatchNo::NpcBehaviour_FixedUpdate, PatchNo::RescueState_OnEnter}));
    // Reaching Rescue does not clear the cowering flag; it goes only when the villager starts to
    // walk, as the rescue button test shows.
    EXPECT_TRUE(AnimatorOf(v)->GetBool("BeAttack"));
    EXPECT_EQ(AnimatorOf(v)->GetFloat("MoveSpeed"), 0);
    // The rescue panel is prepared and hidden.
    ASSERT_NE(v->RescuePanel(), nullptr);
    EXPECT_FALSE(v->RescuePanel()->activeSelf());
    EXPECT_EQ(v->RescuePanel()->GetComponent<UI_RescueFarmer>()->NpcBehaviour.Get(), v);
}

// Of the four list entries only one counts as an attacker: the others have no health, are inactive
// or are null. Once that one is deactivated none is left, and the villager moves on to Rescue.
TEST_F(VillagerStatueTest, AttackersTargetTheVillagerAndDeactivatingTheLastLivingOneCountsAsItsDeath) {
    // The second argument is the health, so this enemy is dead from the start.
    EnemyBehaviour* dead = Enemy({3, 0, 0}, 0, "Dead");
    EnemyBehaviour* alive = Enemy({4, 0, 0}, 10, "Alive");
    EnemyBehaviour* asleep = Enemy({5, 0, 0}, 10, "Asleep");
    // Switched off before the villager's first frame, so it is never given the villager as its
    // target.
    asleep->gameObject()->SetActive(false);
    NpcBehaviour* v = Villager({}, {dead, alive, asleep, nullptr});
    Step(3);
    EXPECT_EQ(v->CurrentState(), State::BeAttack);
    EXPECT_EQ(alive->CurrentTarget(), v);
    EXPECT_EQ(dead->CurrentTarget(), nullptr);
    EXPECT_EQ(asleep->CurrentTarget(), nullptr);
    alive->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(v->CurrentState(), State::Rescue);
}

TEST_F(VillagerStatueTest, TheRescuePanelShowsOnlyWhileTheHeroIsInsideTheVillagersVolume) {
    NpcBehaviour* v = Villager({}, {}, std::nullopt, [](Host::GameObject& g, NpcBehaviour&) {
        auto* volume = g.AddComponent<Host::SphereCollider>();
        // With the hero's radius of 0.4 the two spheres touch up to 1.9 m between centres: 1.2 is
        // inside and 3 is outside.
        volume->SetRadius(1.5f);
        volume->SetIsTrigger(true);
    });
    Host::GameObject* hero = Create("HeroBody");
    hero->SetTag("Player");
    hero->AddComponent<Host::SphereCollider>()->SetRadius(0.4f);
    hero->transform()->SetPosition({5, 0, 0});
    Step();
    ASSERT_EQ(v->CurrentState(), State::Rescue);
    Host::GameObject* panel = v->RescuePanel();
    ASSERT_NE(panel, nullptr);
    struct Case {
        Host::Vector3 at;
        bool shown;
    };
    // The cases run in order on one hero: it enters, moves while still inside, leaves and enters
    // again from another side. The second one shows that the panel stays up without a new entry.
    const Case cases[] = {{{1, 0, 0}, true}, {{1.2f, 0, 0}, true}, {{3, 0, 0}, false}, {{0, 0, 1}, true}};
    for (const Case& c : cases) {
        hero->transform()->SetPosition(c.at);
        Step();
        EXPECT_EQ(panel->activeSelf(), c.shown) << c.at.x << "," << c.at.z;
    }
    // Another object in the volume is not the hero.
    hero->transform()->SetPosition({3, 0, 0});
    // The hero has to be seen outside first, so that the move to the centre is a fresh entry made
    // under the new tag.
    Step();
    hero->SetTag("Untagged");
    hero->transform()->SetPosition({});
    Step();
    EXPECT_FALSE(panel->activeSelf());
}

// Follows a rescue from the button to the walk. The prayer point is only 0.5 m away, but without
// an agent the villager never gets there, so the last checks can rely on NavPath.
TEST_F(VillagerStatueTest, TheRescueButtonCountsOnceClearsMarkerAndArrowAndTheCutInSendsTheVillagerToPray) {
    // The component list is empty, so the PopUpDownBillboard found on the indicator below cannot
    // have come from the template.
    auto marker =
        std::make_shared<Host::Template>(nlohmann::json{{"name", "Marker"}, {"components", nlohmann::json::array()}});
    Host::GameObject* arrowPoint = nullptr;
    NpcBehaviour* v = Villager({}, {}, Host::Vector3{0.5f, 0, 0}, [&](Host::GameObject& g, NpcBehaviour& b) {
        b.rescueIndicatorPrefab = marker;
        // The child names matter: the marker ends up under "ArrowPoint", while "Arrow" is the one
        // hidden as long as the marker shows.
        arrowPoint = CreateChild("ArrowPoint", &g);
        CreateChild("Arrow", &g);
    });
    Step();
    ASSERT_EQ(v->CurrentState(), State::Rescue);
    // Held as a Ref because the marker is destroyed later in the test; the Ref then reads null
    // where a raw pointer would dangle.
    const Host::Ref<Host::GameObject> indicator = v->CurrentIndicator();
    ASSERT_NE(indicator.Get(), nullptr);
    EXPECT_EQ(indicator->transform()->parent(), arrowPoint->transform());
    EXPECT_NE(indicator->GetComponent<PopUpDownBillboard>(), nullptr);
    Host::Transform* arrow = v->transform()->Find("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());  // hidden while the marker shows

    // The count is compared with its value before the click, so the check does not depend on what
    // the player starts with.
    const int before = player->taskDataManager.GetDeleteAmount(31);
    v->RescuePanel()->GetComponent<UI_RescueFarmer>()->HandleRescueButtonClick();
    EXPECT_EQ(player->taskDataManager.GetDeleteAmount(31), before + 1);
    EXPECT_TRUE(v->IsRescued());
    EXPECT_EQ(v->RescuePanel(), nullptr);
    // The villager drops its link to the marker during the click, but the marker object itself is
    // only checked as gone after the next frame.
    EXPECT_EQ(v->CurrentIndicator(), nullptr);
    EXPECT_FALSE(arrowPoint->activeSelf());
    Host::GameObject* cut = ui->GetOpenView("PlayCutScene");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetComponent<PlayCutScene>()->GetBehaviour(), v);
    Step();
    EXPECT_EQ(indicator.Get(), nullptr);
    // The marker's end must not bring the arrow back, although the arrow was hidden on the
    // marker's account.
    EXPECT_FALSE(arrow->gameObject()->activeSelf());

    // The cut-in's end: the villager walks; it has no agent, so it walks in place.
    cut->GetComponent<PlayCutScene>()->OnPlayCutSceneOutAnimEvent();
    EXPECT_EQ(v->CurrentState(), State::NavPath);
    EXPECT_EQ(AnimatorOf(v)->GetFloat("MoveSpeed"), 1);
    EXPECT_FALSE(AnimatorOf(v)->GetBool("BeAttack"));
    // The view is not expected to vanish within the event itself; two frames are allowed for it to
    // close.
    Step(2);
    EXPECT_EQ(ui->GetOpenView("PlayCutScene"), nullptr);
    StepSeconds(2);
    EXPECT_EQ(v->CurrentState(), State::NavPath);
    EXPECT_EQ(AnimatorOf(v)->GetFloat("MoveSpeed"), 1);
}

// The arrival distance is exclusive: 0.2 m still walks and 0.19 m prays. The last two cases stand
// right on the spot but lack the agent or the point, which shows that arrival needs both.
TEST_F(VillagerStatueTest, APrayerPointExactlyTwentyCentimetresAwayKeepsTheVillagerWalking) {
    struct Case {
        float away;
        bool agent;
        bool point;
        State after;
    };
    const Case cases[] = {
        {0.2f, true, true, State::NavPath},
        {0.19f, true, true, State::Pray},
        {0.0f, false, true, State::NavPath},  // no agent
        {0.0f, true, false, State::NavPath},  // no prayer point
    };
    for (const Case& c : cases) {
        // The explicit std::optional is needed because a plain Vector3 and std::nullopt have no
        // common type for the conditional operator.
        NpcBehaviour* v = Villager({}, {}, c.point ? std::optional(Host::Vector3{c.away, 0, 0}) : std::nullopt,
                                   [&](Host::GameObject& g, NpcBehaviour&) {
                                       // Off, so that nothing moves the villager.
                                       if (c.agent) g.AddComponent<Host::NavMeshAgent>()->SetEnabled(false);
                                   });
        // Lets the villager get through Start first; Start leads into BeAttack and would otherwise
        // replace the state forced on the next line.
        Step();
        v->ChangeState(State::NavPath);
        Step(2);
        EXPECT_EQ(v->CurrentState(), c.after) << c.away << c.agent << c.point;
        EXPECT_EQ(AnimatorOf(v)->GetFloat("MoveSpeed"), c.after == State::NavPath ? 1 : 0);
        // Each case builds its villager at the origin, so the old one is removed, and a frame is
        // run, before the next is made.
        world().Destroy(v->gameObject());
        Step();
    }
}

TEST_F(VillagerStatueTest, APrayingVillagerStopsItsAgentAndAnotherWalkingVillagerIsRoutedAroundIt) {
    // Centred at y -0.5 and 1 high, the box has its top at y 0, where the villagers stand. At 20 m
    // wide it covers the walk from x -5 to x 5.
    Create("Ground")->AddComponent<Host::NavMeshGeometry>()->AddBox({0, -0.5f, 0}, {20, 1, 20});
    // Both villagers carry an agent and a disabled obstacle. Praying swaps the two: the agent goes
    // off and the obstacle comes on, which carves a circle of 1 m radius out of the walkable
    // ground.
    const auto withAgent = [](Host::GameObject& g, NpcBehaviour&) {
        g.AddComponent<Host::NavMeshAgent>()->SetRadius(0.3f);
        auto* obstacle = g.AddComponent<Host::NavMeshObstacle>();
        obstacle->SetRadius(1);
        obstacle->SetEnabled(false);
    };
    // The prayer point is the villager's own position, so the distance is 0 and it prays as soon
    // as it checks for arrival.
    NpcBehaviour* praying = Villager({0, 0, 0}, {}, Host::Vector3{0, 0, 0}, withAgent);
    Step();
    praying->ChangeState(State::NavPath);
    Step(2);
    ASSERT_EQ(praying->CurrentState(), State::Pray);
    EXPECT_TRUE(AnimatorOf(praying)->GetBool("Pray"));
    EXPECT_FALSE(praying->NavMeshAgent()->enabled());
    EXPECT_TRUE(praying->GetComponent<Host::NavMeshObstacle>()->enabled());

    // The straight line at z 0.1 would pass 0.1 m from the praying villager, so only a detour can
    // keep the nearest distance above 0.9.
    NpcBehaviour* walker = Villager({-5, 0, 0.1f}, {}, Host::Vector3{5, 0, 0.1f}, withAgent);
    Step();
    walker->ChangeState(State::NavPath);
    // Larger than any distance possible on this ground, so the first frame always replaces it.
    float nearest = 100;
    // The limit of 200 frames ends the loop even if the walker never arrives; the check for Pray
    // below then fails and the test does not hang.
    for (int i = 0; i < 200 && walker->CurrentState() == State::NavPath; ++i) {
        Step();
        Host::Vector3 d = walker->transform()->position() - praying->transform()->position();
        // Height is left out, so the distance is measured on the ground plane, as the carved
        // circle is.
        d.y = 0;
        nearest = std::min(nearest, d.Magnitude());
    }
    EXPECT_EQ(walker->CurrentState(), State::Pray);
    EXPECT_GT(nearest, 0.9f);  // around the carved circle, not through it
}

// The angle follows 2.5 + 7.5 * sin(2 * pi * t) with t in seconds of game time: -5 at t = 0.75,
// 2.5 on the full second and 10 at t = 0.25.
TEST_F(VillagerStatueTest, TheBubbleBackgroundSwingsOnceASecondBetweenMinusFiveAndTenDegrees) {
    BubbleTip* bubble = nullptr;
    Host::Transform* bg = nullptr;
    // A living attacker is needed to hold the villager in BeAttack, the state in which the bubble
    // shows.
    NpcBehaviour* v = Villager({}, {Enemy({2, 0, 0}, 10)}, std::nullopt, [&](Host::GameObject& g, NpcBehaviour& b) {
        Host::GameObject* holder = CreateChild("Bubble", &g);
        bubble = holder->AddComponent<BubbleTip>();
        Host::GameObject* back = CreateChild("BG", holder);
        bg = back->AddComponent<Host::RectTransform>();
        // A yaw other than zero, so that the later check can tell whether the swing leaves the
        // other axes alone.
        bg->SetLocalEulerAngles({0, 30, 0});
        b.bubbleTip = bubble;
    });
    // Quarter-second frames keep the game time exact.
    Step(1, 0.25f);
    ASSERT_EQ(v->CurrentState(), State::BeAttack);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    // Euler angles may come back as 355 for -5; the remainder maps them into -180 to 180, so 355
    // reads as -5.
    const auto z = [&] { return std::remainder(bg->localEulerAngles().z, 360.0f); };
    // Advances to the low point of the swing, which takes at most three quarter-second frames from
    // any quarter. The exact comparison of floats holds because quarters have exact binary values.
    for (int i = 0; i < 4 && std::fmod(Host::Time::time(), 1.0f) != 0.75f; ++i) Step(1, 0.25f);
    ASSERT_EQ(std::fmod(Host::Time::time(), 1.0f), 0.75f);
    EXPECT_NEAR(z(), -5, 1e-3f);
    EXPECT_NEAR(bg->localEulerAngles().y, 30, 1e-3f);
    Step(1, 0.25f);
    EXPECT_NEAR(z(), 2.5f, 1e-3f);
    Step(1, 0.25f);
    EXPECT_NEAR(z(), 10, 1e-3f);
    // Once the attacker is gone the bubble hides.
    v->Enemys.front()->gameObject()->SetActive(false);
    Step(1, 0.25f);
    EXPECT_EQ(v->CurrentState(), State::Rescue);
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
}

// ---- the statue ----

class StatueTest : public VillagerStatueTest {
protected:
    // Builds a statue with its aura, ring and shield, and leaves the aura and shield in the
    // fixture's fields. A test that builds a second statue would lose its hold on the first one's
    // parts.
    AthenaBehaviour* Statue(const std::function<void(Host::GameObject&, AthenaBehaviour&)>& more = {}) {
        AthenaBehaviour* statue = nullptr;
        MakeUnit(
            Type::Athena,
            [&](Host::GameObject& g) {
                // This starting value does not last: the statue loads its own stats, and at level
                // 0 they are 10 attack and 100 health.
                AddAttribute(g, 1);
                auto* animator = AddAnimator(g);
                (void)animator;
                statue = g.AddComponent<AthenaBehaviour>();
                aura = g.AddComponent<AttackAuraComponent>();
                aura->lineCircleObj = CreateChild("Ring", &g);
                statue->attackAura = aura;
                shield = CreateChild("Shield", &g);
                // The field receives the child itself, and the tests watch that same object switch
                // on and off, so the statue uses it directly and not through a copy.
                statue->_shieldEffectPrefab = shield;
                if (more) more(g, *statue);
            },
            "Statue");
        return statue;
    }
    static Attribute& Stats(Behaviour* b) { return *b->Unit()->attribute; }
    AttackAuraComponent* aura = nullptr;
    Host::GameObject* shield = nullptr;
};

TEST_F(StatueTest, LevelZeroGivesTheDefaultsAndAReloadAfterALevelUpHealsToTheNewMaximum) {
    AthenaBehaviour* statue = Statue();
    EXPECT_FLOAT_EQ(Stats(statue).Attack(), 10);
    EXPECT_FLOAT_EQ(Stats(statue).Health(), 100);
    EXPECT_FLOAT_EQ(Stats(statue).HealthMax(), 100);
    EXPECT_EQ(statue->CurrentState(), State::None);
    EXPECT_FALSE(aura->IsAuraActive());
    EXPECT_FALSE(aura->lineCircleObj->activeSelf());

    auto building = std::make_shared<BuildingExcelData>();
    // The item list is optional and empty until emplace(), so push_back through it would be
    // invalid before this line.
    building->items.emplace();
    BuildingExcelItem row;
    row.ID = 201;
    row.Building_Type = 2;
    row.Building_Level = 1;
    row.Building_Attack = 25;
    row.Building_HP = 300;
    building->items->push_back(row);
    // The table arrives after the statue was built, so the new numbers reach the statue only
    // through LoadAthenaStats.
    AddConfigured<Brask::GameData>(world(), "Data", [&](Brask::GameData& d) { d.SetBuildingExcelData(building); });
    // Takes the statue below its maximum first, so the 300 read after the reload shows a full heal
    // and not damage carried over.
    Stats(statue).TakeDamage(40, nullptr);
    player->SetAthenaLevel(1);
    statue->LoadAthenaStats();
    EXPECT_FLOAT_EQ(Stats(statue).Attack(), 25);
    EXPECT_FLOAT_EQ(Stats(statue).Health(), 300);
    EXPECT_FLOAT_EQ(Stats(statue).HealthMax(), 300);
    player->SetAthenaLevel(2);  // no row: the level-0 values
    statue->LoadAthenaStats();
    EXPECT_FLOAT_EQ(Stats(statue).Health(), 100);
}

TEST_F(StatueTest, DefenceIsOneEntryAndLeavingItHidesTheShieldThenTheRing) {
    AthenaBehaviour* statue = Statue();
    Step();
    CallRecorder calls;
    // The second call finds the statue already defending and must not enter the state again, hence
    // the single OnEnter below.
    statue->EnterDefendState();
    statue->EnterDefendState();
    EXPECT_EQ(calls.Only({PatchNo::AthenaDefendState_OnEnter}).size(), 1u);
    auto* defend = dynamic_cast<Game::FSM::AthenaDefendState*>(statue->FSMCurrentState());
    ASSERT_NE(defend, nullptr);
    EXPECT_TRUE(defend->IsShieldActive());
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_TRUE(aura->IsAuraActive());
    EXPECT_TRUE(AnimatorOf(statue)->GetBool("IsDefending"));
    EXPECT_TRUE(logs().Contains("雅典娜进入守护状态"));

    statue->ExitDefendState();
    // The record proves that the aura is hidden after OnExit has begun. The shield does not appear
    // in it, so its hiding is checked through activeSelf.
    EXPECT_EQ(calls.Only({PatchNo::AthenaDefendState_OnExit, PatchNo::AttackAuraComponent_HideAura}),
              (std::vector<int>{PatchNo::AthenaDefendState_OnExit, PatchNo::AttackAuraComponent_HideAura}));
    EXPECT_FALSE(shield->activeSelf());
    EXPECT_FALSE(aura->IsAuraActive());
    EXPECT_FALSE(AnimatorOf(statue)->GetBool("IsDefending"));
    EXPECT_TRUE(logs().Contains("雅典娜退出守护状态"));
}

TEST_F(StatueTest, ItShootsAtOnceWhenTheFirstMonsterIsWithinTenMetresThenEveryTwoSeconds) {
    MonsterSpawner* spawner = Create("Wave")->AddComponent<MonsterSpawner>();
    AthenaBehaviour* statue = Statue();
    EnemyBehaviour* foe = Enemy({10, 0, 0}, 50);  // exactly 10 m: out of reach
    spawner->SpawnedMonsters().emplace_back(foe);
    statue->EnterDefendState();
    statue->SetMonsterSpawner(spawner);
    // The number at the end is the level-0 attack, so a change to the default stats also changes
    // this text.
    const char* shot = "雅典娜攻击敌人，造成伤害: 10";
    // A whole second at exactly 10 m without a shot shows that the range is exclusive and that
    // this was not merely a wait between shots.
    StepSeconds(1);
    EXPECT_EQ(logs().Count(shot), 0);
    EXPECT_EQ(statue->CurrentTarget(), nullptr);
    foe->transform()->SetPosition({9.9f, 0, 0});
    Step();
    EXPECT_EQ(logs().Count(shot), 1);
    EXPECT_EQ(statue->CurrentTarget(), foe);
    const float first = statue->LastAttackTime();
    // 1.8 s falls short of the two-second interval; the further 0.4 s makes 2.2 s, enough for the
    // second shot and too little for a third.
    StepSeconds(1.8f);
    EXPECT_EQ(logs().Count(shot), 1);
    StepSeconds(0.4f);
    EXPECT_EQ(logs().Count(shot), 2);
    EXPECT_NEAR(statue->LastAttackTime() - first, 2, 0.05f);
    // Back to None: no more shots.
    statue->ExitDefendState();
    // Longer than one interval with the monster still in reach, so a statue that went on shooting
    // would be noticed.
    StepSeconds(3);
    EXPECT_EQ(logs().Count(shot), 2);
}

TEST_F(StatueTest, ASecondDeathDuringTheDefeatOpensNoSecondViewAndTheRestartRunsInOrder) {
    PlayerBehaviour* hero = Hero({20, 0, 0});
    MonsterSpawner* spawner = Create("Wave")->AddComponent<MonsterSpawner>();
    AthenaBehaviour* statue = Statue();
    statue->EnterDefendState();
    statue->SetMonsterSpawner(spawner);
    // Held as a Ref because the restart removes the monster, and the test later asks whether it is
    // gone.
    const Host::Ref<EnemyBehaviour> foe = Enemy({3, 0, 0}, 50);
    spawner->SpawnedMonsters().emplace_back(foe);
    Step();
    ASSERT_EQ(spawner->CurrentState(), Brask::GameEnum::SpawnerState::Running);  // it starts by itself
    Stats(statue).TakeDamage(100, nullptr);
    EXPECT_EQ(statue->CurrentState(), State::Dead);
    Host::GameObject* view = ui->GetOpenView("Defeat");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(map->IsDefeat());
    EXPECT_EQ(Host::Time::TimeScale(), 0);
    // Health and state are restored by hand so that the statue can die a second time; the map is
    // still in defeat, which is what keeps the view count at 1.
    Stats(statue).SetHealth(100);
    statue->ChangeState(State::AthenaDefend);
    Stats(statue).TakeDamage(100, nullptr);  // dead again while the map is in defeat
    EXPECT_EQ(ui->OpenedCount(), 1u);

    // Created only now, so that the first entry into defence and the spawner's own start are not
    // in the list.
    CallRecorder calls;
    // Hurts the hero, so the full health checked after the touch shows a heal and not an untouched
    // value.
    Stats(hero).TakeDamage(60, nullptr);
    statue->ReStartAthenaDefend();
    EXPECT_EQ(calls.Only({PatchNo::AthenaDefendState_OnEnter, PatchNo::MonsterSpawner_ResetSpawner,
                          PatchNo::MonsterSpawner_StartSpawner, PatchNo::Attribute_ReLife}),
              (std::vector<int>{PatchNo::AthenaDefendState_OnEnter, PatchNo::MonsterSpawner_ResetSpawner,
                                PatchNo::MonsterSpawner_StartSpawner, PatchNo::Attribute_ReLife}));
    EXPECT_EQ(statue->CurrentState(), State::AthenaDefend);
    EXPECT_FLOAT_EQ(Stats(statue).Health(), 100);
    EXPECT_EQ(spawner->CurrentState(), Brask::GameEnum::SpawnerState::Running);
    EXPECT_TRUE(spawner->SpawnedMonsters().empty());
    EXPECT_TRUE(logs().Contains("[MonsterSpawner] 重置生成器: ID_0"));

    view->GetComponent<UI_Defeat>()->OnClickTouchBtn();
    EXPECT_FALSE(map->IsDefeat());
    EXPECT_EQ(Host::Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Stats(hero).Health(), 100);
    // The monster and the view are checked as gone only after another frame.
    Step();
    EXPECT_EQ(foe.Get(), nullptr);
    EXPECT_EQ(ui->GetOpenView("Defeat"), nullptr);
}

TEST_F(StatueTest, TheCelebrationShrinksPulsesAndGrowsTheShieldBackToItsScale) {
    AthenaBehaviour* statue = Statue();
    // A scale other than 1 shows that the animation multiplies the original: the low point is 0.7
    // * 2 = 1.4 and the end is 2 again.
    shield->transform()->SetLocalScale({2, 2, 2});
    shield->SetActive(false);
    Step(1, 0.05f);
    statue->PlayShieldHealCelebrationAnimation();
    EXPECT_TRUE(logs().Contains("开始护盾回血庆祝动画 - 原始Scale: "));
    // The scale at every 0.05 s frame: down to 0.7 times over 0.5 s, a 3 Hz pulse of 5 % for 1 s,
    // back up over 0.3 s.
    std::vector<float> x{shield->transform()->localScale().x};
    // 40 frames of 0.05 s make 2 s, a little more than the 1.8 s of the three phases together.
    for (int i = 0; i < 40; ++i) {
        Step(1, 0.05f);
        x.push_back(shield->transform()->localScale().x);
    }
    for (int i = 1; i < 10; ++i) EXPECT_LT(x[i], x[i - 1]) << i;
    // Samples 11 to 28 lie inside the one-second pulse, clear of the shrinking before it and the
    // growing after it.
    const auto pulse = std::minmax_element(x.begin() + 11, x.begin() + 29);
    EXPECT_GE(*pulse.first, 1.4f * 0.95f - 1e-4f);
    EXPECT_LE(*pulse.second, 1.4f * 1.05f + 1e-4f);
    // The limits above also hold for a scale that stands still at 1.4; these two require a real
    // swing, past 1.456 upwards and past 1.344 downwards.
    EXPECT_GT(*pulse.second, 1.4f * 1.04f);
    EXPECT_LT(*pulse.first, 1.4f * 0.96f);
    // Exactly back after 0.5 + 1 + 0.3 s, give or take a frame at each end of a phase.
    const auto back = std::find(x.begin(), x.end(), 2.0f) - x.begin();
    // 1.8 s at 0.05 s a frame is 36 frames. The search includes the first sample, so it relies on
    // the start call having already moved the scale off 2; an unchanged first sample would give
    // index 0.
    EXPECT_GE(back, 35);
    EXPECT_LE(back, 39);
    EXPECT_EQ(x.back(), 2.0f);
    EXPECT_FALSE(shield->activeSelf());  // the scale only
    EXPECT_TRUE(logs().Contains("护盾回血庆祝动画完成 - 最终Scale: "));
}

// ---- the hero's area unlock ----

TEST_F(VillagerStatueTest, AnAreaIdAddsItsBitAndAnUnknownOneOnlyWarnsBothRePlaceTheHero) {
    // The variable is not used further, but the hero must exist for the unlock to have someone to
    // re-place.
    PlayerBehaviour* hero = Hero({});
    Host::NavMeshAgent* agent = nullptr;
    AreaUnlock* unlock = AddConfigured<AreaUnlock>(world(), "Unlock", [&](AreaUnlock& a) {
        agent = Create("Agent")->AddComponent<Host::NavMeshAgent>();
        a.agent = agent;
    });
    // The mask starts with only bit 0 set, and the agent has received it before the first unlock.
    EXPECT_EQ(unlock->UnlockedMask(), 1);
    EXPECT_EQ(agent->areaMask(), 1);
    CallRecorder calls;
    struct Case {
        int id;
        int mask;
        const char* log;
    };
    // Each valid ID adds bit 1 << id to the same mask, so the order matters: 1 + 32 = 33, 9 is
    // refused and leaves 33, then 33 + 8 = 41 and 41 + 64 = 105. The logged area number is the ID
    // minus 2.
    const Case cases[] = {
        {5, 33, "解锁区域3"}, {9, 33, "无效的区域ID: 9"}, {3, 41, "解锁区域1"}, {6, 105, "解锁区域4"}};
    for (const Case& c : cases) {
        unlock->SetNavArea(c.id);
        EXPECT_EQ(unlock->UnlockedMask(), c.mask) << c.id;
        EXPECT_EQ(agent->areaMask(), c.mask) << c.id;
        EXPECT_TRUE(logs().Contains(c.log)) << c.log;
    }
    // Four calls for four cases: the refused ID 9 re-places the hero as well.
    EXPECT_EQ(calls.Only({PatchNo::PlayerBehaviour_ForcePosition}).size(), 4u);
    (void)hero;
}

}  // namespace
}  // namespace GameTest
