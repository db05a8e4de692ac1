// The global channel's Google pay against the channel stand-in and the loopback pay service: the
// provider hooks, init, product details, purchases and the cancel of a failed one, and the
// invoker through which the Android side reads configuration, has purchases verified and uploads.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Channel/VynProductList.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Pay/GoogleChannelPay.h"
#include "services/Runtime/Pay/NativeInvoker.h"
#include "services/tests/PayFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Host::Testing::Services::PayAnswer;
using Platform::Android::Bridge;
using Platform::Android::Invocation;
using Platform::Android::JavaObject;
using Platform::Android::StandInClass;
using Platform::Android::Type;
using Platform::Android::Value;
using Platform::Android::VynChannel;
using Vyn::GoogleChannelPay;
using Vyn::SDKPayV3ErrorCode;

constexpr const char* kCallbackClass = "com.brask.test.VerifyCallback";

class GoogleChannelPayTest : public Vyn::Testing::PayFixture {
protected:
    void SetUp() override {
        PayFixture::SetUp();
        LogInCharacter();
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
        if (WithGlobalSdk()) VynChannel::InstallGlobalSdk();
        VynChannel::Configure([](Platform::Android::VynChannelSettings& s) { s.initCode = 2000; });
        GoogleChannelPay::BootstrapInit();
        pay_ = std::dynamic_pointer_cast<GoogleChannelPay>(Vyn::SDKPayV3Proxy::P(std::string("googleChannelPay")));
        ASSERT_TRUE(pay_);
        // The Android object the invoker's verification answers through.
        StandInClass callback(kCallbackClass);
        callback.Method("onSdkFinish", {Type::Int, Type::String, Type::String}, Type::Void,
                        [this](const Invocation& call) -> Value {
                            std::lock_guard lock(mutex_);
                            verified_.push_back(Host::Format("{0}|{1}|{2}", call.Arg<std::int32_t>(0),
                                                             call.Arg<std::string>(1), call.Arg<std::string>(2)));
                            return {};
                        });
        Bridge::Register(callback);
    }

    // A build without the global channel's Android class.
    virtual bool WithGlobalSdk() const { return true; }

    Vyn::SDKPayV3Proxy::InitCallBack Recorder() {
        return [this](SDKPayV3ErrorCode code, const std::string& message, Host::Any data) {
            const auto* text = Host::As<std::string>(data);
            answers_.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message, text ? *text : "null"));
        };
    }
    std::vector<std::string> Answers(std::size_t count = 1) {
        EXPECT_TRUE(PumpUntil([&] { return answers_.size() >= count; }));
        return std::exchange(answers_, {});
    }
    std::vector<std::string> Verified() {
        std::lock_guard lock(mutex_);
        return verified_;
    }
    Vyn::BuyItemInfo Info() {
        Vyn::BuyItemInfo info;
        info.AccountID = "a1";
        info.CharacterID = "c1";
        info.ServerID = "s1";
        info.CPProduct = "gem_100";
        return info;
    }

    Platform::Android::StandInScope scope_;
    std::shared_ptr<GoogleChannelPay> pay_;
    std::vector<std::string> answers_;
    std::mutex mutex_;
    std::vector<std::string> verified_;
};

TEST_F(GoogleChannelPayTest, TheHooksSpeakGplayToThePayService) {
    using Params = Vyn::SDKCore::ParamMap;
    const auto provider = [](const Params& p) {
        const auto it = p.find("provider");
        return it == p.end() ? std::string("<none>") : *Host::As<std::string>(it->second);
    };
    Params noGroup{{"provider", std::string("googleChannelPay")}, {"goods_group_name", std::string(" ")}};
    pay_->BeforeGetBuyList(noGroup);
    EXPECT_EQ(provider(noGroup), "gplay");
    Params group{{"provider", std::string("googleChannelPay")}, {"goods_group_name", std::string("vip")}};
    pay_->BeforeGetBuyList(group);
    EXPECT_EQ(provider(group), "googleChannelPay");
    Params create, verify, byOrder;
    pay_->BeforeCreateOrder(create);
    pay_->BeforeVerifyOrder("/order/honour/ext", verify);
    pay_->BeforeVerifyOrder("/order/honour/ext/without/paytoken", byOrder);
    EXPECT_EQ(provider(create) + provider(verify) + provider(byOrder), "gplaygplaygplay");
    for (const auto& [given, sent] : std::vector<std::pair<std::string, std::string>>{
             {"googleChannelPay", "gplay"}, {"GoogleChannelPay", "GoogleChannelPay"}, {"huaweihms", "huaweihms"}}) {
        Params query{{"provider", given}};
        pay_->BeforeQueryNotVerifyOrder(query);
        EXPECT_EQ(provider(query), sent) << given;
    }
}

TEST_F(GoogleChannelPayTest, InitGivesZeroOnlyFor2000) {
    pay_->Init(Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{"0|GoogleChannel pay init invoked.errorCode=2000 error=|"});
    VynChannel::Configure([](Platform::Android::VynChannelSettings& s) { s.initCode = 2001; });
    pay_->Init(Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{"-1|GoogleChannel pay init invoked.errorCode=2001 error=|"});
}

class GoogleChannelPayWithoutAndroidTest : public GoogleChannelPayTest {
protected:
    bool WithGlobalSdk() const override { return false; }
};

TEST_F(GoogleChannelPayWithoutAndroidTest, InitBuyAndProductsAnswerTheMissingObject) {
    pay_->Init(Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{
                             "-1|GoogleChannel pay init invoked.errorCode=2005 error=AndroidJavaObject null.|"});
    // The purchase answers -1, and the order is cancelled with 2005.
    pay_->Buy(Info(), "po2", Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{"-1|Error invalid.|"});
    ASSERT_TRUE(PumpUntil([&] { return !Pay().Requests("/cancel/clientorder").empty(); }));
    EXPECT_EQ(FieldValue(Pay().Requests("/cancel/clientorder").back().form, "reason"),
              "Native buy item callback failed.2005");
    // A product query answers the missing object's code, with no list.
    pay_->ProductList({"gem_100"}, Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{"6|Android javaObject NULL.|null"});
}

TEST_F(GoogleChannelPayTest, ProductDetailsArriveWithTheirListWhateverTheCode) {
    pay_->ProductList({"gem_100"}, Recorder(), {});
    ASSERT_TRUE(VynChannel::Notify("vynQueryProductDetailsAsync", "onSdkFinish",
                                   {2001, std::string("partial"), std::string(R"([{"productId":"gem_100"}])")}));
    EXPECT_EQ(Answers(), std::vector<std::string>{R"(-1|partial|[{"productId":"gem_100"}])"});
    pay_->ProductList({"gem_100"}, Recorder(), {});
    VynChannel::Notify("vynQueryProductDetailsAsync", "onSdkFinish",
                       {2000, std::string("ok"), std::string("not a list")});
    EXPECT_EQ(Answers(), std::vector<std::string>{"0|ok|null"});

    // The catalogue form asks both kinds of ids and keeps the Android side's dictionaries.
    const auto parsed = Vyn::VynProductList::Parse(
        R"({"buy_list":[{"cp_product":"gem_100"}],"subscription_buy_list":[{"cp_product":"vip"}]})");
    std::vector<std::string> got;
    pay_->ProductList(parsed.list ? parsed.list : std::make_shared<Vyn::VynProductList>(),
                      [&](SDKPayV3ErrorCode code, const std::string&, Vyn::SDKPayV3Proxy::ProductEntries entries) {
                          got.push_back(std::to_string(static_cast<int>(code)) + " " +
                                        (entries ? nlohmann::ordered_json(*entries).dump() : "null"));
                      },
                      {});
    VynChannel::Notify("vynQueryProductDetailsAsync", "onSdkFinish",
                       {2000, std::string(""), std::string(R"([{"product_id":"gem_100"},7])")});
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{R"(0 [{"product_id":"gem_100"},null])"});
    const auto calls = VynChannel::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().rfind("vynQueryProductDetailsAsync [gem_100]", 0), 0u) << calls.back();
}

TEST_F(GoogleChannelPayTest, APurchaseAnswersByTheAndroidCodeAndCancelsTheOrderOfAFailure) {
    const struct {
        int code;
        const char* answer;
        bool cancelled;
    } cases[] = {
        {2000, R"(0|bought|{"productId":"gem_100"})", false},
        {2003, R"(2|closed|{"productId":"gem_100"})", true},
        {2008, R"(-1|odd|{"productId":"gem_100"})", true},
    };
    for (const auto& c : cases) {
        const std::size_t cancels = Pay().Requests("/cancel/clientorder").size();
        const std::string message = c.code == 2000 ? "bought" : c.code == 2003 ? "closed" : "odd";
        // The channel stand-in answers the launch at once, as scripted.
        VynChannel::Configure([&](Platform::Android::VynChannelSettings& s) {
            s.launchAnswer = Platform::Android::GlobalAnswer{c.code, message, R"({"productId":"gem_100"})"};
        });
        pay_->Buy(Info(), "po1", Recorder(), {});
        EXPECT_EQ(VynChannel::Calls().back(), "vynLaunchBillingFlow gem_100 a1|c1|s1 po1");
        EXPECT_EQ(Answers(), std::vector<std::string>{c.answer});
        if (c.cancelled) {
            ASSERT_TRUE(PumpUntil([&] { return Pay().Requests("/cancel/clientorder").size() > cancels; }));
            EXPECT_EQ(FieldValue(Pay().Requests("/cancel/clientorder").back().form, "reason"),
                      "Native buy item callback failed." + std::to_string(c.code));
        }
    }
}

TEST_F(GoogleChannelPayTest, TheInvokerVerifiesAtOnceAndAnswersTheAndroidSideLater) {
    Vyn::NativeInvoker invoker;
    EXPECT_EQ(std::get<std::string>(invoker.Invoke("getValue", {std::string("")})), "");
    EXPECT_TRUE(std::get<bool>(invoker.Invoke("uploadCallback", {std::string("a"), std::string("0"), std::string("m"),
                                                                 std::string("gplay"), std::string("")})));

    const std::string order =
        R"({"order_id":"po1","product_id":"gem_100","iap_data":"{\"orderId\":\"GPA.1\"}","signature":"s"})";
    const JavaObject callback = JavaObject::Make(kCallbackClass);
    EXPECT_TRUE(std::get<bool>(invoker.Invoke("verifyPurchaseOrder", {order, callback.Ref()})));
    EXPECT_TRUE(Verified().empty());
    ASSERT_TRUE(PumpUntil([&] { return !Verified().empty(); }));
    EXPECT_EQ(Verified()[0].rfind("2000|", 0), 0u) << Verified()[0];
    // Accepted: the same JSON went back to the Android side for consumption.
    EXPECT_EQ(VynChannel::Calls().back(), "consumePurchaseProduct " + order);

    set_->ScriptPayOrder("po2", {PayAnswer{PayAnswer::Kind::ErrorCode, "1234"}});
    const std::string refused =
        R"({"order_id":"po2","product_id":"gem_100","iap_data":"{\"orderId\":\"GPA.2\"}","signature":"s"})";
    EXPECT_TRUE(std::get<bool>(invoker.Invoke("verifyPurchaseOrder", {refused, callback.Ref()})));
    ASSERT_TRUE(PumpUntil([&] { return Verified().size() > 1; }));
    EXPECT_EQ(Verified()[1].rfind("2001|", 0), 0u) << Verified()[1];
    EXPECT_EQ(pay_->CreatePayload({}, ""), "");
}

}  // namespace
