/*
 * Exercises the log cache, which gathers lines in a memory buffer of fixed size and appends them
 * to one file per day. Lines enter through WriteLog; they leave through a flush that a full
 * buffer, the periodic FlushIfNeeded or a direct Flush starts. Flushes run in the background, so a
 * test waits for them before it looks at the file or the buffer. The clock is the fixture's, which
 * lets the tests set the day and the age of the last flush exactly. Failed writes, the cap on the
 * day file and old files are covered as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/base/Log.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/VynLogFixture.h"

namespace {

namespace fs = std::filesystem;
using Host::DateTime;
using Host::DateTimeKind;
using Vyn::Utils::LogCache;
using Vyn::Utils::LogUtil;

class LogCacheTest : public Vyn::Testing::VynLogFixture {
protected:
    // Making the cache also runs the check for expired files. A test that needs a certain date or
    // files in place has to set them up before it calls this.
    std::shared_ptr<LogCache> Collecting() {
        LogUtil::SetCollectLogEnable(true);
        return LogCache::Instance();
    }
    // Creates the file or empties an existing one, then grows it with resize_file, so the cap test
    // gets its 50 MB file without writing the bytes.
    static void Touch(const std::string& path, std::uintmax_t size = 0) {
        std::ofstream(path, std::ios::binary).close();
        if (size) fs::resize_file(path, size);
    }
    // Waits for a flush that is already under way and starts none. Tests that need one to happen
    // call Flush().wait() instead.
    static void Settle(LogCache& cache) { cache.WaitForFlush(); }
};

TEST_F(LogCacheTest, ALineThatDoesNotFitWaitsForTheFlushItStarts) {
    auto cache = Collecting();
    // Leaves 10 bytes free, so the 20-byte line below can't fit. It starts a flush, waits for it
    // and then goes into the emptied buffer: the file holds only the first text and the buffer 20
    // bytes.
    const std::string big(LogCache::MAX_CACHE_SIZE - 10, 'a');
    cache->WriteLog(big);
    EXPECT_EQ(cache->CacheSize(), big.size());
    cache->WriteLog("twenty bytes here..\n");
    Settle(*cache);
    EXPECT_EQ(ReadFile(cache->CachePath()), big);
    EXPECT_EQ(cache->CacheSize(), 20u);

    // Longer than the whole buffer: dropped, whatever the flush did.
    cache->WriteLog(std::string(LogCache::MAX_CACHE_SIZE + 1, 'b'));
    Settle(*cache);
    EXPECT_EQ(cache->CacheSize(), 0u);
    EXPECT_EQ(ReadFile(cache->CachePath()), big + "twenty bytes here..\n");
}

TEST_F(LogCacheTest, AFailedWriteKeepsTheBytesAndDropsWhatStillDoesNotFit) {
    auto cache = Collecting();
    // Opening a directory for writing fails, which makes each flush fail until the folder is
    // removed.
    fs::create_directories(cache->CachePath());  // a folder where the day file should be
    const std::string big(LogCache::MAX_CACHE_SIZE - 10, 'a');
    cache->WriteLog(big);
    cache->WriteLog("does not fit, dropped\n");
    Settle(*cache);
    // The failed flush freed nothing, so the second line still lacked room and was dropped, while
    // the bytes buffered earlier stayed.
    EXPECT_EQ(cache->CacheSize(), big.size());
    EXPECT_TRUE(logs().Contains("Write cache file failed: "));

    // With the folder gone the next flush succeeds and writes the kept bytes exactly once.
    fs::remove(cache->CachePath());
    cache->Flush().wait();
    EXPECT_EQ(ReadFile(cache->CachePath()), big);
}

TEST_F(LogCacheTest, AFlushIsDueAfterAMinuteOrWithAFullBuffer) {
    auto cache = Collecting();
    cache->FlushIfNeeded();
    Settle(*cache);
    EXPECT_FALSE(fs::exists(cache->CachePath()));

    // An empty buffer writes nothing and only moves the time of the last flush.
    Advance(61);
    const DateTime before = cache->LastFlushTime();
    cache->FlushIfNeeded();
    Settle(*cache);
    EXPECT_FALSE(fs::exists(cache->CachePath()));
    EXPECT_GT(cache->LastFlushTime().Ticks(), before.Ticks());

    cache->WriteLog("line\n");
    // 59 s is under the minute and the line stays buffered. The 2 s below make it 61 s since the
    // last flush, and the line is written.
    Advance(59);
    cache->FlushIfNeeded();
    Settle(*cache);
    EXPECT_EQ(cache->CacheSize(), 5u);
    Advance(2);
    cache->FlushIfNeeded();
    Settle(*cache);
    EXPECT_EQ(ReadFile(cache->CachePath()), "line\n");

    // Exactly the buffer's size still fits. The clock doesn't move before the next check, so only
    // the full buffer can make this flush due.
    cache->WriteLog(std::string(LogCache::MAX_CACHE_SIZE, 'x'));
    cache->FlushIfNeeded();
    Settle(*cache);
    EXPECT_EQ(cache->CacheSize(), 0u);

    // With collection off nothing is due.
    cache->WriteLog("kept\n");
    // Two minutes would make a flush due, so the five bytes stay only because collection is off.
    Advance(120);
    LogUtil::SetCollectLogEnable(false);
    cache->FlushIfNeeded();
    Settle(*cache);
    EXPECT_EQ(cache->CacheSize(), 5u);
}

TEST_F(LogCacheTest, TheDayFileStopsAtItsCap) {
    struct Case {
        std::uintmax_t fileSize;
        bool written;
    };
    // The line is 20 bytes long. It would take the first file to 52428810, which is refused, and
    // takes the second to 52428800, which is still written.
    for (const Case c : {Case{52428790, false}, Case{52428780, true}}) {
        SCOPED_TRACE(c.fileSize);
        // The refused case switches collection off and leaves its bytes in the buffer. A new host
        // for each round keeps that from reaching the next one.
        RestartHost();
        UseClock();
        logs().Clear();
        auto cache = Collecting();
        Touch(cache->CachePath(), c.fileSize);
        cache->WriteLog("twenty bytes here..\n");
        cache->Flush().wait();
        EXPECT_EQ(fs::file_size(cache->CachePath()), c.written ? c.fileSize + 20 : c.fileSize);
        // Reaching the cap turns collection off altogether, and the line that was refused stays in
        // the buffer.
        EXPECT_EQ(LogUtil::GetCollectLogEnable(), c.written);
        EXPECT_EQ(logs().Contains("[sdkvyn] disable sdkvyn collect log"), !c.written);
        EXPECT_EQ(cache->CacheSize(), c.written ? 0u : 20u);
    }
}

TEST_F(LogCacheTest, FilesOlderThanFiveDaysGoWhenTheCacheIsMade) {
    const std::string folder = LogCache::LogFolder();
    struct Case {
        DateTime start;
        bool kept;
    };
    // Age counts from midnight of the date in the file name. On 5 January at 23:00 the files of 1
    // January are 4 days 23 hours old and stay; on 6 January at 12:00 they are 5 days 12 hours old
    // and go, the .zip along with the .log.
    for (const Case c : {Case{DateTime(2024, 1, 5, 23, 0, 0, DateTimeKind::Utc), true},
                         Case{DateTime(2024, 1, 6, 12, 0, 0, DateTimeKind::Utc), false}}) {
        SCOPED_TRACE(c.start.ToString("yyyy-MM-dd HH:mm"));
        // The files must exist before Collecting makes the cache, as that is when the check runs.
        fs::create_directories(folder);
        Touch(folder + "/log_20240101.log");
        Touch(folder + "/log_20240101.zip");
        Touch(folder + "/notes.txt");
        Touch(folder + "/log_2024xx01.log");
        RestartHost();
        UseClock();
        logs().Clear();
        SetNow(c.start);
        Collecting();
        EXPECT_EQ(fs::exists(folder + "/log_20240101.log"), c.kept);
        EXPECT_EQ(fs::exists(folder + "/log_20240101.zip"), c.kept);
        // A name without a readable date can't be judged by age. Such a file stays, gets one log
        // line, and doesn't stop the check from handling the others.
        EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
        EXPECT_EQ(logs().Count("CheckExpiredLog remove cache failed,path is " + folder + "/notes.txt: "), 1);
        EXPECT_EQ(logs().Count("CheckExpiredLog remove cache failed,path is " + folder + "/log_2024xx01.log: "), 1);
    }
}

TEST_F(LogCacheTest, PathsDataAndClearing) {
    auto cache = Collecting();
    const DateTime day(2024, 3, 9, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(LogCache::GetCacheZipPath(day), LogCache::LogFolder() + "/log_20240309.zip");
    EXPECT_TRUE(cache->GetCacheLogData(day).empty());
    std::ofstream(LogCache::GetCachePath(day), std::ios::binary) << "abc";
    Touch(LogCache::GetCacheZipPath(day));
    EXPECT_EQ(cache->GetCacheLogData(day), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    // Deletes only the .zip copy; the day file itself stays. Having no copy to delete also counts
    // as success.
    EXPECT_TRUE(cache->DeleteCacheLog(day));
    EXPECT_FALSE(fs::exists(LogCache::GetCacheZipPath(day)));
    EXPECT_TRUE(fs::exists(LogCache::GetCachePath(day)));
    EXPECT_TRUE(cache->DeleteCacheLog(day));  // nothing left to delete

    // Removes the folder itself. A later flush doesn't create it again, so it fails and the bytes
    // stay in memory.
    cache->ClearAllLog();
    EXPECT_FALSE(fs::exists(LogCache::LogFolder()));
    // Later flushes fail and keep their bytes.
    cache->WriteLog("kept\n");
    cache->Flush().wait();
    EXPECT_EQ(cache->CacheSize(), 5u);
    EXPECT_TRUE(logs().Contains("Write cache file failed: "));
}

TEST_F(LogCacheTest, ManyThreadsWritingThroughFlushesLoseAndRepeatNoLine) {
    auto cache = Collecting();
    constexpr int kThreads = 8;
    constexpr int kLines = 6000;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            // The writer and line numbers make each of the 8 × 6000 = 48000 texts unique, so a
            // repeated line can be told from two equal ones.
            for (int i = 0; i < kLines; ++i)
                if (LogUtil* log = LogUtil::I()) log->Log("writer " + std::to_string(t) + " line " + std::to_string(i));
        });
    // The pump's periodic flushes run beside the writers' own.
    for (int round = 0; round < 50; ++round) {
        // 61 s each round makes a flush due each time, whatever the writers have started
        // themselves.
        Advance(61);
        cache->FlushIfNeeded();
        std::this_thread::yield();
    }
    // The writers must be done before the last flush, or lines logged after it would be missing
    // from the file. Settle lets a running flush end first, and the direct one then writes what is
    // left.
    for (auto& w : writers) w.join();
    Settle(*cache);
    cache->Flush().wait();

    std::istringstream file(ReadFile(cache->CachePath()));
    std::set<std::string> seen;
    int lines = 0;
    for (std::string line; std::getline(file, line); ++lines) {
        // Compares from the tag onwards, leaving out the prefix before it. The same line written
        // twice is then found even if its prefix differs.
        const auto at = line.find("[sdkvyn] ");
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_TRUE(seen.insert(line.substr(at)).second) << "repeated: " << line;
    }
    // No repeats and the full count of 48000 together mean that no line was lost.
    EXPECT_EQ(lines, kThreads * kLines);
}

}  // namespace
