/*
 * Runs the log file writer and the asset load record against real files in the test host's folders
 * and compares what ends up on disk. LogDispatcher::Init opens a file named after the current
 * second, lines logged from any thread are queued for it, and DeInit or a host restart writes out
 * the queue and closes it. The path is known only between those two calls, so the tests take it
 * first and read the file after the release. AssetLogger works apart from this: it listens to the
 * asset manager's load event and keeps one file per day.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "core/Runtime/Debug/Log/AssetLogger.h"
#include "core/Runtime/Debug/Log/LogDispatcher.h"
#include "core/Runtime/Debug/Log/LogFileWriter.h"
#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "host/base/Regex.h"
#include "host/loop/Application.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/testing/ContentFixture.h"
#include "resources/Runtime/AssetManager.h"

namespace {

namespace fs = std::filesystem;
using Qor::LogDispatcher;
using Qor::LogFileWriter;

// A file that cannot be read gives an empty string, so the checks that follow fail on content or
// count.
std::string ReadFile(const std::string& path) {
    return Host::ReadWholeFile(path).value_or(std::string());
}

// Counts matches that do not overlap. The text sought must not be empty: the search would then
// advance by zero and never end.
int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Creates the file or replaces its content. The folder must exist already, as a failed open is not
// reported here.
void Touch(const std::string& path) {
    std::ofstream(path) << "old\n";
}

class LogFilesTest : public Host::Testing::ContentFixture {
protected:
    std::string LogDir() const { return LogFileWriter::LogFileDirectory(); }
};

TEST_F(LogFilesTest, EveryLineIsWrittenOnceFromTheMainThreadAndFromPoolThreads) {
    EXPECT_EQ(LogDispatcher::LogFilePath(), "");
    LogDispatcher::Init();
    // Taken now because DeInit empties it.
    const std::string path = LogDispatcher::LogFilePath();
    EXPECT_TRUE(path.starts_with(Host::Folders::Persistent() + "/log/log-")) << path;

    constexpr int kThreads = 4, kLines = 200;
    Host::Log::Info("main line");
    std::vector<std::future<void>> done;
    for (int t = 0; t < kThreads; ++t)
        done.push_back(engine().pool().Submit([t] {
            for (int i = 0; i < kLines; ++i)
                Host::Log::Warning("pool " + std::to_string(t) + "/" + std::to_string(i) + ";");
        }));
    // Waits for the pool tasks, so their lines are all logged before the last main line and before
    // the release.
    for (auto& f : done) f.get();
    Host::Log::Error("last main line");
    // Released at once: every queued line must still reach the file.
    LogDispatcher::DeInit();
    EXPECT_EQ(LogDispatcher::LogFilePath(), "");

    const std::string file = ReadFile(path);
    // The "]" closes the time stamp and the "\n" ends the message, so only a whole message
    // matches. Without the "]", "main line" would also be found inside "last main line" and count
    // twice.
    EXPECT_EQ(Occurrences(file, "]main line\n"), 1);
    EXPECT_EQ(Occurrences(file, "]last main line\n"), 1);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; ++i)
            ASSERT_EQ(Occurrences(file, "]pool " + std::to_string(t) + "/" + std::to_string(i) + ";\n"), 1)
                << t << "/" << i;
    // 4 threads with 200 lines each make 800 warnings, so no extra warning got in either.
    EXPECT_EQ(Occurrences(file, "[Warning]["), kThreads * kLines);
}

TEST_F(LogFilesTest, RecordsCarryTypeReceivedTimeMessageAndStackTrace) {
    const Host::DateTime at(2026, 3, 4, 5, 6, 7, 89);
    // The message always ends with a line break, even with no stack trace, while a trace gets none
    // after it. The milliseconds are padded to three digits: 89 becomes "089".
    const struct {
        Host::LogType type;
        std::string stack, record;
    } cases[] = {
        {Host::LogType::Error, "at A\nat B", "[Error][2026-03-04 05:06:07:089]boom\nat A\nat B"},
        {Host::LogType::Assert, "", "[Assert][2026-03-04 05:06:07:089]boom\n"},
        {Host::LogType::Warning, "", "[Warning][2026-03-04 05:06:07:089]boom\n"},
        {Host::LogType::Log, "", "[Log][2026-03-04 05:06:07:089]boom\n"},
        {Host::LogType::Exception, "at C", "[Exception][2026-03-04 05:06:07:089]boom\nat C"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogDispatcher::Record("boom", c.stack, c.type, at), c.record);

    // In the file: the header line, then the stack trace (an empty line when there is none).
    LogDispatcher::Init();
    const std::string path = LogDispatcher::LogFilePath();
    // The record is "...plain\n" and the writer ends each record with one more "\n", hence the two
    // line breaks in the pattern below.
    Host::Log::Info("plain");
    Host::Log::Exception("Oops", "bad", "frame 1\nframe 2");
    LogDispatcher::DeInit();
    const std::string file = ReadFile(path);
    EXPECT_TRUE(Host::Regex::IsMatch(file, R"(\[Log\]\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}\]plain\n\n)")) << file;
    EXPECT_NE(file.find("]Oops: bad\nframe 1\nframe 2\n"), std::string::npos) << file;
}

TEST_F(LogFilesTest, ASecondStartWithinTheSameSecondAppendsToThatSecondsFile) {
    // The writer names its file after the second it starts in; an earlier start left files for
    // this second and the next ones.
    fs::create_directories(LogDir());
    const Host::DateTime now = Host::DateTime::Now();
    // Covers the current second and the next two, so the start still meets an existing file if the
    // clock moves on before Init.
    for (int s = 0; s < 3; ++s)
        std::ofstream(LogDir() + LogFileWriter::FileNameFor(now.AddSeconds(s))) << "first start\n";

    LogDispatcher::Init();
    const std::string path = LogDispatcher::LogFilePath();
    Host::Log::Info("second start");
    LogDispatcher::DeInit();
    const std::string file = ReadFile(path);
    // The old content is still in front, so the file was opened for appending and not cut to
    // nothing.
    EXPECT_TRUE(file.starts_with("first start\n")) << file;
    EXPECT_EQ(Occurrences(file, "]second start\n"), 1);
}

TEST_F(LogFilesTest, ExpiredLogFilesAreDeletedAndOthersNeverTouched) {
    const std::string dir = TempDir() + "/expiry/";
    fs::create_directories(dir);
    const Host::DateTime now = Host::DateTime::Now();
    // Retention is 7 days: a name stamped 7.5 days back goes and one stamped 6.9 days back stays.
    // The last three names lack either the "log-" start or the ".txt" end, so they stay however
    // old they are.
    const struct {
        std::string name;
        bool kept;
    } cases[] = {
        {LogFileWriter::FileNameFor(now.AddDays(-7.5)), false},
        {LogFileWriter::FileNameFor(now.AddDays(-6.9)), true},
        {LogFileWriter::FileNameFor(now), true},
        {"log-unstamped.txt", false},  // dated by its last write, 30 days back
        {"log-20200101000000.log", true},
        {"other-20200101000000.txt", true},
        {"notes.txt", true},
    };
    for (const auto& c : cases) {
        Touch(dir + c.name);
        // Every file gets the same old write time, so one that is kept shows that the stamp in its
        // name counts before the write time. This must follow Touch, since writing sets the time
        // anew.
        fs::last_write_time(dir + c.name, fs::file_time_type::clock::now() - std::chrono::days(30));
    }
    // The same `now` that stamped the names is passed in, so the ages do not drift while the test
    // runs.
    LogFileWriter::DeleteExpiredLogFiles(dir, 7, now);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir + c.name), c.kept) << c.name;
}

TEST_F(LogFilesTest, StartingCleansUpByThePackagedRetention) {
    // Must be in place before Init, which reads the retention. With 3 days, the file from 3.5 days
    // ago goes and the one from 2.9 days ago stays.
    WriteContent("Resources/LogFileSettings.json",
                 R"({"asset": "Qor.LogFileSettings", "fields": {"expirationDelay": 3}})");
    fs::create_directories(LogDir());
    const Host::DateTime now = Host::DateTime::Now();
    const std::string expired = LogDir() + LogFileWriter::FileNameFor(now.AddDays(-3.5));
    const std::string kept = LogDir() + LogFileWriter::FileNameFor(now.AddDays(-2.9));
    Touch(expired);
    Touch(kept);

    LogDispatcher::Init();
    LogDispatcher::DeInit();
    EXPECT_FALSE(fs::exists(expired));
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(LogFilesTest, QuittingReleasesTheWriterWithEveryLineWritten) {
    LogDispatcher::Init();
    const std::string path = LogDispatcher::LogFilePath();
    std::vector<std::future<void>> done;
    for (int t = 0; t < 4; ++t)
        done.push_back(engine().pool().Submit([t] { Host::Log::Info("before quit " + std::to_string(t) + ";"); }));
    for (auto& f : done) f.get();
    // No DeInit here: quitting the host must itself write out the queue and clear the path.
    RestartHost();
    EXPECT_EQ(LogDispatcher::LogFilePath(), "");
    const std::string file = ReadFile(path);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(Occurrences(file, "]before quit " + std::to_string(t) + ";\n"), 1);

    // The new host's start opens a new file (or this second's file again).
    LogDispatcher::Init();
    EXPECT_NE(LogDispatcher::LogFilePath(), "");
}

TEST_F(LogFilesTest, AFileThatCannotBeOpenedLeavesTheWriterIdle) {
    // The log folder's place is taken by a plain file.
    Touch(Host::Folders::Persistent() + "/log");
    // Init returns normally although no file can be opened; the empty path and one logged error
    // are the only signs.
    LogDispatcher::Init();
    EXPECT_EQ(LogDispatcher::LogFilePath(), "");
    EXPECT_EQ(logs().Count("Log file writer has not been initialized yet", Host::LogType::Error), 1);
    Host::Log::Info("ignored");  // must not fail
}

}  // namespace

namespace {

class AssetLoggerTest : public Host::Testing::HostFixture {
protected:
    static std::string TodaysFile() {
        // Today has no time of day, so every call on one day gives the same name, ending in
        // "000000.txt".
        return Host::Folders::Persistent() + "/log/asset/" + LogFileWriter::FileNameFor(Host::DateTime::Today());
    }
    static void Loaded(const std::string& path) {
        // Raises the load event directly, so no such asset needs to exist.
        Qor::ResourceManagement::AssetManager::GenericOnLoaded().Raise(path);
    }
};

TEST_F(AssetLoggerTest, LoadedAssetsAreRecordedOncePerLoadInTodaysFile) {
    EXPECT_TRUE(TodaysFile().ends_with("000000.txt"));
    AssetLogger::Start();
    Loaded("prefab/Coin");
    AssetLogger::Start();  // refused: the first file stays, and no second subscription
    EXPECT_EQ(logs().Count("AssetLogger already start", Host::LogType::Error), 1);
    Loaded("table/Items");
    AssetLogger::Finish();
    // Finish has ended the subscription, so this path must not appear. "table/Items" appearing
    // once also shows that the refused start did not subscribe again.
    Loaded("after/Finish");
    EXPECT_EQ(ReadFile(TodaysFile()), "prefab/Coin\ntable/Items\n");

    // A new start on the same day begins that day's file again.
    AssetLogger::Start();
    Loaded("second/Start");
    RestartHost();  // quitting finishes the record
    Loaded("after/Quit");
    EXPECT_EQ(ReadFile(TodaysFile()), "second/Start\n");
}

}  // namespace
