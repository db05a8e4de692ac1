// A Google Play purchase end to end, through the payment facade, the stand-in store and the
// loopback pay service: the product list, BuyItem, the billing flow, the record in the channel's
// file, its verification and consumption; and a verification the service answers "5004" for,
// which the next heartbeat sends again.
#include <gtest/gtest.h>

#include "host/base/Base64.h"
#include "host/testing/ManualClock.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynGooglePay.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Pay/SDKPayGplayProxy.h"
#include "services/tests/PayFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Host::Testing::Services::PayAnswer;
using Platform::Android::StoreOneTimeOffer;
using Platform::Android::VynGooglePay;
using Vyn::SDKPayGplayProxy;
using Vyn::SDKPayV3;
using Code = Vyn::SDKPayV3ErrorCode;

constexpr const char* kHonour = "/order/honour/ext";

class GplayEndToEndTest : public Vyn::Testing::PayFixture {
protected:
    void SetUp() override {
        PayFixture::SetUp();
        LogInCharacter();
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
        VynGooglePay::SetProducts({{.productId = "gem_100",
                                    .productType = "inapp",
                                    .oneTimeOffer = StoreOneTimeOffer{"$0.99", 990000, "USD"}}});
        Pay().Answer("/buylist",
                     Host::Testing::Services::Reply{
                         200,
                         R"({"buy_list":[{"cp_product":"gem_100","product_id":"p100","goods_type":"consumable"}],)"
                         R"("subscription_buy_list":[]})",
                         "application/json"});
        SDKPayGplayProxy::BootstrapInit();
        gplay_ = SDKPayGplayProxy::Instance();
        std::optional<Code> init;
        SDKPayV3::Init("g1", "gplay", "c1", [&](Code code, const std::string&, Host::Any) { init = code; });
        ASSERT_TRUE(PumpUntil([&] { return init.has_value(); }));
        ASSERT_EQ(*init, Code::IAS_SUCCESS);

        // The product list connects the channel and keeps the store's products for the purchase.
        std::optional<std::string> listed;
        Step(1, 1.0f);
        SDKPayV3::GetAllProductList("gplay", [&](Code code, const std::string& message, SDKPayV3::ProductEntries list) {
            listed = std::to_string(static_cast<int>(code)) + " " + message + " " +
                     (list ? nlohmann::ordered_json(*list).dump() : "null");
        });
        ASSERT_TRUE(PumpUntil([&] { return listed.has_value(); }));
        ASSERT_NE(listed->find(R"("formatted_price":"$0.99")"), std::string::npos) << *listed;
        Step(1, 1.0f);
    }

    std::shared_ptr<Vyn::BuyItemInfo> Info() {
        auto info = std::make_shared<Vyn::BuyItemInfo>();
        info->ClientID = "g1";
        info->AccountID = "a1";
        info->ServerID = "s1";
        info->CharacterID = "c1";
        info->Provider = "gplay";
        info->PayToken = "pt-77";
        info->ProductID = "p100";
        info->Quantity = "1";
        info->CPProduct = "gem_100";
        return info;
    }
    std::vector<Vyn::PaymentRecord> File() {
        return gplay_->DeserializeObject().value_or(std::vector<Vyn::PaymentRecord>{});
    }
    void Settle() {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > 30; });
    }

    Platform::Android::StandInScope scope_;
    Host::Testing::ManualClock clock_;
    std::shared_ptr<SDKPayGplayProxy> gplay_;
};

TEST_F(GplayEndToEndTest, APaidFlowIsKeptUntilVerifiedThenConsumedAndRemoved) {
    Pay().HoldNext(kHonour, 1);
    std::optional<std::string> bought;
    SDKPayV3::BuyItem(Info(), [&](Code code, const std::string& message, Host::Any) {
        bought = std::to_string(static_cast<int>(code)) + "|" + message;
    });
    ASSERT_TRUE(PumpUntil([&] { return bought.has_value(); }));
    EXPECT_EQ(*bought, "0|Google purchase, Google responseCode:0, debugMessage: result=False");
    ASSERT_EQ(VynGooglePay::Launches().size(), 1u);
    const auto launch = VynGooglePay::Launches()[0];
    EXPECT_EQ(launch.obfuscatedAccountId, "a1|c1|s1");

    // While the pay service holds the verification, the record is in the file.
    ASSERT_TRUE(PumpUntil([&] { return Pay().WaitForHeld(1, std::chrono::milliseconds(0)); }));
    const auto file = File();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(file[0], "order_id"), launch.obfuscatedProfileId);
    EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(file[0], "goods_type"), "consumable");
    // Consumed once on arrival, before the pay service has seen it.
    EXPECT_EQ(VynGooglePay::Consumed().size(), 1u);
    Pay().Release();

    ASSERT_TRUE(PumpUntil([&] { return File().empty(); }));
    Settle();
    const auto sent = Pay().Requests(kHonour);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("verifyFrom"), "GoogleSDKCallback");
    EXPECT_EQ(FieldValue(sent[0].form, "pay_token"), "pt-77");
    // The payload names the order and carries the store's purchase JSON.
    const auto payload = Host::Base64::Decode(FieldValue(sent[0].form, "payload").value_or(""));
    ASSERT_TRUE(payload);
    const std::string text(payload->begin(), payload->end());
    EXPECT_EQ(text.rfind("client_order_id=" + launch.obfuscatedProfileId +
                             "&for_user=a1&server_id=s1&product_id=gem_100&env=&iap_data={",
                         0),
              0u)
        << text;
    EXPECT_TRUE(VynGooglePay::Owned().empty());
    // The second consume after verification is refused by the store, which only reports it.
    EXPECT_TRUE(logs().Contains("action:channel_consume, code:8"));
}

TEST_F(GplayEndToEndTest, AVerificationAnswered5004IsSentAgainByTheNextHeartbeat) {
    // The whole first chain answers "5004": it gives up and the record stays.
    const std::string order = "po1";
    set_->ScriptPayOrder(order, std::vector<PayAnswer>(Vyn::SDKPayV3::VERIFY_ORDER_RETRY_MAX,
                                                       PayAnswer{PayAnswer::Kind::ErrorCode, "5004"}));
    std::optional<std::string> bought;
    SDKPayV3::BuyItem(
        Info(), [&](Code code, const std::string&, Host::Any) { bought = std::to_string(static_cast<int>(code)); });
    ASSERT_TRUE(PumpUntil([&] { return bought.has_value(); }));
    ASSERT_EQ(VynGooglePay::Launches().at(0).obfuscatedProfileId, order);
    auto timers = Vyn::Utils::TimerManager::Instance();
    const auto heartbeat = [&] {
        Step(1, 1.1f);
        for (int tick = 0; tick < SDKPayGplayProxy::heartBeatInterval; ++tick) timers->Tick();
    };
    // While the chain waits for a retry, the heartbeat leaves the order to it.
    ASSERT_TRUE(StepTimeUntil([&] { return Pay().Requests(kHonour).size() >= 3u; }));
    ASSERT_TRUE(StepTimeUntil([&] { return SDKPayV3::IsVerifyRetrying(order); }, 0.0f));
    heartbeat();
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("GplayVerifyOrder skip the order waiting for its retry"); }));
    ASSERT_TRUE(StepTimeUntil([&] { return logs().Contains("Fail handle verify order while retry count maxed"); }));
    Settle();
    EXPECT_EQ(Pay().Requests(kHonour).size(), 10u);
    ASSERT_EQ(File().size(), 1u);

    // Fifteen stepped ticks later the heartbeat verifies it again, and now the service accepts.
    heartbeat();
    ASSERT_TRUE(PumpUntil([&] { return File().empty(); }));
    const auto sent = Pay().Requests(kHonour);
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent.back().Header("verifyFrom"), "HeartBeatCallback");
    EXPECT_TRUE(logs().Contains("Heartbeat to verify order.1"));
}

}  // namespace
