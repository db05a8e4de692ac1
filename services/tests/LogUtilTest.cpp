/*
 * Checks where a log line ends up depending on two switches, one for the console and one for
 * collection into a day file. Each test sets the switches, writes through LogUtil, and then looks
 * at the captured console lines, at the text of the file, or at both. LogUtil::I() is null while
 * both switches are off, so a switch has to be turned on before it is used. File text may be read
 * only after a flush, which Flushed() takes care of. The expected stamps are exact because the
 * tests run at a fixed time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/base/Log.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynDebug.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Host::LogType;
using Vyn::Utils::LogCache;
using Vyn::Utils::LogLevel;
using Vyn::Utils::LogUtil;

class LogUtilTest : public Vyn::Testing::VynLogFixture {
protected:
    // The day file's text once everything buffered is written.
    std::string Flushed() {
        // Waits for a flush that may be under way, then starts another and waits for it as well,
        // so lines buffered in the meantime are in the file when it is read.
        auto cache = LogCache::Instance();
        cache->WaitForFlush();
        cache->Flush().wait();
        return ReadFile(cache->CachePath());
    }
};

TEST_F(LogUtilTest, BothSwitchesOffLogsNothingAndMakesNoCache) {
    EXPECT_EQ(LogUtil::I(), nullptr);
    // Calling an object made directly goes around the null I(), which shows that the methods look
    // at the switches themselves.
    LogUtil quiet;
    quiet.Log("hidden", "[t]");
    quiet.LogWarning("hidden");
    quiet.LogError("hidden");
    quiet.LogSocket("hidden");
    EXPECT_FALSE(logs().Contains("hidden"));
    EXPECT_FALSE(std::filesystem::exists(LogCache::LogFolder()));
}

TEST_F(LogUtilTest, TheConsoleSwitchWritesTaggedLines) {
    LogUtil::SetInternalLogEnable(true);
    ASSERT_NE(LogUtil::I(), nullptr);
    LogUtil::I()->Log("plain");
    LogUtil::I()->Log("tagged", "[mail]");
    LogUtil::I()->LogWarning("careful");
    LogUtil::I()->LogError("broken");
    LogUtil::I()->LogSocket("open");
    LogUtil::I()->LogFormat("{0} of {1}", 1, 2);
    LogUtil::I()->LogFormat("  ", 1);
    // The default tag stands alone before the text, while a tag given by the caller follows it.
    // Counting exactly one also catches a line written twice.
    EXPECT_EQ(logs().Count("[sdkvyn]: plain", LogType::Log), 1);
    EXPECT_EQ(logs().Count("[sdkvyn][mail]: tagged", LogType::Log), 1);
    EXPECT_EQ(logs().Count("careful", LogType::Warning), 1);
    EXPECT_EQ(logs().Count("broken", LogType::Warning), 1);  // a console warning, not an error
    EXPECT_EQ(logs().Count("[sdkvyn][socket]: open", LogType::Log), 1);
    EXPECT_EQ(logs().Count("1 of 2", LogType::Log), 1);
    EXPECT_EQ(logs().Count("[sdkvyn] enable sdkvyn log"), 1);
    // Console only: nothing was collected.
    EXPECT_FALSE(std::filesystem::exists(LogCache::LogFolder()));
    LogUtil::SetInternalLogEnable(false);
    EXPECT_EQ(LogUtil::I(), nullptr);
    EXPECT_EQ(logs().Count("[sdkvyn] disable sdkvyn log"), 1);
}

TEST_F(LogUtilTest, FileLinesCarryTheUtcStampTheLevelAndTheClientsTag) {
    EXPECT_EQ(LogUtil::GetLogString(LogLevel::Warning, LogUtil::Tag, "mail init failed"),
              "[UTC 2024-05-01 08:03:07.045] [Warning] [sdkvyn] mail init failed\n");
    EXPECT_EQ(LogUtil::GetLogString(LogLevel::Information, "[x]", "hi"),
              "[UTC 2024-05-01 08:03:07.045] [Information] [x] hi\n");

    // Only the start of an error text can be compared exactly, as the stack frames after it vary.
    // Each frame begins with " -at ", so counting these gives the frames, which must lie between 2
    // and kStackFrames. Unlike the other levels, an error does not end with a line break.
    const std::string error = LogUtil::GetLogString(LogLevel::Error, LogUtil::Tag, "x");
    const std::string head = "[UTC 2024-05-01 08:03:07.045] [Error] [sdkvyn] x\n -at ";
    ASSERT_EQ(error.substr(0, head.size()), head);
    int frames = 0;
    for (auto at = error.find(" -at "); at != std::string::npos; at = error.find(" -at ", at + 1)) ++frames;
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, LogUtil::kStackFrames);
    EXPECT_NE(error.back(), '\n');
}

// With collection alone, plain lines and warnings go to the file and leave the console empty, and
// the caller's tag gives way to [sdkvyn]. LogFormat is the exception: it reaches the console and
// not the file. LogSocket reaches neither.
TEST_F(LogUtilTest, CollectionWritesFileLinesOnly) {
    LogUtil::SetCollectLogEnable(true);
    LogUtil::I()->Log("first", "[ignored-tag]");
    LogUtil::I()->LogWarning("second");
    LogUtil::I()->LogSocket("never");
    LogUtil::I()->LogFormat("formatted {0}", 3);
    EXPECT_FALSE(logs().Contains("[sdkvyn]: first"));
    EXPECT_FALSE(logs().Contains("never"));
    EXPECT_EQ(logs().Count("formatted 3", LogType::Log), 1);
    EXPECT_EQ(Flushed(),
              "[UTC 2024-05-01 08:03:07.045] [Information] [sdkvyn] first\n"
              "[UTC 2024-05-01 08:03:07.045] [Warning] [sdkvyn] second\n");
    EXPECT_EQ(LogCache::Instance()->CachePath(), LogCache::LogFolder() + "/log_20240501.log");
}

TEST_F(LogUtilTest, TheSwitchesBelongToTheHost) {
    LogUtil::SetInternalLogEnable(true);
    LogUtil::SetCollectLogEnable(true);
    // A restart of the host brings both switches back to off, so one host's choice does not carry
    // over into the next.
    RestartHost();
    EXPECT_EQ(LogUtil::I(), nullptr);
    EXPECT_FALSE(LogUtil::GetCollectLogEnable());
}

TEST_F(LogUtilTest, TheAndroidSidesLinesReachTheLog) {
    {
        // Off Android there is no debug class: the registration fails quietly.
        Platform::Android::StandInScope desktop(Host::PlatformKind::LinuxDesktop);
        LogUtil::AddNativeLog();
        EXPECT_FALSE(Platform::Android::VynDebug::HasListener());
    }
    Platform::Android::StandInScope android(Host::PlatformKind::Android);
    LogUtil::AddNativeLog();
    ASSERT_TRUE(Platform::Android::VynDebug::HasListener());
    Platform::Android::VynDebug::Emit("before the switch");
    // The emitted line has to be dealt with while the switches are still off. Without this wait it
    // could be handled after they are turned on and show up in the log.
    Platform::Android::AndroidThread::WaitUntilIdle();
    LogUtil::SetInternalLogEnable(true);
    LogUtil::SetCollectLogEnable(true);
    Platform::Android::VynDebug::Emit("native line");
    Platform::Android::AndroidThread::WaitUntilIdle();
    EXPECT_FALSE(logs().Contains("before the switch"));
    // With both switches on, the one native line is written to the console and to the file, each
    // in its own form.
    EXPECT_EQ(logs().Count("[sdkvyn]: native line", LogType::Log), 1);
    EXPECT_EQ(Flushed(), "[UTC 2024-05-01 08:03:07.045] [Information] [sdkvyn] native line\n");
}

}  // namespace
