/*
 * Checks how a unit's behaviour changes state and what each state does to its owner. A behaviour
 * has two slots, an action state and a base state, each holding an enum value and the object made
 * for it. The slot tests use a bare behaviour and look at object identity, per-frame calls and the
 * hero's and enemy's own versions of the change methods. The state tests build complete units with
 * health and an animator, change state and read the animator's parameters, speed and layer weight.
 * The order of changes matters, because asking for the value already held does nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/FSM/CollectState.h"
#include "game/Script/Game/Unit/FSM/StateFactory.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "game/tests/Configured.h"
#include "game/tests/UnitFixture.h"
#include "game/tests/ViewRequests.h"
#include "host/assets/Template.h"
#include "host/object/Transform.h"
#include "host/physics/BoxCollider.h"

namespace {

using State = Brask::GameEnum::UnitState;
using Type = Unit::UnitType;
using MiniGame::Common::BaseStatus;
using MiniGame::Common::StateBase;

// Counts the per-frame calls the states receive (the state base's patchable OnUpdate), letting
// every call run its own body.
class UpdateCounter : public Brask::HotFix::IPatchTarget {
public:
    // The hook is given a raw pointer to this object, so the destructor must take it out again. As
    // a local in a test the counter is gone before the fixture is torn down.
    UpdateCounter() { Brask::HotFix::PatchHook::Install(this); }
    ~UpdateCounter() override { Brask::HotFix::PatchHook::Uninstall(this); }
    // An empty optional means the patch does not stand in, so the state's own OnUpdate still runs;
    // a value would replace it.
    std::optional<Host::Any> CallPatch(int number, std::initializer_list<Host::Any>) override {
        if (number == Brask::HotFix::PatchNo::StateBase_OnUpdate) ++updates;
        return std::nullopt;
    }
    int updates = 0;
};

class SlotsTest : public GameTest::UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        // A behaviour with no first frame of its own (a villager's starts cowering).
        behaviour = Create("Behaviour")->AddComponent<Behaviour>();
    }
    // Owned by its object in the world; the fixture only points to it.
    Behaviour* behaviour = nullptr;
};

// The starting value is None with no object behind it, so asking for None leaves the object null.
// Idle comes twice in the list, with Run between, to catch a state object that is kept and handed
// out again.
TEST_F(SlotsTest, EveryChangeMakesANewObjectAndTheHeldValueChangesNothing) {
    behaviour->ChangeState(State::None);  // already held: no object
    EXPECT_EQ(behaviour->FSMCurrentState(), nullptr);
    // Each object is marked as it is seen, so a reused one would show the mark.
    for (State s : {State::Idle, State::Run, State::Idle}) {
        behaviour->ChangeState(s);
        StateBase* made = behaviour->FSMCurrentState();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Status(), BaseStatus::Default);
        // Moves the status off Default. The repeated change just below must keep this very object,
        // and the next new value must bring one whose status is Default again.
        made->OnDestroying();
        behaviour->ChangeState(s);
        EXPECT_EQ(behaviour->FSMCurrentState(), made);
    }
    EXPECT_EQ(behaviour->CurrentState(), State::Idle);
    // The value is stored although the factory has no class for 40, and the previous object is
    // dropped instead of staying under a value it does not match.
    behaviour->ChangeState(static_cast<State>(40));  // no class: the value, no object
    EXPECT_EQ(behaviour->CurrentState(), static_cast<State>(40));
    EXPECT_EQ(behaviour->FSMCurrentState(), nullptr);
}

// In each round the harvest is marked dead and then left. The second round's CollectState must
// start with a living target, which fails if the flag outlives the state.
TEST_F(SlotsTest, AStateEnteredAgainStartsAsMadeAndAHarvestKeepsNothingFromTheLastOne) {
    for (int round = 0; round < 2; ++round) {
        behaviour->ChangeState(State::Collect);
        auto* collect = dynamic_cast<Game::FSM::CollectState*>(behaviour->FSMCurrentState());
        ASSERT_NE(collect, nullptr);
        EXPECT_FALSE(collect->IsTargetDead()) << round;
        collect->MarkTargetAsDead();
        behaviour->ChangeState(State::Idle);
        EXPECT_EQ(behaviour->FSMCurrentState()->Status(), BaseStatus::Default) << round;
        // Leaves through Run so that the next round enters Collect from another state; the last
        // pass ends here, which is the name checked after the loop.
        behaviour->ChangeState(State::Run);
    }
    EXPECT_EQ(behaviour->FSMCurrentState()->GetStateName(), "RunState");
}

// Three steps with only the base slot filled give 0 updates. With both slots filled three more
// give 3; a base slot that also ran would make it 6.
TEST_F(SlotsTest, TheSlotsAreIndependentAndOnlyTheActionSlotRunsPerFrame) {
    UpdateCounter counter;
    behaviour->ChangeBaseState(State::Run);
    StateBase* base = behaviour->FSMCurrentBaseState();
    Step(3);
    EXPECT_EQ(counter.updates, 0);
    // The base slot already holds a Run object, yet the action slot gets its own. Sharing one
    // would let a change in one slot end the state of the other.
    behaviour->ChangeState(State::Run);  // the same class in both slots
    EXPECT_NE(behaviour->FSMCurrentState(), base);
    EXPECT_EQ(behaviour->FSMCurrentBaseState(), base);
    Step(3);
    EXPECT_EQ(counter.updates, 3);
    behaviour->ChangeBaseState(State::Idle);
    EXPECT_EQ(behaviour->CurrentState(), State::Run);
    EXPECT_EQ(behaviour->CurrentBaseState(), State::Idle);
}

// The same check as for the bare behaviour, with the opposite result: an enemy enters its action
// state, but stepping never updates it.
TEST_F(SlotsTest, AnEnemysActionSlotIsNeverRunPerFrame) {
    UpdateCounter counter;
    EnemyBehaviour* enemy = nullptr;
    MakeUnit(Type::Enemy, [&](Host::GameObject& g) { enemy = g.AddComponent<EnemyBehaviour>(); });
    enemy->ChangeState(State::Idle);
    Step(2);
    EXPECT_EQ(counter.updates, 0);
}

TEST_F(SlotsTest, TheNearestEnemyIsStrictlyWithinTheDistanceAndTheFirstOnATie) {
    // The behaviour is added inside the callback so that it exists before the unit is activated.
    // MakeUnit runs the callback before it returns, so `e` is set by the time it is used.
    auto enemyAt = [&](float x, bool active = true) {
        EnemyBehaviour* e = nullptr;
        Unit* u = MakeUnit(Type::Enemy, [&](Host::GameObject& g) {
            AddAttribute(g, 5);
            e = g.AddComponent<EnemyBehaviour>();
        });
        u->transform()->SetPosition({x, 0, 0});
        e->SetIsActive(active);
        return e;
    };
    EnemyBehaviour* atFive = enemyAt(5.0f);
    EnemyBehaviour* near = enemyAt(4.99f);
    EnemyBehaviour* tieA = enemyAt(3);
    EnemyBehaviour* tieB = enemyAt(3);
    EnemyBehaviour* asleep = enemyAt(1, false);
    EnemyBehaviour* dead = enemyAt(1);
    dead->ChangeState(State::Dead);
    EnemyBehaviour* gone = enemyAt(0.5f);
    using List = std::vector<Host::Ref<EnemyBehaviour>>;
    // The searcher stands at the origin. At distance 5 an enemy at 4.99 is found, while one at
    // exactly 5 is not, even when it is the only candidate.
    List list{atFive, near};
    EXPECT_EQ(behaviour->GetNearestEnemy(5, &list), near);
    list = {atFive};
    EXPECT_EQ(behaviour->GetNearestEnemy(5, &list), nullptr);
    // The three closest entries do not qualify: one destroyed, one inactive, one dead. Of the
    // rest, both ties at 3 beat 4.99, and the earlier in the list wins because an equal distance
    // does not replace the best so far.
    list = {gone, asleep, dead, tieA, tieB, near};
    // Destroyed after it went into the list, so the list holds a reference to an object that no
    // longer exists and the search has to skip it.
    world().DestroyImmediate(gone->gameObject());
    EXPECT_EQ(behaviour->GetNearestEnemy(5, &list), tieA);
    list = {};
    EXPECT_EQ(behaviour->GetNearestEnemy(5, &list), nullptr);
    EXPECT_EQ(behaviour->GetNearestEnemy(5), nullptr);  // no map's list
}

// The derived change methods hide the base ones rather than override them, so the static type of
// the caller decides which runs. Through PlayerBehaviour a base change is refused during the
// collection animation; through Behaviour& the same call goes through.
TEST_F(SlotsTest, TheHeroAndTheEnemyHideTheChangesUnderTheSameNames) {
    PlayerBehaviour* hero = nullptr;
    MakeUnit(Type::Player, [&](Host::GameObject& g) { hero = g.AddComponent<PlayerBehaviour>(); });
    hero->SetIsInCollectionAnimation(true);
    hero->ChangeBaseState(State::Run);
    EXPECT_EQ(hero->CurrentBaseState(), State::None);
    Behaviour& plain = *hero;
    plain.ChangeBaseState(State::Run);
    EXPECT_EQ(hero->CurrentBaseState(), State::Run);
    hero->ChangeState(State::Attack);  // ends the swing first
    EXPECT_FALSE(hero->IsInCollectionAnimation());
    EXPECT_EQ(hero->CurrentState(), State::Attack);

    EnemyBehaviour* giant = nullptr;
    MakeUnit(Type::Enemy, [&](Host::GameObject& g) { giant = g.AddComponent<EnemyBehaviour>(); });
    giant->SetEnemyKind(EnemyType::Giant);
    giant->SetIsPerformingSmash(true);
    // Asking for Attack leaves the smash flag standing; of the enemy's own changes tried here, the
    // later one to Run clears it.
    giant->ChangeState(State::Attack);
    EXPECT_TRUE(giant->IsPerformingSmash());
    static_cast<Behaviour&>(*giant).ChangeState(State::Idle);
    EXPECT_TRUE(giant->IsPerformingSmash());  // the base change knows no smash
    giant->ChangeState(State::Run);
    EXPECT_FALSE(giant->IsPerformingSmash());
}

// Values 0 to 12 each give an object, and a null owner is accepted and kept as it is. Creating a
// state must therefore not touch the owner; that is left to entering it.
TEST(StateFactoryTest, EveryStateIsMadeForItsOwner) {
    for (int v = 0; v <= 12; ++v) {
        auto state = Game::FSM::StateFactory::CreateState(static_cast<State>(v), nullptr);
        EXPECT_NE(state, nullptr) << v;
        if (state) {
            EXPECT_EQ(state->GetOwner(), nullptr);
        }
    }
    EXPECT_EQ(Game::FSM::StateFactory::CreateState(State::Dead, nullptr)->GetStateName(), "DeadState");
}

// ---- the states by owner class ----

class StatesTest : public GameTest::UnitFixture {
protected:
    // Attribute, animator and behaviour are added before the unit is activated, and `more` runs
    // last, so it can rely on all three. The fixture's `animator` is then taken from what the unit
    // itself bound; a second call in one test would overwrite it.
    template <typename B>
    B* Make(Type type, float health = 10, const std::function<void(Host::GameObject&)>& more = {}) {
        B* behaviour = nullptr;
        Unit* u = MakeUnit(type, [&](Host::GameObject& g) {
            AddAttribute(g, health);
            AddAnimator(g);
            behaviour = g.AddComponent<B>();
            if (more) more(g);
        });
        animator = u->animator.Get();
        return behaviour;
    }
    Host::Animator* animator = nullptr;
};

// The hero's own ChangeState ends a swing before changing. To see what the Run state does during a
// swing, the test therefore goes through Behaviour&, which leaves the flag alone.
TEST_F(StatesTest, TheHerosRunKeepsTheSwingAndAttackLeavesTheUpperLayer) {
    Host::GameObject* hammer = nullptr;
    Host::GameObject* idle = nullptr;
    Host::BoxCollider* collider = nullptr;
    auto* hero = Make<PlayerBehaviour>(Type::Player, 10, [&](Host::GameObject& g) {
        hammer = CreateChild("Hammer", &g);
        idle = CreateChild("IdleHammer", &g);
        idle->SetActive(false);
        collider = hammer->AddComponent<Host::BoxCollider>();
    });
    hero->hummer = hammer;
    hero->idlehummer = idle;
    hero->toolCollider = collider;
    Step();
    // A value other than 0, so that a Run state which cleared the parameter would show. Run keeps
    // it while the swing flag is set but still sets the speed and turns the tool's collider off.
    animator->SetInteger("Collect", 1);
    hero->SetIsInCollectionAnimation(true);
    static_cast<Behaviour&>(*hero).ChangeState(State::Run);
    EXPECT_EQ(animator->GetInteger("Collect"), 1);
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 1);
    EXPECT_FALSE(collider->enabled());
    hero->SetIsInCollectionAnimation(false);
    static_cast<Behaviour&>(*hero).ChangeState(State::Idle);  // Run's exit puts the hammer away
    EXPECT_FALSE(hammer->activeSelf());
    EXPECT_TRUE(idle->activeSelf());
    // With the swing over, Collect is back at 0. The same state left it at 1 above, so the flag
    // makes the difference.
    hero->ChangeState(State::Run);
    EXPECT_EQ(animator->GetInteger("Collect"), 0);

    hero->ChangeState(State::Attack);
    EXPECT_TRUE(animator->GetBool("Attack"));
    // Layer 1 is the upper layer, which the fixture starts at weight 0. Attack raises it to 1, and
    // leaving Attack must lower it again or the upper body would stay in the attack layer.
    EXPECT_EQ(animator->GetLayerWeight(1), 1);
    hero->ChangeState(State::Idle);
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_EQ(animator->GetLayerWeight(1), 0);
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 0);
}

// None stops the animator by setting its speed to 0, and Run does not start it again: MoveSpeed
// becomes 1 while the speed stays 0. A test that expects an enemy to animate after None cannot
// rely on Run alone.
TEST_F(StatesTest, AnEnemyFreezesInNoneAndKeepsItsAttackPoseAfterAttack) {
    auto* enemy = Make<EnemyBehaviour>(Type::Enemy);
    enemy->ChangeState(State::Attack);
    EXPECT_TRUE(animator->GetBool("Attack"));
    enemy->ChangeState(State::None);
    EXPECT_TRUE(animator->GetBool("Attack"));  // no exit work for an enemy
    EXPECT_EQ(animator->speed(), 0);
    enemy->ChangeState(State::Run);
    EXPECT_EQ(animator->speed(), 0);
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 1);
}

// A hit on a living resource is over within the call: it ends by setting both slots to None. Here
// None has a NoneState object behind it, unlike the None a behaviour starts with.
TEST_F(StatesTest, AResourceHitWhileAliveEndsAtNoneAndDeadStaysDead) {
    auto* rock = Make<ResourceBehavicour>(Type::Resource, 10);
    Step();
    rock->ChangeBaseState(State::Idle);
    static_cast<Behaviour&>(*rock).ChangeState(State::Hit);
    EXPECT_EQ(rock->CurrentState(), State::None);
    EXPECT_EQ(rock->CurrentBaseState(), State::None);
    EXPECT_EQ(rock->FSMCurrentState()->GetStateName(), "NoneState");
    // Takes all 10 health in one blow, so the change to Dead comes from the attribute and not from
    // the test.
    rock->Unit()->attribute->TakeDamage(10, nullptr);
    EXPECT_EQ(rock->CurrentState(), State::Dead);
    EXPECT_TRUE(rock->IsDie());  // Dead ran the hit reaction, which left it in Dead, then the death
}

// 0.5 and true are marks that a state writing to the animator would overwrite. No step is taken,
// so the villager's first frame, which makes it cower, does not interfere.
TEST_F(StatesTest, AVillagerGetsNothingFromIdleAttackOrNone) {
    auto* villager = Make<NpcBehaviour>(Type::Npc);
    animator->SetFloat("MoveSpeed", 0.5f);
    animator->SetBool("BeAttack", true);
    // Each change here is to a value not held before it. With None put first, the call could be a
    // repeat of the starting value and would test nothing.
    for (State s : {State::Idle, State::Attack, State::None}) villager->ChangeState(s);
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 0.5f);
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_EQ(animator->speed(), 1);
    villager->ChangeState(State::Run);
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 1);
    EXPECT_FALSE(animator->GetBool("BeAttack"));
}

// The ring is attached while the unit is still inactive, so the aura has it on activation. Leaving
// the aura inactive and switching off the ring's object are two moments: the first holds right
// after the change, the second only once the shrinking has had time to finish.
TEST_F(StatesTest, AStatueHidesItsRingInNoneAndOpensTheDefeatViewOnce) {
    GameTest::ViewRequests views;
    AttackAuraComponent* aura = nullptr;
    auto* statue = Make<AthenaBehaviour>(Type::Athena, 10, [&](Host::GameObject& g) {
        aura = g.AddComponent<AttackAuraComponent>();
        aura->lineCircleObj = CreateChild("Ring", &g);
    });
    statue->attackAura = aura;
    Step();
    statue->Unit()->attribute->SetHealth(10);  // its level's stats were loaded when it was made
    aura->ShowAura();
    // Idle comes first so that None is a real change; a request for the value already held would
    // not run the state.
    statue->ChangeState(State::Idle);
    statue->ChangeState(State::None);
    EXPECT_FALSE(aura->IsAuraActive());
    StepSeconds(0.4f);  // the ring is switched off once it has shrunk out
    EXPECT_FALSE(aura->lineCircleObj->activeSelf());

    Attribute& attribute = *statue->Unit()->attribute;
    attribute.TakeDamage(10, nullptr);
    // The first blow already used up the 10 health. The second hits a dead statue and must not ask
    // for the view again, so both the count for "Defeat" and the total of requests stay at 1.
    attribute.TakeDamage(10, nullptr);
    EXPECT_EQ(views.Count("Defeat"), 1);
    EXPECT_EQ(views.asked.size(), 1u);
}

}  // namespace
