// Requests through the Android network library, against its stand-in and a loopback service: the
// headers and request id added, the request JSON, the answers and where they arrive, and the
// failures answered at once.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/base/Base64.h"
#include "platform/android/Bridge.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Network/Http/VynHttpManager.h"
#include "services/Runtime/Network/Http/VynHttpRequest.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/NetworkFixture.h"

namespace {

using namespace Vyn::Network::Http;
using Platform::Android::VynNetwork;
using Vyn::SDKCore;
using Response = std::shared_ptr<VynHttpResponse>;

class VynHttpManagerTest : public Vyn::Testing::NetworkFixture {
protected:
    // Sends and pumps until the callback ran; the answer, and whether it ran on the main thread.
    Response Roundtrip(const std::string& url, SDKCore::Method method, Host::Any headers, Host::Any params) {
        std::optional<Response> got;
        const bool handed = VynHttpManager::Instance().VynRequest(
            url, method, std::move(headers), std::move(params),
            [&](Response r) {
                EXPECT_TRUE(Host::Threads::IsMainThread());
                got = std::move(r);
            },
            {}, {}, "api", true);
        EXPECT_TRUE(handed);
        EXPECT_FALSE(got) << "answered before a pump";
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(nullptr);
    }
    nlohmann::json LastRequestJson() {
        const auto texts = VynNetwork::Requests();
        return texts.empty() ? nlohmann::json() : nlohmann::json::parse(texts.back());
    }
};

TEST_F(VynHttpManagerTest, CommonHeadersFillGapsAndTheAnswerArrivesAtAPump) {
    Vyn::SDKAuth::SetSDKAuthInitialedParameter(
        Vyn::Login::Platform::Phone, std::make_shared<Vyn::SDKAuthInitparameter>(Vyn::SDKAuthInitparameter{"udid-7"}));
    const std::map<std::string, std::string> mine = {{"User-Agent", "mine"}, {"Authorization", "Bearer t"}};
    Reply([](const auto&) { return Host::Testing::Services::Reply{201, "pong", "text/plain"}; });
    const Response answer = Roundtrip(server_.Url("/v1/ping"), SDKCore::Method::Get, mine, {});
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Succeed);
    EXPECT_EQ(answer->HttpCode, 201);
    EXPECT_EQ(answer->Message.value_or(""), "Created");
    EXPECT_EQ(answer->GetDataAsText().value_or(""), "pong");
    ASSERT_TRUE(answer->GetHeadersList());
    EXPECT_EQ(answer->GetHeadersList()->at("Content-Type"), std::vector<std::string>{"text/plain"});
    EXPECT_EQ(mine.size(), 2u) << "a map of texts is copied";

    const auto got = server_.Requests("/v1/ping").at(0);
    EXPECT_EQ(got.Header("User-Agent").value_or(""), "mine");
    EXPECT_EQ(got.Header("Authorization").value_or(""), "Bearer t");
    EXPECT_EQ(got.Header("udid").value_or(""), "udid-7");
    EXPECT_EQ(got.Header("VYN-Platform-Name").value_or(""), "ANDROID");
    EXPECT_EQ(got.Header("VYN-Device-VpnStatus").value_or(""), "Unknown");
    EXPECT_EQ(got.Query("vynReqId").value_or("").size(), 36u);

    // A map of objects gains the common headers in place, in their order, behind the caller's.
    auto objects = std::make_shared<ObjectMap>();
    (*objects)["Device-Id"] = std::string("dev-1");
    VynHttpManager::InflateCommonHeaders(objects);
    std::vector<std::string> names;
    for (const auto& [name, value] : *objects) names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Device-Id", "User-Agent", "udid", "Bundle-Id", "VYN-App-Version",
                                        "VYN-OS-Version", "VYN-Country-Code", "VYN-Language-Code", "VYN-Device-Model",
                                        "VYN-Operating-System", "VYN-Platform-Name", "VYN-Device-VpnStatus"}));
    EXPECT_EQ(*Host::As<std::string>(objects->at("Device-Id")), "dev-1");
    EXPECT_EQ(*Host::As<std::string>(objects->at("User-Agent")), "VYNNetwork/5.8.7-1 (Android)");
}

TEST_F(VynHttpManagerTest, OneRequestIdUnlessTheUrlHoldsOne) {
    struct Case {
        std::string url;
        bool needReqId;
        std::string prefix;  // of the result; "" means unchanged
    } cases[] = {
        {"https://h/p", true, "https://h/p?vynReqId="},
        {"https://h/p?a=1", true, "https://h/p?a=1&vynReqId="},
        {"https://h/p?next=vynReqId", true, ""},
        {"https://h/p", false, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        const std::string url = VynHttpManager::InflateCommonUrlParams(c.url, c.needReqId);
        if (c.prefix.empty()) {
            EXPECT_EQ(url, c.url);
            continue;
        }
        ASSERT_EQ(url.rfind(c.prefix, 0), 0u) << url;
        const std::string id = url.substr(c.prefix.size());
        ASSERT_EQ(id.size(), 36u) << url;
        for (std::size_t i = 0; i < id.size(); ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23)
                EXPECT_EQ(id[i], '-') << id;
            else
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i])) && !std::isupper(id[i])) << id;
        }
    }
}

TEST_F(VynHttpManagerTest, TheRequestJsonCarriesTheBodyInBase64AndOneTextPerHeader) {
    auto headers = std::make_shared<ObjectMap>();
    (*headers)["List"] = std::vector<std::string>{"first", "second"};
    (*headers)["Empty"] = std::vector<std::string>{};
    (*headers)["None"] = Host::Any();
    struct Case {
        const char* name;
        Host::Any params;
        std::optional<std::string> body;  // the decoded "paramsBytesBase64"; none: no key
    } cases[] = {
        {"none", {}, std::nullopt},
        {"empty bytes", Host::Bytes{}, ""},
        {"bytes", Host::Bytes{0, 1, 0xff}, std::string("\x00\x01\xff", 3)},
        {"other value", 42, "42"},
    };
    for (const auto& c : cases) {
        VynHttpManager::Instance().Request(server_.Url("/b"), SDKCore::Method::Put, headers, c.params, {}, {}, {},
                                           "api");
        const auto sent = LastRequestJson();
        std::vector<std::string> keys;
        for (const auto& [key, value] : sent.items()) keys.push_back(key);
        if (!c.body) {
            EXPECT_FALSE(sent.contains("paramsBytesBase64")) << c.name;
            continue;
        }
        const auto decoded = Host::Base64::Decode(sent["paramsBytesBase64"].get<std::string>());
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.body) << c.name;
        EXPECT_EQ(sent["method"], "Put");
        EXPECT_EQ(sent["headers"], (nlohmann::json{{"List", "first"}, {"Empty", ""}, {"None", ""}})) << c.name;
    }
    // A text goes as it is, without encoding; keys in the order url, method, body, headers.
    VynHttpManager::Instance().Request(server_.Url("/b"), SDKCore::Method::Post, nullptr, std::string("raw"), {}, {},
                                       {}, "api");
    EXPECT_EQ(VynNetwork::Requests().back(),
              R"({"url":")" + server_.Url("/b") + R"(","method":"Post","paramsBytesBase64":"raw","headers":{}})");
}

TEST_F(VynHttpManagerTest, FormsGoAsMultipartOrUrlEncodedWithTheirContentType) {
    const StringMap fields = {{"a", "1"}, {"b", "x y"}};
    Response answer = Roundtrip(server_.Url("/put"), SDKCore::Method::Put, {}, fields);
    ASSERT_TRUE(answer && answer->Succeed);
    auto got = server_.Requests("/put").at(0);
    EXPECT_EQ(got.body, "a=1&b=x%20y");
    EXPECT_EQ(got.Header("Content-Type").value_or(""), "application/x-www-form-urlencoded");

    answer = Roundtrip(server_.Url("/post"), SDKCore::Method::Post, {}, fields);
    ASSERT_TRUE(answer && answer->Succeed);
    got = server_.Requests("/post").at(0);
    EXPECT_EQ(got.Header("Content-Type").value_or("").rfind("multipart/form-data; boundary=VYN_HTTPMultiPartForm_", 0),
              0u);
    const auto sent = Host::Base64::Decode(LastRequestJson()["paramsBytesBase64"].get<std::string>());
    ASSERT_TRUE(sent);
    const std::string body(sent->begin(), sent->end());
    EXPECT_NE(body.find("name=\"b\"\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 3\r\n\r\nx y\r\n"),
              std::string::npos)
        << body;
}

TEST_F(VynHttpManagerTest, AnswersAtOnceForBadHeadersAnotherPlatformAndAMissingClass) {
    std::optional<Response> got;
    const auto keep = [&](Response r) { got = std::move(r); };
    EXPECT_FALSE(VynHttpManager::Instance().VynRequest(server_.Url("/x"), SDKCore::Method::Get, 42, {}, keep, {}, {},
                                                       "api", true));
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->Message.value_or(""),
              "Type of headers NOT support,Please invoke with Dictionary<string, object> type");

    Platform::Android::Bridge::SetMissing(Platform::Android::kVynNetworkClass);
    got.reset();
    EXPECT_TRUE(VynHttpManager::Instance().VynRequest(server_.Url("/x"), SDKCore::Method::Get, {}, {}, keep, {}, {},
                                                      "api", true));
    ASSERT_TRUE(got && *got);
    EXPECT_FALSE((*got)->Succeed);
    EXPECT_EQ((*got)->HttpCode, 0);
    EXPECT_NE((*got)->Message->find("missing"), std::string::npos);
    Platform::Android::Bridge::SetMissing(Platform::Android::kVynNetworkClass, false);

    Host::Platform::SetKind(Host::PlatformKind::LinuxDesktop);
    got.reset();
    VynHttpManager::Instance().VynRequest(server_.Url("/x"), SDKCore::Method::Get, {}, {}, keep, {}, {}, "api", true);
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->Message.value_or(""), "Http not SUPPORT current platform");
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(VynHttpManagerTest, APoolThreadsRequestIsSentAtThePumpAndAFailureThereIsAnsweredOnce) {
    Platform::Android::Bridge::Throw(Platform::Android::kVynNetworkClass, "vynRequestTextHttp",
                                     "java.lang.IllegalStateException", "no network");
    // On the main thread the failing send is answered inside the call.
    std::vector<Response> got;
    const auto keep = [&](Response r) { got.push_back(std::move(r)); };
    EXPECT_FALSE(VynHttpManager::Instance().VynRequest(server_.Url("/x"), SDKCore::Method::Get, {}, {}, keep, {}, {},
                                                       "api", true));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->Message->rfind("Exception request android network http.e=", 0), 0u);
    EXPECT_NE(got[0]->Message->find("no network"), std::string::npos);

    // From another thread it waits for the pump, and is answered there once.
    got.clear();
    std::atomic<int> answers{0};
    std::async(std::launch::async, [&] {
        EXPECT_TRUE(VynHttpManager::Instance().VynRequest(
            server_.Url("/x"), SDKCore::Method::Get, {}, {},
            [&](Response r) {
                ++answers;
                got.push_back(std::move(r));
            },
            {}, {}, "api", true));
    }).get();
    EXPECT_EQ(Platform::Android::Bridge::CallCount(Platform::Android::kVynNetworkClass, "vynRequestTextHttp"), 1);
    Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_EQ(Platform::Android::Bridge::CallCount(Platform::Android::kVynNetworkClass, "vynRequestTextHttp"), 2);
    for (int i = 0; i < 3; ++i) Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_EQ(answers.load(), 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->Message->rfind("Exception request android network http.e=", 0), 0u);

    // Without the failure, a pool thread's request also reaches the service after the pump.
    Platform::Android::Bridge::Unscript(Platform::Android::kVynNetworkClass, "vynRequestTextHttp");
    std::optional<Response> ok;
    std::async(std::launch::async, [&] {
        VynHttpManager::Instance().VynRequest(
            server_.Url("/pool"), SDKCore::Method::Get, {}, {}, [&](Response r) { ok = std::move(r); }, {}, {}, "api",
            true);
    }).get();
    ASSERT_TRUE(PumpUntil([&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok);
    EXPECT_TRUE((*ok)->Succeed);
}

TEST_F(VynHttpManagerTest, TheStandInReportsStatusesAndFailuresAsTheReplyJson) {
    Reply([](const auto& request) {
        if (request.path == "/missing") return Host::Testing::Services::Reply{404, "nope", "text/plain"};
        return Host::Testing::Services::Reply{200, std::string(4096, 'z'), "text/plain"};
    });
    Response answer = Roundtrip(server_.Url("/missing"), SDKCore::Method::Get, {}, {});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->Succeed);
    EXPECT_EQ(answer->HttpCode, 404);
    EXPECT_EQ(answer->Message.value_or(""), "Not Found");
    EXPECT_EQ(answer->GetDataAsText().value_or(""), "nope");

    // A body over the cap, an untrusted certificate and a closed port: no response, code 0.
    VynNetwork::Configure([](auto& s) { s.maxBodyBytes = 100; });
    answer = Roundtrip(server_.Url("/big"), SDKCore::Method::Get, {}, {});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->Succeed);
    EXPECT_EQ(answer->HttpCode, 0);
    EXPECT_NE(answer->Message->find("larger than 100 bytes"), std::string::npos) << *answer->Message;

    VynNetwork::Configure([](auto& s) { s = {}; });
    answer = Roundtrip(server_.Url("/big"), SDKCore::Method::Get, {}, {});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->Succeed);
    EXPECT_EQ(answer->HttpCode, 0);
    EXPECT_FALSE(answer->Message.value_or("").empty());

    answer = Roundtrip("http://127.0.0.1:1/closed", SDKCore::Method::Get, {}, {});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->Succeed);
    EXPECT_EQ(answer->HttpCode, 0);
}

TEST_F(VynHttpManagerTest, ProgressComesFromTheAndroidThread) {
    Reply([](const auto&) {
        return Host::Testing::Services::Reply{200, std::string(200000, 'p'), "application/octet-stream"};
    });
    std::atomic<std::int64_t> last{0};
    std::atomic<int> offAndroid{0};
    std::optional<Response> got;
    VynHttpManager::Instance().VynRequest(
        server_.Url("/p"), SDKCore::Method::Get, {}, {}, [&](Response r) { got = std::move(r); }, {},
        [&](std::int64_t done, std::int64_t, Host::Any) {
            if (Host::Threads::CurrentId() != Platform::Android::AndroidThread::Id()) ++offAndroid;
            last = done;
        },
        "api", true);
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_EQ(last.load(), 200000);
    EXPECT_EQ(offAndroid.load(), 0);
}

TEST_F(VynHttpManagerTest, RepliesAreReadFieldByFieldAndBadOnesGiveNoResponse) {
    EXPECT_EQ(VynHttpManager::ParseResponse(""), nullptr);
    EXPECT_EQ(VynHttpManager::ParseResponse("[1]"), nullptr);
    EXPECT_EQ(VynHttpManager::ParseResponse("{broken"), nullptr);

    const auto empty = VynHttpManager::ParseResponse("{}");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Succeed);
    EXPECT_EQ(empty->HttpCode, 0);
    EXPECT_FALSE(empty->Message);
    EXPECT_FALSE(empty->GetHeaders());

    const auto texts = VynHttpManager::ParseResponse(
        R"({"success":"TRUE","httpCode":"404","message":7,"data":"","responseHeaders":"x"})");
    ASSERT_TRUE(texts);
    EXPECT_TRUE(texts->Succeed);
    EXPECT_EQ(texts->HttpCode, 404);
    EXPECT_EQ(texts->Message.value_or(""), "7");
    EXPECT_FALSE(texts->GetDataAsText());
    EXPECT_FALSE(texts->GetHeaders());

    Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    const auto bad = VynHttpManager::ParseResponse(R"({"success":true,"data":"no base64!"})");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->Data);
    EXPECT_TRUE(logs().Contains("Exception decode http response base64 bytes.e="));
}

TEST_F(VynHttpManagerTest, LogLinesShowNoCredentials) {
    Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    VynHttpManager::Instance().Request(server_.Url("/x?a=1&access_token=s3cret&sign=abc"), SDKCore::Method::Get,
                                       nullptr, {}, {}, {}, {}, "api");
    EXPECT_TRUE(
        logs().Contains("Use android network http request.Get " + server_.Url("/x?a=1&access_token=***&sign=abc")));
    EXPECT_FALSE(logs().Contains("s3cret"));

    VynHttpRequest request;
    ObjectMap target = {{"Authorization", std::string("Bearer s3cret")}, {"Cookie", std::string("id=s3cret")}};
    request.LoadHeaders(&target);
    EXPECT_TRUE(logs().Contains("{Authorization: ***, Cookie: ***} headers=null"));
    EXPECT_FALSE(logs().Contains("s3cret"));
}

}  // namespace
