/*
 * Takes bundles through a whole update, from two packed versions to downloaded files in the host's
 * cache, over a local content server. Initialize loads the packaged and saved state, SetRemote
 * supplies the server's list, PullAndMergeBundleManifest works out what has changed, and
 * UpgradeChangedBundles downloads it; the tests keep to that order. A second merge after the
 * upgrade brings the new version into effect. The other tests vary one part of this path: failing
 * transfers, failing extraction, progress in bytes, an unchanged version or a missing settings
 * asset. Expected hashes and sizes are read from the packed manifests on the server's disk, not
 * from the manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/bundlepack/BundlePacker.h"
#include "common/Runtime/Debug/D.h"
#include "host/assets/AssetBundle.h"
#include "host/assets/BundleCache.h"
#include "host/assets/TextAsset.h"
#include "host/base/Digest.h"
#include "host/device/PlatformKind.h"
#include "host/device/Reachability.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/services/ContentServer.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/Bundle.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/Download/RetrieveResult.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/tests/StreamingFixture.h"

namespace {

using namespace Qor::ResourceManagement;
namespace fs = std::filesystem;

// The source "hotfix" packed at version 10 into the app package and onto the content server, and
// at version 11 onto the server only: bundle "a" changes its text, "b" stays, "c" and the streamed
// scene bundle "levels" are new.
class BundleUpgradeTest : public Testing::StreamingFixture {
protected:
    void SetUp() override {
        StreamingFixture::SetUp();
        WriteContent("Text/a.txt", "a at 10");
        WriteContent("Text/b.txt", "b");
        // Version 10 must be packed before the text of "a" is overwritten. Its output goes into
        // the app's content folder, which makes it the packaged version.
        Pack("10", "bundle a\nText/a.txt\nbundle b\nText/b.txt\n", ContentDir() + "/AssetBundles");
        WriteContent("Text/a.txt", "a at 11");
        WriteContent("Text/c.txt", std::string(40000, 'c'));
        WriteContent("Levels/One.json", R"({"objects": []})");
        // Packed onto the same server but into a separate output folder, so the app package stays
        // at version 10.
        Pack("11", "bundle a\nText/a.txt\nbundle b\nText/b.txt\nbundle c\nText/c.txt\nscenes levels\nLevels\n",
             TempDir() + "/v11");
        server_ = std::make_unique<Host::Testing::Services::ContentServer>(Server());
        ASSERT_TRUE(server_->Start());
        AssetManager::SetAssetRootPath(server_->Url(""));
    }
    void Pack(const std::string& version, const std::string& bundles, const std::string& out) {
        // The version is part of the file name, so the two layouts do not overwrite each other.
        const std::string layout = TempDir() + "/layout" + version + ".txt";
        // The stream is a temporary and closes at the end of the statement, so the packer reads a
        // complete file.
        std::ofstream(layout) << "main Main\nsource hotfix\nversion " << version << "\nupdate UpdateInLogo\nautoload\n"
                              << bundles;
        std::string error;
        ASSERT_TRUE(Brask::BundlePack::Pack(ContentDir(), layout, out, error, Server())) << error;
    }
    // Reads the server's manifest from disk without going through the manager, which makes it an
    // independent source of expected values. An unknown version or bundle gives null.
    std::shared_ptr<BundleData> Record(const std::string& version, const std::string& bundle) {
        const auto datas = BundleDatas::Deserialize(Server() + "/android/manifest/hotfix/" + version);
        const auto* found = datas ? datas->Datas.Find(bundle) : nullptr;
        return found ? *found : nullptr;
    }
    std::string ContentPath(const std::string& hash) const {
        return "/android/content/" + hash.substr(0, 2) + "/" + hash;
    }
    // A list with one source. The version may name several, such as "11;10".
    static std::shared_ptr<BundleSourceManifest> List(const std::string& version,
                                                      UpdateType type = UpdateType::UpdateInLogo) {
        auto list = std::make_shared<BundleSourceManifest>();
        auto source = std::make_shared<BundleSource>();
        source->name = "hotfix";
        source->version = version;
        source->update_type = type;
        list->sources.push_back(source);
        return list;
    }
    // Has to run before Initialize, which reads the saved list. The file name belongs to app
    // version 1.2.3.
    void SaveList(const BundleSourceManifest& list) {
        const std::string path = BundleUtility::ManifestCache() + "/sourceManifest_1_2_3";
        fs::create_directories(fs::path(path).parent_path());
        BundleSourceManifest::Serialize(path, list);
    }
    // The bundle manager's start, and the cache watcher's scan it starts without waiting for it:
    // a scan still on the pool when the host goes could not come back to its main thread.
    void Initialize() {
        Run(BundleManager::Initialize());
        EXPECT_TRUE(StepUntil([] { return CacheWatcher::Ready(); }, 0.02f));
    }
    // Counts bundle transfers and leaves out manifest pulls, which use another path.
    std::size_t ContentRequests() const {
        std::size_t n = 0;
        for (const auto& r : server_->Requests())
            if (r.path.find("/content/") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(BundleUpgradeTest, PullsUpgradesIntoTheCacheAndLoadsFromADownloadedBundle) {
    // The device last finished an update at version 10.
    SaveList(*List("10"));
    Initialize();
    // Thirty days in seconds, 2,592,000.
    EXPECT_EQ(Host::Caching::CurrentCacheForWriting().expirationDelay, 30LL * 86400);
    const auto a10 = Record("10", "a"), a11 = Record("11", "a"), b = Record("11", "b");
    ASSERT_TRUE(a10 && a11 && b);
    // The rest of the test relies on these two facts: "a" differs between the versions and "b"
    // does not.
    ASSERT_NE(a10->bundleHash, a11->bundleHash);
    EXPECT_EQ(b->bundleHash, Record("10", "b")->bundleHash);
    // The package holds "a" and "b" alone; "c" and "levels" first appear in version 11.
    const std::unordered_map<std::string, std::string> packaged{{"a", a10->bundleHash}, {"b", b->bundleHash}};
    EXPECT_EQ(BundleManager::LocalBundles(), packaged);
    EXPECT_TRUE(BundleManager::IsInternalBundle("a"));

    // Remote not set yet: the pull and the changed list fail.
    EXPECT_ANY_THROW(Run(BundleManager::PullAndMergeBundleManifest({UpdateType::UpdateInLogo})));
    EXPECT_ANY_THROW(BundleManager::ChangedCount());

    BundleSourceMgr::SetRemote(List("11"));
    Run(BundleManager::PullAndMergeBundleManifest({UpdateType::UpdateInLogo}));
    // Version 11 names bundles missing on the device: the saved version 10 stays in effect.
    EXPECT_EQ(BundleManager::GetBundleHash("a"), a10->bundleHash);
    EXPECT_EQ(BundleManager::GetBundleHash("c"), "");
    // The three are "a", "c" and "levels". "b" has the same hash in both versions, so it is
    // neither counted nor added to the size.
    EXPECT_EQ(BundleManager::ChangedCount(), 3);
    EXPECT_EQ(BundleManager::GetChangedBundleSize(),
              a11->bundleSize + Record("11", "c")->bundleSize + Record("11", "levels")->bundleSize);

    std::vector<std::string> downloaded;
    // The listener refers to local variables, so it is removed again as soon as the upgrade is
    // over.
    Qor::ResourceMgr::AssetDownloaded().Add(this, [&](const std::string& url, float, std::uint64_t size) {
        downloaded.push_back(url);
        EXPECT_GT(size, 0u);
    });
    std::vector<std::pair<float, float>> progress;
    int errors = 0;
    bool finished = false;
    Run(BundleManager::UpgradeChangedBundles(
        [&](float received, float total) { progress.emplace_back(received, total); }, [&] { finished = true; },
        [&](RetrieveResult) -> Host::Task<> {
            ++errors;
            co_return;
        }));
    Qor::ResourceMgr::AssetDownloaded().RemoveAll(this);
    EXPECT_TRUE(finished);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(downloaded.size(), 3u);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back().first, progress.back().second) << "every byte arrived";
    EXPECT_TRUE(logs().Contains("[BundleManager] 3 bundles need update, total size: "));
    EXPECT_TRUE(logs().Contains("[Bundles] Upgrade Assets UseTime: "));
    // Each downloaded file is read back from the cache and compared with the checksum in the
    // manifest, so a cache entry with wrong content would show.
    for (const char* name : {"a", "c", "levels"}) {
        const auto data = Record("11", name);
        EXPECT_TRUE(CacheWatcher::IsVersionCached(data->bundleHash)) << name;
        const auto bytes = Host::ReadWholeFile(
            Host::Caching::VersionFolder(BundleUtility::GetBundleUrl(name, data->bundleHash), data->bundleHash128()) +
            "/__data");
        ASSERT_TRUE(bytes) << name;
        EXPECT_EQ(Host::Digest::Crc32(*bytes), data->bundleCrc) << name;
    }
    EXPECT_EQ(BundleManager::ChangedCount(), 0);

    // Everything is on the device now: version 11 comes into effect, and "a" loads from the cache.
    Run(BundleManager::PullAndMergeBundleManifest({UpdateType::UpdateInLogo}));
    // The hash now in effect is not the packaged one, so "a" stops being internal, while "b" is
    // still served from the package.
    EXPECT_EQ(BundleManager::GetBundleHash("a"), a11->bundleHash);
    EXPECT_FALSE(BundleManager::IsInternalBundle("a"));
    EXPECT_TRUE(BundleManager::IsInternalBundle("b"));
    // Taken before the load, so that any transfer made by the load would show as a difference.
    const std::size_t before = ContentRequests();
    const auto bundle = BundleManager::LoadBundle("a", true);
    ASSERT_FALSE(bundle->error()) << *bundle->error();
    const auto text = std::dynamic_pointer_cast<Host::TextAsset>(bundle->LoadAsset("Text/a.txt", typeid(Host::Asset)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "a at 11");
    EXPECT_EQ(ContentRequests(), before) << "a cached version makes no transfer";
}

TEST_F(BundleUpgradeTest, TheHighestSavedVersionWinsWhicheverIsListedFirst) {
    // No server list is set in this test: the outcome comes from the saved list and the package
    // alone.
    SaveList(*List("11;10"));
    Initialize();
    EXPECT_EQ(BundleManager::GetBundleHash("a"), Record("11", "a")->bundleHash);
    EXPECT_FALSE(BundleManager::IsInternalBundle("a")) << "the saved record has another hash than the package's";
    EXPECT_FALSE(BundleManager::IsBundleInPack("a", Record("11", "a")->bundleHash));
    // The hash of "b" is the same in both versions, so the packaged copy still serves.
    EXPECT_TRUE(BundleManager::IsInternalBundle("b"));
}

TEST_F(BundleUpgradeTest, NothingChangedStillFinishes) {
    Initialize();
    // The server offers the version that is already in the package.
    BundleSourceMgr::SetRemote(List("10"));
    Run(BundleManager::PullAndMergeBundleManifest({UpdateType::UpdateInLogo}));
    EXPECT_EQ(BundleManager::ChangedCount(), 0);
    // Start and merge may have logged, and the check below is about the upgrade alone.
    logs().Clear();
    bool finished = false;
    // The progress and error callbacks may be null. The finish callback is called although there
    // was nothing to download.
    Run(BundleManager::UpgradeChangedBundles(
        nullptr, [&] { finished = true; }, nullptr));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(logs().Lines().empty());
    EXPECT_EQ(ContentRequests(), 0u);
}

TEST_F(BundleUpgradeTest, AFailingBundleGetsFiveAttemptsWithReachabilityWaitsThenTheNextIsTried) {
    Initialize();
    BundleSourceMgr::SetRemote(List("11"));
    Run(BundleManager::PullAndMergeBundleManifest({UpdateType::UpdateInLogo}));
    ASSERT_EQ(BundleManager::ChangedCount(), 3);
    // All five failures fall on "a", the first bundle tried, and use up its attempts.
    server_->FailNext(5, 503);
    std::vector<ErrorCode> errors;
    auto upgrade = BundleManager::UpgradeChangedBundles(nullptr, nullptr, [&](RetrieveResult result) -> Host::Task<> {
        errors.push_back(result.Code);
        // The first failure finds the network gone.
        if (errors.size() == 1) Host::Reachability::Set(Host::NetworkReachability::NotReachable);
        co_return;
    });
    // Stops right after the first failure, when the callback has already switched the network off.
    ASSERT_TRUE(StepUntil([&] { return errors.size() == 1; }, 0.02f));
    const std::size_t held = ContentRequests();
    // Gives the upgrade twenty steps in which a retry could start; the request count must not
    // move.
    Step(20, 0.02f);
    EXPECT_EQ(ContentRequests(), held) << "no attempt while the network is unreachable";
    EXPECT_FALSE(upgrade.IsCompleted());
    // A mobile data connection is enough for the attempts to go on.
    Host::Reachability::Set(Host::NetworkReachability::ReachableViaCarrierDataNetwork);
    Run(std::move(upgrade));
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_EQ(logs().Count("[Logo] Failed to download bundle: a, hash: ", Host::LogType::Error), 5);
    // The first bundle was left out; the others arrived.
    EXPECT_FALSE(CacheWatcher::IsVersionCached(Record("11", "a")->bundleHash));
    EXPECT_TRUE(CacheWatcher::IsVersionCached(Record("11", "c")->bundleHash));
    EXPECT_TRUE(CacheWatcher::IsVersionCached(Record("11", "levels")->bundleHash));
    // Five failed requests for "a", then one each for "c" and "levels".
    EXPECT_EQ(ContentRequests(), 7u);
}

TEST_F(BundleUpgradeTest, AFailedExtractionIsAFailedAttemptAndProgressStaysInBytes) {
    Initialize();
    BundleSourceMgr::SetRemote(List("11"));
    Run(BundleManager::PullAndMergeBundleManifest({UpdateType::UpdateInLogo}));
    const auto a = Record("11", "a"), c = Record("11", "c"), levels = Record("11", "levels");
    // The full size of the three changed bundles, which every progress report is measured against.
    const float total = static_cast<float>(a->bundleSize + c->bundleSize + levels->bundleSize);

    // The streamed bundle's extraction answers false once, then fails with a full disk, then works.
    int extractions = 0;
    // Stands in for the extraction step. Call 1 returns false, call 2 throws and call 3 returns
    // true, as the count is then above 2. It expects "levels" each time, since the two other
    // bundles have nothing to extract.
    Qor::ResourceMgr::SetBundleExtractionForTesting([&](const std::string& name) -> Host::Task<bool> {
        EXPECT_EQ(name, "levels");
        ++extractions;
        if (extractions == 2) throw SystemError("No space left on device", HResult::ERROR_DISK_FULL);
        co_return extractions > 2;
    });
    std::vector<std::pair<float, float>> progress;
    std::vector<RetrieveResult> errors;
    auto upgrade = BundleManager::UpgradeChangedBundles(
        [&](float received, float all) { progress.emplace_back(received, all); }, nullptr,
        [&](RetrieveResult result) -> Host::Task<> {
            errors.push_back(std::move(result));
            co_return;
        });
    Run(std::move(upgrade));
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.front().second, total);
    // Failed attempts at "levels" must neither take progress back nor count its bytes twice, so
    // the values do not fall and the last one equals the total.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
    EXPECT_FLOAT_EQ(progress.back().first, total);
    // Three attempts give two errors. A plain false becomes an IOException that names the bundle,
    // while the thrown error keeps its own text and is reported as a full disk.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Code, ErrorCode::IOException);
    EXPECT_EQ(errors[0].Target, "levels");
    EXPECT_EQ(errors[1].Code, ErrorCode::DiskFull);
    EXPECT_EQ(errors[1].Error, "No space left on device");
    EXPECT_EQ(extractions, 3);
    EXPECT_EQ(BundleManager::ChangedCount(), 0);
}

TEST_F(BundleUpgradeTest, HalfADownloadAddsHalfItsSize) {
    Initialize();
    BundleSourceMgr::SetRemote(List("11"));
    Run(BundleManager::PullAndMergeBundleManifest({UpdateType::UpdateInLogo}));
    // Collects the bundles still to be fetched, to learn the size of the first one. The test
    // relies on the upgrade starting with the first entry of this map.
    BundleManager::DataMap changed;
    BundleManager::GetRemoteBundleDatas(changed, UpdateType::UpdateInLogo, [](const BundleData& d) {
        return !BundleManager::IsBundleInPackOrCached(d.bundleName, d.bundleHash);
    });
    ASSERT_EQ(changed.size(), 3u);
    const auto& first = *changed.begin()->second;
    std::vector<std::pair<float, float>> progress;
    // The server sends half of the next response and then holds the rest until Release.
    server_->HoldNext(1, static_cast<std::uint64_t>(first.bundleSize / 2));
    auto upgrade = BundleManager::UpgradeChangedBundles(
        [&](float received, float all) { progress.emplace_back(received, all); }, nullptr, nullptr);
    // Waits for slightly less than half, then allows one percent either way. For a bundle of 1000
    // bytes that means waiting for 490 and accepting 490 to 510.
    ASSERT_TRUE(
        StepUntil([&] { return !progress.empty() && progress.back().first >= first.bundleSize * 0.49f; }, 0.02f));
    EXPECT_NEAR(progress.back().first, first.bundleSize / 2.0f, first.bundleSize * 0.01f);
    // Must come before the wait for the upgrade, which could not finish while the response is
    // held.
    server_->Release();
    Run(std::move(upgrade));
}

TEST_F(BundleUpgradeTest, AMissingSettingsAssetLeavesTheDelayAndIsLogged) {
    // Removed before Initialize, because the cache delay is set from this asset during start-up.
    fs::remove(ContentDir() + "/Resources/ResourceSettings.json");
    Initialize();
    EXPECT_TRUE(logs().Contains("SetCacheExpirationDelay failed: ", Host::LogType::Error));
    // The packaged bundles are known, so the failed setting did not stop the steps that load them.
    EXPECT_TRUE(BundleManager::LocalBundles().contains("a")) << "start-up went on";
}

}  // namespace
