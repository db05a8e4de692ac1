// The request tests: the transport's host (NetworkFixture) with the whole loopback services set
// over plain HTTP (which the client is told it may use), the name service told where the set's
// services are, and the start-up arguments "g1" / "1.0" when a test asks for them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/testing/services/ServiceSet.h"
#include "services/Runtime/Endpoints/PlainHttp.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/tests/NetworkFixture.h"

namespace Vyn::Testing {

class RequestsFixture : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        Host::Testing::Services::ServiceSetSettings settings;
        settings.tls = false;
        settings.signingKey = "test-signing-key";
        settings.runFolder = TempDir();
        set_ = std::make_unique<Host::Testing::Services::ServiceSet>(settings);
        std::string error;
        ASSERT_TRUE(set_->Start(error)) << error;
        // The set's addresses are plain http, as a deployment that allows it names them.
        PlainHttp::Allow(true);
    }
    void TearDown() override {
        set_->Stop();
        NetworkFixture::TearDown();
    }

    void UseAppInfo() { SDKAppInfo::Use({"g1", "1.0"}); }
    Host::Testing::Services::ServiceServer& Server(const std::string& name) { return set_->Server(name); }
    std::string NamesAddress() { return Server("names").Url(); }

    // Runs the name service's start against the loopback name service; its answer.
    std::pair<bool, std::string> StartNames(Names::Env env = Names::Env::gold) {
        std::optional<std::pair<bool, std::string>> got;
        Names::SharedInstance().Init(
            "g1", "1.0", env, [&](bool success, const std::string& message) { got.emplace(success, message); },
            NamesAddress(), false);
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(std::pair<bool, std::string>{false, "no answer"});
    }

    std::unique_ptr<Host::Testing::Services::ServiceSet> set_;
};

}  // namespace Vyn::Testing
