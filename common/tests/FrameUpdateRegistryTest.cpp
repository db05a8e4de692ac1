/*
 * Tests the lists of callbacks that the host loop runs each frame, spread over a second, or with a
 * label fade. Callbacks are registered under a key and run from the highest slot down. Removal
 * only marks a slot, and a later compaction fills it, so callbacks may add, remove or replace
 * entries while their list is running. Some tests go through the global registry, where the
 * framework has entries of its own, and others use a local list to get exact slot numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/testing/QorLoopFixture.h"
#include "host/base/Threads.h"

namespace {

using Qor::FrameUpdateRegistry;

// The alias that follows gives the death test a suite name ending in DeathTest, and GoogleTest
// runs such suites before the others.
class FrameUpdateRegistryTest : public Qor::Testing::QorLoopFixture {};
using FrameUpdateRegistryDeathTest = FrameUpdateRegistryTest;

// The lists belong to the main thread that steps them: a worker registering into them would race it.
TEST_F(FrameUpdateRegistryDeathTest, RegisteringFromAWorkerThreadStopsTheProgram) {
    // The threadsafe style starts the test program afresh for the child instead of continuing from
    // a fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto registerOnWorker = [] {
        // The thread's name appears in the expected message, so the pattern below depends on it.
        Host::Thread worker("Loader");
        worker.Start([](std::stop_token) { FrameUpdateRegistry::RegisterUpdate("loader", [](float) {}); });
        worker.Join();
    };
    EXPECT_DEATH(registerOnWorker(),
                 "FrameUpdateRegistry::RegisterUpdate called off the main thread \\(thread [0-9]+ \"Loader\"");
}

TEST_F(FrameUpdateRegistryTest, HostLoopRunsUpdateBeforeLateUpdateWithTheFrameDelta) {
    std::vector<std::string> calls;
    FrameUpdateRegistry::RegisterUpdate("a", [&](float dt) { calls.push_back("update " + std::to_string(dt)); });
    FrameUpdateRegistry::RegisterLateUpdate("a", [&](float dt) { calls.push_back("late " + std::to_string(dt)); });
    Step(1, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 0.250000", "late 0.250000"}));
}

TEST_F(FrameUpdateRegistryTest, RemovalIsDeferredAndAReAddedListenerIsRevivedInPlace) {
    auto& list = *FrameUpdateRegistry::UpdateController();
    // Slots already in use are counted first, so the later checks are relative to this number and
    // not to zero.
    const int base = list.UpperBound();  // the timer manager's step
    std::vector<std::string> calls;
    int keyA = 0, keyB = 0, keyC = 0;
    FrameUpdateRegistry::RegisterUpdate(&keyA, [&](float) { calls.push_back("A"); });
    FrameUpdateRegistry::RegisterUpdate(&keyB, [&](float) {
        calls.push_back("B");
        // Removes A before it is reached and adds C, which first runs next frame.
        FrameUpdateRegistry::UnregisterUpdate(&keyA);
        FrameUpdateRegistry::RegisterUpdate(&keyC, [&](float) { calls.push_back("C"); });
    });
    // B sits above A and runs first, so A is already marked when the walk reaches it. C lands
    // above the slot being run and is passed over until the next frame.
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    EXPECT_EQ(list.UpperBound(), base + 3);  // A is marked, not yet compacted

    calls.clear();
    FrameUpdateRegistry::UnregisterUpdate(&keyB);
    // Compaction works from the highest marked slot down: C fills B's slot, then moves on into
    // A's, leaving one entry above the base.
    Step();
    // Compacted before the run: C took A's slot and runs from the top.
    EXPECT_EQ(calls, (std::vector<std::string>{"C"}));
    EXPECT_EQ(list.UpperBound(), base + 1);

    calls.clear();
    FrameUpdateRegistry::UnregisterUpdate(&keyC);
    // Adding the key again before compaction reuses its marked slot, but with the new callback:
    // "C2" is recorded, and the upper bound does not grow.
    FrameUpdateRegistry::RegisterUpdate(&keyC, [&](float) { calls.push_back("C2"); });
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"C2"}));
    EXPECT_EQ(list.UpperBound(), base + 1);
}

TEST_F(FrameUpdateRegistryTest, ACallbackThatReplacesItsOwnEntryRunsToItsEndOnItsOwnCaptures) {
    int key = 0;
    std::vector<std::string> calls;
    // The capture lives in the callable that the call replaces: it must outlive the call.
    const std::string name = std::string(64, 'x');
    // The name is captured by value, so it belongs to the callable itself. It is read after the
    // entry has been replaced, which works only if the running callable is kept until it returns.
    FrameUpdateRegistry::RegisterUpdate(&key, [&calls, &key, name](float) {
        FrameUpdateRegistry::UnregisterUpdate(&key);
        FrameUpdateRegistry::RegisterUpdate(&key, [&calls](float) { calls.push_back("second"); });
        calls.push_back(name.substr(0, 3));
    });
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"xxx", "second"}));
}

// A list run from inside one of its callbacks: a callback of the inner run that replaces the
// outer call's entry leaves the outer call its own captures until it ends.
TEST_F(FrameUpdateRegistryTest, AnEntryReplacedByAnInnerRunOfItsListRunsToItsEnd) {
    // A local list leaves out the framework's entries, so the keys added below take slots 0 and 1.
    Qor::DeltaTimeUpdateController list;
    int outerKey = 0, innerKey = 0;
    std::vector<std::string> calls;
    bool inner = false;
    const std::string name(64, 'o');
    // This callback acts only during the nested run; in the outer run the flag is already false
    // again and it returns at once.
    list.AddAction(&innerKey, [&](float) {
        if (!inner) return;
        list.RemoveAction(&outerKey);
        list.AddAction(&outerKey, [&calls](float) { calls.push_back("replaced"); });
        calls.push_back("inner");
    });
    // The higher slot makes this one run first. It starts the nested run, where it skips itself
    // and the lower callback replaces its entry. Back in the outer call it still reads its own
    // name and records "ooo"; the second Perform then runs the replacement.
    list.AddAction(&outerKey, [&, name](float) {
        if (inner) return;
        inner = true;
        list.Perform();
        inner = false;
        calls.push_back(name.substr(0, 3));
    });
    list.Perform();
    list.Perform();
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "ooo", "replaced"}));
}

// Compaction fills each removed slot, from the highest down, with the last node; a removed
// listener added again before it stays where it was.
TEST_F(FrameUpdateRegistryTest, CompactionMovesTheLastNodeIntoEachRemovedSlot) {
    Qor::DeltaTimeUpdateController list;
    std::vector<int> keys(6), order;
    // Each callback records its own number, so the order of calls reveals where every node ended
    // up.
    for (int i = 0; i < 6; ++i) list.AddAction(&keys[i], [&order, i](float) { order.push_back(i); });
    list.RemoveAction(&keys[1]);
    list.RemoveAction(&keys[3]);
    list.RemoveAction(&keys[0]);
    // Removing the same key twice must count as one removal; otherwise compaction would drop a
    // live node as well.
    list.RemoveAction(&keys[0]);
    list.RemoveAction(&keys[4]);
    list.AddAction(&keys[4], [&order](float) { order.push_back(4); });
    list.Perform();
    // 3 takes 5, 1 takes 4, 0 takes 5 again: slots hold 5, 4, 2, run from the top.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(list.UpperBound(), 3);
}

TEST_F(FrameUpdateRegistryTest, ALiveListenerKeepsItsFirstCallbackAndNullsAreRefused) {
    auto& list = *FrameUpdateRegistry::UpdateController();
    const int slot = list.UpperBound();
    int calls = 0;
    EXPECT_EQ(list.AddAction("A", [&](float) { ++calls; }), slot);
    // Text keys are compared by content, so a literal and a std::string with the same letters
    // collide. The refusal returns -1, and the first callback stays: calls ends at 1, not 100 or
    // more.
    EXPECT_EQ(list.AddAction(std::string("A"), [&](float) { calls += 100; }), -1);  // equal texts: one listener
    EXPECT_EQ(list.AddAction(nullptr, [](float) {}), -1);
    EXPECT_EQ(list.AddAction("B", nullptr), -1);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(logs().Contains("Fail to add an action to queue. Listener is null", Host::LogType::Warning));
    EXPECT_TRUE(logs().Contains("Fail to add an action to queue. Action is null", Host::LogType::Warning));
}

TEST_F(FrameUpdateRegistryTest, The257thListenerGrowsTheArrayTo512) {
    Qor::DeltaTimeUpdateController list;
    std::vector<int> keys(257);
    // The first 256 entries fit without any growth message, so the one logged afterwards belongs
    // to the 257th.
    for (int i = 0; i < 256; ++i) list.AddAction(&keys[i], [](float) {});
    EXPECT_EQ(logs().Count("expand queue size"), 0);
    list.AddAction(&keys[256], [](float) {});
    EXPECT_EQ(list.Capacity(), 512);
    EXPECT_EQ(
        logs().Count("LoopActionController.CheckForOverflowAndExpand: expand queue size to 512", Host::LogType::Log),
        1);
}

TEST_F(FrameUpdateRegistryTest, ACallbackThatGrowsItsListWhileRunningIsSafe) {
    std::vector<int> keys(600);
    const int base = FrameUpdateRegistry::UpdateController()->UpperBound();
    int calls = 0;
    // Six hundred additions from inside a running callback force the list to grow while it is
    // being walked. The grower itself must survive that and run again in the next frame.
    FrameUpdateRegistry::RegisterUpdate("grower", [&](float) {
        ++calls;
        for (int& k : keys) FrameUpdateRegistry::RegisterUpdate(&k, [](float) {});
    });
    Step(2);
    EXPECT_EQ(calls, 2);
    // One slot for the grower and 600 for the keys. The second frame registers the same keys
    // again, but they are live, so nothing is added.
    EXPECT_EQ(FrameUpdateRegistry::UpdateController()->UpperBound(), base + 601);
}

TEST_F(FrameUpdateRegistryTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    int good = 0, bad = 0;
    FrameUpdateRegistry::RegisterUpdate("good", [&](float) { ++good; });
    // Registered last, this callback runs before "good", so "good" reaching 2 shows that the walk
    // went on after the exception.
    FrameUpdateRegistry::RegisterUpdate("bad", [&](float) {
        ++bad;
        throw std::runtime_error("boom");
    });
    Step(2);
    EXPECT_EQ(good, 2);
    EXPECT_EQ(bad, 2);  // still registered
    // One error per frame: the failure neither removes the entry nor silences later reports.
    EXPECT_EQ(logs().Count("boom\r\n", Host::LogType::Error), 2);
}

TEST_F(FrameUpdateRegistryTest, PerSecondCallbacksAreSpreadOverTheSecond) {
    std::vector<int> order;
    std::vector<std::vector<float>> elapsed(4);
    std::vector<int> keys(4);
    for (int i = 0; i < 4; ++i)
        FrameUpdateRegistry::RegisterPerSecondUpdate(&keys[i], [&, i](float e) {
            order.push_back(i);
            elapsed[i].push_back(e);
        });
    for (int frame = 0; frame < 8; ++frame) {
        const auto before = order.size();
        // Four callbacks at four frames a second makes one call per frame, in the order of
        // registration.
        Step(1, 0.25f);
        EXPECT_EQ(order.size(), before + 1) << "frame " << frame;
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(elapsed[i].size(), 2u);
        // Callback i first runs in frame i + 1, so it is told 0.25 s, 0.5 s, 0.75 s or 1.0 s. From
        // then on a full round of four frames lies between its calls.
        EXPECT_NEAR(elapsed[i][0], 0.25f * static_cast<float>(i + 1), 1e-4);  // since registration
        EXPECT_NEAR(elapsed[i][1], 1.0f, 1e-4);
    }
}

TEST_F(FrameUpdateRegistryTest, PerSecondListCompactsOnlyWhenItWraps) {
    std::vector<int> keys(4);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
        FrameUpdateRegistry::RegisterPerSecondUpdate(&keys[i], [&, i](float) { order.push_back(i); });
    Step(1, 0.25f);  // 0
    FrameUpdateRegistry::UnregisterPerSecondUpdate(&keys[2]);
    Step(3, 0.25f);  // 1, (2 skipped), 3 then wrap
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3}));
    // The removed slot has gone by now, because the walk reached the end and wrapped during these
    // frames; before that the bound would still be 4.
    EXPECT_EQ(FrameUpdateRegistry::PerSecondUpdateController()->UpperBound(), 3);
}

TEST_F(FrameUpdateRegistryTest, LabelFadeRisesHoldsFallsAndTheLabelFlipsEverySixSeconds) {
    std::vector<float> fades;
    std::vector<int> labels;
    FrameUpdateRegistry::RegisterLabelUpdate("label", [&](float fade, int label) {
        fades.push_back(fade);
        labels.push_back(label);
    });
    // With frames of one second the fade gains 0.5 a second up to 1, holds until second 4, and
    // falls back to 0 at second 6. The label changes in that same frame, when the fade is at zero.
    Step(6, 1.0f);
    EXPECT_EQ(fades, (std::vector<float>{0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(labels, (std::vector<int>{0, 0, 0, 0, 0, 1}));
}

TEST_F(FrameUpdateRegistryTest, CallbacksDoNotOutliveTheirEngine) {
    int calls = 0;
    FrameUpdateRegistry::RegisterUpdate("left", [&](float) { ++calls; });
    // The restart drops the callback registered before it, so the step that follows must not call
    // it. The framework's hooks have to be in place again for the new host.
    RestartHost();
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Qor::FrameworkHooks::IsInstalled());
}

}  // namespace
