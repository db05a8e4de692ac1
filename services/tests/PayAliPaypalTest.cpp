// The Alipay and PayPal channels over their stand-ins and the loopback pay service: the request
// texts, the answers of each outcome (verified, cancelled on the pay service, or only answered),
// PayPal's configuration checks and init result, the pay service's product list, the payloads, and
// the signing key and secret kept out of every log line and key event.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/base/Base64.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/tests/ChannelFixture.h"
#include "services/tests/StoreChannelFixture.h"

namespace {

using nlohmann::json;
using Platform::Android::ScriptedStore;
using Platform::Android::StoreOutcome;
using Platform::Android::VynStorePay;
using Vyn::AliPay;
using Vyn::PaypalPay;
using Vyn::Testing::Answers;

std::string Decoded(const std::string& payload) {
    const auto bytes = Host::Base64::Decode(payload);
    return bytes ? Host::ToText(*bytes) : "<not base64>";
}

class PayAliPaypalTest : public Vyn::Testing::StoreChannelFixture {
protected:
    void SetUp() override {
        StoreChannelFixture::SetUp();
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableBatchLog = true;
        ali = Channel<AliPay>(Vyn::SDKPayV3Proxy::Provider::ALIPAY);
        paypal = Channel<PaypalPay>(Vyn::SDKPayV3Proxy::Provider::PAYPAL);
        ASSERT_TRUE(ali && paypal);
        UseConfig(TestConfig());
    }
    std::string InitOf(Vyn::SDKPayV3Proxy& channel) {
        Answers answers;
        channel.Init(answers.Record(), {});
        EXPECT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
        Settle(3);
        EXPECT_EQ(answers.Size(), 1u);
        return answers.Lines().empty() ? "" : answers.Lines().at(0);
    }
    std::string BuyOf(Vyn::SDKPayV3Proxy& channel, const Vyn::BuyItemInfo& info, const std::string& orderId) {
        Answers answers;
        channel.Buy(info, orderId, answers.Record(), {});
        EXPECT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
        Settle(3);
        EXPECT_EQ(answers.Size(), 1u);
        return answers.Lines().empty() ? "" : answers.Lines().at(0);
    }
    // What verification and cancellation asked of the pay service (order ids).
    std::vector<std::string> Cancelled() {
        std::vector<std::string> ids;
        for (const auto& r : Pay().Requests("/cancel/clientorder"))
            ids.push_back(Host::Testing::Services::FieldValue(r.form, "order_id").value_or("") + " " +
                          Host::Testing::Services::FieldValue(r.form, "reason").value_or(""));
        return ids;
    }
    std::shared_ptr<AliPay> ali;
    std::shared_ptr<PaypalPay> paypal;
};

TEST_F(PayAliPaypalTest, AlipayRequestsCarryTheStoreOrderAndSignedDataAsThePrepayInformationHasThem) {
    struct Case {
        const char* prepay;
        const char* orderId;     // JSON of "orderId"
        const char* signedData;  // JSON of "signed_data"
    };
    const Case cases[] = {{R"({"order_id":123,"signed_data":null})", R"("123")", R"("")"},
                          {R"({"order_id":"ali.7","signed_data":"sd"})", R"("ali.7")", R"("sd")"},
                          {R"({})", "null", "null"}};
    for (const bool debug : {true, false}) {
        Vyn::Utils::LogUtil::SetInternalLogEnable(debug);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.prepay);
            auto info = Info("alipayv2");
            info.PrepayInfo = c.prepay;
            const auto prepay = json::parse(c.prepay);
            const std::optional<std::string> store =
                prepay.contains("order_id")
                    ? std::optional(prepay["order_id"].is_string() ? prepay["order_id"].get<std::string>()
                                                                   : prepay["order_id"].dump())
                    : std::nullopt;
            const std::string request = AliPay::PurchaseRequest(info, "po9", store);
            EXPECT_EQ(request, std::string(R"({"orderId":)") + c.orderId + R"(,"sdkOrderId":"po9","debug":)" +
                                   (debug ? "true" : "false") +
                                   R"(,"price":"0.99","priceCurrency":"USD","productName":"100 gems",)"
                                   R"("productId":"gem_100","description":"gem_100","quantity":"1","signed_data":)" +
                                   c.signedData + "}");
        }
    }
}

// A channel's Android object that cannot be made is told in the log and made at the next use,
// then kept.
TEST_F(PayAliPaypalTest, AnAndroidObjectThatCannotBeMadeIsToldAndMadeAtTheNextUse) {
    using Platform::Android::Bridge;
    struct Case {
        Vyn::SDKPayV3Proxy* channel;
        const char* className;
        const char* told;
        const char* success;
    };
    const Case cases[] = {{ali.get(), AliPay::kClassName, "Exception get android ali pay object.e=", "0|success|"},
                          {paypal.get(), PaypalPay::kClassName,
                           "Exception get android paypal object.e=", "0|Initial android paypal succeed.|"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Bridge::SetMissing(c.className);
        EXPECT_NE(InitOf(*c.channel), c.success);
        EXPECT_TRUE(logs().Contains(c.told));
        Bridge::SetMissing(c.className, false);
        EXPECT_EQ(InitOf(*c.channel), c.success);
        EXPECT_EQ(InitOf(*c.channel), c.success);
        EXPECT_EQ(Bridge::CallCount(c.className, "<init>"), 1);
    }
}

TEST_F(PayAliPaypalTest, AlipayAnswersVerifyAPaidOrderAndCancelTheOthersFirst) {
    ASSERT_EQ(InitOf(*ali), "0|success|");
    struct Case {
        StoreOutcome outcome;
        const char* order;
        const char* answer;
        bool verified;
    };
    const Case cases[] = {{StoreOutcome::Cancelled, "po-c", "2|user cancelled|", false},
                          {StoreOutcome::Failed, "po-f", "-1|payment failed|", false},
                          {StoreOutcome::Paid, "po-p", "0|success|", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        ScriptedStore::ScriptOutcomes({{c.outcome, ""}});
        auto info = Info("alipayv2");
        info.PrepayInfo = R"({"order_id":"ali.1"})";
        const std::string answer = BuyOf(*ali, info, c.order);
        // The data is the store's response text.
        EXPECT_EQ(answer.substr(0, answer.find('{')), c.answer);
        const auto verified = VerifiedData("alipayv2");
        EXPECT_EQ(!verified.empty() &&
                      verified.back() == R"({"order_id":")" + std::string(c.order) + R"(","product_id":"gem_100"})",
                  c.verified);
    }
    ASSERT_TRUE(PumpUntil([&] { return Cancelled().size() == 2; }));
    // The two cancels are in flight together and may reach the service in either order.
    auto cancelled = Cancelled();
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(cancelled, (std::vector<std::string>{"po-c user cancelled", "po-f payment failed"}));
}

TEST_F(PayAliPaypalTest, APurchaseTheAndroidSideThrowsOnIsAnsweredWithItsTextAndNeverVerified) {
    ASSERT_EQ(InitOf(*ali), "0|success|");
    ASSERT_EQ(InitOf(*paypal), "0|Initial android paypal succeed.|");
    struct Case {
        Vyn::SDKPayV3Proxy* channel;
        const char* provider;
        const char* className;
        const char* line;
    };
    const Case cases[] = {
        {ali.get(), "alipayv2", AliPay::kClassName, "Exception buy item with ali pay.e="},
        {paypal.get(), "paypal", PaypalPay::kClassName, "VYN=>Paypal Exception buy item.e="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        Platform::Android::Bridge::Throw(c.className, "buyItem", "java.lang.IllegalStateException", "store gone");
        auto info = Info(c.provider);
        info.PrepayInfo = R"({"order_id":"store.1","id":"store.1"})";
        const std::string answer = BuyOf(*c.channel, info, "po-t");
        Platform::Android::Bridge::Unscript(c.className, "buyItem");
        EXPECT_EQ(answer.substr(0, 3), "-1|");
        EXPECT_NE(answer.find("store gone"), std::string::npos) << answer;
        EXPECT_TRUE(logs().Contains(c.line));
        EXPECT_TRUE(VerifiedData(c.provider).empty());
    }
}

TEST_F(PayAliPaypalTest, AlipayRefusesAPurchaseWithoutPrepayInformation) {
    for (const char* prepay : {"", "not json", "[1]"}) {
        auto info = Info("alipayv2");
        info.PrepayInfo = prepay;
        EXPECT_EQ(BuyOf(*ali, info, "po1"), "3|Prepay info invalid.|null");
    }
    EXPECT_TRUE(VynStorePay::Calls().empty());
}

TEST_F(PayAliPaypalTest, PaypalInitNeedsEveryValueAndReportsWhatTheAndroidSideAnswered) {
    ASSERT_EQ(InitOf(*paypal), "0|Initial android paypal succeed.|");
    const std::string kept = paypal->InitText();
    EXPECT_EQ(kept, R"({"clientId":"pp-client-1","returnUrl":"paypal://return","secret":"pp-secret-dummy",)"
                    R"("environment":"sandbox","currencyCode":"usd","userAction":"PAY_NOW"})");

    struct Case {
        const char* env;
        const char* clientId;
        const char* secret;
        const char* answer;
    };
    const Case cases[] = {{" ", "id", "s", "-1|Fail init paypal while env invalid.|"},
                          {"live", "", "s", "-1|Fail init paypal while clientId invalid.|"},
                          {"live", "id", " ", "-1|Fail init paypal while secret invalid.|"}};
    const auto calls = VynStorePay::Calls().size();
    for (const Case& c : cases) {
        auto config = TestConfig();
        config.PayEnvironment = c.env;
        config.PaypalClientId = c.clientId;
        config.PaypalSecret = c.secret;
        UseConfig(config);
        EXPECT_EQ(InitOf(*paypal), c.answer);
        EXPECT_TRUE(logs().Contains(std::string(c.answer).substr(3, std::string(c.answer).size() - 4)));
    }
    // Neither the Android side nor the values in force changed.
    EXPECT_EQ(VynStorePay::Calls().size(), calls);
    EXPECT_EQ(paypal->InitText(), kept);

    UseConfig(TestConfig());
    VynStorePay::Configure([](auto& s) { s.paypalInitResult = false; });
    EXPECT_EQ(InitOf(*paypal), "-1|Initial android paypal failed.|");
    // Without a configuration the environment is "live" and the client id is missing.
    UseConfig(std::nullopt);
    EXPECT_EQ(InitOf(*paypal), "-1|Fail init paypal while clientId invalid.|");
}

TEST_F(PayAliPaypalTest, PaypalPurchasesCarryAFreshRandomIdAndLogEverythingButTheSecret) {
    ASSERT_EQ(InitOf(*paypal), "0|Initial android paypal succeed.|");
    auto info = Info("paypal");
    info.PrepayInfo = R"({"id":"PAYPAL-1"})";
    const json first = json::parse(paypal->PurchaseRequest(info, "po1", "PAYPAL-1"));
    const json second = json::parse(paypal->PurchaseRequest(info, "po1", "PAYPAL-1"));
    const std::string randomId = first["customRandomId"].get<std::string>();
    EXPECT_EQ(randomId.size(), 32u);
    EXPECT_EQ(randomId.find_first_not_of("0123456789abcdef"), std::string::npos) << randomId;
    EXPECT_NE(first["customRandomId"], second["customRandomId"]);
    EXPECT_EQ(first["secret"], "pp-secret-dummy");
    EXPECT_EQ(first["orderId"], "PAYPAL-1");

    EXPECT_EQ(BuyOf(*paypal, info, "po1").substr(0, 10), "0|success|");
    bool logged = false;
    for (const std::string& line : logs().Messages()) {
        if (line.find("VYN=>Paypal to call native buy ") == std::string::npos) continue;
        logged = true;
        const json shown = json::parse(line.substr(line.find('{')));
        EXPECT_FALSE(shown.contains("secret"));
        for (const char* key : {"orderId", "sdkOrderId", "clientId", "debug", "customRandomId", "price",
                                "priceCurrency", "productName", "description", "quantity"})
            EXPECT_TRUE(shown.contains(key)) << key;
    }
    EXPECT_TRUE(logged);
    // The paid answer verifies the order with the product's name.
    ASSERT_FALSE(VerifiedData("paypal").empty());
    EXPECT_EQ(VerifiedData("paypal").back(), R"({"order_id":"po1","product_id":"100 gems"})");
}

TEST_F(PayAliPaypalTest, APaypalFailureOnlyAnswersAndARequestWithoutANameVerifiesANullProduct) {
    ASSERT_EQ(InitOf(*paypal), "0|Initial android paypal succeed.|");
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Cancelled, ""}});
    EXPECT_EQ(BuyOf(*paypal, Info("paypal"), "po1"), "-1|Fail buy item with paypal. user cancelled|null");
    EXPECT_TRUE(VerifiedData("paypal").empty());
    Settle();
    EXPECT_TRUE(Pay().Requests("/cancel/clientorder").empty());

    Platform::Android::Bridge::Script(
        Vyn::PaypalPay::kClassName, "buyItem",
        [](const Platform::Android::Invocation& call) -> Platform::Android::Value {
            auto listener = std::get<Platform::Android::ProxyRef>(call.args.at(1));
            Platform::Android::AndroidThread::CallProxy(
                listener, "OnFinish",
                {true, std::string("ok"), std::string(R"({"sdkOrderId":"po2"})"), std::string("r")});
            return true;
        });
    EXPECT_EQ(BuyOf(*paypal, Info("paypal"), "po2"), "0|ok|r");
    ASSERT_FALSE(VerifiedData("paypal").empty());
    EXPECT_EQ(VerifiedData("paypal").back(), R"({"order_id":"po2","product_id":null})");
}

TEST_F(PayAliPaypalTest, TheKeyAndTheSecretReachNoLogLineAndNoKeyEvent) {
    ASSERT_EQ(InitOf(*ali), "0|success|");
    ASSERT_EQ(InitOf(*paypal), "0|Initial android paypal succeed.|");
    auto info = Info("alipayv2");
    info.PrepayInfo = R"({"order_id":"ali.1"})";
    BuyOf(*ali, info, "po1");
    info.Provider = "paypal";
    BuyOf(*paypal, info, "po2");
    ali->CreatePayload(info, R"({"order_id":"po1"})");
    paypal->CreatePayload(info, R"({"order_id":"po2"})");
    Settle();
    for (const std::string& line : logs().Messages())
        for (const char* secret : {"ali-private-key-dummy", "pp-secret-dummy"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    for (const auto& record : Vyn::Utils::UploadLogUtil::Instance()->QueuedRecords())
        for (const auto& [key, value] : record)
            for (const char* secret : {"ali-private-key-dummy", "pp-secret-dummy"})
                EXPECT_EQ(value.find(secret), std::string::npos) << key << "=" << value;
    for (const auto& request : Server("collector").Requests())
        for (const char* secret : {"ali-private-key-dummy", "pp-secret-dummy"})
            EXPECT_EQ(request.body.find(secret), std::string::npos);
}

TEST_F(PayAliPaypalTest, BothListThePayServiceBuyListAsText) {
    struct Case {
        const char* reply;
        const char* answer;
    };
    const Case cases[] = {{R"({"buy_list":[{"product_id":"a"},null]})", R"(0|OK|[{"product_id":"a"},null])"},
                          {R"({"other":1})", "0|OK|null"},
                          {"<html>", "0|OK|null"}};
    for (Vyn::SDKPayV3Proxy* channel :
         {static_cast<Vyn::SDKPayV3Proxy*>(ali.get()), static_cast<Vyn::SDKPayV3Proxy*>(paypal.get())}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.reply);
            Pay().Answer("/buylist", {200, c.reply});
            Answers answers;
            channel->ProductList({"x"}, answers.Record(), {});
            ASSERT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
            EXPECT_EQ(answers.Lines().at(0), c.answer);
        }
    }
    const auto requests = Pay().Requests("/buylist");
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].Query("provider"), "alipayv2");
    EXPECT_EQ(requests[3].Query("provider"), "paypal");
}

TEST_F(PayAliPaypalTest, PayloadsBeginWithTheirOrderKeyAndEndWithTheEnvironment) {
    InitOf(*ali);
    InitOf(*paypal);
    const std::string verify = R"({"order_id":"po1","product_id":"gem_100"})";
    EXPECT_EQ(Decoded(ali->CreatePayload(Info("alipayv2"), verify)),
              "order_id=po1&for_user=a1&server_id=&transaction_id=&product_id=gem_100&receipt=&env=sandbox");
    EXPECT_EQ(Decoded(paypal->CreatePayload(Info("paypal"), verify)),
              "client_order_id=po1&for_user=a1&server_id=&transaction_id=&product_id=gem_100&receipt=&env=sandbox");
    EXPECT_EQ(ali->CreatePayload(Info("alipayv2"), "  "), "");
    EXPECT_EQ(paypal->CreatePayload(Info("paypal"), ""), "");
}

// Without start-up arguments there is no client id to ask the pay service with.
class PayAliPaypalNoAppTest : public Vyn::Testing::ChannelFixture {};

TEST_F(PayAliPaypalNoAppTest, WithoutAClientIdTheListIsRefusedAtOnce) {
    AliPay ali(Vyn::SDKPayV3Proxy::Provider::ALIPAY);
    PaypalPay paypal(Vyn::SDKPayV3Proxy::Provider::PAYPAL);
    for (Vyn::SDKPayV3Proxy* channel :
         {static_cast<Vyn::SDKPayV3Proxy*>(&ali), static_cast<Vyn::SDKPayV3Proxy*>(&paypal)}) {
        Answers answers;
        channel->ProductList({"x"}, answers.Record(), {});
        EXPECT_EQ(answers.Lines(), std::vector<std::string>{"-1|clientId is null|null"});
    }
}

}  // namespace
