#include "host/base/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "host/base/Threads.h"

namespace {

using namespace Host;

struct LogTest : ::testing::Test {
    void SetUp() override {
        Threads::SetMainThread();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Log::ResetListeners();
        Log::SetConsoleEnabled(true);
    }
};

TEST_F(LogTest, MainEventOnlyForMainThreadLinesThreadedEventForAll) {
    std::vector<std::string> main, threaded;
    std::vector<int> threadedOn;
    Log::MessageReceived().Add([&](const std::string& m, const std::string&, LogType t) {
        main.push_back(std::string(LogTypeName(t)) + " " + m);
    });
    std::mutex mu;
    Log::MessageReceivedThreaded().Add([&](const std::string& m, const std::string&, LogType) {
        std::lock_guard lock(mu);
        threaded.push_back(m);
        threadedOn.push_back(Threads::CurrentId());
    });
    Log::Warning("on main");
    int workerId = 0;
    std::thread w([&] {
        workerId = Threads::CurrentId();
        Log::Info("on worker");
    });
    w.join();
    EXPECT_EQ(main, (std::vector<std::string>{"Warning on main"}));
    ASSERT_EQ(threaded.size(), 2u);
    EXPECT_EQ(threaded[1], "on worker");
    EXPECT_EQ(threadedOn[1], workerId);  // raised on the logging thread
}

TEST_F(LogTest, ExceptionsCarryTheirTypeAndListenersCannotRecurse) {
    std::vector<std::string> lines;
    Log::MessageReceivedThreaded().Add([&](const std::string& m, const std::string&, LogType t) {
        lines.push_back(std::string(LogTypeName(t)) + "|" + m);
        Log::Error("from inside a listener");  // must not recurse into the listeners
    });
    Log::Exception(std::runtime_error("boom"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Exception|std::runtime_error: boom");
}

}  // namespace
