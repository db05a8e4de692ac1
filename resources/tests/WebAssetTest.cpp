/*
 * Tests the way of a web asset from the manager to a local HTTP server or the disk cache and back
 * to a callback. Cache writes can still be under way when the callback runs, so tests wait for
 * them before they look at files or records. A restart drops what is in memory and keeps the disk,
 * which tells a cache read from a memory read, while the server's request counts show whether the
 * network was used. After a restart the framework hooks are installed first and the manager is
 * started next. The last test covers the record format alone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/testing/QorLoopFixture.h"
#include "host/base/Digest.h"
#include "host/render/Texture.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/services/ContentServer.h"
#include "host/testing/services/ServiceServer.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/WebAssets/WebAsset.h"
#include "resources/Runtime/WebAssets/WebAssetsCaching.h"

namespace {

using namespace Qor;
using Host::Testing::Services::Reply;
using Host::Testing::Services::ServiceServer;
namespace fs = std::filesystem;

// A small paletted, interlaced PNG of 7x5 pixels.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x05, 0x08, 0x03, 0x00, 0x00, 0x01, 0xc9, 0x43, 0x36,
    0x7c, 0x00, 0x00, 0x00, 0x69, 0x50, 0x4c, 0x54, 0x45, 0x28, 0x0a, 0xc8, 0x5a, 0x0a, 0xb4, 0x8c,
    0x0a, 0xa0, 0xbe, 0x0a, 0x8c, 0xf0, 0x0a, 0x78, 0x22, 0x0a, 0x64, 0x54, 0x0a, 0x50, 0x28, 0x64,
    0xb4, 0x5a, 0x64, 0xa0, 0x8c, 0x64, 0x8c, 0xbe, 0x64, 0x78, 0xf0, 0x64, 0x64, 0x22, 0x64, 0x50,
    0x54, 0x64, 0x3c, 0x28, 0xbe, 0xa0, 0x5a, 0xbe, 0x8c, 0x8c, 0xbe, 0x78, 0xbe, 0xbe, 0x64, 0xf0,
    0xbe, 0x50, 0x22, 0xbe, 0x3c, 0x54, 0xbe, 0x28, 0x28, 0x18, 0x8c, 0x5a, 0x18, 0x78, 0x8c, 0x18,
    0x64, 0xbe, 0x18, 0x50, 0xf0, 0x18, 0x3c, 0x22, 0x18, 0x28, 0x54, 0x18, 0x14, 0x28, 0x72, 0x78,
    0x5a, 0x72, 0x64, 0x8c, 0x72, 0x50, 0xbe, 0x72, 0x3c, 0xf0, 0x72, 0x28, 0x22, 0x72, 0x14, 0x54,
    0x72, 0x00, 0x0c, 0x99, 0x59, 0x3a, 0x00, 0x00, 0x00, 0x23, 0x74, 0x52, 0x4e, 0x53, 0xff, 0xe1,
    0xc3, 0xa5, 0x87, 0x69, 0x4b, 0xf8, 0xda, 0xbc, 0x9e, 0x80, 0x62, 0x44, 0xf1, 0xd3, 0xb5, 0x97,
    0x79, 0x5b, 0x3d, 0xea, 0xcc, 0xae, 0x90, 0x72, 0x54, 0x36, 0xe3, 0xc5, 0xa7, 0x89, 0x6b, 0x4d,
    0x2f, 0xe9, 0x41, 0xa1, 0x5e, 0x00, 0x00, 0x00, 0x35, 0x49, 0x44, 0x41, 0x54, 0x08, 0x99, 0x05,
    0xc1, 0x09, 0x02, 0x40, 0x20, 0x00, 0x00, 0xc1, 0x75, 0x15, 0x89, 0xa2, 0x84, 0x90, 0xf4, 0xff,
    0x47, 0x9a, 0x01, 0x5a, 0xee, 0x4c, 0x2d, 0x48, 0x85, 0xd9, 0xae, 0x9e, 0xaa, 0xe9, 0x30, 0x8b,
    0xe3, 0x79, 0x3f, 0x64, 0x3f, 0xa8, 0x51, 0x4f, 0x6c, 0x61, 0x3f, 0xce, 0x78, 0xfd, 0x2d, 0xa8,
    0x02, 0x54, 0xe0, 0x61, 0xfb, 0x66, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
    0x60, 0x82,
};

// Frames long enough for a physics step, which drains the framework's main-thread queue.
constexpr float kFrame = 0.05f;

// Gives each test a server with an image route and a text route, and a started manager. The text
// route and SetBody share body_ under mutex_, since the server may answer while the test is
// running.
class WebAssetTest : public Qor::Testing::QorLoopFixture {
protected:
    void SetUp() override {
        QorLoopFixture::SetUp();
        server_ = std::make_unique<ServiceServer>("web", Host::Testing::Services::ServerSettings{}, nullptr);
        server_->On("GET", "/image.png", [](const auto&) {
            return Reply{200, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng), "image/png"};
        });
        server_->On("GET", "/files/.*", [this](const auto& request) {
            std::lock_guard lock(mutex_);
            // The body is a prefix and the request's own path, so "v1:" and /files/a.txt give
            // "v1:/files/a.txt". Tests change the prefix to tell a new download from an old one.
            return Reply{200, body_ + request.path, "text/plain"};
        });
        ASSERT_TRUE(server_->Start());
        StartManager();
    }
    void TearDown() override {
        // Cache writes still under way are let finish before anything beneath them is torn down.
        WebAssetsCaching::WaitForWrites();
        // The handlers use body_ and mutex_ through this, so the server goes while both are still
        // alive.
        server_.reset();
        QorLoopFixture::TearDown();
    }
    // Fetches the instance anew because tests call this again after RestartHost, when the earlier
    // pointer no longer applies. The steps let the Initialize coroutine run before the first load.
    void StartManager() {
        manager_ = WebAssetManager::Instance();
        ASSERT_NE(manager_, nullptr);
        auto init = manager_->StartCoroutine(manager_->Initialize());
        Step(3);
    }
    // Loads and steps until the callback ran; the callbacks' states in order.
    std::shared_ptr<WebAssetText> Load(const std::string& path, const std::string& version,
                                       std::vector<WebAssetState>* states) {
        // The callback writes through states, so that vector must outlive the load; null is
        // allowed for callers that watch the asset instead. No frame is stepped here, so an entry
        // found right after the call means the answer came during it.
        auto asset = manager_->LoadAsset<WebAssetText>(server_->Url(path), version,
                                                        [states](const std::shared_ptr<WebAsset>& a) {
                                                            if (states) states->push_back(a->state);
                                                        });
        return asset;
    }
    // Counts what reached the server, so a load answered from memory or from disk adds nothing.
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
    // The callback can come before the file is on disk, so the cache is looked at only after this.
    WebAssetsCaching::WaitForWrites();
    EXPECT_TRUE(WebAssetsCaching::IsVersionCached(server_->Url("/files/a.txt"), "A"));
    const std::string file = WebAssetsCaching::CacheFilePath(server_->Url("/files/a.txt"));
    // The name is the SHA-256 of the whole URL, so no slash of the URL ends up in it. The version
    // is not part of it, so versions of one URL share a file.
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
    // Still 1 from the first download, so the text after the restart came from disk.
    EXPECT_EQ(Requests("/files/a.txt"), 1u);
}

// Writes killed before their rename left temporaries of a cache file and of the record file; the
// next start removes them, but not one whose write is still under way (it holds its lock).
TEST_F(WebAssetTest, TheStartRemovesTheTemporariesOfKilledWrites) {
    const std::string folder = WebAssetsCaching::CachingPath();
    // This URL is never loaded here; it only supplies a real cache file name on which to build the
    // leftovers.
    const std::string file = WebAssetsCaching::CacheFilePath(server_->Url("/files/a.txt"));
    const std::vector<std::string> stale = {file + ".tmp4242-1",
                                            folder + "/" + WebAssetsCaching::ManifestName + ".tmp4242-2"};
    for (const auto& path : stale) ASSERT_TRUE(Host::WriteFileAtomically(path, "cut"));
    const std::string held = file + ".tmp4242-3";
    ASSERT_TRUE(Host::WriteFileAtomically(held, "under way"));
    // A flock lock belongs to the open file and not to the process, so this descriptor blocks
    // another open of the file even within the test itself. Read access is enough for an exclusive
    // lock.
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    RestartHost();
    Qor::FrameworkHooks::Install();
    // The lock must be held until this start is over; closed any earlier, the third file would
    // look like the abandoned ones.
    StartManager();
    ::close(fd);
    for (const auto& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(held));
}

TEST_F(WebAssetTest, RequestsDuringOneDownloadShareItAndANewVersionDownloadsAgain) {
    // Holding the answer keeps the download open while both loads are made, so that sharing does
    // not depend on timing.
    server_->HoldNext("/files/b.txt", 1);
    std::vector<WebAssetState> first, second;
    auto asset = Load("/files/b.txt", "A", &first);
    Load("/files/b.txt", "A", &second);
    // The request must have reached the server before it is released; ten seconds is the limit for
    // that.
    ASSERT_TRUE(server_->WaitForHeld(1, std::chrono::seconds(10)));
    server_->Release();
    ASSERT_TRUE(StepUntil([&] { return !first.empty() && !second.empty(); }, kFrame));
    // Each caller gets its own callback, once, although the download behind them is one.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(Requests("/files/b.txt"), 1u);

    SetBody("v2:");
    std::vector<WebAssetState> updated;
    Load("/files/b.txt", "B", &updated);
    ASSERT_TRUE(StepUntil([&] { return !updated.empty(); }, kFrame));
    // This is the object from the first load, not the result of the last one: the new version is
    // loaded into the same asset, so earlier holders see B too.
    EXPECT_EQ(asset->version, "B");
    EXPECT_EQ(asset->text, "v2:/files/b.txt");
    WebAssetsCaching::WaitForWrites();
    EXPECT_TRUE(WebAssetsCaching::IsVersionCached(server_->Url("/files/b.txt"), "B"));
    // A URL has one record, so B replaces A and does not stand beside it.
    EXPECT_FALSE(WebAssetsCaching::IsVersionCached(server_->Url("/files/b.txt"), "A"));
}

TEST_F(WebAssetTest, AFailedDownloadWritesNothingAndIsTriedAgain) {
    // Only one request is made to fail, so the retry further down gets a proper answer.
    server_->FailNext("/files/c.txt", 1);
    std::vector<WebAssetState> states;
    auto asset = Load("/files/c.txt", "A", &states);
    ASSERT_TRUE(StepUntil([&] { return !states.empty(); }, kFrame));
    EXPECT_EQ(states, std::vector<WebAssetState>{WebAssetState::DownloadFailed});
    EXPECT_TRUE(logs().Contains("[WebAsset] Failed to download asset " + server_->Url("/files/c.txt") + ": "));
    // The write step is still reached after a failed download and refuses the asset, which gives
    // the second line and leaves no file.
    EXPECT_TRUE(logs().Contains("[WebAsset] Try to write a unloaded asset to caching."));
    EXPECT_FALSE(fs::exists(WebAssetsCaching::CacheFilePath(server_->Url("/files/c.txt"))));

    std::vector<WebAssetState> retry;
    // Same URL and version as before: a failure is not kept as an answer, so this load reaches the
    // server and brings its count to 2.
    Load("/files/c.txt", "A", &retry);
    ASSERT_TRUE(StepUntil([&] { return !retry.empty(); }, kFrame));
    EXPECT_EQ(retry, std::vector<WebAssetState>{WebAssetState::Loaded});
    EXPECT_EQ(Requests("/files/c.txt"), 2u);

    // An empty version is never cached.
    std::vector<WebAssetState> unversioned;
    // The empty version stops only the caching. The callback is still made, and the refusal shows
    // as a log line.
    Load("/files/d.txt", "", &unversioned);
    ASSERT_TRUE(StepUntil([&] { return !unversioned.empty(); }, kFrame));
    EXPECT_TRUE(logs().Contains("[WebAssetsCaching] Illegal arguments."));
}

TEST_F(WebAssetTest, ARecordWhoseFileIsGoneDownloadsAgain) {
    std::vector<WebAssetState> states;
    Load("/files/e.txt", "A", &states);
    ASSERT_TRUE(StepUntil([&] { return !states.empty(); }, kFrame));
    WebAssetsCaching::WaitForWrites();
    // The order matters: the record is saved while the file exists and the file is removed
    // afterwards, so the restart finds a record without its file.
    WebAssetsCaching::SaveManifest();
    fs::remove(WebAssetsCaching::CacheFilePath(server_->Url("/files/e.txt")));
    RestartHost();
    Qor::FrameworkHooks::Install();
    StartManager();
    auto asset = Load("/files/e.txt", "A", nullptr);
    // No callback was passed, so the asset's own state is watched.
    ASSERT_TRUE(StepUntil([&] { return asset->state == WebAssetState::Loaded; }, kFrame));
    // One download before the restart and one after it, since the record alone cannot answer the
    // load.
    EXPECT_EQ(Requests("/files/e.txt"), 2u);
    WebAssetsCaching::WaitForWrites();
    EXPECT_TRUE(fs::exists(WebAssetsCaching::CacheFilePath(server_->Url("/files/e.txt"))));
}

TEST_F(WebAssetTest, ImagesBecomeTexturesWhenDownloadedAndWhenReadFromTheCache) {
    const std::string url = server_->Url("/image.png");
    auto image = manager_->LoadAsset<WebAssetTexture>(url, "1", nullptr);
    ASSERT_TRUE(StepUntil([&] { return image->state == WebAssetState::Loaded; }, kFrame));
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture->width(), 7);
    EXPECT_EQ(image->texture->height(), 5);
    EXPECT_TRUE(image->texture->isReadable());
    WebAssetsCaching::WaitForWrites();

    RestartHost();
    Qor::FrameworkHooks::Install();
    StartManager();
    auto cached = manager_->LoadAsset<WebAssetTexture>(url, "1", nullptr);
    ASSERT_TRUE(StepUntil([&] { return cached->state == WebAssetState::Loaded; }, kFrame));
    EXPECT_EQ(cached->texture->width(), 7);
    // The two ways differ here: a texture made from a download is readable, one read back from the
    // cache is not, so code that reads pixels cannot rely on it.
    EXPECT_FALSE(cached->texture->isReadable());
    EXPECT_EQ(server_->Requests("/image.png").size(), 1u);
    // The URL is already loaded as a texture, and asking for it as text throws instead of giving
    // null. Callers must keep to one type for a URL.
    EXPECT_THROW(manager_->LoadAsset<WebAssetText>(url, "1", nullptr), std::bad_cast);
}

// The facade's web loads against the content server: text, bytes and an image, each handed to its
// callback once; a file the server does not have reaches the callback empty, and a second load of
// a version is answered from the cache.
TEST_F(WebAssetTest, TheFacadesWebLoadsAgainstTheContentServer) {
    const std::string folder = TempDir() + "/served";
    fs::create_directories(folder + "/web");
    ASSERT_TRUE(Host::WriteFileAtomically(folder + "/web/notes.txt", "hello from the server"));
    // The explicit length is needed because the data begins with a zero byte, which would
    // otherwise end the string at once.
    ASSERT_TRUE(Host::WriteFileAtomically(folder + "/web/bytes.bin", std::string("\0\1\2\3", 4)));
    ASSERT_TRUE(Host::WriteFileAtomically(folder + "/web/image.png",
                                          std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)));
    Host::Testing::Services::ContentServer content(folder);
    ASSERT_TRUE(content.Start());

    std::vector<std::string> texts;
    std::vector<std::optional<std::vector<std::uint8_t>>> bytes;
    std::vector<std::shared_ptr<Host::Texture2D>> textures;
    auto text =
        ResourceMgr::LoadWebText(content.Url("/web/notes.txt"), "1", [&](const std::string& t) { texts.push_back(t); });
    auto data =
        ResourceMgr::LoadWebAssetBytes(content.Url("/web/bytes.bin"), "1", [&](const auto& b) { bytes.push_back(b); });
    auto image =
        ResourceMgr::LoadWebTexture(content.Url("/web/image.png"), "1", [&](const auto& t) { textures.push_back(t); });
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !texts.empty() && !bytes.empty() && !textures.empty(); }, kFrame));
    // Further frames give a second callback the chance to run; the comparisons with one-element
    // lists would then catch it.
    Step(3, kFrame);
    EXPECT_EQ(texts, std::vector<std::string>{"hello from the server"});
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(bytes[0], (std::vector<std::uint8_t>{0, 1, 2, 3}));
    ASSERT_EQ(textures.size(), 1u);
    ASSERT_NE(textures[0], nullptr);
    EXPECT_EQ(textures[0]->width(), 7);
    EXPECT_EQ(text->state, WebAssetState::Loaded);

    std::vector<std::string> missing;
    auto gone = ResourceMgr::LoadWebText(content.Url("/web/none.txt"), "1",
                                         [&](const std::string& t) { missing.push_back(t); });
    ASSERT_TRUE(StepUntil([&] { return !missing.empty(); }, kFrame));
    // A failed load arrives as an empty string, which the text alone cannot tell from an empty
    // file. The state of the returned asset can.
    EXPECT_EQ(missing, std::vector<std::string>{""});
    EXPECT_EQ(gone->state, WebAssetState::DownloadFailed);

    WebAssetsCaching::WaitForWrites();
    std::vector<std::string> again;
    ResourceMgr::LoadWebText(content.Url("/web/notes.txt"), "1", [&](const std::string& t) { again.push_back(t); });
    ASSERT_TRUE(StepUntil([&] { return !again.empty(); }, kFrame));
    EXPECT_EQ(again, std::vector<std::string>{"hello from the server"});
    // Covers both loads of notes.txt, so 1 means that the second never reached the server.
    EXPECT_EQ(content.RequestCount("/web/notes.txt"), 1u);
}

TEST(WebAssetsManifestTest, RecordsRoundTripAndShortFilesKeepWhatWasRead) {
    WebAssetsCachingManifest m;
    m.WriteCache("x:y/z", "1");
    m.WriteCache("u", "2");
    m.WriteCache("v", "3");
    // Writing u again changes its record in place: the order stays x:y/z, u, v, so index 1 holds
    // version 4 and there are still 3 records.
    m.WriteCache("u", "4");
    const auto bytes = m.Write();
    // The number of records comes first, and the length of the first URL starts at byte 4: x:y/z
    // takes 5 bytes.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[4], 5) << "the URL's UTF-8 length";
    WebAssetsCachingManifest back;
    back.Read(bytes);
    ASSERT_EQ(back.assetCaches.size(), 3u);
    EXPECT_EQ(back.assetCaches[1].version, "4");
    EXPECT_TRUE(back.IsVersionCached("v", "3"));

    WebAssetsCachingManifest cut;
    // Dropping five bytes cuts into the third record, v with version 3. The two complete records
    // before it are kept and the broken one is left out.
    cut.Read(std::span(bytes).first(bytes.size() - 5));
    EXPECT_EQ(cut.assetCaches.size(), 2u);
    WebAssetsCachingManifest none;
    // Empty input counts as zero records, not as an error.
    none.Read({});
    EXPECT_TRUE(none.assetCaches.empty());
}

}  // namespace
