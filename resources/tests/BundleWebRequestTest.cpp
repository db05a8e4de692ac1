/*
 * Runs bundle web requests against a local content server and checks what they leave behind: the
 * result code and text, the files in the cache folder, the host cache's registration and the byte
 * ranges the server was asked for. The fixture packs one small bundle, serves it under its hash
 * and keeps its bytes and checksum for comparison. A test creates a request, sends it and steps
 * the loop until it is done, since a transfer advances while the loop is stepped. The cache
 * watcher and the debug switch are static state shared between tests, so they are set before and
 * put back after the test body.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Runtime/Debug/D.h"
#include "host/assets/AssetBundle.h"
#include "host/assets/BundleCache.h"
#include "host/routine/Task.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/BundleFixture.h"
#include "host/testing/ManualClock.h"
#include "host/testing/services/ContentServer.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/Bundle/Crc32.h"
#include "resources/Runtime/Download/BundleWebRequest.h"

namespace {

using namespace Qor::ResourceManagement;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Serves both as the version asked for and as the file name on the server, so the URL path and the
// expected hash agree. It is not computed from the bundle's bytes; content is checked by the CRC
// instead.
const std::string kHash = "0123456789abcdef0123456789abcdef";

// Holds a served bundle together with the values a correct download must reproduce. The server
// reads from the temporary folder, so a test can change what is served by rewriting the file,
// without restarting it.
class BundleWebRequestTest : public Host::Testing::BundleFixture {
protected:
    // The base set-up comes first because the paths used here lie in its temporary folder. The
    // bundle must be packed before it can be read back, checksummed and served, and the server
    // must have started before it can give a URL.
    void SetUp() override {
        BundleFixture::SetUp();
        Qor::D::SetEnable(true);
        CacheWatcher::Release();
        WriteContent("Text/notes.txt", "hello");
        std::string error;
        ASSERT_TRUE(Pack("main Main\nbundle notes\nText\n", &error)) << error;
        // A failed read becomes an empty string, which the next line turns into a failed set-up,
        // so no test runs against an empty bundle.
        bundle_ = Host::ReadWholeFile(BundlePath("notes")).value_or("");
        ASSERT_FALSE(bundle_.empty());
        // Taken over the whole bundle file as packed, the same bytes the server sends, so a
        // request given this value passes its check.
        crc_ = Crc32::Compute({reinterpret_cast<const std::uint8_t*>(bundle_.data()), bundle_.size()});
        fs::create_directories(TempDir() + "/served/b");
        ASSERT_TRUE(Host::WriteFileAtomically(TempDir() + "/served/b/" + kHash, bundle_));
        server_ = std::make_unique<Host::Testing::Services::ContentServer>(TempDir() + "/served");
        ASSERT_TRUE(server_->Start());
        url_ = server_->Url("/b/" + kHash);
    }
    // Undoes the set-up in reverse: the server goes before the base class takes down the folder it
    // serves from, and the watcher is released so that no hash is carried into the next test.
    void TearDown() override {
        server_.reset();
        CacheWatcher::Release();
        Qor::D::SetEnable(false);
        BundleFixture::TearDown();
    }
    // Where the finished file and its record belong for the fixture's URL and hash. The paths are
    // worked out anew at each call, so they hold even after the version's folder has been deleted.
    std::string Data() const { return DownloadUtil::GetCacheFilePath(url_, kHash); }
    std::string Info() const { return DownloadUtil::GetCacheFileInfoPath(url_, kHash); }
    // Sends a request and steps the loop until it is done. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value; after a timeout the caller still gets the request,
    // unfinished. A callback on the request has to be set before sending, so tests that need one
    // build the request themselves.
    std::shared_ptr<WebRequest> Finished(std::uint32_t crc, bool autoLoad) {
        auto request = WebRequestAssetBundle::GetAssetBundle(url_, kHash, crc, autoLoad);
        request->SendWebRequest();
        EXPECT_TRUE(StepUntil([&] { return request->IsDone(); }));
        return request;
    }

    std::string bundle_;
    std::uint32_t crc_ = 0;
    std::unique_ptr<Host::Testing::Services::ContentServer> server_;
    std::string url_;
};

TEST_F(BundleWebRequestTest, DownloadsRegistersAndLoadsFromTheCache) {
    auto first = Finished(crc_, true);
    EXPECT_EQ(first->Result.Code, ErrorCode::Success) << first->Result.Error;
    ASSERT_NE(WebRequestHandlerAssetBundle::GetContent(first), nullptr);
    EXPECT_EQ(Host::ReadWholeFile(Data()), bundle_);
    EXPECT_TRUE(Host::Caching::IsVersionCached(url_, Host::Hash128::Parse(kHash)));
    // The count is compared again at the end of the test: still 1 there means that neither later
    // request reached the server.
    EXPECT_EQ(server_->RequestCount("/b/" + kHash), 1u);
    // Unloads the bundle and disposes of its request, so the load further down has to open the
    // cached file anew.
    WebRequestHandlerAssetBundle::GetContent(first)->Unload(true);
    first->Dispose();

    // Registered: no transfer, nothing written; the bundle comes from the cache.
    const auto info = Host::ReadWholeFile(Info());
    // Without loading, this request has nothing to do for a registered version. Comparing the
    // record before and after shows that it was not rewritten, not even with a newer time.
    auto quiet = Finished(crc_, false);
    EXPECT_EQ(quiet->Result.Code, ErrorCode::Success);
    EXPECT_EQ(Host::ReadWholeFile(Info()), info);
    auto loaded = Finished(crc_, true);
    EXPECT_EQ(loaded->Result.Code, ErrorCode::Success) << loaded->Result.Error;
    EXPECT_NE(WebRequestHandlerAssetBundle::GetContent(loaded), nullptr);
    EXPECT_EQ(server_->RequestCount("/b/" + kHash), 1u);
}

TEST_F(BundleWebRequestTest, AFoundButUnregisteredFileIsRegisteredWithoutATransfer) {
    // The clock is fixed so that the record's time can be compared exactly. The record counts in
    // units of ten seconds: 1,704,067,200,000 ms divided by 10,000 is 170,406,720.
    Host::Testing::ManualClock clock(1'704'067'200'000);  // 2024-01-01 00:00:00 UTC
    fs::create_directories(fs::path(Data()).parent_path());
    ASSERT_TRUE(Host::WriteFileAtomically(Data(), bundle_));
    auto scan = CacheWatcher::Start(false);
    // The file is put in place before the scan starts, and the scan ends before the request is
    // sent. The request therefore meets data that is on disk but has no record beside it.
    ASSERT_TRUE(StepUntil([] { return CacheWatcher::Ready(); }));
    auto request = Finished(0, false);
    EXPECT_EQ(request->Result.Code, ErrorCode::Success);
    EXPECT_TRUE(server_->Requests().empty());
    EXPECT_EQ(Host::ReadWholeFile(Info()), "-1\n170406720\n1\n__data\n");
    EXPECT_EQ(WebRequestHandlerAssetBundle::GetUtcTimestamp(), 170406720);
}

TEST_F(BundleWebRequestTest, ACrcMismatchDeletesTheVersionAndTheNextRequestStartsAgain) {
    // Flipping the lowest bit gives a value that surely differs from the real one: 6 becomes 7 and
    // 7 becomes 6.
    const std::uint32_t wrong = crc_ ^ 1u;
    auto bad = Finished(wrong, true);
    EXPECT_EQ(bad->Result.Code, ErrorCode::DataProcessFailed);
    const std::string text = "Error while downloading Asset Bundle: CRC Mismatch. Provided " + std::to_string(wrong) +
                             ", calculated " + std::to_string(crc_) + " from data. Will not load AssetBundle";
    EXPECT_EQ(bad->Result.Error, text);
    EXPECT_TRUE(logs().Contains(text));
    EXPECT_EQ(WebRequestHandlerAssetBundle::GetContent(bad), nullptr);
    // The whole version folder must be gone, not just the data file, or a leftover could be taken
    // for part of the next download.
    EXPECT_FALSE(fs::exists(fs::path(Data()).parent_path()));
    EXPECT_FALSE(Host::Caching::IsVersionCached(url_, Host::Hash128::Parse(kHash)));
    bad->Dispose();

    // A partial file of a version that fails its check goes with the folder too.
    fs::create_directories(fs::path(Data()).parent_path());
    // Thirteen bytes are held, of which the last three are wrong. Resuming adds the rest of the
    // bundle behind them, so the file reaches its full length with bad bytes at offsets 10 to 12,
    // and even the right CRC fails.
    ASSERT_TRUE(Host::WriteFileAtomically(DownloadUtil::GetTmpPath(Data()), bundle_.substr(0, 10) + "XYZ"));
    auto again = Finished(crc_, false);
    EXPECT_EQ(again->Result.Code, ErrorCode::DataProcessFailed);
    EXPECT_FALSE(fs::exists(fs::path(Data()).parent_path()));
    again->Dispose();
    auto fresh = Finished(crc_, false);
    EXPECT_EQ(fresh->Result.Code, ErrorCode::Success);
    // Asking from byte 0 shows that nothing of the bad partial file was carried over.
    EXPECT_EQ(server_->Requests().back().range, "bytes=0-");
}

TEST_F(BundleWebRequestTest, ACrcThatCannotBeReadFailsTheRequestAndRegistersNothing) {
    int reads = 0;
    // Stands in for reading the checksum of the downloaded file. The return type has to be written
    // out, because a body that only throws would be deduced as void. The lambda refers to the
    // local counter, so it must not be called once this test has ended.
    WebRequestHandlerAssetBundle::SetCrcReaderForTesting([&](const std::string& path) -> std::uint32_t {
        ++reads;
        throw std::runtime_error("Could not read " + path);
    });
    auto failed = Finished(crc_, true);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(failed->Result.Code, ErrorCode::IOException);
    // The exception's text arrives unchanged as the request's error, and the path in it is the
    // final data file, not the temporary one. The check therefore runs after the download has been
    // moved into place.
    EXPECT_EQ(failed->Result.Error, "Could not read " + Data());
    EXPECT_EQ(WebRequestHandlerAssetBundle::GetContent(failed), nullptr);
    EXPECT_FALSE(Host::Caching::IsVersionCached(url_, Host::Hash128::Parse(kHash)));
    EXPECT_FALSE(fs::exists(Info()));
    failed->Dispose();

    // Readable again: the version is checked and registered.
    WebRequestHandlerAssetBundle::SetCrcReaderForTesting(nullptr);
    auto again = Finished(crc_, true);
    EXPECT_EQ(again->Result.Code, ErrorCode::Success) << again->Result.Error;
    EXPECT_NE(WebRequestHandlerAssetBundle::GetContent(again), nullptr);
    EXPECT_TRUE(Host::Caching::IsVersionCached(url_, Host::Hash128::Parse(kHash)));
}

TEST_F(BundleWebRequestTest, ABundleLargerThanItsManifestSaysIsCutOffAndRemoved) {
    // The server holds more than the manifest's size: announced, or found out only by its bytes,
    // or behind a partial file held from before.
    const std::string grown = bundle_ + std::string(200'000, 'x');
    ASSERT_TRUE(Host::WriteFileAtomically(TempDir() + "/served/b/" + kHash, grown));
    const auto size = static_cast<std::int64_t>(bundle_.size());
    struct Case {
        const char* name;
        bool omitLength;
        // How many bytes of the served file already lie in the temporary file; 0 means that none
        // is written. Ten held bytes are under the cap and continue at "bytes=10-", while five
        // more than the cap start over at "bytes=0-".
        std::size_t held;
        const char* range;
    };
    // Without a length the run's first error is the missing length; the transfer is cut off all
    // the same. A partial file already past the size is no start: the file is asked from byte 0.
    const Case cases[] = {{"announced", false, 0, "bytes=0-"},
                          {"unannounced", true, 0, "bytes=0-"},
                          {"resumed", false, 10, "bytes=10-"},
                          {"held past the size", false, bundle_.size() + 5, "bytes=0-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->OmitContentLength(c.omitLength);
        // An earlier round may have removed the version folder, and the partial file cannot be
        // written without it.
        fs::create_directories(fs::path(Data()).parent_path());
        if (c.held > 0) {
            ASSERT_TRUE(Host::WriteFileAtomically(DownloadUtil::GetTmpPath(Data()), grown.substr(0, c.held)));
        }
        auto request = WebRequestAssetBundle::GetAssetBundle(url_, kHash, crc_, true, size);
        request->SendWebRequest();
        ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
        const std::string cut = "The download is larger than its cap of " + std::to_string(size) + " bytes";
        EXPECT_NE(request->Result.Code, ErrorCode::Success);
        EXPECT_EQ(server_->Requests().back().range, c.range);
        if (!c.omitLength) {
            EXPECT_EQ(request->Result.Error, cut);
        }
        // The cut-off is logged exactly once in each case, including the one whose result holds
        // another error. The log is cleared right after, or the next round would count this line
        // too.
        EXPECT_EQ(logs().Count("Download " + url_ + " failed: " + cut), 1);
        logs().Clear();
        EXPECT_FALSE(fs::exists(DownloadUtil::GetTmpPath(Data())));
        EXPECT_FALSE(fs::exists(Data()));
        EXPECT_EQ(WebRequestHandlerAssetBundle::GetContent(request), nullptr);
        EXPECT_FALSE(Host::Caching::IsVersionCached(url_, Host::Hash128::Parse(kHash)));
        request->Dispose();
        Step(2);
    }

    // The server mended: the next request starts from the first byte and succeeds.
    server_->OmitContentLength(false);
    ASSERT_TRUE(Host::WriteFileAtomically(TempDir() + "/served/b/" + kHash, bundle_));
    auto mended = WebRequestAssetBundle::GetAssetBundle(url_, kHash, crc_, true, size);
    mended->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return mended->IsDone(); }));
    EXPECT_EQ(mended->Result.Code, ErrorCode::Success) << mended->Result.Error;
    EXPECT_EQ(server_->Requests().back().range, "bytes=0-");
    EXPECT_EQ(Host::ReadWholeFile(Data()), bundle_);
}

// The awaiting coroutine resumes before onComplete is called, and the test fixes that order.
// Cancelling resumes the awaiter as well but leaves onComplete out, so code that must run in both
// cases belongs after the await.
TEST_F(BundleWebRequestTest, SendingTwiceCancellingAndAwaiting) {
    auto request = WebRequestAssetBundle::GetAssetBundle(url_, kHash, crc_, false);
    std::vector<std::string> order;
    request->onComplete = [&](const RetrieveResult&) { order.push_back("complete"); };
    auto operation = request->SendWebRequest();
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too. The
    // refused second send must leave the first one running, as the rest of the test relies on it.
    try {
        request->SendWebRequest();
        ADD_FAILURE() << "sent twice";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[WebRequest] cannot SendWebRequest multiple times.");
    }
    // The lambda is given a name because a coroutine reads its captures from the lambda object;
    // calling a temporary one would leave them dangling after the first suspension.
    const auto awaitIt = [&]() -> Host::Task<> {
        co_await *operation;
        order.push_back("resumed");
    };
    auto waiting = awaitIt();
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"resumed", "complete"}));

    // Cancelled before the transfer ends: the awaiter resumes, onComplete is not called.
    fs::remove_all(fs::path(Data()).parent_path());
    server_->HoldNext(1, 16);
    // A second hash gives a second URL and version, so nothing the first request left in the cache
    // or the watcher can answer this one.
    const std::string other = "fedcba9876543210fedcba9876543210";
    ASSERT_TRUE(Host::WriteFileAtomically(TempDir() + "/served/b/" + other, bundle_));
    auto held = WebRequestAssetBundle::GetAssetBundle(server_->Url("/b/" + other), other, 0, false);
    bool completed = false;
    held->onComplete = [&](const RetrieveResult&) { completed = true; };
    auto heldOperation = held->SendWebRequest();
    bool resumed = false;
    const auto awaitHeld = [&]() -> Host::Task<> {
        co_await *heldOperation;
        resumed = true;
    };
    auto heldWaiting = awaitHeld();
    // A wait of 0 ms only polls. Blocking here would stop the loop that has to be stepped for the
    // request to reach the server.
    ASSERT_TRUE(StepUntil([&] { return server_->WaitForHeld(1, 0ms); }));
    held->Cancel();
    // Checked with no step in between: the awaiter is resumed inside Cancel itself, and the result
    // already holds the cancel code.
    EXPECT_TRUE(resumed);
    EXPECT_EQ(held->Result.Error, "Player Cancelled.");
    EXPECT_EQ(held->Result.Code, ErrorCode::UserCancel);
    // Lets the held response go on and gives the loop time to handle it, so a late call of
    // onComplete would show.
    server_->Release();
    Step(5);
    EXPECT_FALSE(completed);
}

TEST_F(BundleWebRequestTest, APausedRequestKeepsItsWaitersWaiting) {
    server_->HoldNext(1, 16);
    auto request = WebRequestAssetBundle::GetAssetBundle(url_, kHash, crc_, false);
    auto operation = request->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return server_->WaitForHeld(1, 0ms); }));
    // Paused once the server holds the response, so the transfer is under way and not merely
    // queued. The response is then released, which means that the pause alone keeps the operation
    // waiting.
    request->Pause();
    EXPECT_TRUE(request->IsPaused());
    server_->Release();
    Step(5);
    EXPECT_TRUE(operation->keepWaiting());
    request->Resume();
    ASSERT_TRUE(StepUntil([&] { return !operation->keepWaiting(); }));
    EXPECT_EQ(request->Result.Code, ErrorCode::Success);
    EXPECT_EQ(Host::ReadWholeFile(Data()), bundle_);
}

TEST_F(BundleWebRequestTest, BadHashesAndUrlsAreRefusedBeforeAnyPath) {
    // A file outside the cache that a path built from a bad hash or URL could reach. It must still
    // exist at the end.
    const std::string victim = TempDir() + "/victim";
    fs::create_directories(victim);
    ASSERT_TRUE(Host::WriteFileAtomically(victim + "/keep", "x"));
    struct Case {
        std::string url, hash;
    };
    // The first three have bad hashes: one climbs out of the folder, one is empty, and one is
    // valid up to a trailing "/..". The other three have bad URLs: another scheme, a plain path
    // with no scheme, and "httpx", which a mere comparison of the first four letters would let
    // through as http.
    const Case cases[] = {
        {url_, "../../../../victim"},
        {url_, ""},
        {url_, kHash + "/.."},
        {"ftp://127.0.0.1/b/" + kHash, kHash},
        {victim + "/keep", kHash},
        {"httpx://127.0.0.1/b", kHash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " " + c.hash);
        auto request = WebRequestAssetBundle::GetAssetBundle(c.url, c.hash, 1, true);
        bool completed = false;
        // The flag becomes true only if the callback runs and carries the expected code, so one
        // check covers both.
        request->onComplete = [&](const RetrieveResult& r) { completed = r.Code == ErrorCode::DataProcessFailed; };
        request->SendWebRequest();
        // No stepping comes first: a refused request is done, with its callback called, by the
        // time SendWebRequest returns.
        EXPECT_TRUE(request->IsDone());
        EXPECT_TRUE(completed);
        Step(2);
    }
    EXPECT_TRUE(server_->Requests().empty());
    EXPECT_TRUE(fs::exists(victim + "/keep"));
    EXPECT_FALSE(fs::exists(victim + "/keep_tmp"));

    // A packaged bundle's file URL is read where it lies.
    auto packaged = WebRequestAssetBundle::GetAssetBundle("file://" + BundlePath("notes"), kHash, crc_, true);
    packaged->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return packaged->IsDone(); }));
    EXPECT_EQ(packaged->Result.Code, ErrorCode::Success) << packaged->Result.Error;
    EXPECT_NE(WebRequestHandlerAssetBundle::GetContent(packaged), nullptr);
    EXPECT_FALSE(fs::exists(BundlePath("notes") + "_tmp"));
    EXPECT_TRUE(server_->Requests().empty());
}

}  // namespace
