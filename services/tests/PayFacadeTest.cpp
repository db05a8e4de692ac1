// The payment facade's door: the channel registry, Init with its registry check, throttle and
// answers from other threads, the pay configuration, and the pay-service requests as the loopback
// pay service sees them.
#include <gtest/gtest.h>

#include <thread>

#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/PayFixture.h"

namespace {

using Vyn::PayConfig;
using Vyn::SDKPayV3;
using Vyn::SDKPayV3ErrorCode;
using Vyn::SDKPayV3Proxy;
using Vyn::Testing::TestPayChannel;

class PayFacadeTest : public Vyn::Testing::PayFixture {
protected:
    // Records Init's answers as "code|message|data", noting whether each came on the main thread.
    SDKPayV3::GeneralCallback Record() {
        return [this](SDKPayV3ErrorCode code, const std::string& message, Host::Any data) {
            const auto* text = Host::As<std::string>(data);
            onMainThread.push_back(Vyn::VynThreadMgr::IsMainThread());
            got.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message, text ? *text : "?"));
        };
    }
    std::vector<std::string> Take() { return std::exchange(got, {}); }

    std::vector<std::string> got;
    std::vector<bool> onMainThread;
};

TEST_F(PayFacadeTest, TheRegistryKeepsTheFirstChannelOfAProvider) {
    EXPECT_FALSE(SDKPayV3Proxy::Register(std::make_shared<TestPayChannel>(kProvider)));
    EXPECT_FALSE(SDKPayV3Proxy::Register(nullptr));
    EXPECT_EQ(SDKPayV3Proxy::P(std::string(kProvider)), channel);
    EXPECT_EQ(SDKPayV3Proxy::P(std::nullopt), nullptr);
    EXPECT_EQ(SDKPayV3Proxy::P(std::string("nobody")), nullptr);
    EXPECT_TRUE(logs().Contains("A pay channel for provider brask-test-pay is registered already"));
}

TEST_F(PayFacadeTest, InitChecksTheRegistryBeforeTheThrottleAndThrottlesForThreeHundredMilliseconds) {
    // Unknown: refused at once both times, never throttled.
    SDKPayV3::Init("g1", "nobody", "c1", Record());
    SDKPayV3::Init("g1", "nobody", "c1", Record());
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"11|Provider :nobody not support!|", "11|Provider :nobody not support!|"}));
    EXPECT_TRUE(
        logs().Contains("action=SDK_Pay_V3_Init, msg=PAY_CP_CHANNEL_NOT_EXIST, ext=p:Provider :nobody not "
                        "support!,ep:nobody"));

    SDKPayV3::Init("g1", kProvider, "c1", Record());
    Step(1, 0.2f);
    SDKPayV3::Init("g1", kProvider, "c1", Record());
    EXPECT_EQ(Take(), (std::vector<std::string>{"12|current api request is in progress|"}));
    EXPECT_EQ(channel->Calls().size(), 1u);
    EXPECT_TRUE(logs().Contains("Fail init vyn pay v3 while api invoked too quick.provider=brask-test-pay"));
    Step(1, 0.11f);  // 310 ms after the accepted call
    SDKPayV3::Init("g2", kProvider, "c2", Record());
    EXPECT_EQ(channel->Calls().size(), 2u);
    EXPECT_TRUE(Take().empty());  // this channel never answers
    EXPECT_EQ(SDKPayV3::SharedManager().ClientID(), "g2");
    EXPECT_EQ(SDKPayV3::SharedManager().CharacterID(), "c2");
}

TEST_F(PayFacadeTest, AChannelsAnswerFromAnotherThreadReachesTheAppAtThePumpAndOnlyFailuresAreReported) {
    Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
    struct Case {
        SDKPayV3ErrorCode code;
        bool reported;
    };
    for (const Case c :
         {Case{SDKPayV3ErrorCode::IAS_SUCCESS, false}, Case{SDKPayV3ErrorCode::IAS_ERROR_GOOGLE_SDK_ERROR, true}}) {
        const std::string name = Host::ToString(c.code);
        SCOPED_TRACE(name);
        logs().Clear();
        Step(1, 1.0f);
        channel->onInit = [&](SDKPayV3Proxy::InitCallBack callBack) {
            std::thread([&] { callBack(c.code, "m", std::string("d")); }).join();
        };
        SDKPayV3::Init("g1", kProvider, "c1", Record());
        EXPECT_TRUE(got.empty());  // queued, not answered yet
        Vyn::VynThreadMgr::FixedUpdate();
        EXPECT_EQ(Take(), (std::vector<std::string>{std::to_string(static_cast<int>(c.code)) + "|m|d"}));
        EXPECT_EQ(std::exchange(onMainThread, {}), std::vector<bool>{true});
        EXPECT_TRUE(
            logs().Contains("Finish init vyn pay v3.success=" + name + " message=m provider=brask-test-pay data=d"));
        EXPECT_TRUE(logs().Contains("action=cp_pay_init_callback, msg=success: " + name + ", message: m, data: d"));
        EXPECT_EQ(logs().Contains("Upload log to server. action:channel_pay_init, code:" + name +
                                  ", msg:msg=message:m, data:d data=d"),
                  c.reported);
        EXPECT_EQ(logs().Contains("action=SDK_Pay_V3_Init_Callback, msg=channel init fail:" + name + " msg=m data=d"),
                  c.reported);
    }
}

TEST_F(PayFacadeTest, TheConfigurationStaysThroughAnInitWithoutOneAndKeepsItsSecretsOutOfTexts) {
    PayConfig config;
    config.SetPayEnv(PayConfig::PayEnv::PaypalEnvSandbox);
    config.AliPayAppId = "ali-1";
    config.AliPayPrivateKey = "ali-private-key";
    config.PaypalClientId = "pp-1";
    config.PaypalSecret = "pp-secret";
    config.WechatAppId = "wx-1";
    config.CatapplutPublicKey = "cat-public-key";
    EXPECT_EQ(config.ToString(),
              "PayEnvironment: sandbox, AliPayAppId: ali-1, PaypalClientId: pp-1, WechatAppId: wx-1");

    std::vector<std::string> seen;  // what the channel finds in force
    channel->onInit = [&](SDKPayV3Proxy::InitCallBack) {
        const auto current = SDKPayV3::CurrentPayConfig();
        seen.push_back(current ? current->PaypalClientId : "none");
    };
    SDKPayV3::Init("g1", kProvider, "c1", Record(), &config);
    config.PaypalClientId = "changed after";  // a copy is in force
    Step(1, 0.31f);
    SDKPayV3::Init("g1", kProvider, "c1", Record());
    Step(1, 0.31f);
    SDKPayV3::Init("g1", kProvider, "c1", Record(), static_cast<const PayConfig*>(nullptr));
    EXPECT_EQ(seen, (std::vector<std::string>{"pp-1", "pp-1", "none"}));
    EXPECT_TRUE(
        logs().Contains("Prepare init vyn pay v3.provider=brask-test-pay c1 clientID: g1, provider: "
                        "brask-test-pay, characterID: c1, iosProvider:, PayEnvironment: sandbox, "
                        "AliPayAppId: ali-1, PaypalClientId: pp-1, WechatAppId: wx-1"));
    // "ios" stays "ios" with this system's hook, and shows behind its label.
    SDKPayV3::Init("g1", "ios", "c1", Record());
    EXPECT_TRUE(logs().Contains("provider: ios, characterID: c1, iosProvider:ios"));
    for (const char* secret : {"ali-private-key", "pp-secret", "cat-public-key"}) EXPECT_FALSE(logs().Contains(secret));
    // The web payments' return address is the pay pages' service as the name service gives it now.
    EXPECT_EQ(PayConfig::PayH5ReturnUrl(), Server("pay2h5").Url());
}

TEST_F(PayFacadeTest, RequestsCarryTheCharacterTokenTheClientIdInPlaceAndOneRequestId) {
    LogInCharacter();
    auto params = std::make_shared<SDKPayV3::Params>();
    (*params)["provider"] = std::string("gplay");
    (*params)["client_id"] = std::string("given");
    (*params)["user_id"] = std::string("u 1&2");
    Answer list, upload, info;
    SDKPayV3::Get("/buylist", params, list.Record());
    auto form = std::make_shared<SDKPayV3::Params>();
    (*form)["provider"] = std::string("gplay");
    (*form)["exception_payload"] = std::string("{\"order_id\":\"o1\"}");
    auto headers = std::make_shared<SDKPayV3::Params>();
    (*headers)["X-Brask-Extra"] = std::string("1");
    SDKPayV3::Post("/order/exception/upload", form, upload.Record(), headers);
    SDKPayV3::GetServerInfo(info.Record());
    ASSERT_TRUE(PumpUntil([&] { return list.text && upload.text && info.text; }));
    EXPECT_EQ(*list.text, R"(True|OK|{"buy_list":[],"subscription_buy_list":[]})");
    EXPECT_EQ(*upload.text, R"(True|OK|{"success":true})");
    EXPECT_EQ(*info.text, R"(True|OK|{"service":"pay","version":"1"})");

    const auto get = Pay().Requests("/buylist").at(0);
    EXPECT_EQ(get.Header("Authorization"), std::string("Bearer ") + kCharacterToken);
    std::vector<std::string> names;
    for (const auto& [name, value] : get.query) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"provider", "client_id", "user_id", "vynReqId"}));
    EXPECT_EQ(get.Query("client_id"), "g1:1.0");
    EXPECT_EQ(get.Query("user_id"), "u 1&2");

    const auto post = Pay().Requests("/order/exception/upload").at(0);
    names.clear();
    for (const auto& [name, value] : post.query) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"client_id", "vynReqId"}));
    EXPECT_EQ(post.Query("client_id"), "g1:1.0");
    EXPECT_EQ(Host::Testing::Services::FieldValue(post.form, "exception_payload"), "{\"order_id\":\"o1\"}");
    EXPECT_EQ(Host::Testing::Services::FieldValue(post.form, "client_id"), "g1:1.0");
    EXPECT_EQ(post.Header("X-Brask-Extra"), "1");
    EXPECT_EQ(post.Header("Authorization"), std::string("Bearer ") + kCharacterToken);

    SDKPayV3::RequestLog(nullptr);  // its reply is dropped: the loopback refuses the empty form
    ASSERT_TRUE(Pay().WaitForRequests(4, std::chrono::seconds(30)));
    EXPECT_EQ(Pay().Requests("/order/payment/state/upload").size(), 1u);
}

TEST_F(PayFacadeTest, WithoutACharacterTokenARequestIsRefusedAtOnceAndNothingIsSent) {
    Answer info;
    SDKPayV3::GetServerInfo(info.Record());
    ASSERT_TRUE(info.text);
    EXPECT_EQ(*info.text, "False|error : Authorization GlobalUtil.sCharacterJwtToken is null! |null");
    // A token the gateway never issued is refused by the pay service.
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("forged");
    Answer status;
    SDKPayV3::GetServerStatus(status.Record());
    ASSERT_TRUE(PumpUntil([&] { return status.text.has_value(); }));
    EXPECT_TRUE(status.text->starts_with("False|")) << *status.text;
    EXPECT_EQ(Pay().Requests().size(), 1u);
}

}  // namespace
