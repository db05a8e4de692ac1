// The host's own web client against a set: trusting the set's authority only when told to, and
// following the locate answer to every service.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "host/net/WebRequest.h"
#include "host/testing/HostFixture.h"
#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {
namespace {

using nlohmann::json;

class HostClientTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ServiceSetSettings settings;
        settings.signingKey = "host-client-key-1";
        settings.server.threads = 2;
        set_ = std::make_unique<ServiceSet>(settings);
        std::string error;
        ASSERT_TRUE(set_->Start(error)) << error;
    }
    void TearDown() override {
        set_.reset();
        HostFixture::TearDown();
    }

    // Sends a GET and steps frames of zero length until it ends.
    std::unique_ptr<WebRequest> Fetch(const std::string& url, const std::string& extraCaFile) {
        auto request = WebRequest::Get(url);
        if (!extraCaFile.empty()) request->SetExtraCaFile(extraCaFile);
        request->Send();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.0f);
            std::this_thread::yield();
        }
        EXPECT_TRUE(request->IsDone()) << url;
        return request;
    }

    std::unique_ptr<ServiceSet> set_;
};

TEST_F(HostClientTest, TrustsTheSetOnlyThroughTheExtraAuthorityFile) {
    const std::string url = set_->Server("cdn").Url("/.well-known/ok.txt");
    auto untrusted = Fetch(url, "");
    EXPECT_EQ(untrusted->State(), WebRequestState::Error);
    auto missing = Fetch(url, TempDir() + "/no-such-ca.pem");
    EXPECT_EQ(missing->State(), WebRequestState::Error);
    auto trusted = Fetch(url, set_->CaFile());
    ASSERT_EQ(trusted->State(), WebRequestState::Finished) << trusted->Error();
    EXPECT_EQ(trusted->Text(), "ok");
}

TEST_F(HostClientTest, EveryServiceUrlOfTheLocateAnswerReachesItsServerInTheSet) {
    auto locate = Fetch(set_->Server("names").Url("/batchlocate?client_id=g:1&user=game:mytype"), set_->CaFile());
    ASSERT_TRUE(locate->IsSuccess()) << locate->Error();
    const json servers = json::parse(locate->Text())["servers"];
    for (const std::string& name : ServiceSet::ServiceNames()) {
        // The base URL the client builds from the first address: schema, host, the port unless
        // it is 443, then the path.
        const json& entry = servers.at(name);
        std::string base = entry["schema"].get<std::string>() + "://" + entry["host"].get<std::string>();
        if (entry["https_port"] != "443") base += ":" + entry["https_port"].get<std::string>();
        base += entry["path"].get<std::string>();
        auto probe = Fetch(base + "/probe", set_->CaFile());
        EXPECT_EQ(probe->ResponseCode(), 404) << name << ": " << probe->Error();
        EXPECT_EQ(set_->Server(name).Requests("/probe").size(), 1u) << name;
    }
}

}  // namespace
}  // namespace Host::Testing::Services
