/*
 * Checks the object that ties logging to the host's life cycle, and the cleaner that deletes the
 * caches on disk. The delegator is made once or adopted from the scene, and at quit it writes
 * buffered log lines to the day file if collection is still on. RestartHost stands in for the
 * quit, so whatever a test wants to see flushed must be buffered before that call. The cleaner
 * test builds real folders under the temporary cache, measures them, then removes them together
 * with the log folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/object/World.h"
#include "host/storage/Folders.h"
#include "services/Runtime/Utils/CacheCleaner.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VYNLifeCycleDelegator.h"
#include "services/tests/VynLogFixture.h"

namespace {

namespace fs = std::filesystem;
using Vyn::Utils::CacheCleaner;
using Vyn::Utils::LogCache;
using Vyn::Utils::LogUtil;
using Vyn::Utils::VYNLifeCycleDelegator;

class LifeCycleTest : public Vyn::Testing::VynLogFixture {};

TEST_F(LifeCycleTest, CheckInstanceMakesTheObjectOnce) {
    LogUtil::SetInternalLogEnable(true);
    VYNLifeCycleDelegator::CheckInstance();
    VYNLifeCycleDelegator::CheckInstance();
    ASSERT_NE(VYNLifeCycleDelegator::Instance(), nullptr);
    Host::GameObject* go = VYNLifeCycleDelegator::Instance()->gameObject();
    // Being in the DontDestroyOnLoad scene keeps the object alive across scene loads, so it is
    // still there when the host quits.
    EXPECT_EQ(go->name(), "VYN Life Cycle Delegator");
    EXPECT_EQ(go->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(logs().Count("VYNLifeCycleDelegator Instance Created!"), 1);
}

TEST_F(LifeCycleTest, CheckInstanceAdoptsTheOneInTheScene) {
    // The component is put on an object with the delegator's own name before anything asks for an
    // instance. CheckInstance must take this one over, and the count of one shows that it made no
    // second.
    auto* existing = Create(VYNLifeCycleDelegator::kObjectName)->AddComponent<VYNLifeCycleDelegator>();
    VYNLifeCycleDelegator::CheckInstance();
    EXPECT_EQ(VYNLifeCycleDelegator::Instance(), existing);
    EXPECT_EQ(world().FindObjectsOfType<VYNLifeCycleDelegator>().size(), 1u);
    EXPECT_TRUE(VYNLifeCycleDelegator::IsCreated());
}

TEST_F(LifeCycleTest, QuittingFlushesOnlyWithCollectionOn) {
    for (const bool collecting : {false, true}) {
        SCOPED_TRACE(collecting);
        RestartHost();
        UseClock();
        VYNLifeCycleDelegator::CheckInstance();
        LogUtil::SetCollectLogEnable(true);
        LogUtil::I()->Log("last words");
        const std::string path = LogCache::Instance()->CachePath();
        // Removes a day file that may already exist, so one found after the restart can only come
        // from the flush at quit.
        fs::remove(path);
        // Collection goes off only after the line is buffered. The missing file then shows that
        // quitting looks at the switch, not that there was nothing to write.
        if (!collecting) LogUtil::SetCollectLogEnable(false);
        RestartHost();
        EXPECT_EQ(fs::exists(path), collecting);
        if (collecting) {
            EXPECT_NE(ReadFile(path).find("[sdkvyn] last words\n"), std::string::npos);
        }
    }
}

TEST_F(LifeCycleTest, TheCleanerClearsAndMeasuresTheCaches) {
    LogUtil::SetInternalLogEnable(true);
    // Nothing there: every step still reports success, and nothing counts.
    CacheCleaner::CleanAvatarCache();
    EXPECT_TRUE(logs().Contains("CacheCleaner - Avatar cache cleared successfully"));
    EXPECT_EQ(CacheCleaner::GetTotalCacheSize(), 0);

    const std::string cacheFolder = Host::Folders::TemporaryCache();
    fs::create_directories(cacheFolder + "/VynAvatarCacheNew/sub");
    fs::create_directories(cacheFolder + "/VynAvatarCache");
    std::ofstream(cacheFolder + "/VynAvatarCacheNew/a.png", std::ios::binary) << std::string(100, 'x');
    std::ofstream(cacheFolder + "/VynAvatarCacheNew/sub/b.png", std::ios::binary) << std::string(23, 'x');
    std::ofstream(cacheFolder + "/VynAvatarCache/old.png", std::ios::binary) << std::string(1000, 'x');
    // 100 bytes plus 23 from the subfolder: sizes are summed recursively. The 1000 bytes in the
    // older VynAvatarCache are left out of the total, although CleanAllCache below deletes that
    // folder too.
    EXPECT_EQ(CacheCleaner::GetTotalCacheSize(), 123);
    EXPECT_EQ(CacheCleaner::GetDirectorySize(cacheFolder + "/VynAvatarCache"), 1000);
    // A missing folder counts as 0 and leaves a log line; no exception reaches the caller.
    EXPECT_EQ(CacheCleaner::GetDirectorySize(cacheFolder + "/missing"), 0);
    EXPECT_TRUE(logs().Contains("CacheCleaner - GetDirectorySize failed for " + cacheFolder + "/missing: "));

    LogUtil::SetCollectLogEnable(true);
    // Making the cache also makes its folder, so there is something for CleanAllCache to remove.
    LogCache::Instance();
    ASSERT_TRUE(fs::exists(LogCache::LogFolder()));
    CacheCleaner::CleanAllCache();
    EXPECT_FALSE(fs::exists(LogCache::LogFolder()));
    EXPECT_FALSE(fs::exists(cacheFolder + "/VynAvatarCacheNew"));
    EXPECT_FALSE(fs::exists(cacheFolder + "/VynAvatarCache"));
    EXPECT_TRUE(logs().Contains("CacheCleaner - Log cache cleared successfully"));
    EXPECT_TRUE(logs().Contains("CacheCleaner - CleanAllCache successfully."));
}

}  // namespace
