// The WeChat app and web-cashier channels over their stand-ins and the loopback pay service: the
// code mapping, the trade-state polling (stepped ticks, one timer per purchase, held while a
// request is out), the app channel's answers, the product lists and the payload.
#include <gtest/gtest.h>

#include <fstream>

#include "host/base/Base64.h"
#include "host/storage/Folders.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInClass.h"
#include "platform/android/VynLogin.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/StoreChannelFixture.h"

namespace {

using Platform::Android::ScriptedStore;
using Platform::Android::StoreOutcome;
using Vyn::SDKPayV3ErrorCode;
using Vyn::WechatPay;
using Vyn::WechatPayH5;
using Vyn::Testing::Answers;

// Shared ground for the tests of both channels. SetUp fetches the two channels and puts a known
// configuration and Referer in place; the helpers then drive a purchase step by step: start a
// channel, build the order reply, move the polling on by a tick, and read back which orders the
// pay service was asked to cancel. A web purchase with an order id answers nothing until its
// polling ends, so a test has to wait for the timer first and tick afterwards.
class PayWechatTest : public Vyn::Testing::StoreChannelFixture {
protected:
    void SetUp() override {
        StoreChannelFixture::SetUp();
        app = Channel<WechatPay>(Vyn::SDKPayV3Proxy::Provider::WECHAT);
        h5 = Channel<WechatPayH5>(Vyn::SDKPayV3Proxy::Provider::WECHAT_H5);
        // A fatal failure here keeps the test body from running, so the tests use app and h5
        // without a null check.
        ASSERT_TRUE(app && h5);
        UseConfig(TestConfig());
        // Works on a copy of the current settings, so that the other fields keep their values
        // while the Referer becomes one the verified data can be checked against.
        auto values = *Vyn::Utils::VynSettings::Current();
        values.wechatH5Referer = "https://pay.example.test";
        Vyn::Utils::VynSettings::Use(values);
    }
    // Returns the first answer as "code|message|data". The wait is an EXPECT, not an ASSERT,
    // because the method returns a value; on a timeout it hands back an empty text, which then
    // fails the caller's comparison.
    std::string InitOf(Vyn::SDKPayV3Proxy& channel) {
        Answers answers;
        channel.Init(answers.Record(), {});
        EXPECT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
        return answers.Lines().empty() ? "" : answers.Lines().at(0);
    }
    // The order reply that Buy takes as its extension. The id goes into the JSON unescaped, so it
    // must hold no quotes or backslashes. The app channel's answers later show the partnerid as
    // "mch_id":"mch-test".
    static Host::Any Reply(const std::string& orderId) {
        return std::string(R"({"order_id":")" + orderId +
                           R"(","payment_url":"https://pay.example.test/p","prepay_info":{"partnerid":"mch-test"}})");
    }
    // Counts a log line written once per finished status request, failed ones included, which
    // makes it the sign that an answer has been handled and not merely sent.
    int StatusAnswers() { return logs().Count("Finish fetch wechat order status."); }
    // One tick, and the status answer it asked for handled.
    void Poll() {
        // Both counts are taken before the tick, since the waits below look for growth. Taken
        // afterwards, they could already include the new request and the wait would run out.
        const int before = StatusAnswers();
        const auto requests = Pay().Requests("/wxpay/order").size();
        Tick();
        // Waits for the request first and then for its answer. These ASSERTs leave Poll alone, not
        // the calling test, which goes on to its own checks.
        ASSERT_TRUE(PumpUntil([&] { return Pay().Requests("/wxpay/order").size() > requests; }));
        ASSERT_TRUE(PumpUntil([&] { return StatusAnswers() > before; }));
    }
    // The timer's id is the prefix followed by the order id, so two purchases can be told apart by
    // their timers.
    static bool HasTimer(const std::string& orderId) {
        return Vyn::Utils::TimerManager::Instance()->HasTimer(WechatPayH5::kTimerIdPrefix + orderId);
    }
    // Gives each cancel request as "order reason", for example "po2 user cancelled". A field
    // missing from the form becomes an empty text, so it shows up in the comparison instead of
    // stopping the test.
    std::vector<std::string> CancelledOrders() {
        std::vector<std::string> ids;
        for (const auto& r : Pay().Requests("/cancel/clientorder"))
            ids.push_back(Host::Testing::Services::FieldValue(r.form, "order_id").value_or("") + " " +
                          Host::Testing::Services::FieldValue(r.form, "reason").value_or(""));
        return ids;
    }
    std::shared_ptr<WechatPay> app;
    std::shared_ptr<WechatPayH5> h5;
};

// Besides the codes with a meaning of their own, the table tries 1999 and 2007, just outside the
// range of the others, to hold the fallback to the unknown error on both sides. The code is
// streamed so that a failure names its row.
TEST_F(PayWechatTest, TheWebCashiersCodesMapToPayCodes) {
    const std::pair<int, SDKPayV3ErrorCode> cases[] = {{2000, SDKPayV3ErrorCode::IAS_SUCCESS},
                                                       {2001, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR},
                                                       {2003, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR},
                                                       {2005, SDKPayV3ErrorCode::IAS_ERROR_MISSING_PARAMETER},
                                                       {2006, SDKPayV3ErrorCode::NOT_INSTALL_DEPEND_APP},
                                                       {1999, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR},
                                                       {2007, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR}};
    for (const auto& [code, result] : cases) EXPECT_EQ(WechatPayH5::ConvertCode(code), result) << code;
}

// Runs four purchases one after another on the same channel, each with its own script of trade
// states, and checks the answer, the end of the timer, the verification and the cancelling of
// unpaid orders.
TEST_F(PayWechatTest, TheTradeStateDecidesEachWebPurchaseAfterTheCashierIsLeft) {
    ASSERT_EQ(InitOf(*h5), "0|success|");
    struct Case {
        const char* order;
        std::vector<std::string> states;  // "" answers without a trade state
        const char* answer;
        bool verified;
    };
    // The count in the answer is the number of polls without a state before the deciding one: "",
    // "", SUCCESS gives count=2, while USERPAYING at the first poll gives count=0. Any state ends
    // the polling, paid or not; five polls without one end it as a timeout with count=5.
    const std::vector<Case> cases = {
        {"po-paid", {"", "", "SUCCESS"}, "0|Succeed.count=2|", true},
        {"po-paying", {"USERPAYING"}, "-1|Succeed.count=0|", false},
        {"po-closed", {"", "CLOSED"}, "2|Succeed.count=1|", false},
        {"po-none", {"", "", "", "", ""}, "-1|Fetch wechat order status retry timeout.count=5|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // The script has to be in place before the purchase starts, since the first tick after the
        // timer appears already asks for a state.
        set_->ScriptTradeStates(c.order, c.states);
        Answers answers;
        h5->Buy(Info("weixinh5"), c.order, answers.Record(), Reply(c.order));
        // The timer is set up some time after Buy returns, so ticking earlier would find nothing
        // to poll and Poll would time out.
        ASSERT_TRUE(PumpUntil([&] { return HasTimer(c.order); }));
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            // Checked before each poll, the last included, so the answer can come from the final
            // state alone and not from an earlier empty one.
            EXPECT_EQ(answers.Size(), 0u);
            Poll();
        }
        ASSERT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
        EXPECT_EQ(answers.Lines(), std::vector<std::string>{c.answer});
        EXPECT_FALSE(HasTimer(c.order));
        // No request after the end.
        Tick();
        Tick();
        const auto verified = VerifiedData("weixinh5");
        // Verified data piles up over the cases, so the last entry is searched for this order's
        // id. After po-paid, the last entry still belongs to po-paid and the later cases rightly
        // read as not verified.
        const bool isVerified = !verified.empty() && verified.back().find(c.order) != std::string::npos;
        EXPECT_EQ(isVerified, c.verified);
        if (isVerified) {
            EXPECT_NE(verified.back().find(R"("Referer":"https://pay.example.test")"), std::string::npos);
        }
    }
    const auto requests = Pay().Requests("/wxpay/order");
    // One request per scripted state: 3 for po-paid, 1 for po-paying, 2 for po-closed and 5 for
    // po-none.
    EXPECT_EQ(requests.size(), 11u);
    for (const auto& r : requests) EXPECT_TRUE(r.Query("out_trade_no").has_value());
    // Cancel requests arrive on their own time, so they are waited for. The reason sent is the
    // message of the purchase's answer, and the paid order is not among them.
    ASSERT_TRUE(PumpUntil([&] { return CancelledOrders().size() == 3; }));
    EXPECT_EQ(CancelledOrders(), (std::vector<std::string>{"po-paying Succeed.count=0", "po-closed Succeed.count=1",
                                                           "po-none Fetch wechat order status retry timeout.count=5"}));
}

// Holds the first status request at the server, ticks on, and shows that the waiting ticks neither
// send another request nor add to the count.
TEST_F(PayWechatTest, ThePollingTimerWaitsWhileAStatusRequestIsOut) {
    ASSERT_EQ(InitOf(*h5), "0|success|");
    set_->ScriptTradeStates("po1", {"", "SUCCESS"});
    Answers answers;
    h5->Buy(Info("weixinh5"), "po1", answers.Record(), Reply("po1"));
    ASSERT_TRUE(PumpUntil([&] { return HasTimer("po1"); }));
    Pay().HoldNext("/wxpay/order", 1);
    Tick();
    // Ticking on before the server really holds the request would not prove that the timer waits
    // for it.
    ASSERT_TRUE(Pay().WaitForHeld(1, std::chrono::seconds(10)));
    for (int i = 0; i < 3; ++i) Tick();
    // Three more ticks have passed with the first request unanswered, and there is still just that
    // one.
    EXPECT_EQ(Pay().Requests("/wxpay/order").size(), 1u);
    Pay().Release();
    ASSERT_TRUE(PumpUntil([&] { return StatusAnswers() == 1; }));
    // After the held answer is handled the timer works again. This second poll reads SUCCESS, so
    // the answer carries count=1: the held request counted once, the three idle ticks not at all.
    Poll();
    ASSERT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
    EXPECT_EQ(answers.Lines().at(0), "0|Succeed.count=1|");
    EXPECT_EQ(Pay().Requests("/wxpay/order").size(), 2u);
}

TEST_F(PayWechatTest, FailedStatusRequestsAndRepliesOfAnyOtherShapeCountAsNoState) {
    ASSERT_EQ(InitOf(*h5), "0|success|");
    // The first two requests fail outright and the later ones get a well-formed JSON array, which
    // has no place for a trade state. Both kinds use up a retry like an empty state does.
    Pay().FailNext("/wxpay/order", 2);
    Pay().Answer("/wxpay/order", {200, "[1,2]"});
    Answers answers;
    h5->Buy(Info("weixinh5"), "po1", answers.Record(), Reply("po1"));
    ASSERT_TRUE(PumpUntil([&] { return HasTimer("po1"); }));
    for (int i = 0; i < WechatPayH5::kMaxRetry; ++i) Poll();
    ASSERT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
    EXPECT_EQ(answers.Lines(), std::vector<std::string>{"-1|Fetch wechat order status retry timeout.count=5|"});
    // Of the five polls, the two failed ones have no body to parse, so the warning is logged for
    // the three array replies.
    EXPECT_EQ(logs().Count("Exception parse fetch wechat order status.e=", Host::LogType::Warning), 3);
    EXPECT_FALSE(HasTimer("po1"));
}

// The second purchase starts while the first is still waiting to be polled, and must neither
// replace its timer nor share its retry count.
TEST_F(PayWechatTest, TwoWebPurchasesPollUnderTheirOwnTimersAndBothAreAnswered) {
    ASSERT_EQ(InitOf(*h5), "0|success|");
    set_->ScriptTradeStates("po1", {"", "SUCCESS"});
    set_->ScriptTradeStates("po2", {"SUCCESS"});
    Answers first;
    Answers second;
    h5->Buy(Info("weixinh5"), "po1", first.Record(), Reply("po1"));
    ASSERT_TRUE(PumpUntil([&] { return HasTimer("po1"); }));
    h5->Buy(Info("weixinh5"), "po2", second.Record(), Reply("po2"));
    ASSERT_TRUE(PumpUntil([&] { return HasTimer("po2"); }));
    EXPECT_TRUE(HasTimer("po1"));
    // Poll is not used here, because it waits for growth in counts that both orders share and one
    // order's request would satisfy it for the other. The loop ticks until both are answered; po1
    // needs two polls and po2 one, and four rounds leave room.
    for (int i = 0; i < 4 && (first.Size() == 0 || second.Size() == 0); ++i) {
        Tick();
        Settle();
    }
    ASSERT_TRUE(PumpUntil([&] { return first.Size() > 0 && second.Size() > 0; }));
    // The counts are kept per purchase: po1 had one empty state before SUCCESS, po2 had none.
    EXPECT_EQ(first.Lines().at(0), "0|Succeed.count=1|");
    EXPECT_EQ(second.Lines().at(0), "0|Succeed.count=0|");
}

// Without an order_id in the reply there is nothing to ask the pay service about, so the purchase
// succeeds as soon as the cashier is left, even though Buy was given "po1".
TEST_F(PayWechatTest, AWebPurchaseWithoutAnOrderIdIsVerifiedWithoutPolling) {
    ASSERT_EQ(InitOf(*h5), "0|success|");
    Answers answers;
    h5->Buy(Info("weixinh5"), "po1", answers.Record(), std::string(R"({"payment_url":"x"})"));
    ASSERT_TRUE(PumpUntil([&] { return answers.Size() > 0; }));
    EXPECT_EQ(answers.Lines().at(0), "0|success|");
    // A polling timer, had one been started, would send its request on this tick.
    Tick();
    EXPECT_TRUE(Pay().Requests("/wxpay/order").empty());
    ASSERT_EQ(VerifiedData("weixinh5").size(), 1u);
    // The data to verify is the order reply itself with the Referer setting added to it.
    EXPECT_EQ(VerifiedData("weixinh5")[0], R"({"payment_url":"x","Referer":"https://pay.example.test"})");
}

TEST_F(PayWechatTest, AWebPurchaseBeforeInitAndTheCashiersFailuresAnswerAtOnce) {
    Answers early;
    h5->Buy(Info("weixinh5"), "po1", early.Record(), Reply("po1"));
    // Read without pumping, so the refusal must come from inside Buy.
    EXPECT_EQ(early.Lines(), std::vector<std::string>{"-1|AndroidWechatPayH5 null.|"});

    ASSERT_EQ(InitOf(*h5), "0|success|");
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Cancelled, ""}});
    Answers cancelled;
    h5->Buy(Info("weixinh5"), "po2", cancelled.Record(), Reply("po2"));
    ASSERT_TRUE(PumpUntil([&] { return cancelled.Size() > 0; }));
    // The web channel reports a cancelled cashier as -1, whereas the app channel gives 2 for the
    // same outcome. No timer is started, but the order is still cancelled at the pay service.
    EXPECT_EQ(cancelled.Lines().at(0), "-1|user cancelled|");
    EXPECT_FALSE(HasTimer("po2"));
    ASSERT_TRUE(PumpUntil([&] { return CancelledOrders().size() == 1; }));
    EXPECT_EQ(CancelledOrders()[0], "po2 user cancelled");
}

TEST_F(PayWechatTest, TheAppChannelNeedsItsAppIdAndAnOrderReply) {
    auto config = TestConfig();
    // A blank app id counts as missing. The refusal comes from inside Init, and the same channel
    // can be initialised afterwards once the configuration is right.
    config.WechatAppId = " ";
    UseConfig(config);
    Answers refused;
    app->Init(refused.Record(), {});
    EXPECT_EQ(refused.Lines(), std::vector<std::string>{"-1|wechat param error|"});

    UseConfig(TestConfig());
    ASSERT_EQ(InitOf(*app), "0|success|");
    struct Case {
        Host::Any extension;
        const char* answer;
    };
    // Two stages of checking: text that is no JSON and an extension that holds nothing both fail
    // as an invalid reply, while a readable reply fails if prepay_info is absent or null.
    const Case cases[] = {{std::string("not json"), "-1|Prepay info invalid.|"},
                          {Host::Any(), "-1|Prepay info invalid.|"},
                          {std::string(R"({"order_id":"po1"})"), "-1|prepay_info is missing|"},
                          {std::string(R"({"order_id":"po1","prepay_info":null})"), "-1|prepay_info is missing|"}};
    for (const Case& c : cases) {
        Answers answers;
        app->Buy(Info("weixin"), "po1", answers.Record(), c.extension);
        EXPECT_EQ(answers.Lines(), std::vector<std::string>{c.answer});
    }
    // All four were turned away before the store was asked to start a purchase.
    EXPECT_TRUE(ScriptedStore::Purchases().empty());
}

TEST_F(PayWechatTest, TheAppChannelVerifiesPaidDataCancelsTheOrderNamedInFailedDataAndPassesEmptyDataOn) {
    ASSERT_EQ(InitOf(*app), "0|success|");
    Answers paid;
    app->Buy(Info("weixin"), "po1", paid.Record(), Reply("po1"));
    ASSERT_TRUE(PumpUntil([&] { return paid.Size() > 0; }));
    // The data carries the reply's partnerid under the name mch_id, next to the order id.
    EXPECT_EQ(paid.Lines().at(0), R"(0|pay success!|{"mch_id":"mch-test","order_id":"po1"})");
    ASSERT_EQ(VerifiedData("weixin").size(), 1u);

    ScriptedStore::ScriptOutcomes({{StoreOutcome::Cancelled, ""}});
    Answers cancelled;
    app->Buy(Info("weixin"), "po2", cancelled.Record(), Reply("po2"));
    ASSERT_TRUE(PumpUntil([&] { return cancelled.Size() > 0; }));
    // A cancelled purchase still carries its data, and the order to cancel is taken from there.
    EXPECT_EQ(cancelled.Lines().at(0), R"(2|user cancelled|{"mch_id":"mch-test","order_id":"po2"})");
    ASSERT_TRUE(PumpUntil([&] { return CancelledOrders().size() == 1; }));
    EXPECT_EQ(CancelledOrders()[0], "po2 user cancelled");

    // A success without data is only passed on.
    Answers empty;
    // Replaces the store's buyItem with one that reports code 0, the message "ok" and an empty
    // data text, a case the scripted outcomes above do not give.
    Platform::Android::Bridge::Script(WechatPay::kClassName, "buyItem", [](const Platform::Android::Invocation&) {
        Platform::Android::VynLogin::Notify(Platform::Android::kWechatSdkClass, "onBuyItemCallBack",
                                            {std::int32_t{0}, std::string("ok"), std::string()});
        return Platform::Android::Value();
    });
    app->Buy(Info("weixin"), "po3", empty.Record(), Reply("po3"));
    ASSERT_TRUE(PumpUntil([&] { return empty.Size() > 0; }));
    EXPECT_EQ(empty.Lines().at(0), "0|ok|");
    // Gives a late verification or cancel request time to arrive; the counts must still be the 1
    // and 1 left by the two purchases before.
    Settle();
    EXPECT_EQ(VerifiedData("weixin").size(), 1u);
    EXPECT_EQ(CancelledOrders().size(), 1u);
}

// Neither channel has been initialised here, and the list comes back from inside the call: the ids
// are echoed with empty prices, without asking a store.
TEST_F(PayWechatTest, BothListEveryIdWithAnEmptyPriceAtOnce) {
    for (Vyn::SDKPayV3Proxy* channel :
         {static_cast<Vyn::SDKPayV3Proxy*>(app.get()), static_cast<Vyn::SDKPayV3Proxy*>(h5.get())}) {
        Answers answers;
        channel->ProductList({"a", "b"}, answers.Record(), {});
        EXPECT_EQ(answers.Lines(),
                  std::vector<std::string>{R"(0|success!|[{"formatted_price":"","product_id":"a","price_country":""},)"
                                           R"({"formatted_price":"","product_id":"b","price_country":""}])"});
    }
}

// The payload is Base64 over "mch_id=...&order_id=...". A missing merchant id leaves its value
// empty but keeps the key, and an empty receipt gives an empty payload.
TEST_F(PayWechatTest, ThePayloadNamesTheMerchantAndTheOrder) {
    for (Vyn::SDKPayV3Proxy* channel :
         {static_cast<Vyn::SDKPayV3Proxy*>(app.get()), static_cast<Vyn::SDKPayV3Proxy*>(h5.get())}) {
        const auto missing = Host::Base64::Decode(channel->CreatePayload(Info("weixin"), R"({"order_id":"po1"})"));
        ASSERT_TRUE(missing);
        EXPECT_EQ(Host::ToText(*missing), "mch_id=&order_id=po1");
        const auto both =
            Host::Base64::Decode(channel->CreatePayload(Info("weixin"), R"({"mch_id":"m1","order_id":"po2"})"));
        ASSERT_TRUE(both);
        EXPECT_EQ(Host::ToText(*both), "mch_id=m1&order_id=po2");
        EXPECT_EQ(channel->CreatePayload(Info("weixin"), ""), "");
    }
}

}  // namespace

namespace {

// The cashier's "Referer" is a deployment setting that must be an https origin.
TEST_F(PayWechatTest, TheRefererSettingIsReadOnlyAsAnHttpsOrigin) {
    const std::string path = TempDir() + "/settings.json";
    // Starts from the packaged settings, so that the other fields are valid and a refusal can only
    // come from the one being changed.
    auto base = nlohmann::json::parse(ReadFile(Host::Folders::Packaged() + "/" + Vyn::Utils::VynSettings::kFile));
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> read;  // none: refused
    };
    // No value leaves the packaged origin in the file, which differs from an empty text: that one
    // is written and refused, just like the http origin.
    const Case cases[] = {{std::nullopt, "https://pay-web.invalid"},
                          {"https://pay.example.test", "https://pay.example.test"},
                          {"http://pay.example.test", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        auto text = base;
        if (c.value) text["wechatH5Referer"] = *c.value;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Read opens it.
        std::ofstream(path, std::ios::trunc) << text.dump();
        std::string error;
        const auto values = Vyn::Utils::VynSettings::Read(path, &error);
        ASSERT_EQ(values.has_value(), c.read.has_value()) << error;
        if (values) {
            EXPECT_EQ(values->wechatH5Referer, *c.read);
        } else {
            // The error has to name the setting's key, which is what tells someone deploying which
            // entry to correct.
            EXPECT_NE(error.find("\"wechatH5Referer\" is not an https origin"), std::string::npos) << error;
        }
    }
}

}  // namespace
