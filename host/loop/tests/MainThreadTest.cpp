#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "host/base/Threads.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/World.h"

namespace {

using namespace Host;

// What the calls below reach: a world and a loop of their own, no engine.
struct Targets {
    World world;
    PlayerLoop loop;
};

// A few entry points of the main-thread types, each harmless to call once more.
struct Call {
    const char* name;
    void (*run)(Targets&);
};
const Call kCalls[] = {
    {"World::Destroy", [](Targets& t) { t.world.Destroy(nullptr); }},
    {"World::CreateScene", [](Targets& t) { t.world.CreateScene("Probe"); }},
    {"PlayerLoop::AddHook", [](Targets& t) { t.loop.AddHook(LoopPhase::Update, 0, [] {}); }},
};

void OnWorker(const std::function<void()>& fn) {
    Thread worker("Worker");
    worker.Start([&](std::stop_token) { fn(); });
    worker.Join();
}

TEST(MainThreadDeathTest, ACallFromAnotherThreadStopsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Threads::SetMainThread();
    Targets t;
    for (const Call& c : kCalls) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(OnWorker([&] { c.run(t); }),
                     std::string(c.name) +
                         " called off the main thread \\(thread [0-9]+ \"Worker\"; the main thread is [0-9]+\\)");
    }
}

TEST(MainThreadDeathTest, CallsPassOnAnyThreadBeforeAMainThreadIsMarked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own, in which no host has marked a main thread yet.
    EXPECT_EXIT(
        {
            if (Threads::MainThreadId() != 0) std::_Exit(2);
            Targets t;
            for (const Call& c : kCalls) {
                c.run(t);
                OnWorker([&] { c.run(t); });
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MainThreadTest, CallsOnTheMainThreadPass) {
    Threads::SetMainThread();
    ASSERT_TRUE(Threads::IsMainThread());
    Targets t;
    for (const Call& c : kCalls) c.run(t);
}

}  // namespace
