// The request helper against the loopback services: where the parameters go for each method, the
// client id and the one request id, the token refusals, and what its log line shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "host/base/Base64.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Platform::Android::VynNetwork;
using Vyn::Names;
using Vyn::SDKCore;
using Method = SDKCore::Method;

struct Answer {
    bool success = false;
    std::optional<std::string> message;
    std::optional<std::string> body;
};

class SDKCoreTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }
    // The address the last request handed to the Android network library.
    std::string LastUrl() {
        const auto texts = VynNetwork::Requests();
        return texts.empty() ? "" : nlohmann::json::parse(texts.back()).value("url", "");
    }
    // Sends and pumps until answered.
    Answer Send(const std::function<void(SDKCore::RequestCallBack)>& send) {
        std::optional<Answer> got;
        send([&](bool success, const auto& message, const auto& body) { got = Answer{success, message, body}; });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Answer{});
    }
    static std::shared_ptr<SDKCore::ParamMap> Params(std::initializer_list<std::pair<std::string, Host::Any>> list) {
        auto map = std::make_shared<SDKCore::ParamMap>();
        for (const auto& [key, value] : list) (*map)[key] = value;
        return map;
    }
};

// The query and the form each method gives, and the caller's "client_id" kept in its place.
TEST_F(SDKCoreTest, ParametersGoToTheQueryOrTheFormByMethod) {
    UseAppInfo();
    ASSERT_TRUE(StartNames().first);
    const std::string base = Server("auth2").Url();
    struct Case {
        const char* name;
        Method method;
        std::shared_ptr<SDKCore::ParamMap> params;
        std::string query;  // before "&vynReqId=", after the path
        std::vector<std::string> form;  // texts the (multipart) form body holds; none: no body
    } cases[] = {
        {"get, none", Method::Get, nullptr, "?client_id=g1:1.0", {}},
        {"get", Method::Get, Params({{"a", 1}, {"b", std::string("x")}}), "?a=1&b=x&client_id=g1:1.0", {}},
        {"delete", Method::Delete, Params({{"a", true}}), "?a=True&client_id=g1:1.0", {}},
        {"caller's client id", Method::Get, Params({{"client_id", std::string("old")}, {"a", 1}}),
         "?client_id=g1:1.0&a=1", {}},
        {"value that looks like more", Method::Get, Params({{"a", std::string("x&client_id=y")}}),
         "?a=x%26client_id%3dy&client_id=g1:1.0", {}},
        {"post", Method::Post, Params({{"a", 1}}), "?client_id=g1:1.0",
         {"name=\"a\"", "name=\"client_id\"", "g1:1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Server("auth2").Requests("/p").size();
        const Answer answer =
            Send([&](auto done) { SDKCore::VYNResuest(Names::ServerName::Auth, "/p", c.method, c.params, done); });
        EXPECT_FALSE(answer.success) << "the loopback service has no /p";
        const std::string url = LastUrl();
        const std::string prefix = base + "/p" + c.query + "&vynReqId=";
        ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
        EXPECT_EQ(url.size(), prefix.size() + 36) << url;
        const auto sent = Server("auth2").Requests("/p");
        ASSERT_EQ(sent.size(), before + 1);
        const auto handed = nlohmann::json::parse(VynNetwork::Requests().back());
        EXPECT_EQ(handed.contains("paramsBytesBase64"), !c.form.empty());
        const auto bytes = Host::Base64::Decode(handed.value("paramsBytesBase64", ""));
        const std::string body = bytes ? std::string(bytes->begin(), bytes->end()) : "";
        for (const std::string& text : c.form) EXPECT_NE(body.find(text), std::string::npos) << text;
        if (c.params) {
            EXPECT_EQ(*Host::As<std::string>(c.params->at("client_id")), "g1:1.0") << "changed in place";
        }
    }
    // The caller's value under "a" arrived as the one value it is.
    EXPECT_EQ(Server("auth2").Requests("/p").at(4).Query("a").value_or(""), "x&client_id=y");
}

TEST_F(SDKCoreTest, BeforeStartUpTheClientIdIsEmpty) {
    ASSERT_TRUE(StartNames().first);
    Send([](auto done) { SDKCore::VYNResuest(Names::ServerName::Auth, "/p", Method::Get, nullptr, done); });
    EXPECT_NE(LastUrl().find("/p?client_id=&vynReqId="), std::string::npos) << LastUrl();
}

TEST_F(SDKCoreTest, TokenFormsRefuseAtOnceWithoutATokenAndSendItAsBearer) {
    UseAppInfo();
    ASSERT_TRUE(StartNames().first);
    struct Case {
        const char* text;
        void (*send)(SDKCore::RequestCallBack);
    } cases[] = {
        {"error : Authorization V3SDKManager.Instance.AccountToken is null!",
         [](SDKCore::RequestCallBack done) {
             SDKCore::VYNAccountRequest(Names::ServerName::Auth, "/p", Method::Get, nullptr, std::move(done));
         }},
        {"error : Authorization GlobalUtil.sCharacterJwtToken is null! ",
         [](SDKCore::RequestCallBack done) {
             SDKCore::VYNCharacterRequest(Names::ServerName::Auth, "/p", Method::Get, nullptr, std::move(done));
         }},
        {"error : Authorization GlobalUtil.sCharacterJwtToken is null! ",
         [](SDKCore::RequestCallBack done) {
             SDKCore::Request(Names::ServerName::Auth, "/p", Method::Get, nullptr, std::move(done));
         }},
    };
    const std::size_t sentBefore = VynNetwork::Requests().size();
    for (const auto& c : cases) {
        std::optional<Answer> got;
        c.send([&](bool success, const auto& message, const auto& body) { got = Answer{success, message, body}; });
        ASSERT_TRUE(got) << "answered before returning: " << c.text;
        EXPECT_FALSE(got->success);
        EXPECT_EQ(got->message.value_or(""), c.text);
        EXPECT_FALSE(got->body);
    }
    EXPECT_EQ(VynNetwork::Requests().size(), sentBefore);
    EXPECT_TRUE(Server("auth2").Requests("/p").empty());

    Vyn::V3SDKManager::Instance()->AuthResultInfo().jwt = "account-token";
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("character-token");
    Send([](auto done) { SDKCore::VYNAccountRequest(Names::ServerName::Auth, "/p", Method::Get, nullptr, done); });
    Send([](auto done) { SDKCore::VYNCharacterRequest(Names::ServerName::Auth, "/p", Method::Post, nullptr, done); });
    const auto sent = Server("auth2").Requests("/p");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Header("Authorization").value_or(""), "Bearer account-token");
    EXPECT_EQ(sent[1].Header("Authorization").value_or(""), "Bearer character-token");
}

TEST_F(SDKCoreTest, OneRequestIdOnEveryAddressUnlessSwitchedOff) {
    UseAppInfo();
    const std::string url = Server("cdn").Url("/.well-known/ok.txt");
    // The address followed by exactly one request id.
    const auto oneId = [&](const std::string& sent) {
        const std::string prefix = url + "?vynReqId=";
        return sent.rfind(prefix, 0) == 0 && sent.size() == prefix.size() + 36 &&
               sent.find("vynReqId", prefix.size()) == std::string::npos;
    };
    Answer got = Send([&](auto done) { SDKCore::Get(url, Names::ServerName::Name, done); });
    EXPECT_TRUE(got.success);
    EXPECT_EQ(got.body.value_or(""), "ok");
    EXPECT_TRUE(oneId(LastUrl())) << LastUrl();
    Send([&](auto done) { SDKCore::Post(url + "?vynReqId=mine", Names::ServerName::Name, SDKCore::Headers{}, done); });
    EXPECT_EQ(LastUrl(), url + "?vynReqId=mine");

    for (const bool needReqId : {true, false}) {
        std::optional<std::optional<Host::Bytes>> data;
        SDKCore::GetWithDownloadData(
            url, [&](bool, const auto&, const auto& bytes) { data = bytes; }, {}, {}, {}, needReqId);
        ASSERT_TRUE(PumpUntil([&] { return data.has_value(); }));
        EXPECT_EQ(*data, Host::Bytes({'o', 'k'}));
        EXPECT_EQ(oneId(LastUrl()), needReqId) << LastUrl();
        if (!needReqId) {
            EXPECT_EQ(LastUrl(), url);
        }
    }
    EXPECT_EQ(SDKCore::ProcessUrl(std::nullopt, true), std::nullopt);
}

TEST_F(SDKCoreTest, TheLogLineMasksTokensInTheAddress) {
    UseAppInfo();
    ASSERT_TRUE(StartNames().first);
    Send([](auto done) {
        SDKCore::VYNResuest(Names::ServerName::Auth, "/p", Method::Get, Params({{"access_token", std::string("s3cr3t")}}),
                            done);
    });
    EXPECT_TRUE(logs().Contains("User new network lib.Get " + Server("auth2").Url("/p?access_token=***")));
    EXPECT_FALSE(logs().Contains("s3cr3t"));
}

}  // namespace
