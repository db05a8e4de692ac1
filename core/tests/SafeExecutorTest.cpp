/*
 * Checks that SafeExecutor::SafeInvoke runs an action with its arguments, turns a thrown exception
 * into a log entry and skips an empty action. Results are read from the fixture's log capture and
 * from variables the lambdas capture by reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/Runtime/Utils/SafeExecutor.h"
#include "host/testing/HostFixture.h"

namespace {

using Qor::SafeExecutor;

class SafeExecutorTest : public Host::Testing::HostFixture {};

TEST_F(SafeExecutorTest, AFailingActionLeavesOneExceptionEntryAndReturns) {
    const struct {
        const char* what;
        std::function<void()> run;
        const char* logged;
    } cases[] = {
        {"no argument", [] { SafeExecutor::SafeInvoke([] { throw std::runtime_error("fail 0"); }); }, "fail 0"},
        {"one argument",
         [] { SafeExecutor::SafeInvoke([](int v) { throw std::runtime_error("fail " + std::to_string(v)); }, 1); },
         "fail 1"},
        {"two arguments",
         [] {
             SafeExecutor::SafeInvoke(
                 [](int a, const std::string& b) { throw std::runtime_error("fail " + std::to_string(a) + b); }, 2,
                 std::string("!"));
         },
         "fail 2!"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the count of one below cannot include an entry left by the
        // case before.
        logs().Clear();
        EXPECT_NO_THROW(c.run()) << c.what;
        EXPECT_EQ(logs().Messages(Host::LogType::Exception).size(), 1u) << c.what;
        EXPECT_TRUE(logs().Contains(c.logged, Host::LogType::Exception)) << c.what;
    }
}

TEST_F(SafeExecutorTest, ActionsGetTheirArgumentsAndMissingActionsDoNothing) {
    // The steps add 1, 10 and 100, so 111 shows that each action ran exactly once with its own
    // argument.
    int seen = 0;
    std::string text;
    SafeExecutor::SafeInvoke([&] { seen = 1; });
    SafeExecutor::SafeInvoke([&](int v) { seen += v; }, 10);
    SafeExecutor::SafeInvoke([&](int v, std::string t) { seen += v, text = t; }, 100, std::string("ok"));
    EXPECT_EQ(seen, 111);
    EXPECT_EQ(text, "ok");

    logs().Clear();
    SafeExecutor::SafeInvoke(std::function<void()>{});
    SafeExecutor::SafeInvoke(std::function<void(int)>{}, 1);
    // A raw function pointer has its own null state, so it is tried besides the empty
    // std::function objects.
    SafeExecutor::SafeInvoke(static_cast<void (*)(int, int)>(nullptr), 1, 2);
    EXPECT_TRUE(logs().Lines().empty());
}

}  // namespace
