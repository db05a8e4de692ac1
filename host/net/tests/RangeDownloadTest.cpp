/*
 * Fetches one patterned file from a loopback content server and checks how a download resumes,
 * streams, fails and respects its size cap. The fixture writes the file into its temporary folder
 * and serves it from there, and Content() is the reference that results are compared with. A test
 * first sets the server's behaviour, then builds and sends a request and steps the host until it
 * is done. Received bytes and files are compared in full after that point, because the transfer
 * runs on a worker.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "host/net/WebRequest.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LoopbackServer.h"
#include "host/testing/services/ContentServer.h"

namespace {

using namespace Host;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// 300 << 10 is 307,200 bytes, more than the 64 KiB at which a held answer stops further down.
constexpr std::size_t kSize = 300u << 10;

class RangeDownloadTest : public Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        fs::create_directories(TempDir() + "/served");
        ASSERT_TRUE(WriteFileAtomically(TempDir() + "/served/file.bin", Content()));
        server_ = std::make_unique<Testing::Services::ContentServer>(TempDir() + "/served");
        ASSERT_TRUE(server_->Start());
    }
    // The server goes first, because it serves out of the temporary folder that belongs to the
    // base fixture.
    void TearDown() override {
        server_.reset();
        HostFixture::TearDown();
    }
    // The pattern is built on the first call and kept for the life of the process, so handing out
    // a reference is fine and later tests share the same text.
    static const std::string& Content() {
        static const std::string content = Testing::LoopbackServer::PatternBody(kSize);
        return content;
    }
    std::string Partial() const { return TempDir() + "/file.bin_tmp"; }

    std::unique_ptr<Testing::Services::ContentServer> server_;
};

TEST_F(RangeDownloadTest, AppendsFromWhereThePartialFileEnds) {
    enum class Server { Ranges, IgnoresRange, NotFound };
    // held is both the size of the partial file before the request and the offset given to it; the
    // two have to agree, or the appended bytes would land in the wrong place.
    struct Case {
        const char* name;
        std::size_t held;
        Server server;
        long status;
        std::string after;  // the partial file at the end
    };
    // Holding 1000 bytes asks for the other 306,200. Holding all 307,200 asks for a range that
    // starts one past the last byte, which gives 416 and appends nothing. When the server answers
    // 200 with the whole file, the held 1000 bytes must be replaced: appending would leave
    // 308,200.
    const Case cases[] = {
        {"new file", 0, Server::Ranges, 206, Content()},
        {"resumed", 1000, Server::Ranges, 206, Content()},
        {"complete already", kSize, Server::Ranges, 416, Content()},
        {"whole file answered", 1000, Server::IgnoresRange, 200, Content()},
        {"error body kept out", 1000, Server::NotFound, 404, Content().substr(0, 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Partial());
        if (c.held > 0) {
            ASSERT_TRUE(WriteFileAtomically(Partial(), Content().substr(0, c.held)));
        }
        // Set in each round, so that a row does not inherit the setting of the one before. The 404
        // below is limited to one request in the same spirit.
        server_->IgnoreRange(c.server == Server::IgnoresRange);
        if (c.server == Server::NotFound) server_->FailNext(1, 404);
        auto request = WebRequest::GetAppendingToFile(server_->Url("/file.bin"), Partial(), c.held);
        request->Send();
        ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
        EXPECT_EQ(request->ResponseCode(), c.status) << request->Error();
        EXPECT_EQ(request->ErrorSystemCode(), 0);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both 300 KiB texts; the
        // file's size is shown instead.
        EXPECT_TRUE(ReadWholeFile(Partial()) == c.after) << fs::file_size(Partial());
        // A range is sent even with nothing held ("bytes=0-"), which is why the new file is
        // answered with 206 and not 200.
        EXPECT_EQ(server_->Requests().back().range, "bytes=" + std::to_string(c.held) + "-");
    }
}

TEST_F(RangeDownloadTest, HeadersArriveBeforeTheBodyAndAnAbortKeepsWhatCame) {
    // The server stops after 65,536 body bytes until Release, which leaves a steady moment to look
    // at an unfinished transfer.
    server_->HoldNext(1, 64u << 10);
    auto request = WebRequest::GetAppendingToFile(server_->Url("/file.bin"), Partial(), 0);
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->DownloadedBytes() >= (64u << 10); }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_TRUE(request->ResponseHeadersComplete());
    EXPECT_EQ(request->GetResponseHeader("content-length"), std::to_string(kSize));
    request->Abort();
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    // Released after the request has ended, so no further bytes can reach the partial file; it
    // must hold exactly the first 65,536.
    server_->Release();
    EXPECT_EQ(request->State(), WebRequestState::Aborted);
    EXPECT_EQ(ReadWholeFile(Partial()), Content().substr(0, 64u << 10));
}

TEST_F(RangeDownloadTest, AHandlerIsFedEveryChunkInOrder) {
    std::string received;  // written on the worker only until the request is done
    int chunks = 0;
    auto request = WebRequest::Get(server_->Url("/file.bin"));
    request->SetBodyHandler([&](std::span<const std::uint8_t> chunk) {
        received.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        ++chunks;
        // The result decides whether the transfer goes on: true asks for the next chunk, while
        // false, as in the second request below, ends it with the state Error.
        return true;
    });
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    EXPECT_TRUE(request->IsSuccess()) << request->Error();
    EXPECT_TRUE(received == Content());
    // More than one chunk shows that the body was passed on while it arrived and not collected
    // first.
    EXPECT_GT(chunks, 1);
    EXPECT_TRUE(request->Text().empty());

    auto refused = WebRequest::Get(server_->Url("/file.bin"));
    refused->SetBodyHandler([](std::span<const std::uint8_t>) { return false; });
    refused->Send();
    ASSERT_TRUE(StepUntil([&] { return refused->IsDone(); }));
    EXPECT_EQ(refused->State(), WebRequestState::Error);
}

TEST_F(RangeDownloadTest, AFullDiskCarriesItsSystemCode) {
    // On Linux, writes to /dev/full fail with "no space left on device", so a full disk can be
    // tested without filling one.
    auto request = WebRequest::GetAppendingToFile(server_->Url("/file.bin"), "/dev/full", 0);
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->State(), WebRequestState::Error);
    EXPECT_EQ(request->ErrorSystemCode(), WebRequest::kErrorDiskFull) << request->Error();
    EXPECT_NE(request->Error().find("/dev/full"), std::string::npos) << request->Error();
}

}  // namespace

namespace {

// Downloads to files stop at their cap: a length announced past it fails before a byte is written,
// one found out by its bytes as soon as they pass it; neither leaves its file behind. The run's
// default cap holds for a download that sets none (a video's).
TEST_F(RangeDownloadTest, ADownloadPastItsCapFailsAtOnceAndLeavesNoFile) {
    struct Case {
        const char* name;
        bool append;
        bool omitLength;
        std::uint64_t cap;  // 0: the run's default, set to the same
    };
    // The cap is 307,199, one byte short of the file. In the appended rows 100 bytes are held and
    // 307,100 are still to come, which alone would fit, so the held bytes must count towards the
    // cap.
    const Case cases[] = {
        {"appended, announced", true, false, kSize - 1},
        {"appended, unannounced", true, true, kSize - 1},
        {"to a file, announced", false, false, kSize - 1},
        {"to a file, by the default", false, true, 0},
    };
    const std::string target = TempDir() + "/capped.bin";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->OmitContentLength(c.omitLength);
        // The last row lowers the default and leaves the request's own cap at 0. The other rows
        // put the usual default back, so that their failure must come from the cap set on the
        // request.
        WebRequest::SetDefaultMaxFileBytes(c.cap == 0 ? kSize - 1 : WebRequest::kDefaultMaxFileBytes);
        if (c.append) {
            ASSERT_TRUE(WriteFileAtomically(target, Content().substr(0, 100)));
        }
        auto request = c.append ? WebRequest::GetAppendingToFile(server_->Url("/file.bin"), target, 100)
                                : WebRequest::GetToFile(server_->Url("/file.bin"), target);
        request->SetMaxFileBytes(c.cap);
        request->Send();
        ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
        EXPECT_EQ(request->State(), WebRequestState::Error);
        EXPECT_EQ(request->Error(), "The download is larger than its cap of " + std::to_string(kSize - 1) + " bytes");
        // For an appended download this includes the 100 bytes that were there before the request.
        EXPECT_FALSE(fs::exists(target));
        EXPECT_FALSE(fs::exists(target + ".part"));
    }
    // Within the cap nothing changes.
    server_->OmitContentLength(false);
    // A cap equal to the file's size lets it through, so the limit is inclusive.
    WebRequest::SetDefaultMaxFileBytes(kSize);
    auto fits = WebRequest::GetToFile(server_->Url("/file.bin"), target);
    fits->Send();
    ASSERT_TRUE(StepUntil([&] { return fits->IsDone(); }));
    EXPECT_TRUE(fits->IsSuccess()) << fits->Error();
    EXPECT_EQ(ReadWholeFile(target), Content());
}

}  // namespace
