// The file-server client against the network library's stand-in and a loopback service: the
// refused byte upload and downloads with their progress.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/tests/NetworkFixture.h"

namespace Vyn::Testing {
namespace {

// Adds internal logging to the network fixture, as the tests read the client's own log lines.
class FileServerTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        Utils::LogUtil::SetInternalLogEnable(true);
    }
};

TEST_F(FileServerTest, TheByteUploadIsRefusedAtOnceAndSendsNothing) {
    // Gathers answers and progress in one list, so a stray progress call would show up in the
    // comparison.
    std::vector<std::string> heard;
    SDKFileServer::UploadFile(
        Host::Bytes{1, 2, 3},
        [&](bool success, const std::optional<std::string>& message, const Host::Any& data) {
            heard.push_back((success ? "ok " : "failed ") + message.value_or("<none>") +
                            (data.has_value() ? " data" : ""));
        },
        [&](std::int64_t, std::int64_t) { heard.push_back("progress"); }, "image/png", "dev",
        SDKFileServer::FileCheckType::StrongCheck, "dir", nullptr);
    // Checked without a pump: exactly one answer, given inside the call, with no data and no
    // progress.
    EXPECT_EQ(heard, std::vector<std::string>{std::string("failed ") + SDKFileServer::UploadFileObsolete});
    EXPECT_TRUE(logs().Contains("FileServer UploadFile is obsolete."));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(FileServerTest, ADownloadAnswersTheVerdictMessageAndBodyWithProgressDoneBeforeTotal) {
    struct Case {
        int status;
        bool success;
        std::string message;
    };
    // The 404 case shows that a failed status still hands over the reply body; the status changes
    // just the verdict and the message.
    for (const Case& c : {Case{200, true, "OK"}, Case{404, false, "Not Found"}}) {
        Reply([&c](const auto&) {
            return Host::Testing::Services::Reply{c.status, "hello", "application/octet-stream"};
        });
        std::optional<bool> success;
        std::optional<std::string> message;
        std::optional<Host::Bytes> body;
        std::vector<std::pair<std::int64_t, std::int64_t>> progress;
        // The progress callback is not held to the main thread as the answer is, so its list is
        // guarded here and in the check below.
        std::mutex progressMutex;
        SDKFileServer::DownloadFile(
            server_.Url("/files/a.bin?token=secret"),
            [&](bool ok, const std::optional<std::string>& m, const std::optional<Host::Bytes>& data) {
                EXPECT_TRUE(Host::Threads::IsMainThread());
                success = ok;
                message = m;
                body = data;
            },
            [&](std::int64_t done, std::int64_t total) {
                std::lock_guard lock(progressMutex);
                progress.emplace_back(done, total);
            });
        // Pumping is needed because the answer arrives on the main thread. Stopping on a missing
        // answer also keeps the dereference below valid.
        ASSERT_TRUE(PumpUntil([&] { return success.has_value(); })) << c.status;
        EXPECT_EQ(*success, c.success) << c.status;
        EXPECT_EQ(message.value_or(""), c.message) << c.status;
        EXPECT_EQ(body.value_or(Host::Bytes()), (Host::Bytes{'h', 'e', 'l', 'l', 'o'})) << c.status;
        {
            // The block limits the lock to these checks, and it is released before the next pass
            // starts.
            std::lock_guard lock(progressMutex);
            ASSERT_FALSE(progress.empty()) << c.status;
            // The body "hello" has five bytes, so the last step must be 5 of 5.
            EXPECT_EQ(progress.back(), std::make_pair(std::int64_t{5}, std::int64_t{5})) << c.status;
        }
        // The address asked for carries token=secret, so this word in the log would mean the query
        // was written out.
        EXPECT_FALSE(logs().Contains("secret")) << "the address is logged without its token";
    }
    const auto got = server_.Requests("/files/a.bin");
    // One request for each status in the loop, so the 404 was not tried again.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].method, "GET");
    // This download leaves the address without a request id, but still sends a user agent.
    EXPECT_FALSE(got[0].Query("vynReqId"));
    EXPECT_TRUE(got[0].Header("User-Agent"));
}

}  // namespace
}  // namespace Vyn::Testing
