// The generic Android pay channel over the channel SDK's stand-in and the scripted store: the
// global channel's forwarding, the domestic init and its standing listener, the order bean, every
// purchase answered once, the Huawei record from payment to verification, the other stores, the
// payloads by real provider, the foreground query, a purchase whose record cannot be kept, and one
// that arrives without a character token.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/android/Bridge.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Pay/AndroidPay.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"
#include "services/tests/PayChannelFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Platform::Android::ScriptedPurchase;
using Platform::Android::ScriptedStore;
using Platform::Android::StoreOutcome;
using Platform::Android::VynChannel;
using Platform::Android::VynOrderInfo;
using Vyn::AndroidPay;
using Vyn::SDKPayV3;
using Vyn::SDKPayV3Proxy;

constexpr const char* kHonour = "/order/honour/ext";
constexpr const char* kCancel = "/cancel/clientorder";

class AndroidPayTest : public Vyn::Testing::PayChannelFixture {
protected:
    void SetUp() override {
        PayChannelFixture::SetUp();
        LogInCharacter();
        VynChannel::InstallVynSdk();
        Store("huawei");
        AndroidPay::BootstrapInit();
        android = std::dynamic_pointer_cast<AndroidPay>(SDKPayV3Proxy::P("android"));
        ASSERT_NE(android, nullptr);
    }
    static void Store(const std::string& ccn) {
        VynChannel::Configure([ccn](auto& s) { s.ccn = ccn; });
    }
    // Initialises and waits for the answer.
    std::string Init() {
        Answers answers;
        android->Init(answers.Record(), {});
        EXPECT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
        return answers.got.empty() ? "" : answers.got.front();
    }
    static void Fire(Vyn::V3SDKManager::V3EventType event) { Vyn::V3SDKManager::Instance()->FireEvent(event); }
    static int CallsOf(const std::string& method) {
        int n = 0;
        for (const auto& line : VynChannel::Calls()) n += line.starts_with(method);
        return n;
    }
    static std::string ChannelFile() { return AndroidPay::ChannelCompletePaymentPath(); }

    std::shared_ptr<AndroidPay> android;
};

TEST_F(AndroidPayTest, TheDomesticInitSetsTheStandingListenerOnlyForHuaweiAndFlexion) {
    struct Case {
        const char* ccn;
        bool standing;
    };
    for (const Case c : {Case{"huawei", true}, Case{"flexion", true}, Case{"mi", false}, Case{"oppo", false}}) {
        SCOPED_TRACE(c.ccn);
        VynChannel::InstallVynSdk();
        Store(c.ccn);
        EXPECT_EQ(Init(), "0|");
        EXPECT_EQ(VynChannel::Calls(), c.standing ? (std::vector<std::string>{"setPayListener", "PayInit"})
                                                  : std::vector<std::string>{"PayInit"});
    }
    EXPECT_TRUE(logs().Contains("Android pay init.payEnv=live"));
    VynChannel::Configure([](auto& s) { s.payInitFailure = "no store account"; });
    EXPECT_EQ(Init(), "-1|no store account");
}

TEST_F(AndroidPayTest, TheGlobalChannelForwardsEveryOperationButInitStillCounts) {
    VynChannel::InstallGlobalSdk();
    Store("global");
    VynChannel::Configure([](auto& s) { s.globalCustomParams["PayProvider"] = kProvider; });
    channel->onInit = [](auto callBack) { callBack(Vyn::SDKPayV3ErrorCode::IAS_SUCCESS, "test store", std::string()); };
    channel->payload = "global-payload";

    EXPECT_EQ(Init(), "0|test store|");
    EXPECT_TRUE(android->IsInit());
    android->ConsumeProduct("p", "o", std::string("{}"));
    android->VerifySuccess("p", "o", std::string("{}"));
    EXPECT_EQ(channel->TakeCalls(), (std::vector<std::string>{"Init", "Consume p o", "Verify p o"}));
    EXPECT_NE(android->CreatePayload(*Info("android"), R"({"order_id":"po9"})").find("global-payload"),
              std::string::npos);

    // No foreground query on the global channel.
    Fire(Vyn::V3SDKManager::V3EventType::OnApplicationEnterBackground);
    Fire(Vyn::V3SDKManager::V3EventType::OnApplicationEnterForeground);
    Settle(5);
    EXPECT_TRUE(VynChannel::Calls().empty());

    // A provider without a channel: the purchase is refused at once.
    VynChannel::Configure([](auto& s) { s.globalCustomParams["PayProvider"] = "nobody"; });
    Answers answers;
    android->Buy(*Info("android"), "po1", answers.Record(), {});
    EXPECT_EQ(answers.got, std::vector<std::string>{"11|Global provider invalid or not exist.|"});
}

TEST_F(AndroidPayTest, TheOrderBeanIsFilledInTheSettersOrderFromThePriceQuantityAndReply) {
    const std::vector<std::string> all = {"setGoodsId",   "setSdkOrderId",  "setGoodsName",
                                          "setGoodsDesc", "setAmount",      "setAmountStr",
                                          "setCount",     "setCallbackUrl", "setExtraInfo"};
    const std::vector<std::string> noReply(all.begin(), all.begin() + 7);
    const std::vector<std::string> noUrl = {"setGoodsId", "setSdkOrderId", "setGoodsName", "setGoodsDesc",
                                            "setAmount",  "setAmountStr",  "setCount",     "setExtraInfo"};
    struct Case {
        std::string price, quantity, extension;
        double amount;
        int count;
        std::vector<std::string> setters;
        std::string callbackUrl, extraInfo;
    };
    const Case cases[] = {
        {"1.99", "2", R"({"order_id":"po1","prepay_info":"{\"notify_url\":\"https://n.example/cb\",\"k\":1}"})", 1.99,
         2, all, "https://n.example/cb", R"({"notify_url":"https://n.example/cb","k":1,"oppo_server_id":"s1"})"},
        {"abc", "", R"({"order_id":"po1"})", 0, 1, all, "", R"({"oppo_server_id":"s1"})"},
        {"", "3", "not json", 0, 3, noReply, "", ""},
        {"5", "1", R"({"prepay_info":{"notify_url":"u"}})", 5, 1, all, "u",
         R"({"notify_url":"u","oppo_server_id":"s1"})"},
        {"5", "1", R"({"prepay_info":"plain text"})", 5, 1, noUrl, "", "plain text"},
        {"5", "1", R"({"prepay_info":""})", 5, 1, noUrl, "", ""},
    };
    ScriptedStore::ScriptOutcomes(std::vector<ScriptedPurchase>(std::size(cases), {StoreOutcome::Held, ""}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price + " " + c.quantity + " " + c.extension);
        auto info = Info("android");
        info->Price = c.price;
        info->Quantity = c.quantity;
        const auto before = VynChannel::Orders().size();
        android->Buy(*info, "po1", nullptr, c.extension);
        ASSERT_EQ(VynChannel::Orders().size(), before + 1);
        const VynOrderInfo order = VynChannel::Orders().back();
        EXPECT_EQ(order.setters, c.setters);
        EXPECT_EQ(order.goodsId, "gem_100");
        EXPECT_EQ(order.sdkOrderId, "po1");
        EXPECT_EQ(order.goodsDesc, "Gems");
        EXPECT_DOUBLE_EQ(order.amount, c.amount);
        EXPECT_EQ(order.amountStr, c.price);
        EXPECT_EQ(order.count, c.count);
        EXPECT_EQ(order.callbackUrl, c.callbackUrl);
        EXPECT_EQ(order.extraInfo, c.extraInfo);
    }
    EXPECT_TRUE(logs().Contains("amount format exception"));
    EXPECT_TRUE(logs().Contains("count format exception"));
}

TEST_F(AndroidPayTest, APurchaseThatCannotBeHandedOverIsAnsweredOnceWithItsText) {
    for (const char* quantity : {"40000", "-32769", "99999999999999999999"}) {
        SCOPED_TRACE(quantity);
        auto info = Info("android");
        info->Quantity = quantity;
        Answers answers;
        android->Buy(*info, "po1", answers.Record(), std::string("{}"));
        Settle(5);
        EXPECT_EQ(answers.got, std::vector<std::string>{"-1|Value was either too large or too small for an Int16.|"});
    }
    // The Android side refusing the order answers the same way.
    Platform::Android::Bridge::Throw(Platform::Android::kVynSdkClass, "PayBuyItem", "java.lang.IllegalStateException",
                                     "billing unavailable");
    Answers answers;
    android->Buy(*Info("android"), "po1", answers.Record(), std::string("{}"));
    Settle(5);
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_TRUE(answers.got[0].starts_with("-1|")) << answers.got[0];
    EXPECT_NE(answers.got[0].find("billing unavailable"), std::string::npos);
    EXPECT_TRUE(ScriptedStore::Purchases().empty());
}

TEST_F(AndroidPayTest, AHuaweiPurchaseIsKeptConsumedVerifiedAndThenForgotten) {
    Pay().HoldNext(kHonour, 1);
    EXPECT_EQ(BuyItem(Info("android")), "0|pay success|<com.vyn.framework.bean.PurchaseInfo>");

    // Kept, with its five keys, and consumed before the pay service has answered.
    const auto kept = Records(ChannelFile());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Keys(kept[0]), (std::vector<std::string>{"iap_data", "signature", "order_id", "product_id", "pay_env"}));
    EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(kept[0], "order_id"), "po1");
    EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(kept[0], "pay_env"), "live");
    EXPECT_TRUE(ScriptedStore::Owned(Platform::Android::kChannelStore).empty());

    Pay().Release();
    ASSERT_TRUE(PumpUntil([&] { return Records(ChannelFile()).empty(); }));
    // On a loaded machine the held request can time out and be sent again: the first is checked.
    const auto verify = Pay().Requests(kHonour);
    ASSERT_FALSE(verify.empty());
    EXPECT_EQ(FieldValue(verify[0].form, "provider"), "huaweihms");
    const auto purchase = ScriptedStore::Purchases().at(0);
    EXPECT_EQ(Decoded(FieldValue(verify[0].form, "payload").value_or("")),
              "client_order_id=po1&for_user=a1&server_id=&product_id=gem_100&iap_data=" + purchase.json +
                  "&signature=c2ln%2f1%2bs%3d%3d");
    EXPECT_EQ(set_->PayOrderOf("po1")->state, "honoured");
}

TEST_F(AndroidPayTest, AHuaweiPurchaseWhoseRecordCannotBeKeptIsAFailureAndStaysWithTheStore) {
    // A folder stands where the completed-payment file goes: the record cannot be written.
    std::filesystem::create_directories(ChannelFile());
    const auto verified = Pay().Requests(kHonour).size();
    EXPECT_EQ(BuyItem(Info("android")), "-1|pay record not kept|<com.vyn.framework.bean.PurchaseInfo>");
    Settle();
    EXPECT_EQ(ScriptedStore::Owned(Platform::Android::kChannelStore).size(), 1u);
    EXPECT_EQ(Pay().Requests(kHonour).size(), verified);
}

TEST_F(AndroidPayTest, XiaomiOppoAndNineGameOnlyAnswer) {
    for (const char* ccn : {"mi", "oppo", "jiuyou"}) {
        SCOPED_TRACE(ccn);
        Store(ccn);
        PastThrottle();
        EXPECT_EQ(BuyItem(Info("android")), "0|pay success|<com.vyn.framework.bean.PurchaseInfo>");
    }
    EXPECT_TRUE(Pay().Requests(kHonour).empty());
    EXPECT_TRUE(Records(ChannelFile()).empty());
    EXPECT_EQ(CallsOf("PayConsume"), 0);
}

TEST_F(AndroidPayTest, AFailureOrCancelCancelsTheOrderWithItsReason) {
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Failed, "card declined"}, {StoreOutcome::Cancelled, ""}});
    EXPECT_EQ(BuyItem(Info("android")), "-1|card declined|");
    PastThrottle();
    EXPECT_EQ(BuyItem(Info("android")), "2|pay cancel|");
    ASSERT_TRUE(PumpUntil([&] { return Pay().Requests(kCancel).size() == 2; }));
    const auto cancels = Pay().Requests(kCancel);
    EXPECT_EQ(FieldValue(cancels[0].form, "order_id"), "po1");
    EXPECT_EQ(FieldValue(cancels[0].form, "reason"), "card declined");
    EXPECT_EQ(FieldValue(cancels[1].form, "order_id"), "po2");
    EXPECT_EQ(FieldValue(cancels[1].form, "reason"), "pay cancel");
    EXPECT_EQ(set_->PayOrderOf("po2")->state, "cancelled");
    EXPECT_TRUE(Pay().Requests(kHonour).empty());
}

TEST_F(AndroidPayTest, ThePayloadFollowsTheRealProvider) {
    struct Case {
        std::string ccn, payType, json, text;
    };
    const Case cases[] = {
        {"huawei", "", R"({"order_id":"po1","product_id":"p","iap_data":"{\"a\":1}","signature":"s+/ ="})",
         R"(client_order_id=po1&for_user=a1&server_id=&product_id=p&iap_data={"a":1}&signature=s%2b%2f+%3d)"},
        {"flexion", "",
         R"({"product_id":"p","order_id":"po1","signature":"s+","receipt":"r","pay_env":"test","paymentChannel":"card"})",
         "client_order_id=po1&for_user=a1&server_id=s1&product_id=p&signature=s+&receipt=r&env=test&payment_channel="
         "card"},
        {"internal", "weixin", R"({"iap_data":"{\"mch_id\":\"m1\",\"order_id\":\"w1\"}"})", "mch_id=m1&order_id=w1"},
        {"internal", "alipayv2",
         R"({"order_id":"po1","transaction_id":"t","product_id":"p","receipt":"r","pay_env":"e"})",
         "order_id=po1&for_user=a1&server_id=&transaction_id=t&product_id=p&receipt=r&env=e"},
        {"oppo", "", R"({"order_id":"po1"})", ""},
        {"huawei", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ccn + " " + c.payType);
        VynChannel::Configure([&c](auto& s) {
            s.ccn = c.ccn;
            s.payExtraInfo = c.payType.empty() ? "" : R"({"pay_type":")" + c.payType + R"("})";
        });
        const std::string payload = android->CreatePayload(*Info("android"), c.json);
        EXPECT_EQ(Decoded(payload), c.text);
    }
}

TEST_F(AndroidPayTest, ProductListsComeInTheOrderAskedAsOneJsonText) {
    Answers answers;
    android->ProductList({"gem_500", "nope", "gem_100"}, answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return !answers.got.empty(); }));
    EXPECT_EQ(answers.got[0], R"(0|success|[{"product_id":"gem_500","formatted_price":"4.99","price_country":""},)"
                              R"({"product_id":"gem_100","formatted_price":"0.99","price_country":""}])");
    VynChannel::Configure([](auto& s) { s.productListSucceeds = false; });
    android->ProductList({"gem_100"}, answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return answers.got.size() == 2; }));
    EXPECT_EQ(answers.got[1], "-1|query failed|[]");
}

TEST_F(AndroidPayTest, TheForegroundAsksForPurchasesOnlyWithoutAnAnswerSinceTheBackground) {
    using Event = Vyn::V3SDKManager::V3EventType;
    auto returnToForeground = [&] {
        Fire(Event::OnApplicationEnterBackground);
        Settle(3);
        Fire(Event::OnApplicationEnterForeground);
        Settle(3);
        return CallsOf("QueryPurchase");
    };
    EXPECT_EQ(returnToForeground(), 0);  // before the first Init
    Init();
    EXPECT_EQ(returnToForeground(), 1);

    // A purchase answer while in the background: the next return skips the query.
    Fire(Event::OnApplicationEnterBackground);
    Settle(3);
    EXPECT_EQ(BuyItem(Info("android")).substr(0, 2), "0|");
    EXPECT_TRUE(android->IsEnterForegroundOnPurchaseUpdated());
    Fire(Event::OnApplicationEnterForeground);
    Settle(3);
    EXPECT_EQ(CallsOf("QueryPurchase"), 1);
    EXPECT_EQ(returnToForeground(), 2);
}

TEST_F(AndroidPayTest, APurchaseWithoutACharacterTokenIsKeptUnansweredAndVerifiedAtTheNextInit) {
    for (const char* ccn : {"huawei", "flexion"}) {
        SCOPED_TRACE(ccn);
        Store(ccn);
        ScriptedStore::ScriptOutcomes({{StoreOutcome::Held, ""}});
        Answers answers;
        PastThrottle();
        auto info = Info("android");
        info->PayToken = std::string("pt-") + ccn;
        const auto verified = Pay().Requests(kHonour).size();
        const auto orders = VynChannel::Orders().size();
        SDKPayV3::BuyItem(info, answers.Record());
        ASSERT_TRUE(PumpUntil([&] { return VynChannel::Orders().size() > orders; }));
        const std::string order = VynChannel::Orders().back().sdkOrderId;

        // The character's token is gone when the store answers.
        DropCharacterToken();
        ASSERT_TRUE(ScriptedStore::Release({StoreOutcome::Paid, ""}));
        ASSERT_TRUE(PumpUntil([&] { return Records(ChannelFile()).size() == 1u; }));
        Settle();
        // Not verified, so not answered yet.
        EXPECT_TRUE(answers.got.empty());
        ASSERT_EQ(Records(ChannelFile()).size(), 1u);
        EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(Records(ChannelFile())[0], "order_id"), order);
        if (std::string(ccn) == "flexion") {
            const auto record = Records(ChannelFile())[0];
            EXPECT_EQ(Keys(record), (std::vector<std::string>{"product_id", "order_id", "purchase_token", "signature",
                                                              "receipt", "pay_env", "paymentChannel"}));
            EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(record, "purchase_token"),
                      ScriptedStore::Purchases().back().token);
            EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(record, "paymentChannel"), "card");
        }
        EXPECT_EQ(Pay().Requests(kHonour).size(), verified);

        LogInCharacter();
        Init();
        ASSERT_TRUE(PumpUntil([&] { return Records(ChannelFile()).empty(); }));
        EXPECT_EQ(set_->PayOrderOf(order)->state, "honoured");
    }
}

// Every channel reads a store's or the pay service's members the one way the services client
// reads texts, so a record, its payload and its removal agree whatever channel wrote them.
TEST(StoreChannelSupportTest, MembersReadAsTheServicesClientReadsTexts) {
    const auto object = Vyn::StoreChannel::ParseObject(
        R"({"text":"a b","int":42,"flag":true,"real":3.5,"none":null,"list":[2,1],"object":{"z":1,"a":2}})");
    ASSERT_TRUE(object.is_object());
    const std::pair<const char*, std::optional<std::string>> cases[] = {{"text", "a b"},
                                                                        {"int", "42"},
                                                                        {"flag", "True"},
                                                                        {"real", "3.5"},
                                                                        {"none", ""},
                                                                        {"list", "[2,1]"},
                                                                        {"object", R"({"z":1,"a":2})"},
                                                                        {"missing", std::nullopt}};
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(Vyn::StoreChannel::MemberText(object, key), expected) << key;
        EXPECT_EQ(Vyn::StoreChannel::SafeGetString(object, key), expected.value_or("")) << key;
    }
    // A record written from the members reads back as the same record.
    const auto record = Vyn::StoreChannel::RecordOf(object);
    EXPECT_EQ(Vyn::StoreChannel::RecordOf(Vyn::StoreChannel::ParseObject(Vyn::StoreChannel::RecordJson(record))),
              record);
    for (const char* notAnObject : {"", "  ", "[1]", "\"x\"", "{broken"})
        EXPECT_TRUE(Vyn::StoreChannel::ParseObject(std::string(notAnObject)).is_null()) << notAnObject;
}

}  // namespace
