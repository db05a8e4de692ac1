// Order verification against the loopback pay service, scripted per order: the retry chain, its
// back-off on the stepped clock and the process-wide limit, the service's answers and what the
// channel is told, the order-id path, the Android provider, completed-payment files and the chains
// they skip, the masked lines, and the payment-state logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/android/VynChannel.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/tests/PayFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Host::Testing::Services::PayAnswer;
using Host::Testing::Services::RecordedRequest;
using Vyn::SDKPayV3;
using Vyn::SDKPayV3ErrorCode;
using Vyn::Testing::TestPayChannel;
using Kind = PayAnswer::Kind;

constexpr const char* kPayToken = "pt-secret-77";
constexpr const char* kHonour = "/order/honour/ext";
constexpr const char* kByOrder = "/order/honour/ext/without/paytoken";
constexpr const char* kState = "/order/payment/state/upload";

std::string Data(const std::string& orderId) {
    return R"({"order_id":")" + orderId +
           R"(","product_id":"gem_100","iap_data":"{\"orderId\":\"GPA.1\",\"n\":\"a b\"}","signature":"s/+=="})";
}

class PayVerifyTest : public Vyn::Testing::PayFixture {
protected:
    void SetUp() override {
        PayFixture::SetUp();
        LogInCharacter();
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
        channel->payload = "pl";
    }
    // A pending entry of the order, as the purchase flow writes it.
    static void Pending(const std::string& orderId, const std::string& provider, const std::string& payToken) {
        auto dict = SDKPayV3::GetOrderDict();
        Vyn::BuyItemInfo info;
        info.ClientID = "g1";
        info.Provider = provider;
        info.PayToken = payToken;
        info.CPProduct = "cp_gem";
        dict[orderId] = SDKPayV3::PendingOrderEntry(info);
        ASSERT_TRUE(SDKPayV3::SaveOrderDict(&dict));
    }
    // Verifies and waits for the one answer, "requestSucceed|code|message|data" ("null" for none),
    // then pumps a while for requests that should not come.
    std::string Verify(const std::string& data, const std::string& provider,
                       std::shared_ptr<SDKPayV3::Params> headers = nullptr) {
        std::vector<std::string> answers;
        SDKPayV3::HandleVerifyOrder(
            data, provider,
            [&](bool ok, std::int32_t code, const std::string& message, std::optional<std::string> got) {
                answers.push_back(Host::Format("{0}|{1}|{2}|{3}", ok, code, message, got.value_or("null")));
            },
            std::move(headers));
        EXPECT_TRUE(StepTimeUntil([&] { return !answers.empty(); }));
        Settle();
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? "" : answers.front();
    }
    void Settle() {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > 20; });
    }
    double Now() { return engine().time().realtime; }
    static std::vector<std::string> Fields(const std::vector<RecordedRequest>& requests, const char* name) {
        std::vector<std::string> values;
        for (const auto& r : requests) values.push_back(FieldValue(r.form, name).value_or("<none>"));
        return values;
    }
};

TEST_F(PayVerifyTest, AChainRetriesFiveThousandFourUntilTenRequestsAndSendsTheHeadersOnlyFirst) {
    Pending("po1", kProvider, kPayToken);
    set_->ScriptPayOrder("po1", std::vector<PayAnswer>(11, PayAnswer{Kind::ErrorCode, "5004"}));
    auto headers = std::make_shared<SDKPayV3::Params>();
    (*headers)["X-Brask-First"] = std::string("1");
    EXPECT_EQ(Verify(Data("po1"), kProvider, headers),
              "False|2008|Retry count maxed. isRetry=True verifyOrderRetryCount=10 data=" + Data("po1") + "|null");
    const auto sent = Pay().Requests(kHonour);
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent.front().Header("X-Brask-First"), "1");
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_FALSE(sent[i].Header("X-Brask-First")) << i;
    // The request: the entry's fields with the gaps filled, and the payload the channel made before.
    const auto& form = sent.front().form;
    EXPECT_EQ(FieldValue(form, "pay_token"), kPayToken);
    EXPECT_EQ(FieldValue(form, "client_id"), "g1:1.0");
    EXPECT_EQ(FieldValue(form, "product_id"), "gem_100");
    EXPECT_EQ(FieldValue(form, "cp_product"), "cp_gem");
    EXPECT_EQ(FieldValue(form, "quantity"), "1");
    EXPECT_EQ(FieldValue(form, "payload"), R"({"order_id":"po1","payload":"pl","product":""})");
    EXPECT_EQ(FieldValue(form, "provider"), kProvider);
    EXPECT_TRUE(channel->Calls().empty());
    EXPECT_EQ(SDKPayV3::_mVerifyOrderRetryCount(), 10);
    // Neither token is in any line, the "Posted verify order." dump included.
    EXPECT_TRUE(
        logs().Contains(R"(Posted verify order.{"client_id":"g1:1.0","provider":"brask-test-pay","pay_token":"***")"));
    EXPECT_FALSE(logs().Contains(kPayToken));
    EXPECT_FALSE(logs().Contains(kCharacterToken));
}

TEST_F(PayVerifyTest, TheServicesAnswersDecideWhatTheChannelIsToldAndWhatIsReported) {
    struct Case {
        const char* name;
        std::vector<PayAnswer> script;
        std::string answer;  // code|message prefix of the report
        std::vector<std::string> calls;
        std::size_t requests;
        std::size_t exceptionUploads;
    };
    const std::vector<std::string> both = {"Verify cp_gem po1", "Consume cp_gem po1"};
    const std::vector<Case> cases = {
        {"verified", {}, "True|2000|", both, 1, 0},
        {"5017", {{Kind::ErrorCode, "5017"}}, "True|2000|", {"Verify cp_gem po1"}, 1, 1},
        {"settled despite its code", {{Kind::ErrorCode, "1234", "true"}}, "True|2000|", both, 1, 0},
        {"refused", {{Kind::ErrorCode, "1234"}}, "True|2001|", {}, 1, 0},
        {"not JSON", {{Kind::NotJson}}, "True|2001|", {}, 1, 0},
        {"dropped, then verified", {{Kind::Drop}}, "True|2000|", both, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Pay().Requests(kHonour).size();
        const std::size_t uploadsBefore = Pay().Requests("/order/exception/upload").size();
        Pending("po1", kProvider, kPayToken);
        set_->ScriptPayOrder("po1", c.script);
        const std::string answer = Verify(Data("po1"), kProvider);
        EXPECT_TRUE(answer.starts_with(c.answer)) << answer;
        EXPECT_TRUE(answer.ends_with("|" + Data("po1"))) << answer;
        EXPECT_EQ(channel->TakeCalls(), c.calls);
        EXPECT_EQ(Pay().Requests(kHonour).size() - before, c.requests);
        const auto uploads = Pay().Requests("/order/exception/upload");
        ASSERT_EQ(uploads.size() - uploadsBefore, c.exceptionUploads);
        if (c.exceptionUploads) {
            EXPECT_EQ(FieldValue(uploads.back().form, "exception_payload"), Data("po1"));
        }
    }
}

TEST_F(PayVerifyTest, AGooglePaymentWithoutAPayTokenIsHonouredByItsOrderIdWithTheReceiptUnencoded) {
    // The host registered the real Google channels at its start; this test stands its own in.
    Vyn::SDKPayV3Proxy::Proxies().erase("gplay");
    Vyn::SDKPayV3Proxy::Proxies().erase("googleChannelPay");
    auto google = std::make_shared<TestPayChannel>("gplay");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(google));
    Pending("po2", "gplay", "");
    const std::string answer = Verify(Data("po2"), "gplay");
    EXPECT_TRUE(answer.starts_with("True|2000|Honour ext with order id.errorMsg=OK|{")) << answer;
    EXPECT_EQ(google->Calls(), std::vector<std::string>{"Consume cp_gem po2"});  // no VerifySuccess here
    EXPECT_TRUE(Pay().Requests(kHonour).empty());
    const auto sent = Pay().Requests(kByOrder);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FieldValue(sent[0].form, "iap_info"), R"(iap_data={"orderId":"GPA.1","n":"a b"}&signature=s/+==)");
    EXPECT_EQ(FieldValue(sent[0].form, "order_id"), "po2");
    EXPECT_EQ(SDKPayV3::CreateIapInfo(std::nullopt), "");

    // Not settled: 2001 with the reply as data.
    set_->ScriptPayOrder("po2", {{Kind::ErrorCode, "7", "false"}});
    EXPECT_TRUE(Verify(Data("po2"), "gplay").starts_with("True|2001|Honour ext with order id.errorMsg=OK|{"));
}

TEST_F(PayVerifyTest, TheAndroidChannelVerifiesUnderTheChannelSdksProvider) {
    Platform::Android::VynChannel::InstallVynSdk();
    Platform::Android::VynChannel::Configure([](auto& s) { s.ccn = "huawei"; });
    auto android = std::make_shared<TestPayChannel>("android");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(android));
    Pending("po3", kProvider, kPayToken);
    EXPECT_TRUE(Verify(Data("po3"), "android").starts_with("True|2000|"));
    EXPECT_EQ(Fields(Pay().Requests(kHonour), "provider"), std::vector<std::string>{"huaweihms"});
    EXPECT_EQ(android->Calls(), (std::vector<std::string>{"Verify cp_gem po3", "Consume cp_gem po3"}));
    EXPECT_TRUE(channel->Calls().empty());  // it only made the payload
}

TEST_F(PayVerifyTest, ANewChainResetsTheOneCounterAndStoredPurchasesSkipTheChainsThatWaitToRetry) {
    Pending("po1", kProvider, kPayToken);
    set_->ScriptPayOrder("po1", std::vector<PayAnswer>(20, PayAnswer{Kind::ErrorCode, "5004"}));
    std::vector<std::string> answers;
    auto record = [&](bool, std::int32_t code, const std::string&, std::optional<std::string>) {
        answers.push_back(std::to_string(code));
    };
    SDKPayV3::HandleVerifyOrder(Data("po1"), kProvider, record);
    ASSERT_TRUE(StepTimeUntil([&] { return Pay().Requests(kHonour).size() >= 4; }));
    EXPECT_EQ(SDKPayV3::_mVerifyOrderRetryCount(), 3);
    // While the chain waits, a stored copy of its purchase starts no second chain.
    ASSERT_TRUE(StepTimeUntil([] { return SDKPayV3::IsVerifyRetrying("po1"); }, 0.0f));
    const std::string path = Vyn::Utils::GlobalUtil::Slots()->sChannelCompletePaymentPath.Get();
    const std::vector<Vyn::PaymentRecord> stored = {{{"order_id", "po1"}, {"product_id", "gem_100"}}};
    ASSERT_TRUE(SDKPayV3::SerializeObject(path, &stored));
    SDKPayV3::QueryCacheCompletePaymentAndVerifyOrder(path, kProvider);
    EXPECT_EQ(SDKPayV3::_mVerifyOrderRetryCount(), 3);
    // Another chain starts while the first waits: the one counter starts again from 0, so the first
    // makes nine more requests before it stops.
    Pending("po9", kProvider, kPayToken + std::string("-9"));
    SDKPayV3::HandleVerifyOrder(Data("po9"), kProvider, record);
    EXPECT_EQ(SDKPayV3::_mVerifyOrderRetryCount(), 0);
    EXPECT_FALSE(SDKPayV3::IsVerifyRetrying("po9"));
    ASSERT_TRUE(StepTimeUntil([&] { return answers.size() == 2; }));
    Settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"2000", "2008"}));
    EXPECT_EQ(Pay().Requests(kHonour).size(), 14u);
    EXPECT_FALSE(SDKPayV3::IsVerifyRetrying("po1"));
}

TEST_F(PayVerifyTest, RetriesAfterUnavailableWaitOnABackOffThatDoublesToAMinuteWithJitter) {
    Pending("po1", kProvider, kPayToken);
    set_->ScriptPayOrder("po1", std::vector<PayAnswer>(10, PayAnswer{Kind::Unavailable}));
    std::vector<std::string> answers;
    SDKPayV3::HandleVerifyOrder(Data("po1"), kProvider,
                                [&](bool ok, std::int32_t code, const std::string&, std::optional<std::string>) {
                                    answers.push_back(Host::Format("{0}|{1}", ok, code));
                                });
    constexpr float kStep = 0.1f;
    for (int retry = 1; retry <= 10; ++retry) {
        SCOPED_TRACE(retry);
        // The failed answer, with no time passing while the request is out.
        ASSERT_TRUE(StepTimeUntil([&] { return logs().Count("Retry verify order in ") == retry; }, 0.0f));
        const double answered = Now();
        ASSERT_TRUE(StepTimeUntil([&] { return logs().Count("Handle verify order. isRetry=True") == retry; }, kStep));
        const double waited = Now() - answered;
        const double base = std::min(60.0, std::ldexp(1.0, retry - 1));
        EXPECT_GE(waited, 0.8 * base - 1e-3);
        EXPECT_LE(waited, base + kStep + 1e-3);
        EXPECT_GE(Pay().Requests(kHonour).size(), static_cast<std::size_t>(retry));
    }
    ASSERT_TRUE(StepTimeUntil([&] { return !answers.empty(); }, 0.0f));
    EXPECT_EQ(answers, std::vector<std::string>{"False|2008"});
    EXPECT_EQ(Pay().Requests(kHonour).size(), 10u);
    EXPECT_EQ(SDKPayV3::_mVerifyOrderRetryCount(), 10);

    // The wait itself: the doubling, its cap, and the jitter taking up to a fifth off.
    struct Case {
        int retry;
        double unit;
        float seconds;
    };
    for (const Case& c :
         std::vector<Case>{{1, 0, 1}, {2, 0, 2}, {3, 1, 3.2f}, {6, 0.5, 28.8f}, {7, 0, 60}, {40, 1, 48}})
        EXPECT_FLOAT_EQ(SDKPayV3::VerifyRetryDelay(c.retry, c.unit), c.seconds) << c.retry;
}

TEST_F(PayVerifyTest, ACompletedPaymentFileStartsOneChainPerRecord) {
    const std::string path = Vyn::Utils::GlobalUtil::Slots()->sChannelCompletePaymentPath.Get();
    std::vector<Vyn::PaymentRecord> list;
    for (const char* id : {"po4", "po5", "po6"}) {
        Pending(id, kProvider, kPayToken + std::string(id));
        list.push_back({{"order_id", id}, {"product_id", "gem_100"}});
    }
    ASSERT_TRUE(SDKPayV3::SerializeObject(path, &list));
    SDKPayV3::QueryCacheCompletePaymentAndVerifyOrder(path, kProvider);
    ASSERT_TRUE(PumpUntil([&] { return channel->Calls().size() == 6; }));
    Settle();
    // The three chains run side by side, so their requests may reach the service in any order.
    auto tokens = Fields(Pay().Requests(kHonour), "pay_token");
    std::sort(tokens.begin(), tokens.end());
    EXPECT_EQ(tokens, (std::vector<std::string>{"pt-secret-77po4", "pt-secret-77po5", "pt-secret-77po6"}));
    EXPECT_TRUE(logs().Contains("QueryCacheCompletePaymentAndVerifyOrder...size: 3"));
    // A missing file starts nothing.
    SDKPayV3::QueryCacheCompletePaymentAndVerifyOrder(path + ".none", kProvider);
    Settle();
    EXPECT_EQ(Pay().Requests(kHonour).size(), 3u);
}

TEST_F(PayVerifyTest, AChannelThatThrowsWhilePreparingEndsTheChainWithTheExceptionCode) {
    struct Broken : TestPayChannel {
        using TestPayChannel::TestPayChannel;
        std::string CreatePayload(const Vyn::BuyItemInfo&, const std::string&) override {
            throw std::runtime_error("payload broke");
        }
    };
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(std::make_shared<Broken>("broken")));
    Pending("po7", "broken", kPayToken);
    EXPECT_EQ(
        Verify(Data("po7"), kProvider),
        "True|2009|Exception verify order.e=payload broke isRetry=False provider=brask-test-pay retryCount=0 data=" +
            Data("po7") + "|null");
    EXPECT_TRUE(Pay().Requests(kHonour).empty());
}

TEST_F(PayVerifyTest, PaymentStateLogsByPlatform) {
    struct Case {
        SDKPayV3ErrorCode code;
        std::string platform;
        Host::Any third;
        // pay_status|client_order_id|channel_order_id|extra per request sent
        std::vector<std::string> sent;
        bool paySuccess;
    };
    const std::string huawei = R"({"in_app_purchase_data":"{\"orderId\":\"HW.1\"}"})";
    const std::vector<Vyn::PaymentRecord> purchases = {{{"iap_data", R"({"orderId":"GPA.7"})"}},
                                                       {{"iap_data", R"({"orderId":"GPA.8"})"}, {"order_id", "po8"}}};
    const std::vector<Case> cases = {
        {SDKPayV3ErrorCode::IAS_SUCCESS, "huaweihms", huawei, {"1|po1|HW.1|"}, true},
        {SDKPayV3ErrorCode::IAS_ERROR_PAYMENT_IS_CANCEL, "huaweihms", huawei, {"2|po1|HW.1|"}, false},
        {SDKPayV3ErrorCode::TIME_OUT, "huaweihms", std::string("not json"), {"0|po1||"}, false},
        {SDKPayV3ErrorCode::IAS_SUCCESS,
         "gplay",
         std::vector<Vyn::PaymentRecord>{},
         {"1|po1||none_pay_result=True"},
         true},
        {SDKPayV3ErrorCode::IAS_SUCCESS, "gplay", purchases, {"1|po1|GPA.7|", "1|po8|GPA.8|"}, true},
        {SDKPayV3ErrorCode::IAS_SUCCESS,
         "ios",
         std::string(R"({"transaction_id":"t1","callback_time":"99"})"),
         {"1|po1|t1|local_time=99"},
         true},
        {SDKPayV3ErrorCode::IAS_SUCCESS, "weixin", std::string("{}"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform + " " + Host::ToString(c.code));
        logs().Clear();
        const std::size_t before = Pay().Requests(kState).size();
        const std::size_t all = Pay().Requests().size();
        SDKPayV3::SendPayLog(c.code, c.platform, "po1", c.third);
        ASSERT_TRUE(Pay().WaitForRequests(all + c.sent.size(), std::chrono::seconds(30)));
        Settle();
        std::vector<std::string> sent;
        const auto requests = Pay().Requests(kState);
        for (std::size_t i = before; i < requests.size(); ++i) {
            const auto& form = requests[i].form;
            std::string extra;
            for (const char* key : {"local_time", "none_pay_result"})
                if (auto v = FieldValue(form, key)) extra = std::string(key) + "=" + *v;
            sent.push_back(FieldValue(form, "pay_status").value_or("") + "|" +
                           FieldValue(form, "client_order_id").value_or("") + "|" +
                           FieldValue(form, "channel_order_id").value_or("") + "|" + extra);
        }
        // One state upload per purchase, sent side by side: they may arrive in any order.
        std::sort(sent.begin(), sent.end());
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(logs().Contains("Upload log to server. action:pay_success"), c.paySuccess);
    }
}

}  // namespace
