// The Catappult channel over its stand-in and the loopback pay service: where the key comes from,
// the heartbeat and its throttles, the purchase outcomes and the completed-payment file (kept
// before verification, one record per order, an unreadable file kept aside, a record that cannot
// be kept), consumption and the payload.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/base/Base64.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/tests/StoreChannelFixture.h"

namespace {

using Platform::Android::ScriptedPurchase;
using Platform::Android::ScriptedStore;
using Platform::Android::StoreOutcome;
using Platform::Android::VynStorePay;
using Vyn::CatappultPay;
using Vyn::PaymentRecord;
using Vyn::SDKPayV3;

class PayCatappultTest : public Vyn::Testing::StoreChannelFixture {
protected:
    void SetUp() override {
        StoreChannelFixture::SetUp();
        channel = Channel<CatappultPay>(Vyn::SDKPayV3Proxy::Provider::CATAPPULT);
        ASSERT_NE(channel, nullptr);
        path = Vyn::Utils::GlobalUtil::Slots()->sCatappultCompletePaymentPath.Get();
    }
    std::string Init() {
        Vyn::Testing::Answers answers;
        channel->Init(answers.Record(), {});
        EXPECT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
        return answers.Lines().at(0);
    }
    std::vector<PaymentRecord> File() {
        return SDKPayV3::DeserializeObject(path).value_or(std::vector<PaymentRecord>{});
    }
    static PaymentRecord Record(const std::string& orderId) {
        return {{"product_id", "gem_100"},
                {"order_id", orderId},
                {"purchase_token", "t-" + orderId},
                {"signature", "c2ln"},
                {"receipt", "{}"}};
    }
    std::shared_ptr<CatappultPay> channel;
    std::string path;
};

TEST_F(PayCatappultTest, TheClientConfigurationKeyWinsAndWithoutAnyKeyNothingReachesTheStore) {
    struct Case {
        const char* configured;  // the services-client configuration's "catappult_public_key"
        const char* payConfig;   // the pay configuration's key
        const char* answer;
        const char* call;  // the store's record ("" for none)
    };
    const Case cases[] = {
        {"client-key", "pay-key", "0|success|", "init client-key"},
        {"", "pay-key", "0|success|", "init pay-key"},
        {"", "", "-1|CatappultPay pay init failed,publicKey is empty.|", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer + std::string(" ") + c.call);
        Vyn::SDKAuthParameterTool::SetFirstLoadValue("catappult_public_key", c.configured);
        Vyn::PayConfig config;
        config.CatapplutPublicKey = c.payConfig;
        UseConfig(config);
        const auto before = VynStorePay::Calls().size();
        EXPECT_EQ(Init(), c.answer);
        const auto calls = VynStorePay::Calls();
        if (*c.call) {
            ASSERT_EQ(calls.size(), before + 1);
            EXPECT_EQ(calls.back(), c.call);
        } else {
            EXPECT_EQ(calls.size(), before);
        }
    }
}

TEST_F(PayCatappultTest, ASuccessfulInitRunsOneHeartbeatThatVerifiesTheFileInOrderEveryFifteenSeconds) {
    UseConfig(TestConfig());
    VynStorePay::Configure([](auto& s) { s.catappultInitCode = 7; });
    EXPECT_EQ(Init(), "-1|init failed|");
    EXPECT_FALSE(Vyn::Utils::TimerManager::Instance()->HasTimer(CatappultPay::kTimerId));

    VynStorePay::Configure([](auto& s) { s.catappultInitCode = 0; });
    EXPECT_EQ(Init(), "0|success|");
    EXPECT_EQ(Init(), "0|success|");
    EXPECT_TRUE(Vyn::Utils::TimerManager::Instance()->HasTimer(CatappultPay::kTimerId));

    const std::vector<PaymentRecord> three = {Record("r1"), Record("r2"), Record("r3")};
    ASSERT_TRUE(SDKPayV3::SerializeObject(path, &three));
    for (int i = 0; i < 14; ++i) Tick();
    EXPECT_TRUE(VerifiedData("catappult").empty());
    Tick();
    ASSERT_TRUE(PumpUntil([&] { return VerifiedData("catappult").size() == 3; }));
    const auto verified = VerifiedData("catappult");
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(verified[i].find("\"order_id\":\"r" + std::to_string(i + 1) + "\""), std::string::npos)
            << verified[i];
    EXPECT_TRUE(logs().Contains("Heartbeat to verify order.3"));
    // Their orders are unknown to the pay service: the records stay for the next beat.
    ASSERT_TRUE(PumpUntil([&] { return Pay().Requests("/order/honour/ext").size() >= 3; }));
    Settle();
    EXPECT_EQ(File().size(), 3u);
}

TEST_F(PayCatappultTest, BeatsTooCloseTogetherOnlyLog) {
    channel->HeartBeatCallback();
    Step(1, 0.2f);
    channel->HeartBeatCallback();
    Settle(3);
    EXPECT_EQ(logs().Count("Heartbeat to verify order to quick."), 1);
    EXPECT_EQ(logs().Count("Heartbeat to verify order.-1"), 1);
    // A verification step of its own within a second of the last is refused too.
    Step(1, 0.4f);
    channel->HeartBeatCallback();
    Settle(3);
    EXPECT_EQ(logs().Count("Heartbeat to verify order in main thread to quick."), 1);
}

TEST_F(PayCatappultTest, PurchaseOutcomesGiveTheirCodesAndOnlyAPaidOneIsKept) {
    UseConfig(TestConfig());
    ASSERT_EQ(Init(), "0|success|");
    struct Case {
        StoreOutcome outcome;
        int failCode;
        const char* answer;
    };
    const Case cases[] = {{StoreOutcome::Cancelled, 1, "2|user cancelled|"},
                          {StoreOutcome::Failed, 1, "-1|payment failed|"},
                          {StoreOutcome::Failed, 6, "-1|payment failed|"}};
    for (const Case& c : cases) {
        VynStorePay::Configure([&](auto& s) { s.catappultFailCode = c.failCode; });
        ScriptedStore::ScriptOutcomes({{c.outcome, ""}});
        Vyn::Testing::Answers answers;
        channel->Buy(Info("catappult"), "po-x", answers.Record(), {});
        ASSERT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
        EXPECT_EQ(answers.Lines().at(0), c.answer);
    }
    Settle();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(Pay().Requests("/cancel/clientorder").empty());
    EXPECT_TRUE(Pay().Requests("/order/honour/ext").empty());

    // Paid: the record is in the file by the time the answer comes, verification on its way.
    std::vector<PaymentRecord> atAnswer;
    bool answered = false;
    channel->Buy(Info("catappult"), "po-paid",
                 [&](Vyn::SDKPayV3ErrorCode code, const std::string&, Host::Any data) {
                     EXPECT_EQ(code, Vyn::SDKPayV3ErrorCode::IAS_SUCCESS);
                     EXPECT_NE(Host::As<Platform::Android::JavaObject>(data), nullptr);
                     atAnswer = File();
                     answered = true;
                 },
                 {});
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    ASSERT_EQ(atAnswer.size(), 1u);
    const auto purchase = ScriptedStore::Purchases().back();
    const PaymentRecord expected = {{"product_id", "gem_100"},
                                    {"order_id", "po-paid"},
                                    {"purchase_token", purchase.token},
                                    {"signature", Host::Base64::Encode(purchase.signature)},
                                    {"receipt", purchase.json}};
    EXPECT_EQ(atAnswer[0], expected);
    ASSERT_EQ(VerifiedData("catappult").size(), 1u);
    EXPECT_NE(VerifiedData("catappult")[0].find("\"order_id\":\"po-paid\""), std::string::npos);
}

TEST_F(PayCatappultTest, APaidPurchaseWhoseRecordCannotBeKeptIsAFailureAndIsNotVerified) {
    UseConfig(TestConfig());
    ASSERT_EQ(Init(), "0|success|");
    // A folder stands where the completed-payment file goes: the record cannot be written.
    std::filesystem::create_directories(path);
    Vyn::Testing::Answers answers;
    channel->Buy(Info("catappult"), "po-paid", answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
    Settle();
    EXPECT_TRUE(answers.Lines().at(0).starts_with("-1|pay record not kept|")) << answers.Lines().at(0);
    EXPECT_TRUE(VerifiedData("catappult").empty());
}

TEST_F(PayCatappultTest, TheFileKeepsOneRecordPerOrderAndConsumptionRemovesOnlyItsOrder) {
    EXPECT_TRUE(channel->SaveCompletePayment(Record("o1")));
    EXPECT_TRUE(channel->SaveCompletePayment(Record("o2")));
    EXPECT_TRUE(channel->SaveCompletePayment(Record("o1")));
    ASSERT_EQ(File().size(), 2u);

    const std::string before = ReadFile(path);
    channel->ConsumeProduct("gem_100", "o-unknown", {});
    EXPECT_EQ(ReadFile(path), before);
    channel->ConsumeProduct("gem_100", "o1", {});
    const auto left = File();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(*Vyn::CompletePaymentCodec::Find(left[0], "order_id"), "o2");
}

TEST_F(PayCatappultTest, WithoutAFileConsumptionWarnsAndWritesNothing) {
    channel->ConsumeProduct("gem_100", "o1", {});
    EXPECT_TRUE(logs().Contains("ConsumeProduct local list is empty!", Host::LogType::Warning));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PayCatappultTest, AnUnreadableFileIsKeptAsideBeforeANewListIsWritten) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "not a list of payments";
    }
    EXPECT_TRUE(channel->SaveCompletePayment(Record("o1")));
    EXPECT_EQ(ReadFile(path + ".bad"), "not a list of payments");
    ASSERT_EQ(File().size(), 1u);
    // Nothing is left behind by the write.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PayCatappultTest, ThePayloadNamesTheOrderAccountAndReceiptUnencoded) {
    auto info = Info("catappult");
    info.AccountID = "a 1";
    const std::string payload =
        channel->CreatePayload(info, R"({"order_id":"po1","product_id":"gem_100","receipt":"{\"a\":1}"})");
    const auto text = Host::Base64::Decode(payload);
    ASSERT_TRUE(text);
    EXPECT_EQ(Host::ToText(*text),
              "client_order_id=po1&for_user=a 1&server_id=s1&product_id=gem_100&signature=&receipt={\"a\":1}");
    EXPECT_EQ(channel->CreatePayload(info, ""), "");
}

TEST_F(PayCatappultTest, TheProductListAnswersTheStoreRecordsAtAPump) {
    UseConfig(TestConfig());
    ASSERT_EQ(Init(), "0|success|");
    Vyn::Testing::Answers answers;
    channel->ProductList({"gem_500", "nope", "gem_100"}, answers.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
    EXPECT_EQ(answers.Lines().at(0),
              R"(0|success|[{"product_id":"gem_500","formatted_price":"4.99","price_country":"USD"},)"
              R"({"product_id":"gem_100","formatted_price":"0.99","price_country":"USD"}])");
    EXPECT_EQ(VynStorePay::Calls().back(), "getProductList 3");
}

TEST_F(PayCatappultTest, StoreAnswersOfTheWrongShapeAreAnsweredOnceAndKeepNoRecordOfTheirOwn) {
    using Platform::Android::JavaObject;
    using Platform::Android::Value;
    UseConfig(TestConfig());
    ASSERT_EQ(Init(), "0|success|");
    Vyn::Testing::Answers listed;
    channel->ProductList({"gem_100"}, listed.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return listed.Size() > 0; }));
    // A list with a null element, then an unknown code with no list at all.
    std::vector<Value> items = {Value(), VynStorePay::CatappultPurchase("x", "", "", {}, "")};
    ASSERT_TRUE(VynStorePay::Notify(
        CatappultPay::kClassName, "onGetProductListCallback",
        {std::int32_t{0}, std::string("ok"), JavaObject::Make("java.util.ArrayList", items).Ref()}));
    ASSERT_TRUE(VynStorePay::Notify(CatappultPay::kClassName, "onGetProductListCallback",
                                    {std::int32_t{99}, std::string("odd"), Value()}));
    ASSERT_TRUE(PumpUntil([&] { return listed.Size() == 3; }));
    // The purchase object has no price accessors: what was read before it stands.
    EXPECT_EQ(listed.Lines()[1], "0|ok|[null]");
    EXPECT_EQ(listed.Lines()[2], "-1|odd|[]");

    Vyn::Testing::Answers bought;
    channel->Buy(Info("catappult"), "po1", bought.Record(), {});
    ASSERT_TRUE(PumpUntil([&] { return bought.Size() > 0; }));
    // A "paid" answer whose object is no purchase.
    ASSERT_TRUE(VynStorePay::Notify(
        CatappultPay::kClassName, "onBuyItemCallback",
        {std::int32_t{0}, std::string("ok"), JavaObject::Make("java.util.ArrayList", std::vector<Value>{}).Ref()}));
    ASSERT_TRUE(PumpUntil([&] { return bought.Size() == 2; }));
    EXPECT_EQ(bought.Lines()[1].substr(0, 3), "-1|");
    Settle();
    ASSERT_EQ(File().size(), 1u);  // the first, paid purchase only
}

}  // namespace
