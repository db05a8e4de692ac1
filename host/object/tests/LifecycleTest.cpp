/*
 * Checks which lifecycle callbacks a component gets, and in what order, from creation to shutdown.
 * Recorder components append "object.Method" to the shared Calls() list, and the tests compare
 * that whole list, so a missing, extra or misplaced call fails. Because the list is shared, tests
 * clear it wherever earlier calls would blur the result. The table of cases runs each script on a
 * restarted host, while the other tests cover execution order, exceptions, and the pause, focus
 * and quit messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "host/testing/HostFixture.h"
#include "host/testing/Recorder.h"

namespace {

using namespace Host;
using Host::Testing::Calls;
using Host::Testing::Recorder;
using Strings = std::vector<std::string>;

class LifecycleTest : public Testing::HostFixture {
protected:
    EngineOptions Options() const override {
        auto o = HostFixture::Options();
        o.stepDelta = 0.02f;  // one physics step per frame
        return o;
    }
    // Runs `script`, returning the calls it caused; each case starts on a fresh host.
    Strings Run(const std::function<void(LifecycleTest&)>& script) {
        // Restart first, then clear: shutting down the previous case's host can itself record
        // OnDisable and OnDestroy, which must not count for this script.
        RestartHost();
        Calls().clear();
        script(*this);
        Strings out = Calls();
        Calls().clear();
        return out;
    }

public:
    // Public because the case scripts call it through a LifecycleTest reference, and the subclass
    // that TEST_F makes may use protected members only through its own type.
    GameObject* MakeInactive(const std::string& name) {
        GameObject* g = Create(name);
        g->SetActive(false);
        return g;
    }
};

TEST_F(LifecycleTest, CallSequencesForCreateEnableDisableDestroy) {
    // What one full frame records for an enabled component that has already started. Start is left
    // out, since it comes once, before the first of these.
    const Strings frame = {"o.FixedUpdate", "o.Update", "o.LateUpdate"};
    auto concat = [](Strings a, const Strings& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        std::function<void(LifecycleTest&)> script;
        Strings expected;
    };
    const Case cases[] = {
        {"added to an active object, then a frame",
         [](LifecycleTest& t) {
             t.Create("o")->AddComponent<Recorder>();
             // The bar separates calls made at once from those made by the frame. Without it, an
             // Awake delayed until the Step would give the same list.
             Calls().push_back("|");
             t.Step();
         },
         concat({"o.Awake", "o.OnEnable", "|", "o.Start"}, frame)},
        {"added to an inactive object: nothing until activated",
         [](LifecycleTest& t) {
             GameObject* g = t.MakeInactive("o");
             g->AddComponent<Recorder>();
             t.Step();
             Calls().push_back("|");
             g->SetActive(true);
             Calls().push_back("|");
             t.Step();
         },
         concat({"|", "o.Awake", "o.OnEnable", "|", "o.Start"}, frame)},
        {"disabled before activation: awake only, start once enabled",
         [](LifecycleTest& t) {
             GameObject* g = t.MakeInactive("o");
             auto* r = g->AddComponent<Recorder>();
             // Awake needs only an active object, while OnEnable and Start also need the component
             // enabled. So activation gives Awake alone, and the first Step adds nothing before
             // the bar.
             r->SetEnabled(false);
             g->SetActive(true);
             t.Step();
             Calls().push_back("|");
             r->SetEnabled(true);
             t.Step();
         },
         concat({"o.Awake", "|", "o.OnEnable", "o.Start"}, frame)},
        {"deactivated and reactivated: no second awake or start",
         [](LifecycleTest& t) {
             GameObject* g = t.Create("o");
             g->AddComponent<Recorder>();
             t.Step();
             Calls().clear();
             g->SetActive(false);
             // A frame while inactive records nothing, so OnDisable and OnEnable stand side by
             // side in the expected list.
             t.Step();
             g->SetActive(true);
             t.Step();
         },
         concat({"o.OnDisable", "o.OnEnable"}, frame)},
        {"destroyed: still updated this frame, gone at its end",
         [](LifecycleTest& t) {
             GameObject* g = t.Create("o");
             g->AddComponent<Recorder>();
             t.Step();
             Calls().clear();
             t.world().Destroy(g);
             // The first Step runs the full frame and then destroys the object; the second must
             // add nothing.
             t.Step();
             t.Step();
         },
         concat(frame, {"o.OnDisable", "o.OnDestroy"})},
        {"never active, then destroyed: no callbacks at all",
         [](LifecycleTest& t) {
             GameObject* g = t.MakeInactive("o");
             g->AddComponent<Recorder>();
             // The component was never awake, so even its OnDestroy is withheld.
             t.world().Destroy(g);
             t.Step();
         },
         {}},
        {"a child deactivated with its parent gets disable, not its own flag",
         [](LifecycleTest& t) {
             GameObject* p = t.Create("p");
             GameObject* c = t.Create("c");
             c->transform()->SetParent(p->transform());
             c->AddComponent<Recorder>();
             // The parent's change reaches the child's component as OnDisable at once, without a
             // Step. No frame runs here, so there is no Start either.
             p->SetActive(false);
             EXPECT_TRUE(c->activeSelf());
             EXPECT_FALSE(c->activeInHierarchy());
         },
         {"c.Awake", "c.OnEnable", "c.OnDisable"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.name;
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* g = Create("o");
    auto* first = g->AddComponent<Recorder>();
    Step();
    GameObject* late = Create("late");
    // Adding a component in the middle of a pass runs its Awake and OnEnable on the spot, but it
    // joins no pass of this frame, not even LateUpdate. Its Start opens the next frame, ahead of
    // FixedUpdate.
    first->onUpdate = [&] {
        late->AddComponent<Recorder>();
        first->onUpdate = nullptr;
    };
    Calls().clear();
    Step();
    EXPECT_EQ(Calls(), (Strings{"o.FixedUpdate", "o.Update", "late.Awake", "late.OnEnable", "o.LateUpdate"}));
    Calls().clear();
    Step();
    EXPECT_EQ(Calls(), (Strings{"late.Start", "o.FixedUpdate", "late.FixedUpdate", "o.Update", "late.Update",
                                "o.LateUpdate", "late.LateUpdate"}));
}

struct Early : Host::Testing::Recorder {};
// Late carries its order in the type, while Early gets -10 from the world at run time. A plain
// Recorder, given no order, runs between the two.
struct Late : Host::Testing::Recorder {
    static constexpr int ExecutionOrder = 50;
};

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    world().SetExecutionOrder<Early>(-10);
    {
        World::Batch batch(world());
        // Created in the reverse of the expected order, so creation order alone could not pass the
        // test.
        Create("late")->AddComponent<Late>();
        Create("plain")->AddComponent<Recorder>();
        Create("early")->AddComponent<Early>();
        EXPECT_TRUE(Calls().empty());  // the batch holds Awake back
    }
    // Closing the batch gives each component its Awake and OnEnable together before the next one's
    // turn. In the frame below, by contrast, all the Starts come before the first Update.
    EXPECT_EQ(Calls(), (Strings{"early.Awake", "early.OnEnable", "plain.Awake", "plain.OnEnable", "late.Awake",
                                "late.OnEnable"}));
    Calls().clear();
    Step(1, 0.001f);  // no physics step in this frame
    EXPECT_EQ(Calls(), (Strings{"early.Start", "plain.Start", "late.Start", "early.Update", "plain.Update",
                                "late.Update", "early.LateUpdate", "plain.LateUpdate", "late.LateUpdate"}));
}

struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("broken update"); }
};

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheLoopGoesOn) {
    Create("Bad")->AddComponent<Thrower>();
    Create("good")->AddComponent<Recorder>();
    Step(3);
    // One entry per frame: a component that throws is not switched off, and its Update is called
    // again in the next frame.
    EXPECT_EQ(logs().Count("broken update", LogType::Exception), 3);
    EXPECT_TRUE(logs().Contains("Thrower.Update on \"Bad\""));
    // "good" comes after "Bad" in each pass, so its three updates show that the exception did not
    // end the pass.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "good.Update"), 3);
}

TEST_F(LifecycleTest, PauseFocusAndQuitReachEveryLiveComponent) {
    Create("a")->AddComponent<Recorder>();
    GameObject* b = Create("b");
    b->AddComponent<Recorder>();
    b->SetActive(false);  // awoken once, still live
    // Its object was inactive before the component came, so it was never awake and appears nowhere
    // in the expected list.
    MakeInactive("never")->AddComponent<Recorder>();
    Step();
    Calls().clear();
    engine().SetPaused(true);
    engine().SetFocused(false);
    // The handler's mark shows its place in shutdown: after the components' Quit calls and before
    // the objects are torn down.
    Application::Quitting().Add([] { Calls().push_back("quitting"); });
    engine().Shutdown();
    // b has no OnDisable at shutdown because SetActive(false) already delivered it, and that call
    // was cleared from the list.
    EXPECT_EQ(Calls(), (Strings{"a.Pause(true)", "b.Pause(true)", "a.Focus(false)", "b.Focus(false)", "a.Quit",
                                "b.Quit", "quitting", "a.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

}  // namespace
