/*
 * Checks the lifetime of per-host values: made by the first Get, dropped when the host quits,
 * absent without one. Two probe values write their making and dropping to a shared event list, and
 * the tests compare that list, so order counts as much as content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/loop/EngineLocal.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records when it is made and dropped, and which host it belongs to.
template <int N>
struct Value {
    explicit Value(EngineContext& context) : serial(context.Serial()) {
        Events().push_back("made " + std::to_string(N));
    }
    ~Value() { Events().push_back("dropped " + std::to_string(N)); }
    std::uint64_t serial;
    int count = 0;
};

EngineLocal<Value<1>> g_one;
EngineLocal<Value<2>> g_two;

class EngineLocalTest : public Testing::HostFixture {
protected:
    void SetUp() override {
        // Cleared before the host starts, so drops logged by an earlier test's host are not
        // counted here.
        Events().clear();
        HostFixture::SetUp();
    }
};

TEST_F(EngineLocalTest, MadeOnFirstUseOnePerHostAndDroppedInFirstUseOrderAmongQuitListeners) {
    EXPECT_EQ(g_one.Peek(), nullptr);  // Peek makes nothing
    Application::Quitting().Add([] { Events().push_back("quitting listener"); });
    // Value 2 is used before value 1, so the drop order below can only come from first use, not
    // from declaration.
    g_two.Get()->count = 5;
    g_one.Get()->count = 7;
    EXPECT_EQ(g_two.Get()->count, 5);
    EXPECT_EQ(g_one.Peek()->count, 7);
    EXPECT_EQ(g_one.Get()->serial, engine().context().Serial());

    // Read before the restart, which replaces the engine.
    const std::uint64_t oldSerial = engine().context().Serial();
    RestartHost();
    EXPECT_EQ(Events(), (std::vector<std::string>{"made 2", "made 1", "quitting listener", "dropped 2", "dropped 1"}));
    // The new host starts from fresh values, even when it lives where the old one did.
    EXPECT_EQ(g_one.Peek(), nullptr);
    ASSERT_NE(g_one.Get(), nullptr);
    EXPECT_EQ(g_one.Get()->count, 0);
    EXPECT_NE(g_one.Get()->serial, oldSerial);
}

TEST_F(EngineLocalTest, NoValueWhileTheHostShutsDownOrWhenNoneRuns) {
    g_one.Get();
    // Starts true, so the check below also fails if the listener never runs.
    bool sawValueWhileQuitting = true;
    Application::Quitting().Add([&] { sawValueWhileQuitting = g_one.Get() != nullptr || g_two.Get() != nullptr; });
    engine().Shutdown();
    EXPECT_FALSE(sawValueWhileQuitting);
    EXPECT_EQ(g_one.Get(), nullptr);
    EXPECT_EQ(g_one.Peek(), nullptr);
    // The listener asked for value 2 as well, yet no "made 2" appears.
    EXPECT_EQ(Events(), (std::vector<std::string>{"made 1", "dropped 1"}));  // nothing made during the shutdown
}

TEST(EngineLocalNoHostTest, NoValueWithoutAHost) {
    EXPECT_EQ(EngineContext::Current(), nullptr);
    EXPECT_EQ(g_one.Get(), nullptr);
    EXPECT_EQ(g_one.Peek(), nullptr);
}

}  // namespace
