// The Google Play channel's completed purchases against the stand-in store and the loopback pay
// service: the record of a store purchase, the completed-payment file (one record per order, an
// unreadable file kept aside), the verification pass, the payload, and consuming or acknowledging.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/base/Base64.h"
#include "host/testing/ManualClock.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynGooglePay.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Pay/SDKPayGplayProxy.h"
#include "services/tests/PayFixture.h"

namespace {

using Platform::Android::Bridge;
using Platform::Android::JavaObject;
using Platform::Android::GoogleStorePurchase;
using Platform::Android::Value;
using Platform::Android::VynGooglePay;
using Vyn::PaymentRecord;
using Vyn::SDKPayGplayProxy;
using Json = nlohmann::ordered_json;

constexpr const char* kStore = Platform::Android::kGooglePayClass;

GoogleStorePurchase Bought(const std::string& order, const std::string& googleOrder,
                     std::optional<std::string> account = "acc|char|srv") {
    GoogleStorePurchase p;
    p.products = {"gem_100"};
    p.purchaseToken = "tok-" + order;
    p.signature = "s+/=";
    p.obfuscatedAccountId = std::move(account);
    p.obfuscatedProfileId = order;
    p.originalJson = Json{{"orderId", googleOrder}, {"obfuscatedProfileId", order}, {"productId", "gem_100"}}.dump();
    return p;
}

JavaObject Purchases(std::vector<Value> purchases) {
    return Platform::Android::FromValue<JavaObject>(VynGooglePay::List(std::move(purchases)));
}

std::string Field(const PaymentRecord& record, const char* key) {
    const std::string* value = Vyn::CompletePaymentCodec::Find(record, key);
    return value ? *value : "<none>";
}

class GplayPaymentsTest : public Vyn::Testing::PayFixture {
protected:
    void SetUp() override {
        PayFixture::SetUp();
        LogInCharacter();
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
        SDKPayGplayProxy::BootstrapInit();
        gplay_ = SDKPayGplayProxy::Instance();
        ASSERT_TRUE(gplay_);
    }

    std::vector<PaymentRecord> File() { return gplay_->DeserializeObject().value_or(std::vector<PaymentRecord>{}); }
    std::string Path() { return Vyn::Utils::GlobalUtil::Slots()->sGplayCompletePaymentPath.Get(); }
    void Settle() {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > 30; });
    }
    int StoreCalls(const char* method) { return Bridge::CallCount(kStore, method); }

    Platform::Android::StandInScope scope_;
    Host::Testing::ManualClock clock_;
    std::shared_ptr<SDKPayGplayProxy> gplay_;
};

TEST_F(GplayPaymentsTest, APurchaseBecomesARecordWithTheIdsItWasLaunchedWith) {
    GoogleStorePurchase odd = Bought("po2", "GPA.2", "acc|char");  // fewer than three parts
    gplay_->HandlePayResultSuccess(Purchases({VynGooglePay::Purchase(Bought("po1", "GPA.1", "acc|char|srv|more")),
                                              VynGooglePay::Purchase(odd), Value{}}),
                                   "GoogleSDKCallback");
    // The null purchase's record was stored, then dropped by the verification pass (no order id).
    const auto file = File();
    ASSERT_EQ(file.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : file[0]) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"product_id", "order_id", "reason", "purchase_token", "purchase_state",
                                              "signature", "iap_data", "character_id", "account_id", "server_id",
                                              "goods_type", "isAcknowledged"}));
    EXPECT_EQ(Field(file[0], "order_id"), "po1");
    EXPECT_EQ(Field(file[0], "account_id"), "acc");
    EXPECT_EQ(Field(file[0], "character_id"), "char");
    EXPECT_EQ(Field(file[0], "server_id"), "srv");
    EXPECT_EQ(Field(file[0], "signature"), "s%2b%2f%3d");
    EXPECT_EQ(Field(file[0], "purchase_state"), "1");
    EXPECT_EQ(Field(file[0], "isAcknowledged"), "False");
    EXPECT_EQ(Field(file[0], "iap_data"), Bought("po1", "GPA.1").originalJson);
    EXPECT_EQ(Field(file[1], "account_id") + Field(file[1], "character_id") + Field(file[1], "server_id"), "");
    // A null purchase: empty values, state 0, reported for its missing ids.
    const auto none = gplay_->PurchaseRecord(JavaObject(), 2, 3, "HandlePayResultSuccess", true);
    EXPECT_EQ(Field(none, "order_id"), "");
    EXPECT_EQ(Field(none, "purchase_state"), "0");
    EXPECT_EQ(Field(none, "isAcknowledged"), "False");
    EXPECT_TRUE(logs().Contains("GetObfuscatedProfileId is null. HandlePayResultSuccess. index=2/3 AccountId="));
    // Each purchase whose record is kept is consumed at once (no goods type known), before
    // verification; the null one had no order to keep its record by and stays with the store.
    EXPECT_EQ(StoreCalls("consumeAsync"), 2);
}

TEST_F(GplayPaymentsTest, TwoUpdatesOfOneOrderLeaveOneRecordAndVerifyTwice) {
    const Value purchase = VynGooglePay::Purchase(Bought("po1", "GPA.1"));
    gplay_->HandlePayResultSuccess(Purchases({purchase}), "GoogleSDKCallback");
    gplay_->HandlePayResultSuccess(Purchases({purchase}), "GoogleSDKCallback");
    EXPECT_EQ(File().size(), 1u);
    // No pending entry holds a pay token for the order: verified by order id, from the caller.
    ASSERT_TRUE(PumpUntil([&] { return Pay().Requests("/order/honour/ext/without/paytoken").size() >= 2; }));
    Settle();
    const auto sent = Pay().Requests("/order/honour/ext/without/paytoken");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Header("verifyFrom"), "GoogleSDKCallback");
    // Accepted: consumed again and removed.
    EXPECT_TRUE(File().empty());
}

TEST_F(GplayPaymentsTest, OnlyRecordsOfTheStoresOrderFormWithAProfileIdAreVerified) {
    const auto record = [](const std::string& order, const std::string& iap) {
        return PaymentRecord{{"product_id", "gem_100"}, {"order_id", order}, {"iap_data", iap}};
    };
    const std::vector<PaymentRecord> records = {
        record("po1", R"({"orderId":"GPA.1234","obfuscatedProfileId":"po1"})"),
        record("po2", R"({"orderId":"1234","obfuscatedProfileId":"po2"})"),
        record("po3", "not json"),
        record("po4", R"({"orderId":"GPA.5","obfuscatedProfileId":""})"),
    };
    for (const auto& r : records) ASSERT_TRUE(gplay_->SaveCompletePayment(r));
    gplay_->GplayVerifyOrder(records, "HeartBeatCallback");
    // The three that can never be verified left the file at once, unverified.
    auto file = File();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(Field(file[0], "order_id"), "po1");
    ASSERT_TRUE(PumpUntil([&] { return !Pay().Requests("/order/honour/ext/without/paytoken").empty(); }));
    Settle();
    const auto sent = Pay().Requests("/order/honour/ext/without/paytoken");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("verifyFrom"), "HeartBeatCallback");
    EXPECT_TRUE(File().empty());
}

TEST_F(GplayPaymentsTest, ThePayloadIsTheBase64OfTheRecordsFieldsUnencoded) {
    EXPECT_EQ(gplay_->CreatePayload({}, ""), "");
    EXPECT_EQ(gplay_->CreatePayload({}, "  "), "");
    const auto decoded = [&](const std::string& json) {
        const auto bytes = Host::Base64::Decode(gplay_->CreatePayload({}, json));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<bad>");
    };
    EXPECT_EQ(
        decoded(
            R"({"order_id":"po1","account_id":"a","server_id":"s","product_id":"gem","iap_data":"{\"x\":1}","signature":"s%2b"})"),
        R"(client_order_id=po1&for_user=a&server_id=s&product_id=gem&env=&iap_data={"x":1}&signature=s%2b)");
    EXPECT_EQ(decoded(R"({"order_id":"po1","signature":""})"),
              "client_order_id=po1&for_user=&server_id=&product_id=&env=&iap_data=&signature=");
    EXPECT_EQ(decoded("not json"), "client_order_id=&for_user=&server_id=&product_id=&env=&iap_data=&signature=");
}

TEST_F(GplayPaymentsTest, ConsumeOrAcknowledgeByGoodsTypeStateAndFlag) {
    const struct {
        std::optional<std::string> goodsType;
        const char* flag;
        const char* state;
        int consumes, acknowledges;
    } cases[] = {
        {"Subscription ", "False", "1", 0, 1},
        {" subscription", "False", "2", 0, 0},
        {"subscription", "True", "1", 0, 0},
        {"consumable", "False", "1", 1, 0},
        {"", "False", "1", 1, 1},
        {std::nullopt, "false", "1", 1, 1},
        {"", "False", "2", 1, 0},
        {"", "", "1", 1, 0},
        {"  ", "True", "1", 1, 0},
    };
    for (const auto& c : cases) {
        const int consumes = StoreCalls("consumeAsync"), acknowledges = StoreCalls("acknowledgePurchase");
        gplay_->NativeConsumePurchase(c.goodsType, c.flag, c.state, "token");
        SCOPED_TRACE(c.goodsType.value_or("<null>") + "/" + c.flag + "/" + c.state);
        EXPECT_EQ(StoreCalls("consumeAsync") - consumes, c.consumes);
        EXPECT_EQ(StoreCalls("acknowledgePurchase") - acknowledges, c.acknowledges);
    }
    // The store refuses an unknown token: reported to the collector, nothing else changes.
    Settle();
    EXPECT_TRUE(logs().Contains("VYN=>GPay onConsumeResponse responseCode=8, debugMessage=Item not owned."));
}

TEST_F(GplayPaymentsTest, ConsumeProductRemovesTheRecordAndAsksTheStoreOnlyForARealToken) {
    for (const char* order : {"po1", "po2", "po3"})
        ASSERT_TRUE(gplay_->SaveCompletePayment({{"order_id", order}, {"purchase_token", "tok"}}));
    const int before = StoreCalls("consumeAsync");
    gplay_->ConsumeProduct("gem", "po1", Host::Any(42));  // no text: no store request
    gplay_->ConsumeProduct("gem", "po2", Host::Any(std::string(R"({"purchase_token":"t","goods_type":""})")));
    EXPECT_EQ(StoreCalls("consumeAsync"), before);
    gplay_->ConsumeProduct("gem", "po3",
                           Host::Any(std::string(R"({"purchase_token":"tok-3","goods_type":"","purchase_state":"1",)"
                                                 R"("isAcknowledged":"False"})")));
    EXPECT_EQ(StoreCalls("consumeAsync"), before + 1);
    EXPECT_EQ(StoreCalls("acknowledgePurchase"), 1);
    EXPECT_TRUE(File().empty());
    gplay_->ConsumeProduct("gem", "po9", Host::Any());
    EXPECT_TRUE(logs().Contains("ConsumeProduct local list is empty!"));
}

TEST_F(GplayPaymentsTest, AnUnreadableFileIsKeptAsideNotWrittenOver) {
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    std::ofstream(Path(), std::ios::binary) << "not a payment list";
    EXPECT_FALSE(gplay_->DeserializeObject());
    gplay_->HandlePayResultSuccess(Purchases({VynGooglePay::Purchase(Bought("po1", "1"))}), "GoogleSDKCallback");
    std::ifstream bad(Path() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), "not a payment list");
    // The new record went into a new file; the verification pass then dropped it ("1" lacks "GPA.").
    ASSERT_TRUE(gplay_->DeserializeObject());
    EXPECT_TRUE(File().empty());
}

}  // namespace
