// The network library's stand-in: requests it cannot send are answered at once, through the
// response listener on the Android thread, with the reply JSON of a failure.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <nlohmann/json.hpp>

#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynNetwork.h"

namespace {

using namespace Platform::Android;

class VynNetworkTest : public Host::Testing::HostFixture {
protected:
    // The listener's reply, once the Android thread has run.
    nlohmann::json Send(const std::string& request) {
        auto listener = std::make_shared<JavaProxy>(kVynHttpTextResponse);
        std::string reply;
        listener->On("onHttpTextResponse", [&](const std::vector<Value>& args) -> Value {
            reply = std::get<std::string>(args.at(0));
            return {};
        });
        JavaObject manager(kVynNetworkClass);
        EXPECT_FALSE(manager.Call<bool>("vynRequestTextHttp", request, ProxyRef(listener), nullptr, nullptr));
        AndroidThread::WaitUntilIdle();
        return nlohmann::json::parse(reply, nullptr, false);
    }
    StandInScope scope_;
};

TEST_F(VynNetworkTest, RequestsItCannotSendAreAnsweredAsFailures) {
    struct Case {
        std::string request;
        std::string message;
    } cases[] = {
        {"", "Bad request: the request is not a JSON object"},
        {R"({"method":"Get"})", "Bad request: the request has no url"},
        {R"({"url":"https://h/","method":"TCP"})", "Bad request: unsupported method TCP"},
        {R"({"url":"https://h/","method":"Post","paramsBytesBase64":"%%%"})",
         "Bad request: paramsBytesBase64 is not Base64"},
        {R"({"url":"https://h/","method":"Get","headers":{"A":1}})", "Bad request: the header A is not a text"},
    };
    for (const auto& c : cases) {
        const auto reply = Send(c.request);
        EXPECT_EQ(reply, (nlohmann::json{{"success", false}, {"httpCode", 0}, {"message", c.message}})) << c.request;
    }
    EXPECT_EQ(VynNetwork::Requests().size(), std::size(cases));
    EXPECT_EQ(VynNetwork::Settings().timeoutSeconds, 30);

    // The host's HTTP client is driven from the main thread only.
    JavaObject manager(kVynNetworkClass);
    auto listener = std::make_shared<JavaProxy>(kVynHttpTextResponse);
    std::promise<std::string> reply;
    listener->On("onHttpTextResponse", [&](const std::vector<Value>& args) -> Value {
        reply.set_value(std::get<std::string>(args.at(0)));
        return {};
    });
    std::async(std::launch::async, [&] {
        manager.Call<bool>("vynRequestTextHttp", std::string(R"({"url":"https://h/","method":"Get"})"),
                           ProxyRef(listener), nullptr, nullptr);
    }).get();
    EXPECT_NE(reply.get_future().get().find("off the main thread"), std::string::npos);
}

}  // namespace
