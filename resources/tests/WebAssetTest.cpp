#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/testing/QorLoopFixture.h"
#include "host/base/Digest.h"
#include "host/testing/services/ServiceServer.h"
#include "resources/Runtime/WebAssets/WebAsset.h"
#include "resources/Runtime/WebAssets/WebAssetsCaching.h"

namespace {

using namespace Qor;
using Host::Testing::Services::Reply;
using Host::Testing::Services::ServiceServer;
namespace fs = std::filesystem;

// Frames long enough for a physics step, which drains the framework's main-thread queue.
constexpr float kFrame = 0.05f;

class WebAssetTest : public Qor::Testing::QorLoopFixture {
protected:
    void SetUp() override {
        QorLoopFixture::SetUp();
        server_ = std::make_unique<ServiceServer>("web", Host::Testing::Services::ServerSettings{}, nullptr);
        server_->On("GET", "/files/.*", [this](const auto& request) {
            std::lock_guard lock(mutex_);
            return Reply{200, body_ + request.path, "text/plain"};
        });
        ASSERT_TRUE(server_->Start());
        StartManager();
    }
    void TearDown() override {
        WebAssetsCaching::WaitForWrites();
        server_.reset();
        QorLoopFixture::TearDown();
    }
    void StartManager() {
        manager_ = WebAssetManager::Instance();
        ASSERT_NE(manager_, nullptr);
        auto init = manager_->StartCoroutine(manager_->Initialize());
        Step(3);
    }
    // Loads and steps until the callback ran; the callbacks' states in order.
    std::shared_ptr<WebAssetText> Load(const std::string& path, const std::string& version,
                                       std::vector<WebAssetState>* states) {
        auto asset = manager_->LoadAsset<WebAssetText>(server_->Url(path), version,
                                                        [states](const std::shared_ptr<WebAsset>& a) {
                                                            if (states) states->push_back(a->state);
                                                        });
        return asset;
    }
    std::size_t Requests(const std::string& path) { return server_->Requests(path).size(); }
    void SetBody(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }

    std::mutex mutex_;
    std::string body_ = "v1:";
    std::unique_ptr<ServiceServer> server_;
    WebAssetManager* manager_ = nullptr;
};

TEST_F(WebAssetTest, AFirstRequestDownloadsAndIsReadFromTheCacheAfterARestart) {
    std::vector<WebAssetState> states;
    auto asset = Load("/files/a.txt", "A", &states);
    ASSERT_TRUE(StepUntil([&] { return !states.empty(); }, kFrame));
    EXPECT_EQ(states, std::vector<WebAssetState>{WebAssetState::Loaded});
    EXPECT_EQ(asset->text, "v1:/files/a.txt");
    WebAssetsCaching::WaitForWrites();
    EXPECT_TRUE(WebAssetsCaching::IsVersionCached(server_->Url("/files/a.txt"), "A"));
    const std::string file = WebAssetsCaching::CacheFilePath(server_->Url("/files/a.txt"));
    EXPECT_EQ(fs::path(file).filename().string(), Host::Digest::Sha256Hex(server_->Url("/files/a.txt")));
    EXPECT_TRUE(fs::exists(file));

    // The same version again answers during the call, from memory.
    std::vector<WebAssetState> again;
    Load("/files/a.txt", "A", &again);
    EXPECT_EQ(again, std::vector<WebAssetState>{WebAssetState::Loaded});
    EXPECT_EQ(Requests("/files/a.txt"), 1u);

    // The app quits (saving the records) and starts again: the cache answers.
    RestartHost();
    Qor::FrameworkHooks::Install();
    StartManager();
    std::vector<WebAssetState> cached;
    auto reread = Load("/files/a.txt", "A", &cached);
    ASSERT_TRUE(StepUntil([&] { return !cached.empty(); }, kFrame));
    EXPECT_EQ(cached, std::vector<WebAssetState>{WebAssetState::Loaded});
    EXPECT_EQ(reread->text, "v1:/files/a.txt");
    EXPECT_EQ(Requests("/files/a.txt"), 1u);
}

TEST_F(WebAssetTest, RequestsDuringOneDownloadShareItAndANewVersionDownloadsAgain) {
    server_->HoldNext("/files/b.txt", 1);
    std::vector<WebAssetState> first, second;
    auto asset = Load("/files/b.txt", "A", &first);
    Load("/files/b.txt", "A", &second);
    ASSERT_TRUE(server_->WaitForHeld(1, std::chrono::seconds(10)));
    server_->Release();
    ASSERT_TRUE(StepUntil([&] { return !first.empty() && !second.empty(); }, kFrame));
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(Requests("/files/b.txt"), 1u);

    SetBody("v2:");
    std::vector<WebAssetState> updated;
    Load("/files/b.txt", "B", &updated);
    ASSERT_TRUE(StepUntil([&] { return !updated.empty(); }, kFrame));
    EXPECT_EQ(asset->version, "B");
    EXPECT_EQ(asset->text, "v2:/files/b.txt");
    WebAssetsCaching::WaitForWrites();
    EXPECT_TRUE(WebAssetsCaching::IsVersionCached(server_->Url("/files/b.txt"), "B"));
    EXPECT_FALSE(WebAssetsCaching::IsVersionCached(server_->Url("/files/b.txt"), "A"));
}

TEST_F(WebAssetTest, AFailedDownloadWritesNothingAndIsTriedAgain) {
    server_->FailNext("/files/c.txt", 1);
    std::vector<WebAssetState> states;
    auto asset = Load("/files/c.txt", "A", &states);
    ASSERT_TRUE(StepUntil([&] { return !states.empty(); }, kFrame));
    EXPECT_EQ(states, std::vector<WebAssetState>{WebAssetState::DownloadFailed});
    EXPECT_TRUE(logs().Contains("[WebAsset] Failed to download asset " + server_->Url("/files/c.txt") + ": "));
    EXPECT_TRUE(logs().Contains("[WebAsset] Try to write a unloaded asset to caching."));
    EXPECT_FALSE(fs::exists(WebAssetsCaching::CacheFilePath(server_->Url("/files/c.txt"))));

    std::vector<WebAssetState> retry;
    Load("/files/c.txt", "A", &retry);
    ASSERT_TRUE(StepUntil([&] { return !retry.empty(); }, kFrame));
    EXPECT_EQ(retry, std::vector<WebAssetState>{WebAssetState::Loaded});
    EXPECT_EQ(Requests("/files/c.txt"), 2u);

    // An empty version is never cached.
    std::vector<WebAssetState> unversioned;
    Load("/files/d.txt", "", &unversioned);
    ASSERT_TRUE(StepUntil([&] { return !unversioned.empty(); }, kFrame));
    EXPECT_TRUE(logs().Contains("[WebAssetsCaching] Illegal arguments."));
}

TEST_F(WebAssetTest, ARecordWhoseFileIsGoneDownloadsAgain) {
    std::vector<WebAssetState> states;
    Load("/files/e.txt", "A", &states);
    ASSERT_TRUE(StepUntil([&] { return !states.empty(); }, kFrame));
    WebAssetsCaching::WaitForWrites();
    WebAssetsCaching::SaveManifest();
    fs::remove(WebAssetsCaching::CacheFilePath(server_->Url("/files/e.txt")));
    RestartHost();
    Qor::FrameworkHooks::Install();
    StartManager();
    auto asset = Load("/files/e.txt", "A", nullptr);
    ASSERT_TRUE(StepUntil([&] { return asset->state == WebAssetState::Loaded; }, kFrame));
    EXPECT_EQ(Requests("/files/e.txt"), 2u);
    WebAssetsCaching::WaitForWrites();
    EXPECT_TRUE(fs::exists(WebAssetsCaching::CacheFilePath(server_->Url("/files/e.txt"))));
}

TEST(WebAssetsManifestTest, RecordsRoundTripAndShortFilesKeepWhatWasRead) {
    WebAssetsCachingManifest m;
    m.WriteCache("x:y/z", "1");
    m.WriteCache("u", "2");
    m.WriteCache("v", "3");
    m.WriteCache("u", "4");
    const auto bytes = m.Write();
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[4], 5) << "the URL's UTF-8 length";
    WebAssetsCachingManifest back;
    back.Read(bytes);
    ASSERT_EQ(back.assetCaches.size(), 3u);
    EXPECT_EQ(back.assetCaches[1].version, "4");
    EXPECT_TRUE(back.IsVersionCached("v", "3"));

    WebAssetsCachingManifest cut;
    cut.Read(std::span(bytes).first(bytes.size() - 5));
    EXPECT_EQ(cut.assetCaches.size(), 2u);
    WebAssetsCachingManifest none;
    none.Read({});
    EXPECT_TRUE(none.assetCaches.empty());
}

}  // namespace
