// The Google Play channel against the stand-in store and the loopback pay service: Init, the lazy
// connection and what a failed or unsupported setup answers, reconnection after drops, the
// heartbeat, the foreground, product-id queries, purchases and their results, owned purchases and
// the cancellation of a failed flow's order.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/testing/ManualClock.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/JavaClass.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynGooglePay.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Pay/SDKPayGplayProxy.h"
#include "services/tests/PayFixture.h"

namespace {

using Platform::Android::Bridge;
using Platform::Android::Invocation;
using Platform::Android::JavaObject;
using Platform::Android::StoreOneTimeOffer;
using Platform::Android::GoogleStoreProduct;
using Platform::Android::GoogleStorePurchase;
using Platform::Android::Value;
using Platform::Android::VynGooglePay;
using Vyn::PaymentRecord;
using Vyn::SDKPayGplayProxy;
using Vyn::SDKPayV3ErrorCode;
using Json = nlohmann::ordered_json;

constexpr const char* kStore = Platform::Android::kGooglePayClass;
constexpr const char* kDisconnected = "Service connection is disconnected";

GoogleStoreProduct Gem(const std::string& id, const std::string& title = "") {
    return {.productId = id,
            .productType = "inapp",
            .title = title,
            .oneTimeOffer = StoreOneTimeOffer{"$0.99", 990000, "USD"}};
}

// An answer as "code|message|data": a text as it is, purchase records as "records:<order ids>",
// none as "null".
std::string AnswerText(SDKPayV3ErrorCode code, const std::string& message, const Host::Any& data) {
    std::string text = "null";
    if (const auto* s = Host::As<std::string>(data)) text = *s;
    if (const auto* records = Host::As<std::vector<PaymentRecord>>(data)) {
        text = "records:";
        for (const auto& r : *records)
            if (const auto* id = Vyn::CompletePaymentCodec::Find(r, "order_id")) text += *id + ",";
    }
    return Host::Format("{0}|{1}|{2}", static_cast<int>(code), message, text);
}

class GplayChannelTest : public Vyn::Testing::PayFixture {
protected:
    void SetUp() override {
        PayFixture::SetUp();
        LogInCharacter();
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
        VynGooglePay::SetProducts({Gem("gem_100"), Gem("gem_500")});
        SDKPayGplayProxy::BootstrapInit();
        gplay_ = SDKPayGplayProxy::Instance();
        ASSERT_TRUE(gplay_);
        gplay_->Init(nullptr, {});
    }

    Vyn::SDKPayV3Proxy::InitCallBack Recorder() {
        return [this](SDKPayV3ErrorCode code, const std::string& message, Host::Any data) {
            answers_.push_back(AnswerText(code, message, data));
        };
    }
    // Pumps until `count` answers came, then a while longer for answers that should not come.
    std::vector<std::string> Answers(std::size_t count = 1) {
        EXPECT_TRUE(PumpUntil([&] { return answers_.size() >= count; }));
        Settle();
        return std::exchange(answers_, {});
    }
    void Settle() {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > 30; });
    }
    // Past every throttle of the last calls.
    void Later() { Step(1, 1.1f); }

    // A product-id query that connects the channel and keeps the store's products for purchases.
    void Connect() {
        gplay_->ProductList({"gem_100", "gem_500"}, Recorder(), {});
        const auto got = Answers();
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(got[0].rfind("0|Get Google product list success|", 0), 0u) << got[0];
        ASSERT_TRUE(gplay_->BillingClientReady());
        Later();
    }
    Vyn::BuyItemInfo Info(const std::string& product = "gem_100") {
        Vyn::BuyItemInfo info;
        info.AccountID = "a1";
        info.CharacterID = "c1";
        info.ServerID = "s1";
        info.CPProduct = product;
        return info;
    }
    std::string PayOrderPreference() {
        return Platform::Android::StandIns::CurrentActivity()
            .Call<JavaObject>("getPreferences", 0)
            .Call<std::string>("getString", SDKPayGplayProxy::VYN_PAY_ORDER, "<unset>");
    }
    int StoreCalls(const char* method) { return Bridge::CallCount(kStore, method); }
    int UploadsOf(const std::string& action) { return logs().Count("Upload log to server. action:" + action + ","); }

    Platform::Android::StandInScope scope_;
    Host::Testing::ManualClock clock_;
    std::shared_ptr<SDKPayGplayProxy> gplay_;
    std::vector<std::string> answers_;
};

TEST_F(GplayChannelTest, InitAnswersAtOnceAndSubscribesEvenWhenTheAndroidSideRefuses) {
    VynGooglePay::Configure([](Platform::Android::GooglePaySettings& s) { s.initialAnswer = false; });
    gplay_->Init(Recorder(), {});
    // Answered before Init returned, on the caller's thread.
    ASSERT_EQ(answers_, std::vector<std::string>{"-1|Gplay pay init invoked|"});
    Vyn::V3SDKManager::Instance()->FireEvent(Vyn::V3SDKManager::V3EventType::OnApplicationEnterBackground);
    Settle();
    EXPECT_TRUE(logs().Contains("Reset _isEnterForegroundOnPurchaseUpdated while entry background."));
    // Init does not connect.
    EXPECT_EQ(StoreCalls("startConnection"), 0);
}

TEST_F(GplayChannelTest, AQueryWaitsForTheSetupAndAFailedSetupAnswersItWithCode4) {
    VynGooglePay::ScriptSetup({3, "Billing unavailable"});
    gplay_->ProductList({"gem_100"}, Recorder(), {});
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(Answers(), std::vector<std::string>{
                             "4|Get Google product list has setup error, Google responseCode:3, debugMessage:Billing "
                             "unavailable|"});
    // The next query starts a new setup, which succeeds.
    Later();
    Connect();
    EXPECT_EQ(StoreCalls("startConnection"), 2);
}

TEST_F(GplayChannelTest, ASetupFailureWithNothingWaitingIsReportedOnceWithin300Ms) {
    VynGooglePay::ScriptSetup({3, "x"});
    VynGooglePay::ScriptSetup({3, "x"});
    gplay_->StartServiceConnection();
    gplay_->StartServiceConnection();
    Settle();
    EXPECT_EQ(UploadsOf("channel_pay_init"), 1);
    EXPECT_TRUE(logs().Contains(
        "action:channel_pay_init, code:IAS_ERROR_GOOGLE_SDK_ERROR, msg:onBillingSetupFinished failed, Google "
        "responseCode:3, debugMessage:x"));
}

TEST_F(GplayChannelTest, WithoutProductDetailsSupportTheQueryAndAWaitingPurchaseGet38) {
    VynGooglePay::Configure([](Platform::Android::GooglePaySettings& s) { s.productDetailsSupported = false; });
    gplay_->ProductList({"gem_100"}, Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{
                             "38|product details are not supported by Play Store on the current device|null"});
    // A purchase that waits for a setup is answered the same (rather than never).
    Later();
    gplay_->EndConnection();
    gplay_->Buy(Info(), "po1", Recorder(), {});
    EXPECT_EQ(Answers(2), (std::vector<std::string>{
                              "38|product details are not supported by Play Store on the current device|null",
                              "38|product details are not supported by Play Store on the current device|null"}));
    EXPECT_FALSE(Vyn::Utils::TimerManager::Instance()->HasTimer(SDKPayGplayProxy::timerId));
}

TEST_F(GplayChannelTest, ADropReconnectsUpToSixTimesInAProcess) {
    Connect();
    const int setups = StoreCalls("startConnection");
    for (int drop = 1; drop <= 7; ++drop) {
        ASSERT_TRUE(VynGooglePay::Drop());
        Settle();
        Later();
        EXPECT_EQ(StoreCalls("startConnection") - setups, std::min(drop, 6)) << drop;
    }
    EXPECT_EQ(Vyn::Utils::GlobalUtil::Slots()->sInitGoogleServiceConnectRetryCount.Get(), 6);
    EXPECT_EQ(logs().Count("VYN=>GPay BillingServiceDisconnected"), 7);
}

TEST_F(GplayChannelTest, TheHeartbeatIsOneTimerThatVerifiesTheFileUnlessTooQuick) {
    Connect();
    auto timers = Vyn::Utils::TimerManager::Instance();
    ASSERT_TRUE(timers->HasTimer(SDKPayGplayProxy::timerId));
    // A tick right after a purchase query is too quick.
    gplay_->QueryPurchaseAsync();
    gplay_->HeartBeatCallback();
    EXPECT_TRUE(logs().Contains("Heartbeat to verify order to quick."));
    Settle();
    // Without a file the step logs -1 and verifies nothing.
    const int verified = logs().Count("Heartbeat to verify order.-1");
    EXPECT_GE(verified, 1);
    Later();
    for (int tick = 0; tick < 15; ++tick) timers->Tick();  // one interval of stepped ticks
    Settle();
    EXPECT_EQ(logs().Count("Heartbeat to verify order.-1"), verified + 1);
}

TEST_F(GplayChannelTest, TheForegroundQueriesOwnedPurchasesUnlessAPurchaseUpdateCameSinceTheBackground) {
    auto* hub = Vyn::V3SDKManager::Instance();
    using Event = Vyn::V3SDKManager::V3EventType;
    hub->FireEvent(Event::OnApplicationEnterForeground);
    Settle();  // not connected: nothing
    EXPECT_FALSE(logs().Contains("To query google play while entry foreground."));
    Connect();
    const int queries = StoreCalls("queryPurchasesAsync");
    gplay_->onPurchasesUpdated(JavaObject(std::get<Platform::Android::ObjectRef>(VynGooglePay::BillingResult(6, "e"))),
                               JavaObject());
    hub->FireEvent(Event::OnApplicationEnterForeground);
    Settle();
    EXPECT_TRUE(logs().Contains("No query google play while entry foreground."));
    EXPECT_EQ(StoreCalls("queryPurchasesAsync"), queries);
    hub->FireEvent(Event::OnApplicationEnterBackground);
    Settle();
    hub->FireEvent(Event::OnApplicationEnterForeground);
    Settle();
    EXPECT_EQ(StoreCalls("queryPurchasesAsync"), queries + 2);
}

TEST_F(GplayChannelTest, ProductIdQueriesAnswerOnceWhateverHappens) {
    // No ids: answered at once with an empty array, the store asked nothing.
    gplay_->ProductList({}, Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{"0|Get Google product list success|[]"});
    EXPECT_EQ(StoreCalls("queryProductDetailsAsync"), 0);
    Connect();
    EXPECT_EQ(StoreCalls("queryProductDetailsAsync"), 1);

    // Twice within 300 ms: the second is answered as in progress.
    gplay_->ProductList({"gem_100"}, Recorder(), {});
    gplay_->ProductList({"gem_100"}, Recorder(), {});
    // The store's answer to the first may come before or after the second is refused.
    auto got = Answers(2);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(
        got,
        (std::vector<std::string>{
            R"(0|Get Google product list success|[{"product_id":"gem_100","formatted_price":"$0.99","price_country":"USD","discount_price":"$0.99"}])",
            "12|current api request is in progress|"}));

    const struct {
        int code;
        const char* expected;
    } failures[] = {
        {1, "2|Get Google product list cancel, Google responseCode:1, debugMessage:m|"},
        {6, "4|Get Google product list error, Google responseCode:6, debugMessage:m|"},
        {-2, "4|Get Google product list error, Google responseCode:-2, debugMessage:m|"},
    };
    for (const auto& f : failures) {
        Later();
        VynGooglePay::ScriptProductQuery({f.code, "m"});
        gplay_->ProductList({"gem_100"}, Recorder(), {});
        EXPECT_EQ(Answers(), std::vector<std::string>{f.expected});
    }
    // A subscription in the answer has three null prices.
    gplay_->onProductDetailsResponse(
        JavaObject(std::get<Platform::Android::ObjectRef>(VynGooglePay::BillingResult(0, ""))),
        JavaObject(std::get<Platform::Android::ObjectRef>(
            VynGooglePay::List({VynGooglePay::ProductDetails({.productId = "vip", .productType = "subs"})}))));
    EXPECT_EQ(
        Answers(),
        std::vector<std::string>{
            R"(0|Get Google product list success|[{"product_id":"vip","formatted_price":null,"price_country":null,"discount_price":null}])"});
}

TEST_F(GplayChannelTest, ADisconnectedQueryReconnectsOnceThenReportsTheRetry) {
    Connect();
    VynGooglePay::ScriptProductQuery({-1, kDisconnected});
    VynGooglePay::ScriptProductQuery({6, "Service connection is disconnected now"});  // the message alone tells
    gplay_->ProductList({"gem_100"}, Recorder(), {});
    Later();  // the query after the reconnection passes the query throttle
    EXPECT_EQ(Answers(), std::vector<std::string>{"4|Retry Google product list still failed, Google responseCode:6, "
                                                  "debugMessage:Service connection is disconnected now|"});
    EXPECT_FALSE(gplay_->BillingClientReady());
}

TEST_F(GplayChannelTest, APurchaseNeedsAProductQueryAndLaunchesTheLaterMatch) {
    gplay_->Buy(Info(), "po1", Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{"4|Google NativeBuyItem error! Google sku details list is empty! |"});

    Later();
    VynGooglePay::SetProducts({Gem("gem_100", "first"), Gem("gem_100", "second")});
    Connect();
    std::vector<std::string> launched;
    Bridge::Script(kStore, "launchBillingFlow", [&](const Invocation& call) -> Value {
        launched.push_back(call.Arg<JavaObject>(0).State<GoogleStoreProduct>()->title + " " + call.Arg<std::string>(1) + " " +
                           call.Arg<std::string>(2) + " pref=" + PayOrderPreference());
        return true;
    });
    gplay_->Buy(Info(), "po2", Recorder(), {});
    // The preference was cleared before the launch and holds the flow's order after it.
    EXPECT_EQ(launched, std::vector<std::string>{"second a1|c1|s1 po2 pref="});
    EXPECT_EQ(PayOrderPreference(), R"({"gem_100":"po2"})");
    // An unknown product and a launch within 300 ms are both answered.
    Later();
    gplay_->Buy(Info("gem_999"), "po3", Recorder(), {});
    gplay_->NativeBuyItem(Info(), "po4", false);
    EXPECT_EQ(Answers(2), (std::vector<std::string>{"4|Google NativeBuyItem error! Product gem_999 not exist! |",
                                                    "12|current api request is in progress|"}));
}

TEST_F(GplayChannelTest, ACancelledFlowCancelsItsOrderAndQueriesOwnedPurchases) {
    Connect();
    VynGooglePay::ScriptCancel("User Cancelled. Billing Dialog Closed");
    const int queries = StoreCalls("queryPurchasesAsync");
    gplay_->Buy(Info(), "po1", Recorder(), {});
    Later();  // the query after the cancel passes the query throttle
    EXPECT_EQ(Answers(), std::vector<std::string>{"2|Google purchase, Google responseCode:1, debugMessage:User "
                                                  "Cancelled. Billing Dialog Closed result=True|null"});
    EXPECT_EQ(StoreCalls("queryPurchasesAsync"), queries + 4);  // before the launch and after the cancel
    const auto cancels = Pay().Requests("/cancel/clientorder");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(Host::Testing::Services::FieldValue(cancels[0].form, "order_id"), "po1");
    EXPECT_EQ(Host::Testing::Services::FieldValue(cancels[0].form, "reason"), "User Cancelled. Billing Dialog Closed");
    // The service has the cancel; its answer clears the preference when it arrives.
    EXPECT_TRUE(PumpUntil([&] { return PayOrderPreference().empty(); }));

    // A cancel the pay service cannot take keeps the order in the preference.
    Later();
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("");
    VynGooglePay::ScriptFlow({6, "Error"});
    gplay_->Buy(Info(), "po2", Recorder(), {});
    EXPECT_EQ(Answers(), std::vector<std::string>{
                             "4|Google purchase, Google responseCode:6, debugMessage:Error result=True|null"});
    EXPECT_EQ(PayOrderPreference(), R"({"gem_100":"po2"})");
}

TEST_F(GplayChannelTest, AFirstDisconnectionRelaunchesSilentlyAndASecondIsReported) {
    Connect();
    VynGooglePay::ScriptFlow({-1, kDisconnected});
    VynGooglePay::ScriptFlow({-1, kDisconnected});
    gplay_->Buy(Info(), "po1", Recorder(), {});
    Platform::Android::AndroidThread::WaitUntilIdle();
    Later();  // the relaunch after the reconnection passes the launch throttle
    EXPECT_EQ(Answers(), std::vector<std::string>{"4|Retry Google purchase still failed, Google responseCode:-1, "
                                                  "debugMessage:Service connection is disconnected|null"});
    EXPECT_EQ(VynGooglePay::Launches().size(), 2u);
}

TEST_F(GplayChannelTest, OwnedPurchasesGoToTheLatestBuyOrToThePaymentStateLog) {
    GoogleStorePurchase owned;
    owned.products = {"gem_100"};
    owned.purchaseToken = "owned-1";
    owned.obfuscatedAccountId = "a1|c1|s1";
    owned.obfuscatedProfileId = "po-old";
    owned.originalJson = R"({"orderId":"GPA.9","obfuscatedProfileId":"po-old"})";
    VynGooglePay::AddOwned(owned);
    // No Buy in this process: the setup's query reports it through the payment-state log.
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return !Pay().Requests("/order/payment/state/upload").empty(); }));
    EXPECT_EQ(VynGooglePay::Consumed(), std::vector<std::string>{"owned-1"});

    // With a Buy, the query before the launch reports the owned purchase to it with 0 first.
    owned.purchaseToken = "owned-2";
    owned.obfuscatedProfileId = "po-older";
    VynGooglePay::AddOwned(owned);
    Later();
    gplay_->Buy(Info(), "po1", Recorder(), {});
    const auto got = Answers(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "0|Google purchase, Google responseCode:0, debugMessage: result=False|records:po-older,");
    EXPECT_EQ(got[1], "0|Google purchase, Google responseCode:0, debugMessage: result=False|records:po1,");
}

}  // namespace
