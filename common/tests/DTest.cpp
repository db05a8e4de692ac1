/*
 * Checks the debug logger by capturing what reaches the host log and comparing severity and text.
 * The static operations write whether or not the logger is enabled, while the instance needed for
 * tagged lines exists only when it is. Tagged lines put the file, member, function and type in
 * brackets before the time of day and the message. The fixed-time cases test that layout exactly;
 * the live ones match a pattern because the clock varies.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Utils/StringBuilderCache.h"
#include "host/base/FormatError.h"
#include "host/base/Regex.h"
#include "host/testing/LogCapture.h"

namespace {

using Host::LogType;
using Qor::D;
namespace DExtensions = Qor::DExtensions;

// Keeps just the two parts that the tests compare; the defaulted equality lets whole vectors be
// checked in one expectation.
struct Line {
    LogType type;
    std::string message;
    bool operator==(const Line&) const = default;
};

class DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Console output is switched off so that the errors logged on purpose do not fill the test
        // output. TearDown restores it, since the setting is global and would affect later tests.
        Host::Log::SetConsoleEnabled(false);
        D::SetEnable(false);
    }
    void TearDown() override {
        D::SetEnable(false);
        Host::Log::SetConsoleEnabled(true);
    }
    std::vector<Line> Lines() const {
        std::vector<Line> out;
        for (const auto& l : logs_.Lines()) out.push_back({l.type, l.message});
        return out;
    }
    void Clear() { logs_.Clear(); }

private:
    Host::Testing::LogCapture logs_;
};

struct Widget {};  // something that is not text

TEST_F(DTest, StaticOperationsWriteAtTheirSeverity) {
    const std::vector<Host::Any> para{Host::Any(7), Host::Any(std::string("x"))};
    // With no arguments the text is not treated as a format, so the braces come through as
    // written.
    D::Log("plain {0}");
    // An object that is not text adds no line, which is why the expected list goes straight on to
    // the number.
    D::Log(Widget{});
    D::Log("n={0:N2}", 1234.5);
    D::Log("{0}-{1}", std::span<const Host::Any>(para));
    D::Warning("careful");
    D::Warning("{0} left", 3);
    // A notice is written at error severity, as the sixth expected line shows.
    D::Notice("x");
    D::Error("a{0}b", 5);
    D::Error("{0}{1}{2}", 1, "two", 3.5f);
    D::Error("{1}/{0}", std::span<const Host::Any>(para));
    D::Error("{not formatted}");
    // Failed assertions, with or without a message, leave no line in the log.
    D::Assert(false, "never {0}", 1);
    D::Assert(false);
    const std::vector<Line> expected{
        {LogType::Log, "plain {0}"},  {LogType::Log, "n=1,234.50"},
        {LogType::Log, "7-x"},        {LogType::Warning, "careful"},
        {LogType::Warning, "3 left"}, {LogType::Error, "x"},
        {LogType::Error, "a5b"},      {LogType::Error, "1two3.5"},
        {LogType::Error, "x/7"},      {LogType::Error, "{not formatted}"},
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(DTest, AFormatThatDoesNotFitRaisesAndLogsNothing) {
    // Three ways to misfit: an index past the single argument, a brace that is never closed, and
    // index 2 with only two arguments. Each must raise before anything is written.
    EXPECT_THROW(D::Error("{1}", 5), Host::FormatError);
    EXPECT_THROW(D::Error("a{0", 5), Host::FormatError);
    EXPECT_THROW(D::Log("{2}", 1, 2), Host::FormatError);
    EXPECT_TRUE(Lines().empty());
    // The builder went back to the cache all the same.
    EXPECT_EQ(Qor::StringBuilderCache::UsedCount(), 0);
}

TEST_F(DTest, FormattedErrorsFromManyThreadsStayWhole) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int k = 0; k < 50; ++k) D::Error("thread {0} line {1}", t, k);
        });
    for (auto& th : threads) th.join();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 200u);
    // The anchored pattern fails if text from two threads is mixed in one message; the count of 4
    // × 50 lines shows that none were lost.
    for (const auto& l : lines) EXPECT_TRUE(Host::Regex::IsMatch(l.message, "^thread [0-3] line [0-9]+$")) << l.message;
}

TEST_F(DTest, InstanceExistsOnlyWhileEnabled) {
    EXPECT_EQ(D::I(), nullptr);
    D::SetEnable(true);
    D* first = D::I();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(D::I(), first);
    D::SetEnable(false);
    EXPECT_EQ(D::I(), nullptr);
    D::SetEnable(true);
    // Disabling hides the instance but does not discard it: enabling again gives back the same
    // pointer.
    EXPECT_EQ(D::I(), first);
}

TEST(DExtensionsLineTest, TagsAndTimeOfDay) {
    const auto at = [](int h, int m, int s, std::int64_t ticks) {
        // One tick is a ten-millionth of a second, so 2500000 ticks print as .2500000 and a single
        // tick as .0000001.
        return Host::TimeSpan(((h * 60 + m) * 60 + s) * Host::TimeSpan::TicksPerSecond + ticks);
    };
    struct Case {
        const char* member;
        const char* path;
        Host::TimeSpan time;
        const char* functions;
        const char* type;
        const char* line;
    };
    // An empty path still leaves "[]" in front, whereas empty function and type tags vanish
    // altogether. Paths are cut to the file name at either kind of slash, types lose their
    // namespaces, and a fraction of zero is not printed.
    const Case cases[] = {
        {"Init", "", at(9, 5, 3, 2500000), "", "", "[] [Init] 09:05:03.2500000: msg"},
        {"Init", "", at(9, 5, 3, 0), "", "", "[] [Init] 09:05:03: msg"},
        {"Init", "", at(23, 59, 59, 1), "", "", "[] [Init] 23:59:59.0000001: msg"},
        {"Load", "Assets/Scripts/Loader.cs", at(0, 0, 0, 0), "", "", "[Loader.cs] [Load] 00:00:00: msg"},
        {"Load", "C:\\src\\Loader.cs", at(0, 0, 0, 0), "", "", "[Loader.cs] [Load] 00:00:00: msg"},
        {"Run", "", at(12, 0, 1, 0), "fsm", "Qor::Cfg::CfgRecycle", "[] [Run] [fsm] [CfgRecycle] 12:00:01: msg"},
        {"Run", "", at(12, 0, 1, 0), "", "Game::State", "[] [Run] [State] 12:00:01: msg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DExtensions::Line("msg", c.member, c.path, c.time, c.functions, c.type), c.line);
}

namespace Game {
struct LoginState {};
}  // namespace Game

TEST_F(DTest, TaggedLinesCarryTheLocalTimeAndSeverity) {
    D::SetEnable(true);
    const D& d = *D::I();
    DExtensions::Log(d, "entered", "LogOnEnter", "");
    DExtensions::Warning(d, "slow", "Tick");
    DExtensions::Error(d, "broken", "Load", "game/Loader.cpp");
    // The failed assertion writes nothing here either, so four lines are expected from five calls.
    DExtensions::Assert(d, false, "never", "Check", "");
    // The type tag comes from the template argument, and the empty function tag is left out.
    DExtensions::Log<Game::LoginState>(d, "typed", "", "OnEnter");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The fraction is optional because it is missing when the clock happens to stand on a whole
    // second.
    const std::string time = R"(\d\d:\d\d:\d\d(\.\d{7})?)";
    const std::pair<LogType, std::string> expected[] = {
        {LogType::Log, R"(\[\] \[LogOnEnter\] )" + time + ": entered"},
        {LogType::Warning, R"(\[\] \[Tick\] )" + time + ": slow"},
        {LogType::Error, R"(\[Loader\.cpp\] \[Load\] )" + time + ": broken"},
        {LogType::Log, R"(\[\] \[OnEnter\] \[LoginState\] )" + time + ": typed"},
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].type, expected[k].first);
        EXPECT_TRUE(Host::Regex::IsMatch(lines[k].message, "^" + expected[k].second + "$")) << lines[k].message;
    }
}

}  // namespace
