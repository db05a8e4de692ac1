/*
 * Drives downloads from a loopback server whose answers can be held, failed or altered, and checks
 * what the users of a download are told. References for the same URL and target path share one
 * task; a test attaches a Seen to its reference, runs it and steps frames until it is done. Bytes
 * gather in a temporary file, and a finished download leaves just the target. Whatever a stopped
 * run left in the temporary file sets the range the next run asks for, so tests wait for a run to
 * close before they measure it. The last test checks the progress, speed and error-code arithmetic
 * without a host.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Runtime/Debug/D.h"
#include "host/assets/BundleCache.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LoopbackServer.h"
#include "host/testing/services/ContentServer.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/Download/DownloadTask.h"

namespace {

using namespace Qor::ResourceManagement;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// 262,144 bytes, well above the 1, 32 and 64 KiB at which answers are held below, so a held
// transfer is still incomplete.
constexpr std::size_t kSize = 256u << 10;

// What one reference saw.
struct Seen {
    // `completes` counts successes and can rise again when a later user joins a finished task.
    // `finishes` counts the end of a download, success or failure, and is not repeated for that
    // later user. `afterDownloading` keeps the latest value only.
    int completes = 0;
    bool afterDownloading = false;
    int finishes = 0;
    std::vector<float> progress;

    // The callbacks capture `this`, so the Seen must stay where it is while the reference can
    // still call them.
    void Attach(DownloadTaskRef& ref) {
        ref.onComplete = [this](bool after) {
            ++completes;
            afterDownloading = after;
        };
        ref.onProgress = [this](float p) { progress.push_back(p); };
        ref.onDownloadFinished = [this] { ++finishes; };
    }
};

class DownloadTaskTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Qor::D::SetEnable(true);
        // The watcher is shared static state. It is released before and after each test, so that
        // files found by one test's scan cannot complete another test's download.
        CacheWatcher::Release();
        fs::create_directories(TempDir() + "/served");
        ASSERT_TRUE(Host::WriteFileAtomically(TempDir() + "/served/file.bin", Content()));
        server_ = std::make_unique<Host::Testing::Services::ContentServer>(TempDir() + "/served");
        ASSERT_TRUE(server_->Start());
        url_ = server_->Url("/file.bin");
        // The fixture does not create "downloads/deep", so a fresh download has to make its own
        // folders.
        path_ = TempDir() + "/downloads/deep/file.bin";
    }
    void TearDown() override {
        server_.reset();
        CacheWatcher::Release();
        Qor::D::SetEnable(false);
        HostFixture::TearDown();
    }
    static const std::string& Content() {
        static const std::string content = Host::Testing::LoopbackServer::PatternBody(kSize);
        return content;
    }
    std::string Tmp() const { return DownloadUtil::GetTmpPath(path_); }
    // Writes a true prefix of the served body, so a resumed download can only match Content() if
    // the rest is joined at the right offset.
    void HoldPartial(std::size_t bytes) {
        fs::create_directories(fs::path(path_).parent_path());
        ASSERT_TRUE(Host::WriteFileAtomically(Tmp(), Content().substr(0, bytes)));
    }
    // The existence check comes first, so a missing target is not read. A leftover temporary file
    // also counts as not downloaded.
    bool Downloaded() const { return fs::exists(path_) && Host::ReadWholeFile(path_) == Content() && !fs::exists(Tmp()); }

    std::unique_ptr<Host::Testing::Services::ContentServer> server_;
    std::string url_;
    std::string path_;
};

TEST_F(DownloadTaskTest, TwoUsersOfOnePairShareOneTransfer) {
    auto first = DownloadTask::Get(url_, path_);
    auto second = DownloadTask::Get(url_, path_);
    EXPECT_EQ(first->Task(), second->Task());
    Seen a, b;
    a.Attach(*first);
    b.Attach(*second);
    first->Run();
    second->Run();
    // Waiting on one reference is enough, as both look at the same task.
    ASSERT_TRUE(StepUntil([&] { return first->IsDone(); }));
    EXPECT_EQ(server_->RequestCount("/file.bin"), 1u);
    // A fresh download asks for a range too, starting at 0.
    EXPECT_EQ(server_->Requests()[0].range, "bytes=0-");
    for (const Seen* seen : {&a, &b}) {
        EXPECT_EQ(seen->completes, 1);
        EXPECT_TRUE(seen->afterDownloading);
        EXPECT_EQ(seen->finishes, 1);
        ASSERT_FALSE(seen->progress.empty());
        EXPECT_EQ(seen->progress.back(), 1.0f);
    }
    EXPECT_TRUE(Downloaded());
    EXPECT_EQ(first->Size(), kSize);
    EXPECT_EQ(first->Result().Code, ErrorCode::Success);
    EXPECT_EQ(first->Result().Target, url_);

    // A later user of the successful task completes at once; the active ones hear it again.
    auto third = DownloadTask::Get(url_, path_);
    Seen c;
    c.Attach(*third);
    third->Run();
    // No frame is stepped after Run: for a finished task the callbacks come from within the call.
    EXPECT_EQ(c.completes, 1);
    // False because this user joined after the transfer; the first two saw true.
    EXPECT_FALSE(c.afterDownloading);
    EXPECT_EQ(c.finishes, 1);
    EXPECT_EQ(a.completes, 2);
    EXPECT_EQ(a.finishes, 1);
    EXPECT_EQ(server_->RequestCount("/file.bin"), 1u);
}

TEST_F(DownloadTaskTest, DeactivatingStopsAndActivatingResumesFromThePartialFile) {
    constexpr std::uint64_t kHeldAfter = 64u << 10;
    // The next single answer stops after 65,536 bytes, which leaves the run open for as long as
    // the test needs.
    server_->HoldNext(1, kHeldAfter);
    auto ref = DownloadTask::Get(url_, path_);
    Seen seen;
    seen.Attach(*ref);
    ref->Run();
    // With a 0 ms wait this only asks and does not block, so frames keep running between the
    // checks.
    ASSERT_TRUE(StepUntil([&] { return server_->WaitForHeld(1, 0ms); }));
    // The server having sent the bytes does not mean they are on disk. The partial file is what
    // the resume depends on, so wait for that.
    ASSERT_TRUE(StepUntil([&] { return DownloadUtil::GetTempFileSize(path_) >= static_cast<std::int64_t>(kHeldAfter); }));
    ref->Cancel();
    // The poll at the end of the frame aborts; the run closes once the abort has ended.
    ASSERT_TRUE(StepUntil([&] { return !ref->Task()->IsRunning(); }));
    // Cancel stops the run but the reference keeps its task; compare Dispose further down, which
    // brings the count to 0.
    EXPECT_EQ(DownloadTask::LiveCount(), 1u);
    server_->Release();
    // The held answer is let go after the run has closed, and three frames give any late
    // completion the chance to show. A cancelled run reports neither a completion nor a finish.
    Step(3);
    EXPECT_FALSE(ref->IsDone());
    EXPECT_EQ(seen.completes, 0);
    EXPECT_EQ(seen.finishes, 0);
    const auto held = DownloadUtil::GetTempFileSize(path_);
    EXPECT_GE(held, static_cast<std::int64_t>(kHeldAfter));
    EXPECT_FALSE(fs::exists(path_));

    ref->Run();
    ASSERT_TRUE(StepUntil([&] { return ref->IsDone(); }));
    // Compared with the size measured after the stop rather than with 64 KiB, because a little
    // more may have been written.
    EXPECT_EQ(server_->Requests().back().range, "bytes=" + std::to_string(held) + "-");
    EXPECT_EQ(seen.completes, 1);
    EXPECT_TRUE(Downloaded());
    EXPECT_EQ(ref->Size(), kSize);
}

TEST_F(DownloadTaskTest, AnActivationDuringTheWindDownRunsOnceTheOldRunHasClosed) {
    server_->HoldNext(1, 1024);
    auto ref = DownloadTask::Get(url_, path_);
    Seen seen;
    seen.Attach(*ref);
    ref->Run();
    ASSERT_TRUE(StepUntil([&] { return server_->WaitForHeld(1, 0ms); }));
    ASSERT_TRUE(StepUntil([&] { return DownloadUtil::GetTempFileSize(path_) >= 1024; }));
    ref->Cancel();
    ref->Run();  // before the poll has noticed the cancellation
    // The second request has to arrive while the first answer is still held, so the new run cannot
    // depend on the server finishing the old one.
    ASSERT_TRUE(StepUntil([&] { return server_->RequestCount("/file.bin") == 2; }));
    server_->Release();
    ASSERT_TRUE(StepUntil([&] { return ref->IsDone(); }));
    EXPECT_EQ(seen.completes, 1);
    // One finish for two runs: the cancelled one stays silent.
    EXPECT_EQ(seen.finishes, 1);
    // At least 1024 bytes were on disk before the cancel, so the second run must not start over.
    EXPECT_NE(server_->Requests().back().range, "bytes=0-");
    EXPECT_TRUE(Downloaded());
}

TEST_F(DownloadTaskTest, ServerAnswersThatEndTheRun) {
    enum class Script { None, NoContentLength, IgnoresRange, NotFound };
    struct Case {
        const char* name;
        std::size_t held;
        Script script;
        bool completes;
        std::string log;  // an error line that must be there ("" for none)
    };
    // With the partial file whole, the range starts past the last byte and the 416 counts as
    // success. Without a length the run logs its failure line and still completes. When the server
    // ignores the range, all 262,144 bytes come although 5000 are held; appending them would give
    // 267,144, so the held part has to be replaced. Only the 404 ends without a completion.
    const Case cases[] = {
        {"partial file already whole: 416", kSize, Script::None, true, ""},
        {"no length", 0, Script::NoContentLength, true, "failed: Failed to get content length: "},
        {"whole file for a range", 5000, Script::IgnoresRange, true, ""},
        {"not found", 5000, Script::NotFound, false, "failed: HTTP/1.1 404 Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases check that a line is absent, so lines from the pass before must be gone.
        logs().Clear();
        // The 404 case leaves its partial file behind, and a leftover would change the range of
        // the following case.
        fs::remove_all(TempDir() + "/downloads");
        if (c.held > 0) {
            HoldPartial(c.held);
        }
        // Both switches are set on every pass, on or off, which also undoes the previous case's
        // setting.
        server_->OmitContentLength(c.script == Script::NoContentLength);
        server_->IgnoreRange(c.script == Script::IgnoresRange);
        if (c.script == Script::NotFound) server_->FailNext(1, 404);
        auto ref = DownloadTask::Get(url_, path_);
        Seen seen;
        seen.Attach(*ref);
        ref->Run();
        ASSERT_TRUE(StepUntil([&] { return ref->IsDone(); }));
        EXPECT_EQ(seen.finishes, 1);
        EXPECT_EQ(seen.completes, c.completes ? 1 : 0);
        if (c.completes) {
            EXPECT_TRUE(Downloaded());
            EXPECT_EQ(ref->Size(), kSize);
            EXPECT_EQ(ref->Result().Code, ErrorCode::Success);
        } else {
            EXPECT_EQ(ref->Result().Code, ErrorCode::Unknown);
            EXPECT_EQ(ref->Result().Error, "HTTP/1.1 404 Not Found");
            // The error's body never joins the partial file.
            EXPECT_EQ(Host::ReadWholeFile(Tmp()), Content().substr(0, c.held));
        }
        if (c.log.empty()) {
            EXPECT_FALSE(logs().Contains("failed:"));
        } else {
            EXPECT_TRUE(logs().Contains("Download " + url_ + " " + c.log)) << c.log;
        }
        // All cases use the same URL and path, and a finished task that is still live would answer
        // the next Get at once without asking the server.
        ref->Dispose();
    }
}

TEST_F(DownloadTaskTest, DisposingTheLastUserForgetsTheTaskAndANewOneResumes) {
    server_->HoldNext(1, 32u << 10);
    auto ref = DownloadTask::Get(url_, path_);
    ref->Run();
    ASSERT_TRUE(StepUntil([&] { return DownloadUtil::GetTempFileSize(path_) >= (32 << 10); }));
    // Fetched before Dispose, because the old run is still watched after the reference has let go
    // of it.
    const auto task = ref->Task();
    ref->Dispose();
    // The task is forgotten at once, although its run may still be winding down.
    EXPECT_EQ(DownloadTask::LiveCount(), 0u);
    // Old and new task write to the same partial file, so the old run must close before the size
    // is taken and a new one starts.
    ASSERT_TRUE(StepUntil([&] { return !task->IsRunning(); }));
    server_->Release();
    const auto held = DownloadUtil::GetTempFileSize(path_);

    auto again = DownloadTask::Get(url_, path_);
    EXPECT_NE(again->Task(), task);
    again->Run();
    ASSERT_TRUE(StepUntil([&] { return again->IsDone(); }));
    EXPECT_EQ(server_->Requests().back().range, "bytes=" + std::to_string(held) + "-");
    EXPECT_TRUE(Downloaded());
}

TEST_F(DownloadTaskTest, AVersionCacheDataFileFoundButNotRegisteredCompletesAtOnce) {
    const std::string hash = "0123456789abcdef0123456789abcdef";
    // ".invalid" is a reserved top-level domain that does not resolve, so the download cannot
    // succeed by going to the network.
    const std::string url = "http://cdn.invalid/android/content/01/" + hash;
    const std::string data = DownloadUtil::GetCacheFilePath(url, hash);
    fs::create_directories(fs::path(data).parent_path());
    ASSERT_TRUE(Host::WriteFileAtomically(data, "bundle"));
    // Only the watcher's scan knows of a data file without its record.
    auto scan = CacheWatcher::Start(false);
    // The run must come after the scan has ended, as the scan is what makes the file known.
    ASSERT_TRUE(StepUntil([] { return CacheWatcher::Ready(); }));
    auto ref = DownloadTask::Get(url, data);
    ref->SetBehaviour(RetrieveBehaviour::VersionCache);
    Seen seen;
    seen.Attach(*ref);
    ref->Run();
    EXPECT_EQ(seen.completes, 1);
    // True although nothing was requested, unlike the later user of a finished task, who gets
    // false.
    EXPECT_TRUE(seen.afterDownloading);
    EXPECT_EQ(seen.finishes, 1);
    EXPECT_TRUE(ref->IsDone());
    // The six bytes of "bundle", taken from the file on disk.
    EXPECT_EQ(ref->Size(), 6u);
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(DownloadTaskTest, UnreachableAndUntrustedServersFail) {
    // The route would answer properly, so a failure here comes from the self-signed certificate.
    // The closed port covers the other case, where no connection is made at all.
    Host::Testing::LoopbackServer tls(Host::Testing::LoopbackServer::Kind::SelfSignedTls);
    tls.Routes().Get("/file.bin", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "a/b"); });
    ASSERT_TRUE(tls.Start());
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(Host::Testing::LoopbackServer::ClosedPort()) + "/f", tls.Url("/file.bin")}) {
        SCOPED_TRACE(url);
        auto ref = DownloadTask::Get(url, path_);
        Seen seen;
        seen.Attach(*ref);
        ref->Run();
        int frames = 0;
        ASSERT_TRUE(StepUntil([&] { return ++frames, ref->IsDone(); }));
        EXPECT_EQ(seen.completes, 0);
        // A failure still ends with one finish; the missing completion and the error text tell it
        // from a success.
        EXPECT_EQ(seen.finishes, 1);
        EXPECT_FALSE(ref->Result().Error.empty());
        EXPECT_FALSE(fs::exists(path_));
    }
}

TEST_F(DownloadTaskTest, WaitForCompleteFinishesOnTheCallingThread) {
    auto ref = DownloadTask::Get(url_, path_);
    Seen seen;
    seen.Attach(*ref);
    ref->Run();
    // No frames are stepped before the checks: the wait has to carry the transfer to its end and
    // deliver the callbacks before it returns.
    ref->WaitForComplete();
    EXPECT_TRUE(ref->IsDone());
    EXPECT_EQ(seen.completes, 1);
    EXPECT_EQ(seen.finishes, 1);
    // If the frame loop picked the finished run up again, a second request would show within these
    // frames.
    Step(5);
    EXPECT_EQ(server_->RequestCount("/file.bin"), 1u);
    EXPECT_TRUE(Downloaded());
}

// Progress is the share of the missing part: (now - held) / (total - held), limited to 0..1. The
// first line gives (10 - 0) / (10 - 0) = 1.
TEST(DownloadUtilTest, ProgressAndSpeed) {
    EXPECT_EQ(DownloadUtil::GetProgress(0, 10, 10), 1.0f);
    EXPECT_EQ(DownloadUtil::GetProgress(100, 150, 200), 0.5f);  // 100 held, 50 of the 100 missing came
    EXPECT_EQ(DownloadUtil::GetProgress(100, 20, 200), 0.0f);   // clamped
    EXPECT_EQ(DownloadUtil::GetProgress(100, 500, 200), 1.0f);  // clamped
    // Cut to two decimals, not rounded: 1.239 gives 1.23, where rounding would give 1.24.
    EXPECT_FLOAT_EQ(DownloadUtil::RoundSpeedInKbs(1024 * 1.239), 1.23f);
    EXPECT_EQ(HResult::ToErrorCode(0), ErrorCode::Success);
    // Two different codes mean a full disk; a failure without a mapping of its own becomes
    // Unknown.
    EXPECT_EQ(HResult::ToErrorCode(-2147024857), ErrorCode::DiskFull);
    EXPECT_EQ(HResult::ToErrorCode(-2147024784), ErrorCode::DiskFull);
    EXPECT_EQ(HResult::ToErrorCode(-1), ErrorCode::Unknown);
}

}  // namespace
