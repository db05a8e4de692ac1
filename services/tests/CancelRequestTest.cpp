// The hub's cancel of a fallback-client request against a loopback service: a request held by the
// service is aborted and answers so once; none, and a request that has ended, change nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/net/WebRequest.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Network/Http2.h"
#include "services/tests/NetworkFixture.h"

namespace {

using Vyn::Http2;
using Vyn::Names;
using Vyn::V3SDKManager;

class CancelRequestTest : public Vyn::Testing::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        UseServicesFile(server_.Url());
    }
    Http2::RequestCallBack Into() {
        return [this](bool ok, const std::optional<std::string>& message, const std::optional<std::string>&) {
            answers.push_back(std::string(ok ? "true|" : "false|") + message.value_or(""));
        };
    }
    std::vector<std::string> answers;
};

TEST_F(CancelRequestTest, AHeldRequestIsAbortedAndAnswersOnce) {
    server_.HoldNext("/held", 1);
    Host::WebRequest* request = Http2::Get(server_.Url("/held"), Names::ServerName::Auth, Into());
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return server_.HeldCount() == 1; }));
    V3SDKManager::CancelRequest(request);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    server_.Release();
    int frames = 0;
    PumpUntil([&] { return ++frames > 20; });
    EXPECT_EQ(answers, std::vector<std::string>{"false|Request Aborted!"});
}

TEST_F(CancelRequestTest, NoRequestAndAnEndedOneChangeNothing) {
    V3SDKManager::CancelRequest(nullptr);
    Host::WebRequest* request = Http2::Get(server_.Url("/done"), Names::ServerName::Auth, Into());
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    // Its completion has run and the facade let it go: the pointer is stale and is not touched.
    V3SDKManager::CancelRequest(request);
    Host::WebRequest* next = Http2::Get(server_.Url("/next"), Names::ServerName::Auth, Into());
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"true|Request success", "true|Request success"}));
}

}  // namespace
