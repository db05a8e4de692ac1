/*
 * Drives StateMachine and SceneObject and checks what they leave behind. Probe states append a
 * line to the shared list `calls` when entered or left, so a test can compare a run of ChangeTo
 * calls with one expected vector. The list outlives a single test, hence the clear() at the start
 * of the tests that read it. The SceneObject half works on host objects: it builds parents and
 * children, moves transforms, and reads log lines for refused or failed calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Qor/MiniGames/Public/Script/Base/SceneObject.h"
#include "game/Script/Qor/MiniGames/Public/Script/StateMachine/StateMachine.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace MiniGame::Common;

std::vector<std::string> calls;

// N keeps the probe classes distinct for the cache and for IsState, and also ends up in the
// recorded text. Both hooks call StateBase first and record afterwards.
template <int N>
struct Probe : StateBase {
    void Awake(const StateArgs* args) { StateBase::Awake(args); }
    void OnEnter(StateBase* previous, const StateArgs* args) override {
        StateBase::OnEnter(previous, args);
        // The suffixes appear only for non-null pointers: entering Probe<1> from Probe<2> with
        // arguments gives "enter1 from Probe<2> args", a first entry without them just "enter1".
        calls.push_back("enter" + std::to_string(N) + (previous ? " from " + previous->GetStateName() : "") +
                        (args ? " args" : ""));
    }
    void OnExit() override {
        StateBase::OnExit();
        calls.push_back("exit" + std::to_string(N));
    }
};
using A = Probe<1>;
using B = Probe<2>;
struct DerivedA : A {};

const StateArgs kArgs{Host::Any(7)};

TEST(StateMachineTest, CoroutineModeNeverChanges) {
    calls.clear();
    for (auto cache : {StateMachineCacheMode::NoCache, StateMachineCacheMode::Cached}) {
        StateMachine m(StateMachineTransitionMode::Coroutine, cache);
        m.ChangeTo<A>(&kArgs);
        EXPECT_EQ(m.GetCurState(), nullptr);
    }
    EXPECT_TRUE(calls.empty());
}

TEST(StateMachineTest, NoCacheMakesANewStateAndGivesTheArgumentsToAwakeOnly) {
    calls.clear();
    StateMachine m(StateMachineTransitionMode::Immediate, StateMachineCacheMode::NoCache);
    m.ChangeTo<A>(&kArgs);
    StateBase* first = m.GetCurState();
    EXPECT_EQ(first->GetOwner(), &m);
    EXPECT_EQ(first->GetBaseStatusString(), "Awoke");
    m.ChangeTo<A>(&kArgs);
    EXPECT_NE(m.GetCurState(), first);
    // Changing to the class already current still leaves the old instance before entering the new
    // one, which gets the old one as `previous`.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter1", "exit1", "enter1 from Probe<1>"}));
    EXPECT_TRUE(m.IsState<A>());
    m.OnDestroy();
    EXPECT_EQ(m.GetCurState(), nullptr);
}

TEST(StateMachineTest, CachedReusesTheInstanceSkipsAwakeAndPassesTheArguments) {
    calls.clear();
    StateMachine m(StateMachineTransitionMode::Immediate, StateMachineCacheMode::Cached);
    m.ChangeTo<A>(&kArgs);
    StateBase* a = m.GetCurState();
    m.ChangeTo<B>();
    a->OnDestroying();  // marks it, so a second Awake would show
    m.ChangeTo<A>(&kArgs);
    EXPECT_EQ(m.GetCurState(), a);
    EXPECT_TRUE(a->IsDestroying());
    m.ChangeTo<A>();  // no same-state test
    EXPECT_EQ(calls, (std::vector<std::string>{"enter1 args", "exit1", "enter2 from Probe<1>", "exit2",
                                               "enter1 from Probe<2> args", "exit1", "enter1 from Probe<1>"}));
    m.OnDestroy();
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(m.GetCurState(), a);  // the reference stays readable
}

TEST(StateMachineTest, IsStateIsAnExactClassTestAndANonStateThrows) {
    StateMachine m(StateMachineTransitionMode::Immediate, StateMachineCacheMode::NoCache);
    m.ChangeTo<DerivedA>();
    EXPECT_TRUE(m.IsState<DerivedA>());
    EXPECT_FALSE(m.IsState<A>());
    StateBase* before = m.GetCurState();
    try {
        m.ChangeTo<std::string>();
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "State type is not a subclass of StateBase");
    }
    // A rejected type must leave the current state in place; the pointer comparison catches a
    // change that drops the state first and throws later.
    EXPECT_EQ(m.GetCurState(), before);
}

struct Plain : SceneObject {};

class SceneObjectTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The tests match text in the log, so D is switched on for their duration and off again in
        // TearDown, before the host goes.
        Qor::D::SetEnable(true);
    }
    void TearDown() override {
        Qor::D::SetEnable(false);
        HostFixture::TearDown();
    }
};

TEST_F(SceneObjectTest, ChildrenAreOwnedAndAStrangerIsRefused) {
    Plain root;
    root.Awake(Create("Root"));
    // Awake renames the object it receives after the class: "Root" becomes "Plain", the name the
    // last Find looks for.
    EXPECT_EQ(root.gameObject()->name(), "Plain");
    Plain* child = root.CreateChild<Plain>();  // no template path: the error line, no object
    EXPECT_TRUE(logs().Contains("SceneObject:GetPrefabPath => not implemented"));
    EXPECT_EQ(child->gameObject(), nullptr);
    EXPECT_EQ(child->GetOwner(), &root);
    Plain stranger;
    root.DestroyChild(&stranger);
    EXPECT_TRUE(logs().Contains("childObject not managed"));
    EXPECT_EQ(root.Children()->size(), 1u);
    root.DestroyChild(child);
    EXPECT_TRUE(root.Children()->empty());
    root.OnDestroy();
    EXPECT_EQ(root.Children(), nullptr);
    root.DestroyChildren();
    EXPECT_TRUE(logs().Contains("childList already destroyed"));
    Step();
    EXPECT_EQ(world().Find("Plain"), nullptr);
}

TEST_F(SceneObjectTest, PositionIsCachedWhenStatic) {
    Plain p;
    // Before Awake there is no transform, so Position() answers with the zero vector and an error
    // line instead of throwing.
    EXPECT_EQ(p.Position(), Host::Vector3{});
    EXPECT_TRUE(logs().Contains("SceneObject Plain transform is null, get position fail."));
    Host::GameObject* g = Create("Moving");
    g->transform()->SetPosition({1, 2, 3});
    p.Awake(g);
    g->transform()->SetPosition({4, 5, 6});
    EXPECT_EQ(p.Position(), Host::Vector3(4, 5, 6));
    p.IsStatic = true;
    // Awake stored (1, 2, 3). The later move to (4, 5, 6) is visible while IsStatic is false,
    // because the transform is read then; once it is true the stored value comes back.
    EXPECT_EQ(p.Position(), Host::Vector3(1, 2, 3));
}

}  // namespace
