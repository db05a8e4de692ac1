/*
 * Checks how the cache watcher answers whether a bundle version is complete, partial or absent
 * before, during and after its scan of the cache folder. Tests lay out version folders on disk,
 * start the scan and step the loop until the watcher is ready. Ready and valid are separate
 * states: a watcher can be ready without valid sets, and then falls back to the disk or gives a
 * cautious yes. The watcher is static, so it is released before and after the test body.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/assets/BundleCache.h"
#include "host/device/PlatformKind.h"
#include "host/loop/Application.h"
#include "host/storage/Preferences.h"
#include "host/testing/HostFixture.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"

namespace {

using Qor::ResourceManagement::CacheWatcher;
namespace fs = std::filesystem;

// Versions named for their usual state on disk. The state comes from Put or from a mark, not from
// the name: one test marks kPartial as cached without writing a file for it.
const std::string kDone = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string kPartial = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
const std::string kOther = "cccccccccccccccccccccccccccccccc";

class CacheWatcherTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        CacheWatcher::Release();
        // Kept because two tests make the host cache unready and later pass this same folder to
        // Reset, so that the scan finds the files put there before.
        root_ = Host::Caching::CurrentCacheForWriting().path;
    }
    void TearDown() override {
        CacheWatcher::Release();
        HostFixture::TearDown();
    }
    // A version as the bundle request leaves it: complete (data and record) or still downloading.
    void Put(const std::string& hash, bool complete) {
        const fs::path folder = fs::path(root_) / hash / hash;
        fs::create_directories(folder);
        if (complete) {
            std::ofstream(folder / "__data") << "bundle";
            std::ofstream(folder / "__info") << Host::Caching::InfoText(Host::DateTime::UtcNow());
        } else {
            std::ofstream(folder / "__data_tmp") << "bun";
        }
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the checks after it
    // still run and may fail as well.
    void RunUntilReady() {
        ASSERT_TRUE(StepUntil([] { return CacheWatcher::Ready(); }));
    }
    std::string root_;
};

TEST_F(CacheWatcherTest, TheScanSortsCompleteAndPartialFiles) {
    Put(kDone, true);
    Put(kPartial, false);
    auto task = CacheWatcher::Start(false);
    RunUntilReady();
    EXPECT_TRUE(CacheWatcher::Valid());
    EXPECT_TRUE(CacheWatcher::Exists(kDone));
    // Exists means complete, while Contains is also true for a version still downloading. The
    // partial one therefore gets false here and true on the next line.
    EXPECT_FALSE(CacheWatcher::Exists(kPartial));
    EXPECT_TRUE(CacheWatcher::Contains(kPartial));
    EXPECT_FALSE(CacheWatcher::Contains(kOther));
    EXPECT_TRUE(CacheWatcher::IsVersionCached(kDone));
    EXPECT_FALSE(CacheWatcher::IsVersionCached(kPartial));

    // A hash the sets hold whose file vanished leaves them at its next path query.
    std::string hash;
    // Starts as true so that the false checked below must have been written by the call.
    bool dataExists = true;
    // Removed behind the watcher's back: the sets still hold the hash until the query by path
    // looks at the disk and drops it.
    fs::remove_all(fs::path(root_) / kDone);
    EXPECT_FALSE(CacheWatcher::IsVersionCached(CacheWatcher::GetCacheFilePath(kDone), hash, dataExists));
    EXPECT_EQ(hash, kDone);
    EXPECT_FALSE(dataExists);
    EXPECT_FALSE(CacheWatcher::Exists(kDone));
    EXPECT_THROW(CacheWatcher::IsVersionCached("", hash, dataExists), std::invalid_argument);

    CacheWatcher::MarkDownloading(kOther);
    EXPECT_TRUE(CacheWatcher::Contains(kOther));
    CacheWatcher::MarkCached(kOther);
    EXPECT_TRUE(CacheWatcher::Exists(kOther));
}

TEST_F(CacheWatcherTest, DuringTheScanQueriesAskTheHostAndMarksAreMergedAfter) {
    Put(kDone, true);
    Host::Preferences::SetInt(CacheWatcher::kCollectSyncKey, 1);
    // Keeps the scan from finishing, so the queries and marks below fall in the middle of it.
    Host::Caching::SetReadyForTesting(false);
    auto task = CacheWatcher::Start(false);
    Step();
    ASSERT_FALSE(CacheWatcher::Ready());
    EXPECT_TRUE(CacheWatcher::Contains(kOther)) << "everything may be there while scanning";
    EXPECT_TRUE(CacheWatcher::IsVersionCached(kDone)) << "asked of the host";
    // Contradicts the disk, where this version is complete. After the merge the scan's finding
    // wins, so a mark for a running download does not hide a finished file.
    CacheWatcher::MarkDownloading(kDone);
    CacheWatcher::MarkCached(kPartial);

    Host::Caching::Reset(root_);
    RunUntilReady();
    EXPECT_TRUE(CacheWatcher::Valid());
    EXPECT_TRUE(CacheWatcher::Exists(kDone)) << "found complete by the scan";
    // This version has no files at all, so the mark made during the scan is the sole source of the
    // answer.
    EXPECT_TRUE(CacheWatcher::Exists(kPartial)) << "marked during the scan";
    EXPECT_TRUE(CacheWatcher::Contains(kDone));
}

TEST_F(CacheWatcherTest, TheIphoneKindIsReadyAtOnceAndNeverValid) {
    Host::Platform::SetKind(Host::PlatformKind::IPhone);
    Put(kDone, true);
    auto task = CacheWatcher::Start(false);
    // Checked without a step, so the watcher is ready as soon as Start returns.
    EXPECT_TRUE(CacheWatcher::Ready());
    EXPECT_FALSE(CacheWatcher::Valid());
    EXPECT_TRUE(CacheWatcher::Contains(kOther));
    EXPECT_TRUE(CacheWatcher::Exists(kDone)) << "the disk answers";
    CacheWatcher::MarkCached(kOther);
    EXPECT_FALSE(CacheWatcher::Exists(kOther)) << "marks go nowhere";
}

TEST_F(CacheWatcherTest, QuittingReleasesTheSets) {
    Put(kDone, true);
    auto task = CacheWatcher::Start(false);
    RunUntilReady();
    ASSERT_TRUE(CacheWatcher::Valid());
    Host::Application::Quitting().Raise();
    EXPECT_FALSE(CacheWatcher::Ready());
    EXPECT_FALSE(CacheWatcher::Valid());
    // With the sets gone, an unknown hash is reported as possibly present again, just as during a
    // scan.
    EXPECT_TRUE(CacheWatcher::Contains(kOther));
}

TEST_F(CacheWatcherTest, AStoppedScanLeavesTheWatcherReadyButNotValid) {
    Put(kDone, true);
    Host::Caching::SetReadyForTesting(false);
    auto task = CacheWatcher::Start(false);
    Step();
    // Stopped while the scan still waits for the host cache. Later steps must still bring the
    // watcher to ready, or code waiting for it would hang.
    CacheWatcher::Stop();
    Host::Caching::Reset(root_);
    RunUntilReady();
    EXPECT_FALSE(CacheWatcher::Valid());
    EXPECT_TRUE(logs().Contains("[CacheWatcher] InitFromCache failed: ", Host::LogType::Error));
    EXPECT_TRUE(CacheWatcher::Exists(kDone));
}

}  // namespace
