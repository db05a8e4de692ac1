/*
 * Checks routines on a running host: the frame and the place in it where each wait resumes, how
 * nested, stopped and failing routines behave, and when a routine's frame is released. Most tests
 * start a small routine on a Runner, step the fixture a known number of frames and compare the
 * frame numbers it recorded. The first step runs inside StartCoroutine, so a routine's counters
 * stand at one before any further frame. Held, a local in some of the routines, shows through its
 * live count whether the coroutine frame still exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/object/GameObject.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineScheduler.h"
#include "host/routine/tests/Probes.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;
using HostTest::Held;
using HostTest::OpDoneAt;
using Strings = std::vector<std::string>;

// Adds nothing to Behaviour; it is there to own routines and to give the log a component name.
class Runner : public Behaviour {};

// Counts live instances, so a test can see that an abandoned routine let go of its locals.
Routine YieldTwice(std::function<WaitItem()> make, std::vector<int>& frames) {
    // `make` is called for each yield, so the second wait is a fresh one, timed from the frame in
    // which the first ended.
    co_yield make();
    frames.push_back(Time::FrameCount());
    co_yield make();
    frames.push_back(Time::FrameCount());
}

// Has no end of its own: `steps` grows by one per resume, and `live` drops back when the frame is
// destroyed. Both counters are held by reference, so they must outlive the frame.
Routine Loop(int& steps, int& live) {
    Held held(live);
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

class RoutineTest : public Testing::HostFixture {
public:
    Runner* MakeRunner(const std::string& name = "Runner") { return Create(name)->AddComponent<Runner>(); }
};

struct CustomDoneAt : CustomWait {
    explicit CustomDoneAt(int f) : frame(f) {}
    // Stays true from `frame` on, so a second wait for the same frame ends one frame later: 4,
    // then 5.
    bool IsDone() override { return Time::FrameCount() >= frame; }
    int frame;
};

TEST_F(RoutineTest, EachWaitResumesOnItsFrame) {
    struct Case {
        const char* name;
        std::function<WaitItem()> make;
        float timeScale;
        float delta;
        // Empty when the routine must not resume at all in the frames stepped.
        std::vector<int> frames;  // where the routine, started after frame 1, resumes twice
    };
    std::promise<void> ready;
    // Set before any wait begins, to show that a ready future still costs a frame.
    ready.set_value();
    const std::shared_future<void> readyFuture = ready.get_future().share();
    // The routine starts after frame 1, so a wait of n frames resumes on 1 + n and 1 + 2n. At 0.02
    // s a frame, 0.1 s takes five frames: 6 and 11. At 0.03 s, three frames give 0.09 s, so a
    // fourth is needed: 5 and 9. At half speed a 0.02 s frame adds 0.01 s, so ten are needed: 11
    // and 21.
    const Case cases[] = {
        {"null: next frame", [] { return WaitItem(nullptr); }, 1, 1 / 60.0f, {2, 3}},
        {"unknown item: next frame", [] { return WaitItem(42); }, 1, 1 / 60.0f, {2, 3}},
        {"0.01 s at 60 fps", [] { return WaitItem(WaitForSeconds(0.01f)); }, 1, 1 / 60.0f, {2, 3}},
        {"0 s: next frame", [] { return WaitItem(WaitForSeconds(0)); }, 1, 1 / 60.0f, {2, 3}},
        {"0.1 s at 60 fps (exactly 6 frames)", [] { return WaitItem(WaitForSeconds(0.1f)); }, 1, 1 / 60.0f, {7, 13}},
        {"0.1 s at 50 fps", [] { return WaitItem(WaitForSeconds(0.1f)); }, 1, 0.02f, {6, 11}},
        {"0.1 s in 0.03 s frames", [] { return WaitItem(WaitForSeconds(0.1f)); }, 1, 0.03f, {5, 9}},
        {"0.1 s at half speed", [] { return WaitItem(WaitForSeconds(0.1f)); }, 0.5f, 0.02f, {11, 21}},
        {"scaled seconds while the time scale is 0", [] { return WaitItem(WaitForSeconds(0.1f)); }, 0, 0.02f, {}},
        {"real seconds while the time scale is 0",
         [] { return WaitItem(WaitForSecondsRealtime(0.1f)); },
         0,
         0.02f,
         {6, 11}},
        {"next physics step, one per two frames", [] { return WaitItem(WaitForFixedUpdate()); }, 1, 0.01f, {2, 4}},
        {"end of frame", [] { return WaitItem(WaitForEndOfFrame()); }, 1, 0.02f, {2, 3}},
        {"wait until frame 5",
         [] { return WaitItem(WaitUntil([] { return Time::FrameCount() >= 5; })); },
         1,
         0.02f,
         {5, 6}},
        {"wait while before frame 5",
         [] { return WaitItem(WaitWhile([] { return Time::FrameCount() < 5; })); },
         1,
         0.02f,
         {5, 6}},
        {"custom wait done from frame 4", [] { return WaitItem(std::make_shared<CustomDoneAt>(4)); }, 1, 0.02f, {4, 5}},
        {"async operation done from frame 3", [] { return WaitItem(std::make_shared<OpDoneAt>(3)); }, 1, 0.02f, {3, 4}},
        {"a ready future", [&] { return WaitItem(readyFuture); }, 1, 0.02f, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> frames;
        // The helper restarts the host, so frame numbers begin anew for each case. The start comes
        // after frame 1 has ended, which is why an end-of-frame wait resumes on frame 2 here and
        // not on frame 1.
        HostTest::RunAfterFirstFrame(*this, c.timeScale, c.delta,
                                     [&] { MakeRunner()->StartCoroutine(YieldTwice(c.make, frames)); });
        EXPECT_EQ(frames, c.frames);
    }
}

// Records where in the frame a routine started from Update resumes.
class PhaseRecorder : public Behaviour {
public:
    Strings log;
    WaitItem wait;
    bool started = false;

protected:
    void Update() override {
        log.push_back("Update " + std::to_string(Time::FrameCount()));
        // The handle is true once the start was accepted, so later Updates do not start a second
        // routine.
        if (!started) started = static_cast<bool>(StartCoroutine(Body()));
    }
    void LateUpdate() override { log.push_back("LateUpdate " + std::to_string(Time::FrameCount())); }
    void FixedUpdate() override { log.push_back("FixedUpdate " + std::to_string(Time::FrameCount())); }

private:
    Routine Body() {
        // Reached during the first Update, inside StartCoroutine, so the wait begins in the middle
        // of frame 1.
        co_yield wait;
        log.push_back("resumed " + std::to_string(Time::FrameCount()));
    }
};

TEST_F(RoutineTest, WaitsFromUpdateResumeAtTheirPlaceInTheFrame) {
    struct Case {
        const char* name;
        WaitItem wait;
        Strings log;
    };
    // A wait begun in Update of frame 1 can still meet that frame's end, but its FixedUpdate has
    // already run, so the physics wait ends in frame 2. There it resumes before Update, whereas
    // the null wait resumes after it.
    const Case cases[] = {
        {"end of frame: after LateUpdate of the same frame",
         WaitForEndOfFrame(),
         {"FixedUpdate 1", "Update 1", "LateUpdate 1", "resumed 1", "FixedUpdate 2", "Update 2", "LateUpdate 2"}},
        {"next frame: after the next frame's Update",
         nullptr,
         {"FixedUpdate 1", "Update 1", "LateUpdate 1", "FixedUpdate 2", "Update 2", "resumed 2", "LateUpdate 2"}},
        {"physics step: after the next FixedUpdate",
         WaitForFixedUpdate(),
         {"FixedUpdate 1", "Update 1", "LateUpdate 1", "FixedUpdate 2", "resumed 2", "Update 2", "LateUpdate 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartHost();
        auto* r = Create("o")->AddComponent<PhaseRecorder>();
        // Must be set before the first Step, since Body reads it in frame 1.
        r->wait = c.wait;
        // Frames of 0.02 s give one FixedUpdate each, as the expected logs require.
        Step(2, 0.02f);
        EXPECT_EQ(r->log, c.log);
    }
}

Routine Child(Strings& log, int frames) {
    log.push_back("child begins " + std::to_string(Time::FrameCount()));
    // With `frames` at 0 nothing is yielded, and the child ends within its first step.
    for (int i = 0; i < frames; ++i) co_yield nullptr;
    log.push_back("child ends " + std::to_string(Time::FrameCount()));
}

Routine Parent(Strings& log, RoutineHandle other) {
    log.push_back("parent begins");
    co_yield Child(log, 2);
    log.push_back("parent after child " + std::to_string(Time::FrameCount()));
    // This child ends without a yield, so the parent goes on in the same frame, still 3.
    co_yield Child(log, 0);
    log.push_back("parent after empty child " + std::to_string(Time::FrameCount()));
    // Waits on a routine that runs by itself, started elsewhere, where the yields above run a
    // child as part of the parent.
    co_yield other;
    log.push_back("parent after other " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndTheParentResumesWhenTheChildEnds) {
    Strings log;
    Runner* r = MakeRunner();
    Step();
    Strings otherLog;
    // Ends on frame 6, earlier in that frame's pass than the parent's wait for it.
    RoutineHandle other = r->StartCoroutine(Child(otherLog, 5));
    RoutineHandle parent = r->StartCoroutine(Parent(log, other));
    // The first step, and the child's first step, ran inside the start call.
    EXPECT_EQ(log, (Strings{"parent begins", "child begins 1"}));
    Step(10);
    // The first child begins on frame 1 and yields twice, so it ends on 3, and the parent resumes
    // in that same frame. `other` began on 1 and yields five times, so it ends on 6, where the
    // parent resumes too.
    EXPECT_EQ(log, (Strings{"parent begins", "child begins 1", "child ends 3", "parent after child 3", "child begins 3",
                            "child ends 3", "parent after empty child 3", "parent after other 6"}));
    EXPECT_FALSE(parent.IsRunning());
    EXPECT_FALSE(other.IsRunning());
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentButNotWhenItIsOnlyDisabled) {
    using Act = std::function<void(RoutineTest&, Runner*, const RoutineHandle&)>;
    struct Case {
        const char* name;
        Act act;
        // Read as follows: 3 means that the act ended the routine at once, and 6 that it ran on
        // through all three frames.
        int steps;  // after three more frames (3 before): a deferred destroy lets one more step run
        bool ends;
    };
    const Case cases[] = {
        {"stop by handle", [](RoutineTest&, Runner* r, const RoutineHandle& h) { r->StopCoroutine(h); }, 3, true},
        {"stop all", [](RoutineTest&, Runner* r, const RoutineHandle&) { r->StopAllCoroutines(); }, 3, true},
        {"component destroyed", [](RoutineTest& t, Runner* r, const RoutineHandle&) { t.world().Destroy(r); }, 4, true},
        {"component destroyed at once",
         [](RoutineTest& t, Runner* r, const RoutineHandle&) { t.world().DestroyImmediate(r); }, 3, true},
        {"object destroyed",
         [](RoutineTest& t, Runner* r, const RoutineHandle&) { t.world().Destroy(r->gameObject()); }, 4, true},
        {"object deactivated", [](RoutineTest&, Runner* r, const RoutineHandle&) { r->gameObject()->SetActive(false); },
         3, true},
        {"parent deactivated",
         [](RoutineTest& t, Runner* r, const RoutineHandle&) {
             // Only the new parent is set inactive; r's own object is not touched, yet the routine
             // must end.
             GameObject* parent = t.Create("parent");
             r->transform()->SetParent(parent->transform());
             parent->SetActive(false);
         },
         3, true},
        {"deactivated and activated again",
         [](RoutineTest&, Runner* r, const RoutineHandle&) {
             // Deactivation itself ends the routine, so activating again before a frame passes
             // does not bring it back.
             r->gameObject()->SetActive(false);
             r->gameObject()->SetActive(true);
         },
         3, true},
        {"component disabled", [](RoutineTest&, Runner* r, const RoutineHandle&) { r->SetEnabled(false); }, 6, false},
        {"stop with another component's handle",
         [](RoutineTest& t, Runner*, const RoutineHandle& h) { t.MakeRunner("other")->StopCoroutine(h); }, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int steps = 0;
        int live = 0;
        Runner* r = MakeRunner();
        RoutineHandle h = r->StartCoroutine(Loop(steps, live));
        Step(2);
        // One step inside StartCoroutine and one for each of the two frames.
        ASSERT_EQ(steps, 3);
        c.act(*this, r, h);
        Step(3);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(h.IsRunning(), !c.ends);
        EXPECT_EQ(live, c.ends ? 0 : 1);  // a stopped routine's frame, and what it held, are gone
        // Destroys a routine that is still running while this pass's counters exist, since Held's
        // destructor writes to `live`.
        RestartHost();
        EXPECT_EQ(live, 0);
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    Runner* r = MakeRunner("Sleeper");
    r->gameObject()->SetActive(false);
    int steps = 0;
    int live = 0;
    // Refused before its first step: the body does not run, so Held is not built and both counters
    // stay at 0.
    RoutineHandle h = r->StartCoroutine(Loop(steps, live));
    EXPECT_FALSE(h);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(live, 0);
    // A refused start is not kept for later, so activating the object does not begin the routine.
    r->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(logs().Contains("\"Sleeper\"", LogType::Error));
}

Routine Throws(int& live) {
    Held held(live);
    // The yield moves the throw out of StartCoroutine and into a later frame's pass.
    co_yield nullptr;
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsThatRoutineOnlyAndIsLoggedWithItsOwner) {
    Runner* r = MakeRunner("Thrower");
    int live = 0;
    int steps = 0;
    int loopLive = 0;
    RoutineHandle bad = r->StartCoroutine(Throws(live));
    RoutineHandle good = r->StartCoroutine(Loop(steps, loopLive));
    EXPECT_EQ(live, 1);
    Step(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(good.IsRunning());
    // One step at the start and three frames: the other routine's failure cost this one nothing.
    EXPECT_EQ(steps, 4);
    const auto lines = logs().Messages(LogType::Exception);
    // Reported exactly once, with the exception's type and text as well as the owning component
    // and object.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("runtime_error: boom"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Runner on \"Thrower\""), std::string::npos) << lines[0];
    // Ends the endless routine before `loopLive` goes out of scope, as its Held still refers to
    // it.
    r->StopAllCoroutines();
}

TEST_F(RoutineTest, AnAbandonedRoutineReleasesWhatItHolds) {
    int live = 0;
    int steps = 0;
    {
        Routine never = Loop(steps, live);  // never started: nothing ran, nothing held
        EXPECT_EQ(live, 0);
    }
    Routine r = Loop(steps, live);
    // Steps the routine by hand, with no scheduler involved; this first step is what builds Held.
    ASSERT_TRUE(r.MoveNext());
    EXPECT_EQ(live, 1);
    // Drops the last reference to a suspended frame, which destroys its locals although the body
    // did not finish.
    r = Routine();
    EXPECT_EQ(live, 0);

    // One left running when the host goes.
    MakeRunner()->StartCoroutine(Loop(steps, live));
    EXPECT_EQ(live, 1);
    RestartHost();
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, CopiesShareOneRoutineWhoseFrameGoesWithTheLast) {
    int live = 0;
    int steps = 0;
    Routine a = Loop(steps, live);
    Routine b = a;
    ASSERT_TRUE(b.MoveNext());
    EXPECT_TRUE(a.IsStarted());  // one routine: a step through one copy is a step of all
    // Moving hands over the reference: `a` is left empty, while `b` and `c` share the routine.
    Routine c = std::move(a);
    EXPECT_FALSE(a.MoveNext());  // NOLINT: a moved-from routine is none
    ASSERT_TRUE(c.MoveNext());
    // One step through `b` and one through `c`; the failed call on `a` added none.
    EXPECT_EQ(steps, 2);
    // Assigning to itself must not release the reference first, or the frame could go while still
    // in use.
    b = b;             // NOLINT: assigning a routine to itself keeps it
    b = std::move(b);  // NOLINT
    EXPECT_TRUE(b == c);
    // `c` still refers to the routine, so the frame stays.
    b = Routine();
    EXPECT_EQ(live, 1);
    Routine d;
    d = c;
    // The copy in `d` is now the last reference; clearing it below is what brings `live` to 0.
    c = Routine();
    EXPECT_EQ(live, 1);
    d = Routine();
    EXPECT_EQ(live, 0);
}

Routine Brief(std::vector<int>& ended) {
    co_yield nullptr;
    ended.push_back(Time::FrameCount());
}

Routine WaitFor(RoutineHandle h, std::vector<int>& resumed) {
    // The handle may belong to a routine that has already ended; the wait then takes one frame.
    co_yield h;
    resumed.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, AnEndedRoutinesHandleStaysEndedWhileLaterRoutinesRun) {
    Runner* r = MakeRunner();
    std::vector<int> ended;
    std::vector<int> resumed;
    int steps = 0;
    int live = 0;
    // Started before any frame, at count 0, so its single yield ends on frame 1.
    RoutineHandle first = r->StartCoroutine(Brief(ended));
    Step(2);
    ASSERT_EQ(ended, (std::vector<int>{1}));
    // Later starts, one of them waiting for the first routine's handle.
    RoutineHandle later = r->StartCoroutine(Loop(steps, live));
    r->StartCoroutine(WaitFor(first, resumed));
    RoutineHandle brief = r->StartCoroutine(Brief(ended));
    EXPECT_TRUE(first);
    EXPECT_FALSE(first.IsRunning());
    r->StopCoroutine(first);  // stops nothing
    Step(2);
    EXPECT_TRUE(later.IsRunning());
    EXPECT_EQ(steps, 3);
    // The waiter began on frame 2 with `first` long ended, and resumes on 3: neither at once nor
    // held up by the routines started since.
    EXPECT_EQ(resumed, (std::vector<int>{3}));
    EXPECT_EQ(ended, (std::vector<int>{1, 3}));
    EXPECT_FALSE(brief.IsRunning());
    r->StopCoroutine(later);
    EXPECT_FALSE(later.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(r->StartCoroutine(Loop(steps, live)).IsRunning(), true);
    // Starting another routine must not make an ended handle report running again.
    EXPECT_FALSE(later.IsRunning());
}

// A driver that advances another routine by hand and re-yields the item it currently yields, as
// the framework's named routines do; while `paused` it re-yields without advancing.
Routine Driver(Routine inner, const bool& paused, Strings& log) {
    for (;;) {
        // `paused` is tested first because MoveNext advances the inner routine; while paused it
        // must not be called. The flag is a reference, read again on every turn.
        if (!paused && !inner.MoveNext()) break;
        // The current item may be a wait or a nested routine such as Child; the driver passes on
        // either without looking at it.
        co_yield inner.Current();
    }
    log.push_back("driver ends " + std::to_string(Time::FrameCount()));
}

Routine Inner(Strings& log) {
    log.push_back("a " + std::to_string(Time::FrameCount()));
    co_yield WaitForSeconds(0.1f);
    log.push_back("b " + std::to_string(Time::FrameCount()));
    co_yield Child(log, 1);
    log.push_back("c " + std::to_string(Time::FrameCount()));
    co_yield WaitForSeconds(0.1f);
    log.push_back("d " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, ADriverReYieldsTheInnerRoutinesCurrentItem) {
    Strings log;
    bool paused = false;
    Runner* r = MakeRunner();
    Step(1, 0.02f);
    r->StartCoroutine(Driver(Inner(log), paused, log));
    // Frames last 0.02 s, so the 0.1 s wait begun on 1 ends on 6. The child yields once and ends
    // on 7, where the second 0.1 s wait begins, due on 12.
    Step(7, 0.02f);  // through frame 8: the seconds wait ends on 6, the child on 7
    EXPECT_EQ(log, (Strings{"a 1", "b 6", "child begins 6", "child ends 7", "c 7"}));
    paused = true;  // the time wait is yielded again and waited again, without advancing
    Step(12, 0.02f);
    EXPECT_EQ(log.back(), "c 7");
    paused = false;
    Step(6, 0.02f);
    // Paused on frame 12, the driver yields the same wait again, due on 17, and there once more,
    // due on 22. The pause is lifted after frame 20, so 22 is the first turn that advances: Inner
    // logs "d" and ends, and the driver ends with it.
    EXPECT_EQ(log, (Strings{"a 1", "b 6", "child begins 6", "child ends 7", "c 7", "d 22", "driver ends 22"}));
}

Routine WaitShared(std::shared_ptr<const WaitForSeconds> wait, std::vector<int>& frames) {
    co_yield wait;
    frames.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, OneSecondsWaitObjectServesManyRoutinesAtOnce) {
    auto wait = std::make_shared<const WaitForSeconds>(0.1f);
    std::vector<int> frames;
    Runner* r = MakeRunner();
    Step(1, 0.02f);
    r->StartCoroutine(WaitShared(wait, frames));
    Step(2, 0.02f);
    r->StartCoroutine(WaitShared(wait, frames));
    Step(10, 0.02f);
    // Five frames from each routine's own start: begun on 1 it ends on 6, begun on 3 on 8. A
    // deadline kept in the shared object would make them disturb each other.
    EXPECT_EQ(frames, (std::vector<int>{6, 8}));
    EXPECT_FLOAT_EQ(wait->Seconds(), 0.1f);
}

TEST_F(RoutineTest, DelayedCallsRunOnceAfterScaledTimeAndEndWithTheComponent) {
    Runner* r = MakeRunner();
    std::vector<int> fired;
    Step(1, 0.02f);
    r->Invoke([&] { fired.push_back(Time::FrameCount()); }, 0.1f);
    r->Invoke([&] { fired.push_back(-1); }, 0.05f);
    // Drops both calls made so far. Had the first survived, 6 would appear twice; had the second,
    // -1 would appear.
    r->CancelInvoke();
    r->Invoke([&] { fired.push_back(Time::FrameCount()); }, 0.1f);
    r->StopAllCoroutines();             // routines only: the delayed call stays
    r->gameObject()->SetActive(false);  // and it survives deactivation
    Step(10, 0.02f);
    // Called on frame 1 with 0.1 s to wait, so it fires on frame 6, and once only in the ten
    // frames stepped.
    EXPECT_EQ(fired, (std::vector<int>{6}));

    r->gameObject()->SetActive(true);
    r->Invoke([&] { fired.push_back(-2); }, 0.1f);
    // Destroying the component drops its pending call, so -2 must not show up.
    world().Destroy(r);
    Step(10, 0.02f);
    EXPECT_EQ(fired, (std::vector<int>{6}));
}

}  // namespace
