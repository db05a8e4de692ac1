/*
 * Runs the range-download handler, its pool of receive buffers and the temporary-path helpers,
 * partly against a loopback server and partly on bytes fed by hand. In the server tests a handler
 * is bound to a request before it is sent, since the handler is what asks for the missing range.
 * Frames are then stepped until the request is done, and the file, the events and the log are
 * compared with what the served body calls for. The pool and the builder cache are shared static
 * state, so their tests give back what they take and watch the counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/GCOptmize/TStringBuilder.h"
#include "common/Runtime/GCOptmize/TStringBuilderCache.h"
#include "host/net/WebRequest.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LoopbackServer.h"
#include "host/testing/services/ContentServer.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Download/DownloadBufferPool.h"
#include "resources/Runtime/Download/DownloadHandlerFileRange.h"

namespace {

using namespace Qor::ResourceManagement;
namespace fs = std::filesystem;

// 300 * 1024 = 307,200 bytes, far more than the 4096 and 8192 byte buffers used below, so a body
// cannot arrive in a single fill.
constexpr std::size_t kSize = 300u << 10;

// The served copy and the download target are two files under the temporary folder, so what a
// handler writes to path_ cannot change what the server sends.
class DownloadHandlerFileRangeTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Qor::D::SetEnable(true);
        fs::create_directories(TempDir() + "/served");
        // A fatal failure here leaves SetUp early. googletest then skips the test body but still
        // calls TearDown, where resetting a null server_ does nothing.
        ASSERT_TRUE(Host::WriteFileAtomically(TempDir() + "/served/file.bin", Content()));
        server_ = std::make_unique<Host::Testing::Services::ContentServer>(TempDir() + "/served");
        ASSERT_TRUE(server_->Start());
        path_ = TempDir() + "/file.bin";
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the server stops while the host fixture beneath it is still
        // up.
        server_.reset();
        Qor::D::SetEnable(false);
        HostFixture::TearDown();
    }
    // Built on the first call and shared by the tests after it; the reference stays valid until
    // the process ends.
    static const std::string& Content() {
        static const std::string content = Host::Testing::LoopbackServer::PatternBody(kSize);
        return content;
    }

    std::unique_ptr<Host::Testing::Services::ContentServer> server_;
    std::string path_;
};

// What the handler's events told, and on which thread.
struct Events {
    std::vector<std::string> order;
    std::vector<std::uint64_t> sizes;
    bool offMain = false;

    // Call it on the thread that steps the frames, because that thread's id is what later calls
    // are compared with. The callbacks hold `this`, so the Events object must stay alive and in
    // place while the handler can still raise events.
    void Attach(DownloadHandlerFileRange& handler) {
        const auto main = std::this_thread::get_id();
        handler.StartDownloadEvent.push_back([this, main] {
            order.push_back("start");
            offMain |= std::this_thread::get_id() != main;
        });
        handler.DownloadedSizeUpdateEvent.push_back([this, main](std::uint64_t size) {
            // Folds a run of size updates into one entry: start, size, size, size gives {"start",
            // "size"}. The result is then independent of how many pieces the body came in, while a
            // second start would still show.
            if (order.empty() || order.back() != "size") order.push_back("size");
            sizes.push_back(size);
            offMain |= std::this_thread::get_id() != main;
        });
    }
};

// Nothing in the test sets a Range header: the 1000 bytes already in the file are what turn the
// plain Get into "bytes=1000-".
TEST_F(DownloadHandlerFileRangeTest, ResumesFromTheFilesEndAndReportsOnTheMainThread) {
    const std::size_t held = 1000;
    ASSERT_TRUE(Host::WriteFileAtomically(path_, Content().substr(0, held)));
    auto request = Host::WebRequest::Get(server_->Url("/file.bin"));
    // A small receive buffer: the body reaches the file in pieces of its size.
    DownloadHandlerFileRange handler(path_, request.get(), DownloadBufferPool::Get(4096));
    Events events;
    events.Attach(handler);
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    // Two more frames before the lists are read, so an update arriving after completion would
    // still be counted.
    Step(2);
    EXPECT_TRUE(request->IsSuccess()) << request->Error();
    EXPECT_EQ(server_->Requests().back().range, "bytes=1000-");
    EXPECT_EQ(Host::ReadWholeFile(path_), Content());
    EXPECT_FALSE(events.offMain);
    ASSERT_FALSE(events.order.empty());
    EXPECT_EQ(events.order, (std::vector<std::string>{"start", "size"}));
    // Reported sizes include the bytes held before the request: the last one is 307,200, not the
    // 306,200 that were transferred.
    EXPECT_EQ(events.sizes.back(), kSize);
    EXPECT_TRUE(std::is_sorted(events.sizes.begin(), events.sizes.end()));
    EXPECT_TRUE(handler.ContentHeaderReceived());
    EXPECT_EQ(handler.FileSize(), kSize);
    EXPECT_FLOAT_EQ(handler.DownloadProgress(), 1.0f);
    EXPECT_EQ(handler.ErrorCode(), 0);

    // A file that holds everything already: the server answers 416 and nothing is written.
    auto again = Host::WebRequest::Get(server_->Url("/file.bin"));
    // The file now ends at 307,200, one past the last served byte (307,199), so no byte can
    // satisfy the range.
    DownloadHandlerFileRange whole(path_, again.get());
    again->Send();
    ASSERT_TRUE(StepUntil([&] { return again->IsDone(); }));
    EXPECT_EQ(again->ResponseCode(), DownloadHandlerFileRange::ErrorRangeNotSatisfiable);
    EXPECT_EQ(Host::ReadWholeFile(path_), Content());
}

TEST_F(DownloadHandlerFileRangeTest, AnAnswerPastTheCapIsCutOffAndItsFileRemoved) {
    ASSERT_TRUE(Host::WriteFileAtomically(path_, Content().substr(0, 10)));
    auto request = Host::WebRequest::Get(server_->Url("/file.bin"));
    DownloadHandlerFileRange handler(path_, request.get(), DownloadBufferPool::Get(8192));
    // One byte below the body's size, so the smallest possible overrun has to trip the cap.
    handler.SetMaxFileSize(kSize - 1);
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    Step(2);
    EXPECT_FALSE(request->IsSuccess());
    EXPECT_TRUE(handler.SizeCapPassed());
    // How much had arrived at the cut-off may vary; the rule is that the count does not go past
    // the cap.
    EXPECT_LE(handler.DownloadedSize(), kSize - 1);
    // The whole file goes, including the 10 bytes that were there before the request.
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_TRUE(logs().Contains("Download " + path_ + " passed its cap of " + std::to_string(kSize - 1) + " bytes"));
}

TEST_F(DownloadHandlerFileRangeTest, DataAndLengthsFedByHand) {
    // Without a request the handler takes data and lengths straight from the calls below, which
    // makes status codes and malformed headers easy to try one at a time.
    DownloadHandlerFileRange handler(path_, nullptr);
    const std::uint8_t bytes[] = {1, 2, 3};
    struct Chunk {
        std::size_t length;
        long status;
        bool accepted;
    };
    // 400 is still data (only 401 and above are refused); an empty chunk never is.
    const Chunk chunks[] = {{3, 200, true},  {3, 206, true},  {3, 400, true},
                            {3, 401, false}, {0, 200, false}, {3, 500, false}};
    for (const auto& c : chunks) {
        SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.status));
        EXPECT_EQ(handler.ReceiveData({bytes, c.length}, c.status), c.accepted);
    }
    EXPECT_TRUE(logs().Contains("Receive data error, length: 3 response code: 401"));
    EXPECT_TRUE(logs().Contains("Receive data error, length: 0 response code: 200"));
    // Three accepted chunks of 3 bytes; the refused ones leave the count alone.
    EXPECT_EQ(handler.DownloadedSize(), 9u);
    EXPECT_FLOAT_EQ(handler.DownloadProgress(), 0.0f) << "no length known yet";

    // A header that is no number keeps the reported length.
    struct Header {
        std::optional<std::string> text;
        std::uint64_t fileSize;
        bool logged;
    };
    // The reported length is 20 throughout. A readable header wins over it (18). "-1" must be
    // refused rather than wrap round to a huge unsigned size, and the last row is too large for 64
    // bits.
    const Header headers[] = {{std::nullopt, 20, false},
                              {"18", 18, false},
                              {"abc", 20, true},
                              {"-1", 20, true},
                              {"99999999999999999999999", 20, true}};
    for (const auto& h : headers) {
        SCOPED_TRACE(h.text.value_or("<none>"));
        // The log keeps growing through the loop, so each row is judged by the lines it adds, not
        // by the total.
        const auto before = logs().Count("获取文件长度失败", Host::LogType::Error);
        handler.ReceiveContentLength(20, h.text);
        EXPECT_EQ(handler.FileSize(), h.fileSize);
        EXPECT_EQ(logs().Count("获取文件长度失败", Host::LogType::Error), before + (h.logged ? 1 : 0));
    }
    EXPECT_TRUE(handler.ContentHeaderReceived());
    // The last row left the size at 20, hence 9 / 20 = 0.45.
    EXPECT_FLOAT_EQ(handler.DownloadProgress(), 9.0f / 20.0f);
    handler.ManualDispose();
    EXPECT_FALSE(handler.ReceiveData({bytes, 3}, 200)) << "a closed file takes nothing";
    // The three accepted chunks in order. None of the bytes is zero, so the literal is not cut
    // short when it becomes a string.
    EXPECT_EQ(Host::ReadWholeFile(path_), std::string("\1\2\3\1\2\3\1\2\3"));
}

// A buffer's Cts tells its state here: set while the buffer is usable, null once it has been
// disposed.
TEST_F(DownloadHandlerFileRangeTest, ThePoolHandsBackReleasedBuffersUntilTheirDelayHasPassed) {
    auto first = DownloadBufferPool::Get(4096);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Capacity(), 4096u);
    EXPECT_EQ(DownloadBufferPool::Get(0)->Capacity(), DownloadBufferPool::kSmallestCapacity);

    // Taken again within its delay: the same buffer, its disposal called off.
    DownloadBufferPool::Release(first, 1.0f);
    EXPECT_EQ(DownloadBufferPool::WaitingCount(), 1u);
    EXPECT_NE(DownloadBufferPool::Get(1024), first) << "only a buffer of the same capacity";
    StepSeconds(0.5f);
    EXPECT_EQ(DownloadBufferPool::Get(4096), first);
    EXPECT_EQ(DownloadBufferPool::WaitingCount(), 0u);
    // Two seconds in all since the release, well past its 1 s delay: a disposal still pending
    // would have run by now and cleared Cts.
    StepSeconds(1.5f);
    ASSERT_NE(first->Cts, nullptr) << "the called-off disposal did not run";
    EXPECT_FALSE(first->Cts->IsCancellationRequested());

    // Nobody takes it: disposed after the delay; the next Get makes a new one.
    DownloadBufferPool::Release(first, 1.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(DownloadBufferPool::WaitingCount(), 1u);
    StepSeconds(1.0f);
    EXPECT_EQ(DownloadBufferPool::WaitingCount(), 0u);
    EXPECT_EQ(first->Cts, nullptr);
    // `first` still owns the old buffer, so a new one cannot turn up at the same address and the
    // comparison means something.
    EXPECT_NE(DownloadBufferPool::Get(4096), first);

    // Disposed at once; a buffer without data and none at all.
    auto second = DownloadBufferPool::Get(64);
    // The delay is long and no frame is stepped, so a waiting count of zero can only come from
    // Dispose.
    DownloadBufferPool::Release(second, 10.0f);
    DownloadBufferPool::Dispose(second);
    EXPECT_EQ(DownloadBufferPool::WaitingCount(), 0u);
    // Constructed directly because Get(0) would raise the capacity to the smallest one. Releasing
    // such a buffer schedules nothing, and a null release is ignored.
    auto empty = std::make_shared<DownloadBuffer>(0);
    DownloadBufferPool::Release(empty, 1.0f);
    EXPECT_EQ(empty->Cts, nullptr);
    DownloadBufferPool::Release(nullptr, 1.0f);
    EXPECT_EQ(DownloadBufferPool::WaitingCount(), 0u);
}

TEST_F(DownloadHandlerFileRangeTest, PooledTemporaryPathsAndSizes) {
    const std::string target = TempDir() + "/a/b.bin";
    fs::create_directories(TempDir() + "/a");
    // Taken before the first call, so the check at the end holds whatever else has builders in
    // use.
    const int used = Qor::TStringBuilderCache::UsedCount();
    const auto path = DownloadUtil::GetTmpPathUnsafe(target);
    EXPECT_EQ(path->ToString(), target + "_tmp");
    // A missing temporary file counts as 0 bytes, just like an empty one.
    EXPECT_EQ(DownloadUtil::GetTempFileSizeUnsafe(target), 0);
    ASSERT_TRUE(Host::WriteFileAtomically(target + "_tmp", "12345"));
    EXPECT_EQ(DownloadUtil::GetTempFileSizeUnsafe(target), 5);
    EXPECT_EQ(DownloadUtil::GetTempFileSizeUnsafe(target), DownloadUtil::GetTempFileSize(target));
    // The caller owns the builder from GetTmpPathUnsafe until this call and must read it before.
    // The size helpers return their own: one Release here is enough to bring the count back.
    Qor::TStringBuilderCache::Release(path);
    EXPECT_EQ(Qor::TStringBuilderCache::UsedCount(), used) << "every pooled builder went back";
}

}  // namespace
