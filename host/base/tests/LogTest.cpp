/*
 * Checks the path of a logged line to the main-thread event, the threaded event and the console.
 * Log is reached through static calls, so listeners, the console switch and the console level
 * outlast a test; the fixture sets a known start and undoes the changes afterwards. The tests
 * attach lambdas that write into local vectors or counters, log a few lines and compare what
 * arrived. Where console text matters, stdout and stderr are captured around the logging calls.
 */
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
        // The listeners hold references to locals of the test body, which are gone by now, so they
        // must be dropped before anything logs again.
        Log::ResetListeners();
        Log::SetConsoleEnabled(true);
        Log::SetConsoleLevel(LogType::Log);
    }
};

TEST_F(LogTest, MainEventOnlyForMainThreadLinesThreadedEventForAll) {
    std::vector<std::string> main, threaded;
    std::vector<int> threadedOn;
    Log::MessageReceived().Add([&](const std::string& m, const std::string&, LogType t) {
        main.push_back(std::string(LogTypeName(t)) + " " + m);
    });
    // The threaded listener runs on whichever thread logs, so the vectors it fills need a lock.
    // The main vector is filled on the main thread alone.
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
    // Joining before the checks makes the worker's writes visible here. The main line was logged
    // before the worker started, so it is threaded[0] and the worker's is threaded[1].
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
    // One entry, although the listener logged an error of its own while handling the exception.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Exception|std::runtime_error: boom");
}

TEST_F(LogTest, EveryListenerAndTheConsoleGetExactlyTheLineThoughAListenerLogsInBetween) {
    std::vector<std::string> seen;
    const auto record = [&](const std::string& m, const std::string& stack, LogType t) {
        seen.push_back(std::string(LogTypeName(t)) + "|" + m + "|" + stack);
    };
    // Logs after recording, while the later listeners still wait for the outer line. If the text
    // they receive shared a buffer with the nested line, they would see the longer warning
    // instead.
    Log::MessageReceived().Add([&](const std::string& m, const std::string& stack, LogType t) {
        record(m, stack, t);
        Log::Warning("a longer line logged from inside a listener");
    });
    Log::MessageReceived().Add(record);
    Log::MessageReceivedThreaded().Add(record);
    Log::SetConsoleEnabled(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Views into longer texts: only the viewed part is the line.
    const std::string text = "outer line, and what follows it", frames = "at Frame\nat Caller\n...";
    // The first 10 characters are "outer line"; the first 18 are "at Frame", a line break and "at
    // Caller".
    Log::Write(LogType::Error, std::string_view(text).substr(0, 10), std::string_view(frames).substr(0, 18));
    Log::Info("ok");
    const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Error|outer line|at Frame\nat Caller", "Error|outer line|at Frame\nat Caller",
                                        "Error|outer line|at Frame\nat Caller", "Log|ok|", "Log|ok|", "Log|ok|"}));
    const std::string inner = "Warning: a longer line logged from inside a listener\n";  // once per line
    // The nested warning does reach the console. It appears twice because the first listener runs
    // for the error and again for "ok".
    EXPECT_EQ(err, "Error: outer line\nat Frame\nat Caller\n" + inner + inner);
    EXPECT_EQ(out, "ok\n");
}

TEST_F(LogTest, TheConsoleLevelKeepsLessSevereLinesOffTheConsoleButListenersGetEveryLine) {
    // Error, Assert and Exception act as one threshold: with any of them set, all three kinds are
    // still printed.
    const struct {
        LogType level;
        const char* out;
        const char* err;
    } cases[] = {
        {LogType::Error, "", "Error: e\nAssert: a\nException: x: ex\n"},
        {LogType::Assert, "", "Error: e\nAssert: a\nException: x: ex\n"},
        {LogType::Exception, "", "Error: e\nAssert: a\nException: x: ex\n"},
        {LogType::Warning, "", "Error: e\nAssert: a\nWarning: w\nException: x: ex\n"},
        {LogType::Log, "i\n", "Error: e\nAssert: a\nWarning: w\nException: x: ex\n"},
    };
    int heard = 0;
    Log::MessageReceived().Add([&](const std::string&, const std::string&, LogType) { ++heard; });
    Log::SetConsoleEnabled(true);
    for (const auto& c : cases) {
        Log::SetConsoleLevel(c.level);
        EXPECT_EQ(Log::ConsoleLevel(), c.level);
        // Listeners are counted afresh per level: five calls must give five, whatever the console
        // drops.
        heard = 0;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Log::Error("e");
        Log::Assert("a");
        Log::Warning("w");
        Log::Info("i");
        Log::Exception("x", "ex");
        const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, c.out) << LogTypeName(c.level);
        EXPECT_EQ(err, c.err) << LogTypeName(c.level);
        EXPECT_EQ(heard, 5) << LogTypeName(c.level);
    }
}

}  // namespace
