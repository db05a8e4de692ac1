#include "host/testing/services/ContentServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "host/testing/services/tests/TestClient.h"

namespace Host::Testing::Services {
namespace {

using namespace std::chrono_literals;

class ContentServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("content-server-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_ / "sub");
        std::ofstream(folder_ / "sub/file.bin", std::ios::binary) << "0123456789";
        server_ = std::make_unique<ContentServer>(folder_.string());
        ASSERT_TRUE(server_->Start());
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string Get(const std::string& path, const std::string& range = "") {
        std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
        if (!range.empty()) request += "Range: " + range + "\r\n";
        return RawExchange(server_->Port(), request + "\r\n");
    }
    static std::string Status(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }
    static std::string Body(const std::string& reply) { return reply.substr(reply.find("\r\n\r\n") + 4); }

    std::filesystem::path folder_;
    std::unique_ptr<ContentServer> server_;
};

TEST_F(ContentServerTest, AnswersRangesItself) {
    struct Case {
        std::string range, status, body, contentRange;
    };
    const Case cases[] = {
        {"", "HTTP/1.1 200 OK", "0123456789", ""},
        {"bytes=0-", "HTTP/1.1 206 Partial Content", "0123456789", "Content-Range: bytes 0-9/10"},
        {"bytes=4-", "HTTP/1.1 206 Partial Content", "456789", "Content-Range: bytes 4-9/10"},
        {"bytes=2-4", "HTTP/1.1 206 Partial Content", "234", "Content-Range: bytes 2-4/10"},
        {"bytes=10-", "HTTP/1.1 416 Range Not Satisfiable", "Range Not Satisfiable\n", "Content-Range: bytes */10"},
        {"items=1-", "HTTP/1.1 200 OK", "0123456789", ""},
    };
    for (const auto& c : cases) {
        const std::string reply = Get("/sub/file.bin", c.range);
        EXPECT_EQ(Status(reply), c.status) << c.range;
        EXPECT_EQ(Body(reply), c.body) << c.range;
        if (!c.contentRange.empty()) {
            EXPECT_NE(reply.find(c.contentRange + "\r\n"), std::string::npos) << reply;
        }
    }
    EXPECT_EQ(Status(Get("/missing.bin")), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Status(Get("/sub/../../etc/passwd")), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Status(Get("/sub")), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(server_->RequestCount("/sub/file.bin"), std::size(cases));
    EXPECT_EQ(server_->Requests()[2].range, "bytes=4-");
    EXPECT_EQ(server_->Requests()[2].status, 206);
}

TEST_F(ContentServerTest, ScriptsIgnoreRangeOmitLengthAndFail) {
    server_->IgnoreRange(true);
    std::string reply = Get("/sub/file.bin", "bytes=4-");
    EXPECT_EQ(Status(reply), "HTTP/1.1 200 OK");
    EXPECT_EQ(Body(reply), "0123456789");
    server_->IgnoreRange(false);

    server_->OmitContentLength(true);
    reply = Get("/sub/file.bin", "bytes=4-");
    EXPECT_EQ(reply.find("Content-Length"), std::string::npos);
    EXPECT_EQ(Body(reply), "456789");
    server_->OmitContentLength(false);

    server_->FailNext(2, 503);
    EXPECT_EQ(Status(Get("/sub/file.bin")), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(Status(Get("/sub/file.bin")), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(Status(Get("/sub/file.bin")), "HTTP/1.1 200 OK");
}

TEST_F(ContentServerTest, HoldsAfterSomeBytesUntilReleased) {
    server_->HoldNext(1, 3);
    auto reply = std::async(std::launch::async, [&] { return Get("/sub/file.bin"); });
    ASSERT_TRUE(server_->WaitForHeld(1, 5s));
    EXPECT_EQ(reply.wait_for(100ms), std::future_status::timeout);
    server_->Release();
    EXPECT_EQ(Body(reply.get()), "0123456789");
}

}  // namespace
}  // namespace Host::Testing::Services
