/*
 * Checks how a source's version string is read, how source lists are encoded, and how bundle
 * manifests are found, downloaded and kept. The first two need no server and work on plain values.
 * The rest run against a local server that answers from a map of paths: a versioned Get looks in
 * memory, then in the cache folder, then on the server, while a Get without a version reads the
 * app package. The downloader's memory is static, so the fixture disposes of it around each test,
 * and tests do so midway to force a read from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/device/PlatformKind.h"
#include "host/storage/Folders.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/services/ServiceServer.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleUtility.h"

namespace {

using namespace Qor::ResourceManagement;
using Host::Testing::Services::Reply;
using Host::Testing::Services::ServiceServer;
namespace fs = std::filesystem;

// The bundle name serves as both key and record name. One fixed hash is enough, as these tests
// look bundles up by name. No version is stored, so the version a manifest reports has to come
// from the request.
std::string ManifestBytes(const std::string& bundle) {
    BundleDatas d;
    auto data = std::make_shared<BundleData>();
    data->bundleName = bundle;
    data->bundleHash = "0123456789abcdef0123456789abcdef";
    d.Datas.Add(bundle, data);
    const auto bytes = BundleDatas::Encode(d);
    return std::string(bytes.begin(), bytes.end());
}

BundleSource Source(std::string name, std::string version, UpdateType type = UpdateType::UpdateInGame) {
    BundleSource s;
    s.name = std::move(name);
    s.version = std::move(version);
    s.update_type = type;
    return s;
}

TEST(BundleSourceTest, VersionsSplitAndTheLatestIsTheLargest) {
    // A single version comes back untouched, spaces included, with no check that it is a number.
    EXPECT_EQ(Source("s", " 7 ").LatestVersion(), " 7 ");
    // Several versions are compared as numbers: 11 beats 7, although "7" would be the larger text.
    EXPECT_EQ(Source("s", "3;11,7").LatestVersion(), "11");
    // Both parts are five, so the tie goes to the later one, and its own spelling is returned.
    EXPECT_EQ(Source("s", "5,05").LatestVersion(), "05");
    // Once there are several parts, an empty or non-numeric one throws instead of being skipped.
    EXPECT_THROW(Source("s", "1;;2").LatestVersion(), std::invalid_argument);
    EXPECT_THROW(Source("s", "1;x").LatestVersion(), std::invalid_argument);
    // Splitting trims the space after the comma, unlike the single version above, which is
    // returned as written.
    EXPECT_EQ(Source("s", "1, 2").SplitVersions(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Source("s", "").LatestVersion(), "");
}

TEST(BundleSourceTest, TheSourceListRoundTripsAndBadBytesGiveNull) {
    Host::Testing::TempFolder temp("brask-sources");
    BundleSourceManifest list;
    for (auto s : {Source("Main", "3", UpdateType::UpdateInStore), Source("hotfix", "10;20", UpdateType::UpdateInGame)})
        list.sources.push_back(std::make_shared<BundleSource>(s));
    list.sources[0]->autoLoad = true;
    const std::string path = temp.path() + "/sourceManifest_1";
    BundleSourceManifest::Serialize(path, list);
    const auto back = BundleSourceManifest::Deserialize(path);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->sources.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(back->sources[i]->Equals(list.sources[i].get()));
    EXPECT_EQ(back->sources[0]->update_type, UpdateType::UpdateInStore);
    // Get hands out the same shared object the list holds, and names are matched with case.
    EXPECT_EQ(back->Get("hotfix"), back->sources[1]);
    EXPECT_EQ(back->Get("HOTFIX"), nullptr);

    // An empty list is a valid result and decodes to an object, which leaves null to mean failure.
    const auto encoded = BundleSourceManifest::Encode(BundleSourceManifest());
    const auto empty = BundleSourceManifest::Deserialize(encoded);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->sources.empty());

    // Bytes that cannot be decoded and a path that does not exist both give null and do not throw.
    const std::vector<std::uint8_t> notZip = {1, 2, 3};
    EXPECT_EQ(BundleSourceManifest::Deserialize(notZip), nullptr);
    EXPECT_EQ(BundleSourceManifest::Deserialize(temp.path() + "/none"), nullptr);
}

class ManifestPullTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The server's routes contain the platform's name, so requests match the keys in files_
        // only with the kind set to Android.
        Host::Platform::SetKind(Host::PlatformKind::Android);
        server_ = std::make_unique<ServiceServer>("content", Host::Testing::Services::ServerSettings{}, nullptr);
        // The map is read when a request arrives, so a test can add files after the server has
        // started. A path not in the map answers 404.
        server_->On("GET", "/android/manifest/.*", [this](const auto& request) {
            const auto it = files_.find(request.path);
            if (it == files_.end()) return Reply{404, "missing", "text/plain"};
            return Reply{200, it->second, "application/octet-stream"};
        });
        ASSERT_TRUE(server_->Start());
        AssetManager::SetAssetRootPath(server_->Url());
        // Drops manifests still held in memory, which would otherwise answer a Get without any
        // request.
        BundleManifestDownloader::Dispose();
    }
    void TearDown() override {
        // The downloader and the root path let go of the server's address before the server itself
        // is destroyed.
        BundleManifestDownloader::Dispose();
        AssetManager::SetAssetRootPath(std::nullopt);
        server_.reset();
        ContentFixture::TearDown();
    }
    // Steps the host until the task has completed, then takes its result.
    template <typename T>
    T Run(Host::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    std::size_t RequestsTo(const std::string& path) { return server_->Requests(path).size(); }

    // Request path to response body.
    std::map<std::string, std::string> files_;
    std::unique_ptr<ServiceServer> server_;
};

TEST_F(ManifestPullTest, ACachedVersionIsReadWithoutARequestAndAMissingOneIsDownloadedAndKept) {
    files_["/android/manifest/hotfix/12"] = ManifestBytes("remote.ab");
    auto manifest = Run(BundleManifestDownloader::Get("hotfix", "12"));
    ASSERT_NE(manifest, nullptr);
    // The number comes from the requested version "12", as the served bytes hold none.
    EXPECT_EQ(manifest->Version(), 12);
    EXPECT_FALSE(manifest->GetBundleData("remote.ab")->bundleInPack);
    EXPECT_EQ(RequestsTo("/android/manifest/hotfix/12"), 1u);
    // The cache file must match the served bytes exactly, since later reads decode it in place of
    // a download.
    std::ifstream in(BundleUtility::GetBundleManifestCachePath("hotfix", "12"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), files_["/android/manifest/hotfix/12"]);

    EXPECT_EQ(Run(BundleManifestDownloader::Get("hotfix", "12")), manifest) << "held in memory";
    // Clears the memory but not the folder, so the next Get has to read the file. The request
    // count staying at 1 proves it.
    BundleManifestDownloader::Dispose();
    auto again = Run(BundleManifestDownloader::Get("hotfix", "12"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Version(), 12);
    EXPECT_EQ(RequestsTo("/android/manifest/hotfix/12"), 1u) << "the cache folder answered";
}

TEST_F(ManifestPullTest, NoVersionReadsThePackagedManifestAndMarksItsBundlesInThePackage) {
    WriteContent("AssetBundles/Main", ManifestBytes("packaged.ab"));
    // An absent version and an empty one mean the same: the packaged manifest, reported as version
    // 0.
    for (const std::optional<std::string>& version : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto manifest = Run(BundleManifestDownloader::Get("Main", version));
        ASSERT_NE(manifest, nullptr);
        EXPECT_EQ(manifest->Version(), 0);
        EXPECT_TRUE(manifest->GetBundleData("packaged.ab")->bundleInPack);
    }
    EXPECT_TRUE(server_->Requests().empty());

    // Uses the request directly. A missing packaged manifest still completes the request, with
    // null data and a log line.
    auto missing = BundleManifestRequest::Get("Other");
    missing->Send();
    EXPECT_TRUE(StepUntil([&] { return missing->isDone(); }));
    EXPECT_EQ(missing->data(), nullptr);
    EXPECT_TRUE(logs().Contains("[BundleManager] Failed to load local AssetBundle manifest: "));
}

TEST_F(ManifestPullTest, OverlappingGetsShareOnePull) {
    files_["/android/manifest/hotfix/3"] = ManifestBytes("a.ab");
    // Both calls are made before the host is stepped, so the second meets a pull still under way.
    // It joins that pull, and both results are the same object.
    auto first = BundleManifestDownloader::Get("hotfix", "3");
    auto second = BundleManifestDownloader::Get("hotfix", "3");
    EXPECT_EQ(Run(std::move(first)), Run(std::move(second)));
    EXPECT_EQ(RequestsTo("/android/manifest/hotfix/3"), 1u);
}

TEST_F(ManifestPullTest, WhatIsNoManifestGivesNullAndNoFile) {
    // The body of version 5 cannot be decoded, while x5 has a good body under a version that is no
    // number. Both are requested and both give null. Neither may leave a cache file, or a later
    // Get would find it on disk.
    files_["/android/manifest/hotfix/5"] = "not a manifest";
    files_["/android/manifest/hotfix/x5"] = ManifestBytes("a.ab");
    EXPECT_EQ(Run(BundleManifestDownloader::Get("hotfix", "5")), nullptr);
    EXPECT_FALSE(fs::exists(BundleUtility::GetBundleManifestCachePath("hotfix", "5")));
    EXPECT_EQ(Run(BundleManifestDownloader::Get("hotfix", "x5")), nullptr) << "a version that is no number";
    EXPECT_EQ(RequestsTo("/android/manifest/hotfix/x5"), 1u);
    EXPECT_FALSE(fs::exists(BundleUtility::GetBundleManifestCachePath("hotfix", "x5")));
    EXPECT_EQ(Run(BundleManifestDownloader::Get("hotfix", "404")), nullptr);
    EXPECT_TRUE(logs().Contains("Failed to pull remote bundle manifest: "));

    // With an empty root path there is no address to ask, so the pull ends with null and its own
    // log message.
    AssetManager::SetAssetRootPath("");
    EXPECT_EQ(Run(BundleManifestDownloader::Get("hotfix", "6")), nullptr);
    EXPECT_TRUE(logs().Contains("Pull remote bundle manifest failed, path is null or empty"));
}

TEST_F(ManifestPullTest, SourceNamesThatLeaveTheCacheAreRefusedAndDeletesStayInside) {
    // An empty name is reported through the log and null data, and the request still completes.
    auto request = BundleManifestRequest::Get("", "1");
    request->Send();
    EXPECT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->data(), nullptr);
    EXPECT_TRUE(logs().Contains("sourceName cannot be null or empty."));

    for (const char* bad : {"..", "../x", "a/b", "a\\b", "/abs"}) {
        // The name is refused inside the call: the task is already faulted when it is returned,
        // before any step of the host.
        auto task = BundleManifestDownloader::Get(bad, "1");
        EXPECT_TRUE(task.IsFaulted()) << bad;
        task.Exception();
    }
    // A folder outside the manifest cache. Both deletes below climb upwards in their arguments,
    // and it must survive them.
    const fs::path outside = fs::path(Host::Folders::Persistent()) / "keep";
    fs::create_directories(outside);
    BundleManifestDownloader::Delete("..");
    BundleManifestDownloader::Delete("hotfix", "../../keep");
    EXPECT_TRUE(fs::exists(outside));

    // Delete works on disk before any Get.
    const std::string cached = BundleUtility::GetBundleManifestCachePath("hotfix", "4");
    fs::create_directories(fs::path(cached).parent_path());
    std::ofstream(cached) << "x";
    BundleManifestDownloader::Delete("hotfix", "4");
    EXPECT_FALSE(fs::exists(cached));
    // No folder is created again here, because deleting one version removes its file and leaves
    // the source's folder.
    std::ofstream(cached) << "x";
    // Without a version the whole folder of the source goes.
    BundleManifestDownloader::Delete("hotfix");
    EXPECT_FALSE(fs::exists(fs::path(cached).parent_path()));
}

TEST_F(ManifestPullTest, ASourcePullsItsVersionsSideBySideInAscendingOrderOnce) {
    files_["/android/manifest/hotfix/10"] = ManifestBytes("ten.ab");
    // Version 20 is not served yet, so the pull ends with version 10 alone; one failed version
    // does not fail the task.
    BundleSource source = Source("hotfix", "20;10");
    Run(source.PullBundleManifest());
    ASSERT_TRUE(source.manifests.has_value());
    ASSERT_EQ(source.manifests->size(), 1u) << "version 20 could not be had";
    EXPECT_EQ((*source.manifests)[0]->Version(), 10);
    EXPECT_EQ(RequestsTo("/android/manifest/hotfix/20"), 1u);

    files_["/android/manifest/hotfix/20"] = ManifestBytes("twenty.ab");
    // The result of the first pull is final for this object: version 20 is available now, yet no
    // request is made.
    Run(source.PullBundleManifest());
    EXPECT_EQ(RequestsTo("/android/manifest/hotfix/20"), 1u) << "a source is pulled once";

    // Listed as 20 then 10, but the manifests must come out as 10 then 20.
    BundleSource both = Source("other", "20;10");
    files_["/android/manifest/other/10"] = ManifestBytes("ten.ab");
    files_["/android/manifest/other/20"] = ManifestBytes("twenty.ab");
    Run(both.PullBundleManifest());
    ASSERT_EQ(both.manifests->size(), 2u);
    EXPECT_EQ((*both.manifests)[0]->Version(), 10);
    EXPECT_EQ((*both.manifests)[1]->Version(), 20);

    // The version string cannot be split, so the task is faulted on return. The manifests are
    // still set, to an empty list.
    BundleSource bad = Source("x", "1;;2");
    auto failed = bad.PullBundleManifest();
    EXPECT_TRUE(failed.IsFaulted());
    failed.Exception();
    EXPECT_TRUE(bad.manifests->empty());

    BundleSourceManifest list;
    list.sources.push_back(std::make_shared<BundleSource>(Source("other2", "1", UpdateType::UpdateInLogo)));
    // The list's one source has another update type, so there is nothing to wait for and the task
    // is complete at once.
    EXPECT_TRUE(list.PullManifest(UpdateType::UpdateInStore).IsCompleted());
}

}  // namespace
