/*
 * Checks the order and the frame in which GameStateManager prepares, enters, updates and exits
 * game states and the additive states laid over them. Test states and overlays append their calls
 * to one shared list, the fixture's listeners add "entered:" and "exited:" words, and Frames puts
 * a "|" before each host step. The result reads as a timeline that is compared word by word with
 * an expected string. Words before the first "|" come from work done inside the request itself.
 * The list is held by reference in the states, so the fixture must outlive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/GameState/AdditiveState.h"
#include "core/Runtime/GameState/GameStateManager.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"

namespace {

using namespace Qor::GameState;
using Strings = std::vector<std::string>;

// Splits at white space, so a "|" in an expected string needs a space on both sides, also where a
// long string is continued on a second source line.
Strings Words(const std::string& text) {
    std::istringstream in(text);
    Strings out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A game state that notes its calls as "<name>.<call>"; `fail` names the call that throws.
class Rec : public GSBase {
public:
    // The name is assigned in the body because m_Name belongs to the base class and cannot stand
    // in this initializer list.
    Rec(Strings& calls, std::string name, std::string fail = {}, bool loading = false)
        : GSBase(loading), calls_(calls), fail_(std::move(fail)) {
        m_Name = std::move(name);
    }
    Host::Task<> Prepare() override {
        Note("Prepare");
        // Waiting on the base task is what puts "Prepare" and "Prepared" in different frames:
        // "A.Prepare | A.Prepared". When the first Note throws, the base call is skipped and
        // "Prepared" is never noted.
        auto base = GSBase::Prepare();
        co_await base;
        Note("Prepared");
    }
    Host::Task<> Enter() override {
        Note("Enter");
        auto base = GSBase::Enter();
        co_await base;
        Note("Entered");
    }
    void Exit() override {
        Note("Exit");
        GSBase::Exit();
    }
    void ResetGS() override {
        Note("Reset");
        GSBase::ResetGS();
    }
    void Update() override {
        // Off unless a test asks for it, since two more words in every frame would bury the order
        // of the other calls.
        if (noteUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (noteUpdates) Note("LateUpdate");
        // The base call must stay: the loading progress advances there, as the progress test
        // relies on by calling LateUpdate directly.
        GSBase::LateUpdate();
    }
    // Opens the protected setter to a test, which can then mark the state prepared without running
    // Prepare.
    void MarkPrepared() { SetPrepared(true); }
    bool noteUpdates = false;
    std::vector<float> progress;

protected:
    void OnProgressing(float p) override { progress.push_back(p); }

private:
    void Note(const std::string& call) {
        // The call is noted before the throw, so a failing call still shows in the timeline. With
        // fail "Exit" the list gets "A.Exit" and the base Exit is not reached.
        calls_.push_back(m_Name + "." + call);
        if (call == fail_) throw std::runtime_error(m_Name + "." + call + " failed");
    }
    Strings& calls_;
    std::string fail_;
};

// Overlays whose routines take one frame each; their type names are their names.
class Overlay : public AdditiveState {
public:
    explicit Overlay(Strings& calls) : calls_(calls) {}
    Host::Routine Enter() override {
        calls_.push_back(Name() + ".Enter");
        // The yield hands control back for one frame, which separates "X.Enter" from "X.Entered"
        // by one "|".
        co_yield nullptr;
        calls_.push_back(Name() + ".Entered");
    }
    Host::Routine Exit() override {
        calls_.push_back(Name() + ".Exit");
        co_yield nullptr;
        calls_.push_back(Name() + ".Exited");
    }

private:
    Strings& calls_;
};
// The two empty subclasses differ by type alone, which is what gives them different names and lets
// the manager tell them apart.
class X : public Overlay {
    using Overlay::Overlay;
};
class Y : public Overlay {
    using Overlay::Overlay;
};

class GameStateManagerTest : public Qor::Testing::QorLoopFixture {
protected:
    void SetUp() override {
        QorLoopFixture::SetUp();
        Listen();
    }
    void TearDown() override {
        Qor::D::SetEnable(false);
        QorLoopFixture::TearDown();
    }

public:
    // A fresh host for the next script, wired as SetUp wires the first.
    void Fresh() {
        // The steps after the restart repeat the setup for the new host. The list is cleared after
        // the restart, so words noted while the old host shuts down do not leak into the next
        // script. Listen has to be repeated as well, or the "entered:" and "exited:" words would
        // be missing.
        RestartHost();
        Qor::FrameworkHooks::Install();
        Host::Time::SetMaximumDeltaTime(1.0f);
        calls.clear();
        logs().Clear();
        Listen();
    }
    void Listen() {
        GameStateManager::OnEnterGameState().Add(this, [this](GSBase* s) { calls.push_back("entered:" + s->Name()); });
        GameStateManager::OnEnterAdditiveState().Add(this,
                                                     [this](IGAState* s) { calls.push_back("entered:" + s->Name()); });
        GameStateManager::OnExitAdditiveState().Add(this,
                                                    [this](IGAState* s) { calls.push_back("exited:" + s->Name()); });
    }
    // This and the other script helpers are public because the scripts reach the fixture through a
    // reference to this class, where a derived test has no access to protected members.
    std::shared_ptr<Rec> State(const std::string& name, const std::string& fail = {}) {
        return GSBase::Create<Rec>(calls, name, fail);
    }
    template <typename T>
    std::shared_ptr<T> Over() {
        return std::make_shared<T>(calls);
    }
    // Each frame's calls follow a "|".
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The mark goes in before the step, so what a request does outside a step lands behind
            // the previous frame's words.
            calls.push_back("|");
            Step();
        }
    }
    Strings calls;
};

struct Case {
    const char* name;
    std::function<void(GameStateManagerTest&)> script;
    std::string calls;  // words; "|" starts a frame
    // Left empty, it demands that the script logs no error at all, because the whole list of error
    // messages is compared.
    Strings errors = {};
};

TEST_F(GameStateManagerTest, ScriptsGiveTheirCallsFrameByFrame) {
    using M = GameStateManager;
    using T = GameStateManagerTest;
    const std::vector<Case> cases = {
        {"one state",
         [](T& t) {
             // Preparing starts inside AddState, before the first frame. Enter begins in the frame
             // in which preparation ends, and the last two frames stay empty.
             M::AddState(t.State("A"));
             t.Frames(4);
         },
         "A.Prepare | A.Prepared A.Enter | A.Entered entered:A | |"},
        {"two states in one frame",
         [](T& t) {
             // B waits until A is fully entered, and then A is exited again: A.Exit takes the
             // third frame and B.Prepare begins in the fourth.
             M::AddStates({t.State("A"), t.State("B")});
             t.Frames(7);
         },
         "A.Prepare | A.Prepared A.Enter | A.Entered entered:A | A.Exit | B.Prepare | B.Prepared B.Enter "
         "| B.Entered entered:B |"},
        {"re-entering the current state",
         [](T& t) {
             // The third frame is idle, so A.Exit is made by the re-enter call itself and stands
             // behind that frame's mark. The reset follows one frame later, directly before the
             // new preparation.
             M::AddState(t.State("A"));
             t.Frames(3);
             M::ReenterCurrentStage();
             t.Frames(4);
         },
         "A.Prepare | A.Prepared A.Enter | A.Entered entered:A | A.Exit | A.Reset A.Prepare | A.Prepared A.Enter "
         "| A.Entered entered:A |"},
        {"two overlays in one frame enter in two passes",
         [](T& t) {
             // X enters at once in its own push; Y waits for the frame after "entered:X" instead
             // of entering beside it.
             M::PushAdditiveState(t.Over<X>());
             M::PushAdditiveState(t.Over<Y>());
             t.Frames(5);
         },
         "X.Enter | X.Entered entered:X | Y.Enter | Y.Entered entered:Y | |"},
        {"two pops with one overlay exit it once",
         [](T& t) {
             // The second pop finds no overlay left and passes without a call or an error.
             M::PushAdditiveState(t.Over<X>());
             t.Frames(3);
             M::PopAdditiveState();
             M::PopAdditiveState();
             t.Frames(3);
         },
         "X.Enter | X.Entered entered:X | | X.Exit | X.Exited exited:X | |"},
        {"a state change exits the overlays first",
         [](T& t) {
             // X is requested after A and enters in the frame in which A's entry ends. On the way
             // to B the order is reversed: A.Exit waits for "exited:X".
             M::AddState(t.State("A"));
             M::PushAdditiveState(t.Over<X>());
             t.Frames(4);
             M::AddState(t.State("B"));
             t.Frames(5);
         },
         "A.Prepare | A.Prepared A.Enter | A.Entered entered:A X.Enter | X.Entered entered:X | X.Exit "
         "| X.Exited exited:X A.Exit | B.Prepare | B.Prepared B.Enter | B.Entered entered:B |"},
        {"a failed exit goes on without the frame's wait",
         [](T& t) {
             // A normal exit is followed by a frame's wait, "A.Exit | B.Prepare". Here the
             // exception skips that wait and both words share one place, while B still loads in
             // full.
             M::AddState(t.State("A", "Exit"));
             t.Frames(3);
             M::AddState(t.State("B"));
             t.Frames(2);
         },
         "A.Prepare | A.Prepared A.Enter | A.Entered entered:A | A.Exit B.Prepare | B.Prepared B.Enter "
         "| B.Entered entered:B",
         {"A.Exit failed"}},
        {"a failed preparation still enters",
         [](T& t) {
             // The exception ends the preparation before its wait, so A.Enter follows within
             // AddState and the timeline is one frame shorter than usual.
             M::AddState(t.State("A", "Prepare"));
             t.Frames(2);
         },
         "A.Prepare A.Enter | A.Entered entered:A |",
         {"A.Prepare failed"}},
        {"a failed entry goes on with the pending exits",
         [](T& t) {
             // The state change already exits X, so the pop made after it has nothing left to exit
             // and X.Exit shows once. A has no "entered:A", because its entry threw.
             M::PushAdditiveState(t.Over<X>());
             t.Frames(3);
             M::AddState(t.State("A", "Enter"));
             M::PopAdditiveState();
             t.Frames(4);
         },
         "X.Enter | X.Entered entered:X | | X.Exit | X.Exited exited:X A.Prepare | A.Prepared A.Enter | |",
         {"A.Enter failed"}},
        {"null requests",
         [](T& t) {
             // Null requests are logged as errors and dropped, and the frames after them run as
             // usual.
             M::AddState(nullptr);
             M::PushAdditiveState(nullptr);
             t.Frames(2);
         },
         "| |",
         {"Null state", "Null GAS state"}},
    };
    // Every script starts on a fresh host, so states, listeners and errors of one case cannot
    // change the next. The case's name is printed with a failure.
    for (const Case& c : cases) {
        Fresh();
        c.script(*this);
        EXPECT_EQ(calls, Words(c.calls)) << c.name;
        EXPECT_EQ(logs().Messages(Host::LogType::Error), c.errors) << c.name;
    }
}

TEST_F(GameStateManagerTest, OverlaysRequestedBeforeAStateChangeAreDropped) {
    Qor::D::SetEnable(true);
    GameStateManager::AddState(State("A"));
    Frames(2);
    // The order of these two requests decides the outcome. An overlay pushed after AddState
    // belongs to the new state and enters with it; pushed before, it is cleared with the old state
    // and never entered, so X leaves no word in the timeline.
    GameStateManager::PushAdditiveState(Over<X>());
    GameStateManager::AddState(State("B"));
    Frames(6);
    EXPECT_EQ(calls, Words("A.Prepare | A.Prepared A.Enter | A.Entered entered:A | A.Exit | B.Prepare | B.Prepared "
                           "B.Enter | B.Entered entered:B | |"));
    EXPECT_EQ(logs().Count("LogStateInfo: Clear X,"), 1);
    EXPECT_EQ(logs().Count("X.Enter"), 0);
    EXPECT_EQ(GameStateManager::CurrentAdditiveState(), nullptr);
}

TEST_F(GameStateManagerTest, AnOverlayOfTheTopsTypeIsRefused) {
    auto first = Over<X>();
    GameStateManager::PushAdditiveState(first);
    Frames(3);
    GameStateManager::PushAdditiveState(Over<X>());
    Frames(2);
    EXPECT_EQ(calls, Words("X.Enter | X.Entered entered:X | | | |"));
    // The top is still the first object and not the refused one, although both have the same type.
    EXPECT_EQ(GameStateManager::CurrentAdditiveState(), first);
    const Strings errors = logs().Messages(Host::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // An rfind limited to position 0 tests that the message begins with this text, without
    // searching the rest.
    EXPECT_EQ(errors[0].rfind("PushAdditiveState Error . Additive Same State.", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("X"), std::string::npos);
    EXPECT_TRUE(GameStateManager::IsCurrentAdditiveState("X"));
    EXPECT_TRUE(GameStateManager::IsCurrentAdditiveState<X>());
    EXPECT_FALSE(GameStateManager::IsCurrentAdditiveState<Y>());
}

// The three events take and drop listeners at any time, also from inside their own raise: one
// removed there is not called again, one added there is first called by the next raise, and one
// whose owning object is destroyed is dropped.
TEST_F(GameStateManagerTest, ListenersComeAndGoAtAnyTimeAlsoInsideARaise) {
    using M = GameStateManager;
    Strings heard;
    // The two integers serve just as keys: their addresses identify the listeners for RemoveAll,
    // and their values are not used.
    int self = 0, later = 0;
    Host::GameObject* owner = Host::GameObject::Create("Owner");
    M::OnEnterGameState().Add(&self, [&](GSBase* s) {
        // The listener removes itself and adds another while its own event is being raised. In the
        // first raise "self" and "owner" are heard; "later" is first called when A is entered
        // again.
        heard.push_back("self:" + s->Name());
        M::OnEnterGameState().RemoveAll(&self);
        M::OnEnterGameState().Add(&later, [&](GSBase* s2) { heard.push_back("later:" + s2->Name()); });
    });
    M::OnEnterGameState().Add(owner, [&](GSBase* s) { heard.push_back("owner:" + s->Name()); });
    const Host::ListenerId exited =
        M::OnExitAdditiveState().Add([&](IGAState* s) { heard.push_back("exited:" + s->Name()); });

    auto a = State("A");
    M::AddState(a);
    Frames(3);
    EXPECT_EQ(heard, (Strings{"self:A", "owner:A"})) << "the one added in the raise waits for the next";
    Host::World::Current()->DestroyImmediate(owner);
    M::ReenterCurrentStage();
    // A re-entry needs three frames to reach "entered:A", so five leave some idle ones in which a
    // stray call would show.
    Frames(5);
    EXPECT_EQ(heard, (Strings{"self:A", "owner:A", "later:A"}));

    M::PushAdditiveState(Over<X>());
    Frames(3);
    // Removed by its id before the pop, so the exit of X leaves no "exited:X" in the heard list.
    EXPECT_TRUE(M::OnExitAdditiveState().Remove(exited));
    M::PopAdditiveState();
    Frames(3);
    M::OnEnterGameState().RemoveAll(&later);
    M::ReenterCurrentStage();
    Frames(5);
    EXPECT_EQ(heard, (Strings{"self:A", "owner:A", "later:A"})) << "removed listeners hear nothing more";
    // Three entries are the first one and two re-entries.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "entered:A"), 3) << "the fixture's own listener heard every entry";
}

TEST_F(GameStateManagerTest, TheCurrentStateIsUpdatedEveryFrame) {
    EXPECT_FALSE(GameStateManager::IsCurrentState("A"));
    auto a = State("A");
    a->noteUpdates = true;
    GameStateManager::AddState(a);
    Frames(1);
    // A is already current while its entry is still waiting, so Update and LateUpdate run in the
    // frame of A.Enter, ahead of "A.Entered".
    EXPECT_EQ(calls, Words("A.Prepare | A.Prepared A.Enter A.Update A.LateUpdate"));
    EXPECT_TRUE(GameStateManager::IsCurrentState("A"));
    EXPECT_TRUE(GameStateManager::IsCurrentState<Rec>());
    GameStateManager::AbortCurrentStage();
    // The abort comes while A's entry is unfinished, and A still reads as prepared afterwards.
    EXPECT_TRUE(a->Prepared());
}

TEST_F(GameStateManagerTest, LoadingProgressCreepsThenDoubles) {
    auto a = GSBase::Create<Rec>(calls, "A", "", true);
    // The initial 0 must be reported after the object is fully built, since a virtual call from
    // the base constructor would not reach the override that records it.
    EXPECT_EQ(a->progress, std::vector<float>{0.0f});
    for (int i = 0; i < 10; ++i) a->LateUpdate();
    // Drops the slow steps made before preparation, so the next comparison starts with the first
    // value after it.
    a->progress.clear();
    a->MarkPrepared();
    for (int i = 0; i < 8; ++i) a->LateUpdate();
    // The gaps double, 4, 8, 16, 32; the next would be 64 and give 136, so the value stops at 100.
    // Eight updates yield six values because nothing more is reported once 100 is reached.
    EXPECT_EQ(a->progress, (std::vector<float>{12, 16, 24, 40, 72, 100}));
    a->ResetGS();
    a->Exit();
    a->LateUpdate();
    // Reset, exit and one more update add just two values, 0 and then 100.
    EXPECT_EQ(a->progress, (std::vector<float>{12, 16, 24, 40, 72, 100, 0, 100}));
}

}  // namespace
