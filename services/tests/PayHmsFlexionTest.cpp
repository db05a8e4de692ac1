// The Huawei and Flexion pay channels over their stand-ins and the scripted store: Huawei's kept
// callback, foreground query, record from payment to verification (twice for an order answered
// twice), codes, payload, consumption, failures, a record that cannot be kept and a purchase
// without a character token;
// Flexion's environment and payment channel in the payload, its one verification, its codes, its
// consumption and its start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/android/Bridge.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/VynChannel.h"
#include "platform/android/VynPay.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Pay/FlexionPay.h"
#include "services/Runtime/Pay/HmsPay.h"
#include "services/tests/PayChannelFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Platform::Android::Bridge;
using Platform::Android::ScriptedPurchase;
using Platform::Android::ScriptedStore;
using Platform::Android::StoreOutcome;
using Platform::Android::Value;
using Platform::Android::VynPay;
using Vyn::FlexionPay;
using Vyn::HmsPay;
using Vyn::SDKPayV3;
using Vyn::SDKPayV3Proxy;

constexpr const char* kHonour = "/order/honour/ext";
constexpr const char* kCancel = "/cancel/clientorder";

int CallsOf(const std::string& method) {
    int n = 0;
    for (const auto& line : VynPay::Calls()) n += line.starts_with(method);
    return n;
}

class HmsPayTest : public Vyn::Testing::PayChannelFixture {
protected:
    void SetUp() override {
        PayChannelFixture::SetUp();
        LogInCharacter();
        HmsPay::BootstrapInit();
        hms = std::dynamic_pointer_cast<HmsPay>(SDKPayV3Proxy::P("huaweihms"));
        ASSERT_NE(hms, nullptr);
    }
    std::string Init() {
        Answers answers;
        hms->Init(answers.Record(), {});
        EXPECT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
        return answers.got.empty() ? "" : answers.got.front();
    }
    static void Fire(Vyn::V3SDKManager::V3EventType event) { Vyn::V3SDKManager::Instance()->FireEvent(event); }
    // A purchase result as Huawei's answer carries it.
    static std::string Result(const std::string& orderId, const std::string& data = R"({"p":1})") {
        return nlohmann::ordered_json{{"in_app_purchase_data", data},
                                      {"in_app_signature", "sig"},
                                      {"order_id", orderId},
                                      {"product_id", "gem_100"}}
            .dump();
    }
    static std::string HmsFile() { return HmsPay::HmsCompletePaymentPath(); }

    std::shared_ptr<HmsPay> hms;
};

TEST_F(HmsPayTest, InitIsForPayAndVerifiesWhatTheFileStillHolds) {
    ASSERT_TRUE(SDKPayV3::SaveCompletePayment(HmsFile(), {{"order_id", "po7"}, {"product_id", "gem_100"}}));
    EXPECT_EQ(Init(), "0|success|");
    EXPECT_EQ(VynPay::Calls().at(0), "initialize pay");
    ASSERT_TRUE(PumpUntil([&] { return Pay().Requests(kHonour).size() == 1; }));
    EXPECT_EQ(FieldValue(Pay().Requests(kHonour)[0].form, "provider"), "huaweihms");

    VynPay::Configure([](auto& s) { s.hmsPayInitCode = 7; });
    EXPECT_EQ(Init(), "-1|init failed|");
}

TEST_F(HmsPayTest, APaidPurchaseIsKeptConsumedVerifiedAndThenForgotten) {
    Init();
    Pay().HoldNext(kHonour, 1);
    const std::string answer = BuyItem(Info("huaweihms"));
    const auto purchase = ScriptedStore::Purchases().at(0);
    const std::string result = nlohmann::ordered_json{
        {"in_app_purchase_data", purchase.json},
        {"in_app_signature", purchase.signature},
        {"order_id", "po1"},
        {"product_id", "gem_100"}}.dump();
    EXPECT_EQ(answer, "0|success|" + result);

    const auto kept = Records(HmsFile());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Keys(kept[0]), (std::vector<std::string>{"iap_data", "signature", "order_id", "product_id"}));
    EXPECT_TRUE(ScriptedStore::Owned(Platform::Android::kHmsStore).empty());  // consumed before verification

    Pay().Release();
    ASSERT_TRUE(PumpUntil([&] { return Records(HmsFile()).empty(); }));
    EXPECT_EQ(set_->PayOrderOf("po1")->state, "honoured");
    const auto verify = Pay().Requests(kHonour).at(0);
    EXPECT_EQ(Decoded(FieldValue(verify.form, "payload").value_or("")),
              "client_order_id=po1&for_user=a1&server_id=&product_id=gem_100&iap_data=" + purchase.json +
                  "&signature=c2ln%2f1%2bs%3d%3d");
    EXPECT_TRUE(logs().Contains("HmsPay...Buy: po1"));
}

TEST_F(HmsPayTest, ASecondBuyBeforeTheFirstAnswerTakesOverTheCallback) {
    Init();
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Held, ""}, {StoreOutcome::Held, ""}});
    Answers first, second;
    hms->Buy(*Info("huaweihms"), "o1", first.Record(), {});
    hms->Buy(*Info("huaweihms"), "o2", second.Record(), {});
    ASSERT_TRUE(ScriptedStore::Release({StoreOutcome::Cancelled, ""}));
    ASSERT_TRUE(PumpUntil([&] { return !second.got.empty(); }));
    Settle(5);
    EXPECT_TRUE(first.got.empty());
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_NE(second.got[0].find(R"("order_id":"o1")"), std::string::npos) << second.got[0];
}

TEST_F(HmsPayTest, AnOrderAnsweredTwiceIsStoredOnceConsumedAndVerifiedTwice) {
    Init();
    ASSERT_TRUE(SDKPayV3::PutPendingOrder("po9", *Info("huaweihms")));
    Pay().HoldNext(kHonour, 2);
    Answers answers;
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Held, ""}});
    hms->Buy(*Info("huaweihms"), "po9", answers.Record(), {});  // keeps the callback
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(VynPay::Notify(Platform::Android::kHmsPayListenerKey, "onBuyItemCallBack",
                                   {std::int32_t{0}, std::string("success"), Result("po9")}));
    ASSERT_TRUE(PumpUntil([&] { return Pay().HeldCount() == 2; }));
    EXPECT_EQ(Records(HmsFile()).size(), 1u);
    EXPECT_EQ(answers.got.size(), 2u);
    Pay().Release();
    ASSERT_TRUE(PumpUntil([&] { return Records(HmsFile()).empty(); }));
    Settle();
    EXPECT_EQ(Pay().Requests(kHonour).size(), 2u);
    // Once at each answer, once after each verification.
    EXPECT_EQ(CallsOf("consumePurchase"), 4);
}

// A paid answer whose result is no JSON object names no order: it is answered, but nothing is kept
// for the next starts to verify again and again.
TEST_F(HmsPayTest, APaidAnswerThatIsNoJsonIsAFailureAndNotKept) {
    Init();
    Answers answers;
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Held, ""}});
    hms->Buy(*Info("huaweihms"), "po3", answers.Record(), {});
    ASSERT_TRUE(VynPay::Notify(Platform::Android::kHmsPayListenerKey, "onBuyItemCallBack",
                               {std::int32_t{0}, std::string("success"), std::string("<html>busy</html>")}));
    ASSERT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
    Settle();
    // With no order to keep it by, it could never be verified: no success.
    EXPECT_EQ(answers.got[0], "-1|pay record not kept|<html>busy</html>");
    EXPECT_TRUE(Records(HmsFile()).empty());
    const auto verified = Pay().Requests(kHonour).size();
    for (int start = 0; start < 2; ++start) Init();
    Settle();
    EXPECT_EQ(Pay().Requests(kHonour).size(), verified) << "a start verified it again";
}

TEST_F(HmsPayTest, UnpaidCodesCancelTheOrderAndAreUploaded) {
    Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
    Init();
    VynPay::Configure([](auto& s) { s.hmsFailureCode = 60051; });
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Cancelled, ""}, {StoreOutcome::Failed, "declined"}});
    Answers answers;
    hms->Buy(*Info("huaweihms"), "po1", answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return answers.got.size() == 1; }));
    hms->Buy(*Info("huaweihms"), "po2", answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return answers.got.size() == 2; }));
    EXPECT_TRUE(answers.got[0].starts_with("2|user cancelled|{")) << answers.got[0];
    EXPECT_TRUE(answers.got[1].starts_with("-1|declined|{")) << answers.got[1];
    ASSERT_TRUE(PumpUntil([&] { return Pay().Requests(kCancel).size() == 2; }));
    // The two cancels are in flight together and may reach the service in either order.
    std::vector<std::string> cancels;
    for (const auto& request : Pay().Requests(kCancel))
        cancels.push_back(FieldValue(request.form, "order_id").value_or("") + "|" +
                          FieldValue(request.form, "reason").value_or(""));
    std::sort(cancels.begin(), cancels.end());
    EXPECT_EQ(cancels, (std::vector<std::string>{"po1|user cancelled", "po2|declined"}));
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("action:hms_buy_call_back, code:60051, msg:declined"); }));
    EXPECT_TRUE(Records(HmsFile()).empty());
    EXPECT_TRUE(Pay().Requests(kHonour).empty());
}

TEST_F(HmsPayTest, ThePayloadLeavesTheServerOutAndOnlyLongPurchaseDataIsConsumed) {
    auto info = Info("huaweihms");
    EXPECT_EQ(
        Decoded(hms->CreatePayload(*info, R"({"order_id":"po1","product_id":"p","iap_data":"d","signature":"a b+"})")),
        "client_order_id=po1&for_user=a1&server_id=&product_id=p&iap_data=d&signature=a+b%2b");
    EXPECT_EQ(hms->CreatePayload(*info, " "), "");
    hms->ConsumeProduct("p", "o", std::string(R"({"iap_data":"x"})"));
    hms->ConsumeProduct("p", "o", std::string("not json"));
    EXPECT_EQ(CallsOf("consumePurchase"), 0);
    hms->ConsumeProduct("p", "o", std::string(R"({"iap_data":"xy"})"));
    EXPECT_EQ(CallsOf("consumePurchase"), 1);

    ASSERT_TRUE(SDKPayV3::SaveCompletePayment(HmsFile(), {{"order_id", "a"}}));
    ASSERT_TRUE(SDKPayV3::SaveCompletePayment(HmsFile(), {{"order_id", "b"}}));
    hms->VerifySuccess("p", "a", std::string(R"({"order_id":"a"})"));
    const auto left = Records(HmsFile());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(left[0], "order_id"), "b");
}

TEST_F(HmsPayTest, AnAndroidSideFailureAnswersAtOnce) {
    struct Case {
        const char* method;
        std::function<void(Answers&)> call;
    };
    const Case cases[] = {
        {"initialize", [&](Answers& a) { hms->Init(a.Record(), {}); }},
        {"getProductList", [&](Answers& a) { hms->ProductList({"gem_100"}, a.Record(), {}); }},
        {"buyItem", [&](Answers& a) { hms->Buy(*Info("huaweihms"), "po1", a.Record(), {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Bridge::Throw(HmsPay::ClassName, c.method, "java.lang.IllegalStateException", "store gone");
        Answers answers;
        c.call(answers);
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_TRUE(answers.got[0].starts_with("-1|")) << answers.got[0];
        EXPECT_NE(answers.got[0].find("store gone"), std::string::npos);
        EXPECT_TRUE(answers.got[0].ends_with("|"));
    }
}

TEST_F(HmsPayTest, TheForegroundAsksForPurchasesOnlyWithoutAnAnswerSinceTheBackground) {
    using Event = Vyn::V3SDKManager::V3EventType;
    auto returnToForeground = [&] {
        Fire(Event::OnApplicationEnterBackground);
        Settle(3);
        Fire(Event::OnApplicationEnterForeground);
        Settle(3);
        return CallsOf("queryPurchaseData");
    };
    EXPECT_EQ(returnToForeground(), 0);  // before the first Init
    Init();
    EXPECT_EQ(returnToForeground(), 1);
    Fire(Event::OnApplicationEnterBackground);
    Settle(3);
    EXPECT_EQ(BuyItem(Info("huaweihms")).substr(0, 2), "0|");
    Fire(Event::OnApplicationEnterForeground);
    Settle(3);
    EXPECT_EQ(CallsOf("queryPurchaseData"), 1);
    EXPECT_EQ(returnToForeground(), 2);
}

TEST_F(HmsPayTest, ProductsComeAsOneJsonTextAlsoOnFailure) {
    Init();
    Answers answers;
    hms->ProductList({"gem_100", "nope"}, answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
    EXPECT_EQ(answers.got[0], R"(0|success|[{"product_id":"gem_100","formatted_price":"0.99","price_country":""}])");
    VynPay::Configure([](auto& s) { s.hmsProductListCode = 1; });
    hms->ProductList({"gem_500"}, answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return answers.got.size() == 2; }));
    EXPECT_EQ(answers.got[1],
              R"(-1|query failed|[{"product_id":"gem_500","formatted_price":"4.99","price_country":""}])");
}

TEST_F(HmsPayTest, APaidPurchaseWhoseRecordCannotBeKeptIsAFailureAndStaysWithTheStore) {
    Init();
    // A folder stands where the completed-payment file goes: the record cannot be written.
    std::filesystem::create_directories(HmsFile());
    Answers answers;
    SDKPayV3::BuyItem(Info("huaweihms"), answers.Record());
    ASSERT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
    Settle();
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_TRUE(answers.got[0].starts_with("-1|pay record not kept|{")) << answers.got[0];
    EXPECT_EQ(ScriptedStore::Owned(Platform::Android::kHmsStore).size(), 1u);
    EXPECT_TRUE(Pay().Requests(kHonour).empty());
}

TEST_F(HmsPayTest, APurchaseWithoutACharacterTokenIsKeptUnansweredAndVerifiedAtTheNextInit) {
    Init();
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Held, ""}});
    Answers answers;
    SDKPayV3::BuyItem(Info("huaweihms"), answers.Record());
    ASSERT_TRUE(PumpUntil([&] { return CallsOf("buyItem") == 1; }));
    DropCharacterToken();
    ASSERT_TRUE(ScriptedStore::Release({StoreOutcome::Paid, ""}));
    ASSERT_TRUE(PumpUntil([&] { return Records(HmsFile()).size() == 1u; }));
    Settle();
    // Not verified, so not answered yet.
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(ScriptedStore::Owned(Platform::Android::kHmsStore).size(), 1u);
    EXPECT_TRUE(Pay().Requests(kHonour).empty());

    LogInCharacter();
    Init();
    ASSERT_TRUE(PumpUntil([&] { return Records(HmsFile()).empty(); }));
    EXPECT_EQ(set_->PayOrderOf("po1")->state, "honoured");
    EXPECT_TRUE(ScriptedStore::Owned(Platform::Android::kHmsStore).empty());
}

class FlexionPayTest : public Vyn::Testing::PayChannelFixture {
protected:
    void SetUp() override {
        PayChannelFixture::SetUp();
        LogInCharacter();
    }
    std::shared_ptr<FlexionPay> Channel() {
        FlexionPay::BootstrapInit();
        return std::dynamic_pointer_cast<FlexionPay>(SDKPayV3Proxy::P("flexion"));
    }
    static void UseEnvironment(const std::string& env) {
        Vyn::PayConfig config;
        config.PayEnvironment = env;
        Vyn::Utils::GlobalUtil::Slots()->sPayConfig.Set(std::make_shared<const Vyn::PayConfig>(config));
    }
    std::string Init(FlexionPay& flexion) {
        Answers answers;
        flexion.Init(answers.Record(), {});
        EXPECT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
        return answers.got.empty() ? "" : answers.got.front();
    }
};

TEST_F(FlexionPayTest, ThePayloadCarriesTheInitsEnvironmentAndTheChannelAskedThen) {
    const auto flexion = Channel();
    ASSERT_NE(flexion, nullptr);
    const std::string record = R"({"product_id":"p","signature":"s+/","receipt":"r","order_id":"po1"})";
    EXPECT_EQ(flexion->FlexionEnv(), "live");
    UseEnvironment("test");
    EXPECT_EQ(Init(*flexion), "0|success|");
    EXPECT_EQ(Decoded(flexion->CreatePayload(*Info("flexion"), record)),
              "client_order_id=po1&for_user=a1&server_id=s1&product_id=p&signature=s+/&receipt=r&env=test"
              "&payment_channel=card");
    VynPay::Configure([](auto& s) { s.flexionPaymentChannel = "wallet"; });
    EXPECT_TRUE(
        Decoded(flexion->CreatePayload(*Info("flexion"), record)).ends_with("&env=test&payment_channel=wallet"));
    EXPECT_EQ(flexion->CreatePayload(*Info("flexion"), ""), "");
    // One Android object serves every call; the channel text is asked each time.
    EXPECT_EQ(Bridge::CallCount(FlexionPay::ClassName, "<init>"), 1);
    EXPECT_EQ(CallsOf("getPaymentChannel"), 2);

    Vyn::Utils::GlobalUtil::Slots()->sPayConfig.Set(nullptr);
    VynPay::Configure([](auto& s) { s.flexionInitCode = 3; });
    EXPECT_EQ(Init(*flexion), "-1|init failed|");
    EXPECT_EQ(flexion->FlexionEnv(), "live");
}

TEST_F(FlexionPayTest, APaidPurchaseIsVerifiedOnceAndOtherCodesOnlyAnswer) {
    const auto flexion = Channel();
    Init(*flexion);
    auto info = Info("flexion");  // the game's product "cp_gem_100", the store's "gem_100"
    EXPECT_EQ(BuyItem(info), "0|success|<com.vyn.sdk.pay.flexion.FlexionPurchase>");
    ASSERT_TRUE(PumpUntil([&] { return set_->PayOrderOf("po1")->state == "honoured"; }));
    const auto verify = Pay().Requests(kHonour);
    ASSERT_EQ(verify.size(), 1u);
    EXPECT_EQ(FieldValue(verify[0].form, "provider"), "flexion");
    const auto purchase = ScriptedStore::Purchases().at(0);
    EXPECT_EQ(Decoded(FieldValue(verify[0].form, "payload").value_or("")),
              "client_order_id=po1&for_user=a1&server_id=s1&product_id=gem_100&signature=" + purchase.signature +
                  "&receipt=" + purchase.json + "&env=live&payment_channel=card");
    EXPECT_EQ(FieldValue(Pay().Requests("/clientorder/create")[0].form, "payment_channel"), "card");
    // Verified, then consumed through the store's product id of its record.
    ASSERT_TRUE(PumpUntil([&] { return CallsOf("consumePurchase") == 1; }));
    const auto calls = VynPay::Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "consumePurchase gem_100"), 1);
    EXPECT_TRUE(ScriptedStore::Owned(Platform::Android::kFlexionStore).empty());

    // Other codes only answer: nothing is verified or cancelled by the channel.
    VynPay::Configure([](auto& s) { s.flexionFailureCode = 5; });
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Cancelled, ""}, {StoreOutcome::Failed, "declined"}});
    const auto cancels = Pay().Requests(kCancel).size();
    Answers answers;
    flexion->Buy(*Info("flexion"), "po8", answers.Record(), {});
    flexion->Buy(*Info("flexion"), "po9", answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return answers.got.size() == 2; }));
    Settle();
    EXPECT_EQ(answers.got, (std::vector<std::string>{"2|user cancelled|", "-1|declined|"}));
    EXPECT_EQ(Pay().Requests(kHonour).size(), 1u);
    EXPECT_EQ(Pay().Requests(kCancel).size(), cancels);
}

TEST_F(FlexionPayTest, OnlyAProductIdOfTwoCharactersOrMoreIsConsumed) {
    const auto flexion = Channel();
    flexion->ConsumeProduct("a", "o", {});
    flexion->ConsumeProduct("", "o", {});
    EXPECT_EQ(CallsOf("consumePurchase"), 0);
    flexion->ConsumeProduct("ab", "o", {});
    EXPECT_EQ(CallsOf("consumePurchase"), 1);
    // The record's store product id wins over the id given.
    flexion->ConsumeProduct("cp_gem", "o", std::string(R"({"product_id":"gem_5","order_id":"o"})"));
    EXPECT_EQ(VynPay::Calls().back(), "consumePurchase gem_5");
}

TEST_F(FlexionPayTest, ProductsComeWithTheirCurrency) {
    const auto flexion = Channel();
    Init(*flexion);
    Answers answers;
    flexion->ProductList({"vip_month"}, answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
    EXPECT_EQ(answers.got[0],
              R"(0|success|[{"product_id":"vip_month","formatted_price":"9.99","price_country":"USD"}])");
}

TEST_F(FlexionPayTest, StartUpSetsTheAndroidSideUpOnlyForTheGlobalFlexionProvider) {
    // The host's start registered the channel already.
    EXPECT_NE(SDKPayV3Proxy::P("flexion"), nullptr);
    EXPECT_TRUE(logs().Contains("sdkvyn: FlexionSDKInitSetUp...1"));
    EXPECT_FALSE(logs().Contains("sdkvyn: FlexionSDKInitSetUp...2"));
    EXPECT_EQ(CallsOf("initAndSetUp"), 0);
    Channel();  // a second run does nothing
    EXPECT_EQ(logs().Count("sdkvyn: FlexionSDKInitSetUp...1"), 1);
}

TEST_F(FlexionPayTest, StartUpForTheGlobalFlexionProvider) {
    Platform::Android::VynChannel::InstallGlobalSdk();
    Platform::Android::VynChannel::Configure([](auto& s) { s.payProvider = "flexion"; });
    // The channels register when the host starts.
    logs().Clear();
    RestartHost();
    EXPECT_TRUE(logs().Contains("sdkvyn: FlexionSDKInitSetUp...1"));
    EXPECT_TRUE(logs().Contains("sdkvyn: FlexionSDKInitSetUp...2"));
    EXPECT_EQ(CallsOf("initAndSetUp"), 1);
}

}  // namespace
