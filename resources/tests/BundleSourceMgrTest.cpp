/*
 * Drives BundleSourceMgr through its start, its save and its clean-up, using real files for the
 * packaged and saved lists and SetRemote for the server's list. The tests write encoded lists to
 * the paths the manager reads, run Init to load them, then compare Local, Cached or the files left
 * on disk. Init comes before the save and the clean-up, because both work against the cached list
 * it loads. The manager, the settings and CacheWatcher are all reached through static calls, so
 * state could pass from one test to the next; the fixture releases the watcher on both sides of
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/assets/BundleCache.h"
#include "host/device/AppInfo.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/ResourceSettings.h"
#include "resources/tests/ManifestServerFixture.h"

namespace {

using namespace Qor::ResourceManagement;
namespace fs = std::filesystem;

// Tests put the first hash into the bundle cache and leave the second out, so a manifest naming
// the second describes an update that is incomplete on the device.
const std::string kCachedHash = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string kMissingHash = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

using Qor::ResourceManagement::Testing::ManifestBytes;

// Keeps the order given, which matters because the tests compare lists element by element.
std::shared_ptr<BundleSourceManifest> List(std::vector<std::tuple<std::string, std::string, UpdateType>> sources) {
    auto list = std::make_shared<BundleSourceManifest>();
    for (auto& [name, version, type] : sources) {
        auto s = std::make_shared<BundleSource>();
        s->name = name;
        s->version = version;
        s->update_type = type;
        list->sources.push_back(std::move(s));
    }
    return list;
}

// Built from an iterator pair, so zero bytes inside the encoded list are kept and the length stays
// right.
std::string Bytes(const BundleSourceManifest& list) {
    const auto bytes = BundleSourceManifest::Encode(list);
    return std::string(bytes.begin(), bytes.end());
}

// name:version:type of every source, for comparing lists at a glance.
std::vector<std::string> Describe(const BundleSourceManifest* list) {
    std::vector<std::string> out;
    // A null list and an empty one look the same here, so a test that must tell them apart checks
    // the pointer itself.
    if (!list) return out;
    for (const auto& s : list->sources)
        out.push_back(s->name + ":" + s->version + ":" + std::to_string(static_cast<int>(s->update_type)));
    return out;
}

class BundleSourceMgrTest : public Qor::ResourceManagement::Testing::ManifestServerFixture {
protected:
    void SetUp() override {
        ManifestServerFixture::SetUp();
        CacheWatcher::Release();
        // Version 1.2.3 gives the saved list its file name, sourceManifest_1_2_3, with dots turned
        // to underscores. The default name in SavedPath has to agree with this value.
        WriteContent("Resources/ResourceSettings.json",
                     R"({"asset": "Qor.ResourceManagement.ResourceSettings", "fields": {"appVersion": "1.2.3"}})");
    }
    void TearDown() override {
        CacheWatcher::Release();
        ManifestServerFixture::TearDown();
    }
    // The settings are read once per host: later versions change the loaded object.
    void SetAppVersion(const std::string& version) { ResourceSettings::Get()->appVersion = version; }
    // A bundle version as a finished download leaves it in the host's bundle cache.
    void PutInBundleCache(const std::string& hash) {
        // The same hash names two nested folders. The text in the data file is no real bundle; the
        // save goes by the hash and does not load it.
        const fs::path folder = fs::path(Host::Caching::CurrentCacheForWriting().path) / hash / hash;
        fs::create_directories(folder);
        std::ofstream(folder / "__data") << "bundle";
        std::ofstream(folder / "__info") << Host::Caching::InfoText(Host::DateTime::UtcNow());
    }
    void WriteFile(const std::string& path, const std::string& bytes) {
        // An output stream creates a file but no folders, so the parents have to exist first.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string SavedPath(const std::string& name = "sourceManifest_1_2_3") {
        return BundleUtility::ManifestCache() + "/" + name;
    }
};

TEST_F(BundleSourceMgrTest, InitReadsThePackagedAndTheSavedListNamedByTheAppVersion) {
    EXPECT_EQ(BundleSourceMgr::Local(), nullptr);
    EXPECT_EQ(BundleSourceMgr::Cached(), nullptr);

    // A first start: neither list exists.
    Run(BundleSourceMgr::Init());
    // These are assertions because the next lines dereference both lists. After a first start they
    // are empty, not null.
    ASSERT_NE(BundleSourceMgr::Local(), nullptr);
    ASSERT_NE(BundleSourceMgr::Cached(), nullptr);
    EXPECT_TRUE(BundleSourceMgr::Local()->sources.empty());
    EXPECT_TRUE(BundleSourceMgr::Cached()->sources.empty());
    EXPECT_TRUE(logs().Contains("Failed to load bundleSource manifest: ", Host::LogType::Error));
    // A missing file must not be reported as a damaged one; the deserialize message belongs to the
    // unreadable list further down.
    EXPECT_FALSE(logs().Contains("Deserialize BundleSourceManifest failed"));

    WriteContent("AssetBundles/SourceManifest", Bytes(*List({{"Main", "", UpdateType::UpdateInStore}})));
    // Saved lists for two app versions lie side by side, so the result shows which file name Init
    // chose. The number at the end of an expected string is the update type: 4 for UpdateInStore,
    // 3 for UpdateInGame.
    WriteFile(SavedPath(), Bytes(*List({{"hotfix", "10;11", UpdateType::UpdateInGame}})));
    WriteFile(SavedPath("sourceManifest_0_1_0"), Bytes(*List({{"old", "1", UpdateType::UpdateInGame}})));
    Run(BundleSourceMgr::Init());
    EXPECT_EQ(Describe(BundleSourceMgr::Local().get()), (std::vector<std::string>{"Main::4"}));
    EXPECT_EQ(Describe(BundleSourceMgr::Cached().get()), (std::vector<std::string>{"hotfix:10;11:3"}));

    // An empty setting names the list by the app's own version.
    SetAppVersion("");
    // The host's version 0.1.0 leads to sourceManifest_0_1_0, so the entry "old" replaces "hotfix"
    // in the cached list.
    Run(BundleSourceMgr::Init());
    EXPECT_EQ(Host::AppInfo::Version(), "0.1.0");
    EXPECT_EQ(Describe(BundleSourceMgr::Cached().get()), (std::vector<std::string>{"old:1:3"}));

    // An unreadable saved list, and a version that would name a file elsewhere, give an empty list.
    SetAppVersion("1.2.3");
    WriteFile(SavedPath(), "not a list");
    Run(BundleSourceMgr::Init());
    EXPECT_TRUE(BundleSourceMgr::Cached()->sources.empty());
    EXPECT_TRUE(logs().Contains("Deserialize BundleSourceManifest failed: ", Host::LogType::Error));
    // The slashes would turn the file name into a path, so Init logs an error and goes on with an
    // empty list.
    SetAppVersion("1/../2");
    Run(BundleSourceMgr::Init());
    EXPECT_TRUE(BundleSourceMgr::Cached()->sources.empty());
    EXPECT_TRUE(logs().Contains("cannot name the saved source list", Host::LogType::Error));
}

TEST_F(BundleSourceMgrTest, TheSaveKeepsAGameUpdateOnlyOnceAllItsBundlesAreOnTheDevice) {
    PutInBundleCache(kCachedHash);
    // The hash in each manifest decides the outcome: hotfix 11 and full 7 are complete on the
    // device, hotfix 12 and patch 5 are not.
    files_["/android/manifest/hotfix/11"] = ManifestBytes("old.ab", kCachedHash);
    files_["/android/manifest/hotfix/12"] = ManifestBytes("new.ab", kMissingHash);
    files_["/android/manifest/patch/5"] = ManifestBytes("patch.ab", kMissingHash);
    files_["/android/manifest/full/7"] = ManifestBytes("full.ab", kCachedHash);
    // This gives hotfix an older complete entry to fall back on; patch gets none.
    WriteFile(SavedPath(), Bytes(*List({{"hotfix", "11", UpdateType::UpdateInGame}})));
    Run(BundleSourceMgr::Init());
    // Held to compare identity later: the same pointer means the cached list was not replaced.
    const auto cachedBefore = BundleSourceMgr::Cached();

    // No server list yet: nothing is written.
    Run(BundleSourceMgr::SaveRemoteSourceManifestToCache());
    EXPECT_TRUE(logs().Contains("Save remote source manifest to cache failed: ", Host::LogType::Error));

    // One entry for each case. Main is a store update and is saved as listed although no manifest
    // is served for it, and the disabled source is dropped.
    BundleSourceMgr::SetRemote(List({{"Main", "3", UpdateType::UpdateInStore},
                                     {"hotfix", "12", UpdateType::UpdateInGame},
                                     {"patch", "5", UpdateType::UpdateInGame},
                                     {"off", "2", UpdateType::UpdateDisabled},
                                     {"full", "7", UpdateType::UpdateInGame}}));
    Run(BundleSourceMgr::SaveRemoteSourceManifestToCache(false));
    // Read back from the file, because with the flag false the manager's own cached list does not
    // show the save.
    const auto saved = BundleSourceManifest::Deserialize(SavedPath());
    // hotfix 12 lacks a bundle, so its complete cached entry stays; patch has none and is left out.
    EXPECT_EQ(Describe(saved.get()), (std::vector<std::string>{"Main:3:4", "hotfix:11:3", "full:7:3"}));
    EXPECT_EQ(BundleSourceMgr::Cached(), cachedBefore) << "the flag is clear";

    Run(BundleSourceMgr::SaveRemoteSourceManifestToCache(true));
    ASSERT_NE(BundleSourceMgr::Cached(), cachedBefore);
    EXPECT_EQ(Describe(BundleSourceMgr::Cached().get()), Describe(saved.get()));
    // The new cached list already carries the manifest pulled for full, one for its single
    // version.
    const auto full = BundleSourceMgr::Cached()->Get("full");
    ASSERT_TRUE(full->manifests.has_value());
    ASSERT_EQ(full->manifests->size(), 1u);
    EXPECT_NE((*full->manifests)[0]->GetBundleData("full.ab"), nullptr);
}

TEST_F(BundleSourceMgrTest, TheCleanUpDeletesWhatTheServerNoLongerListsAndOtherAppVersionsLists) {
    const auto manifest = ManifestBytes("a.ab", kCachedHash);
    for (const auto& [source, version] : std::vector<std::pair<std::string, std::string>>{
             {"hotfix", "10"}, {"hotfix", "11"}, {"gone", "3"}, {"off", "4"}})
        WriteFile(BundleUtility::GetBundleManifestCachePath(source, version), manifest);
    // Version 10 is listed twice on purpose: the second mention finds its file already gone, and
    // that must not log an error.
    WriteFile(SavedPath(), Bytes(*List({{"hotfix", "10,11,10", UpdateType::UpdateInGame},
                                        {"gone", "3", UpdateType::UpdateInGame},
                                        {"off", "4", UpdateType::UpdateInGame}})));
    WriteFile(SavedPath("sourceManifest_1_0_0"), "older app");
    Run(BundleSourceMgr::Init());

    // Without the server's list nothing is decided.
    Run(BundleSourceMgr::ClearExpiredCacheFiles());
    EXPECT_TRUE(logs().Contains("Clear expired cache files failed: ", Host::LogType::Error));
    EXPECT_TRUE(fs::exists(BundleUtility::GetBundleManifestCachePath("hotfix", "10")));

    // Version 10 is no longer listed, gone is missing altogether and off is disabled, so the
    // manifests of all three go. Version 11 is on both sides and stays.
    BundleSourceMgr::SetRemote(List({{"hotfix", "11;12", UpdateType::UpdateInGame},
                                     {"off", "4", UpdateType::UpdateDisabled}}));
    // Drops the error expected from the run without a server list, so the next check covers this
    // clean-up alone.
    logs().Clear();
    Run(BundleSourceMgr::ClearExpiredCacheFiles());
    EXPECT_FALSE(logs().Contains("", Host::LogType::Error));
    EXPECT_FALSE(fs::exists(BundleUtility::GetBundleManifestCachePath("hotfix", "10")));
    EXPECT_TRUE(fs::exists(BundleUtility::GetBundleManifestCachePath("hotfix", "11")));
    // No version is given, so this asks about the source as a whole and not about one manifest.
    EXPECT_FALSE(fs::exists(BundleUtility::GetBundleManifestCachePath("gone")));
    EXPECT_FALSE(fs::exists(BundleUtility::GetBundleManifestCachePath("off")));
    EXPECT_FALSE(fs::exists(SavedPath("sourceManifest_1_0_0")));
    EXPECT_TRUE(fs::exists(SavedPath())) << "this app version's list stays until the save replaces it";
}

}  // namespace
