// The global channel bridge: its answers without the Android class, the pay provider and the pay
// routing, the UI language, and the pay provider of each channel name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/base/Format.h"
#include "host/storage/Preferences.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/tests/ChannelFixture.h"

namespace {

using Platform::Android::VynChannel;
using Vyn::GlobalSDK;
using Vyn::SDKPayV3ErrorCode;

// A pay channel that records what it is asked.
struct RecordingPay : Vyn::SDKPayV3Proxy {
    std::vector<std::string> calls;
    void Init(InitCallBack, const Host::Any&) override { calls.push_back("Init"); }
    void ProductList(const std::vector<std::string>& p, GetProductListCallBack, const Host::Any&) override {
        calls.push_back("ProductList " + std::to_string(p.size()));
    }
    void Buy(const Vyn::BuyItemInfo& info, const std::string& order, BuyItemCallBack, const Host::Any&) override {
        calls.push_back("Buy " + info.ProductID + " " + order);
    }
    void ConsumeProduct(const std::string& p, const std::string& o, const Host::Any&) override {
        calls.push_back("Consume " + p + " " + o);
    }
    void VerifySuccess(const std::string& p, const std::string& o, const Host::Any&) override {
        calls.push_back("Verify " + p + " " + o);
    }
    std::string CreatePayload(const Vyn::BuyItemInfo& info, const std::string&) override { return "payload " + info.ProductID; }
};

class GlobalSDKTest : public Vyn::Testing::ChannelFixture {
protected:
    GlobalSDK& sdk = GlobalSDK::Instance();
    Vyn::OnVynSDKFinish<std::string> record = [this](bool ok, std::int32_t code, const std::string& msg, std::string) {
        Got(Host::Format("{0} {1} {2}", ok ? "true" : "false", code, msg));
    };
    Vyn::SDKPayV3Proxy::BuyItemCallBack payRecord = [this](SDKPayV3ErrorCode code, const std::string& msg, Host::Any) {
        Got(Host::Format("{0} {1}", static_cast<int>(code), msg));
    };
};

TEST_F(GlobalSDKTest, WithoutTheAndroidClassCallbacksStillArriveOnceAtThePump) {
    EXPECT_FALSE(sdk.Initial(record, "a", true));
    EXPECT_FALSE(sdk.SelectLoginPlatform("{}", record));
    EXPECT_FALSE(sdk.LaunchBillingFlow("p", "a", "f", [this](bool, std::int32_t code, const std::string& m, auto) {
        Got(Host::Format("billing {0} {1}", code, m));
    }));
    EXPECT_FALSE(sdk.ConsumePurchaseProduct("{}", record));
    EXPECT_FALSE(sdk.QueryProductDetailsAsync(std::nullopt, std::nullopt,
                                              [this](SDKPayV3ErrorCode code, const std::string& m, auto) {
                                                  Got(Host::Format("details {0} {1}", static_cast<int>(code), m));
                                              }));
    EXPECT_EQ(sdk.GetXmlConfigString(), std::nullopt);
    EXPECT_EQ(sdk.GetGlobalPayProvider(), "");
    EXPECT_FALSE(sdk.Toast("LoginFailed", "x"));
    EXPECT_TRUE(Take().empty());
    Pump();
    Pump();
    EXPECT_EQ(Take(), (std::vector<std::string>{"false 2005 AndroidJavaObject null.", "billing 2005 Error invalid.",
                                                "false 2005 Android javaObject NULL.",
                                                "details 6 Android javaObject NULL."}));
    EXPECT_TRUE(logs().Contains("Fail initial global sdk while androidJavaObject null."));
    EXPECT_TRUE(logs().Contains("Finish android global sdk instance.False"));
}

TEST_F(GlobalSDKTest, InitAndPickerAnswerThroughTheQueue) {
    VynChannel::InstallGlobalSdk();
    VynChannel::Configure([](auto& s) {
        s.initCode = 2000;
        s.selectCode = 2001;
    });
    EXPECT_TRUE(sdk.Initial(record));
    EXPECT_TRUE(sdk.SelectLoginPlatform(std::nullopt, record));
    EXPECT_EQ(VynChannel::Calls(), (std::vector<std::string>{"init  false", "selectLoginPlatform "}));
    EXPECT_TRUE(Take().empty());
    Pump();
    EXPECT_EQ(Take(), (std::vector<std::string>{"true 2000 ", "true 2001 "}));
}

TEST_F(GlobalSDKTest, ThePayProviderRoutesToItsRegisteredChannel) {
    VynChannel::InstallGlobalSdk();
    auto pay = std::make_shared<RecordingPay>();
    Vyn::SDKPayV3Proxy::Proxies()["googleChannelPay"] = pay;
    EXPECT_EQ(sdk.GetGlobalPayProvider(), "googleChannelPay");
    EXPECT_EQ(Vyn::VynSdk::GetProviderFromCcn(), "googleChannelPay");
    EXPECT_TRUE(sdk.GlobalBuy({.ProductID = "gem"}, "o1", payRecord));
    EXPECT_TRUE(sdk.GlobalConsumeProduct("gem", "o1"));
    EXPECT_EQ(sdk.GlobalCreatePayload({.ProductID = "gem"}, "{}"), "payload gem");
    EXPECT_EQ(pay->calls, (std::vector<std::string>{"Buy gem o1", "Consume gem o1"}));

    // A configured provider overrides the Android side's, and has no channel here.
    VynChannel::Configure([](auto& s) { s.globalCustomParams = {{"PayProvider", "other"}}; });
    EXPECT_EQ(sdk.GetGlobalPayProvider(), "other");
    EXPECT_FALSE(sdk.GlobalBuy({.ProductID = "gem"}, "o2", payRecord));
    EXPECT_FALSE(sdk.GlobalPayInit(payRecord));
    EXPECT_FALSE(sdk.GlobalVerifySuccess("gem", "o2"));
    EXPECT_EQ(sdk.GlobalCreatePayload({}, "{}"), "");
    // Answered at once, before the call returned, without a pump.
    // The init without a provider answers success (0); the purchase answers 11.
    EXPECT_EQ(Take(), (std::vector<std::string>{"11 Global provider invalid or not exist.",
                                                "0 Global provider empty or not exist."}));
    EXPECT_EQ(pay->calls.size(), 2u);
    EXPECT_TRUE(logs().Contains("Fail buy global pay while provider invalid or not exist.other"));
}

TEST_F(GlobalSDKTest, ABlankUiLanguageRemovesTheStoredOne) {
    EXPECT_TRUE(sdk.SetUiLanguage("fr"));
    EXPECT_EQ(sdk.GetLatestUiLanguage("en"), "fr");
    EXPECT_TRUE(sdk.SetUiLanguage(" "));
    EXPECT_FALSE(Host::Preferences::HasKey(GlobalSDK::LABEL_ANDROID_GLOBAL_LANGUAGE));
    EXPECT_EQ(sdk.GetLatestUiLanguage("en"), "en");
}

TEST_F(GlobalSDKTest, DomesticChannelsNameTheirOwnProvider) {
    struct Case {
        std::string ccn, payExtra, provider;
    };
    const Case cases[] = {
        {"huawei", "", "huaweihms"},          {"mi", "", "xiaomi"},      {"jiuyou", "", "ninegame"},
        {"HUAWEI", "", ""},                    {"internal", "", "internal"}, {"internal", "null", "internal"},
        {"internal", R"({"pay_type":"wx"})", "wx"}, {"internal", "{}", ""},  {"internal", "[1]", ""},
    };
    VynChannel::InstallVynSdk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ccn + " " + c.payExtra);
        VynChannel::Configure([&](auto& s) {
            s.ccn = c.ccn;
            s.payExtraInfo = c.payExtra;
        });
        EXPECT_EQ(Vyn::VynSdk::GetProviderFromCcn(), c.provider);
    }
}

}  // namespace
