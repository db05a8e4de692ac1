// The purchase against the loopback pay service: the country lookup, the create-order request's
// parameters, the pending-order check with its lock, the create reply's roads, the pending entry
// that cannot be written, the hand-over to the store channel, and the aggregate channel's payment
// page.
#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "host/base/Base64.h"
#include "host/device/SystemLanguage.h"
#include "host/net/UrlOpener.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/Login/AndroidLoginProxy.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Pay/AggregatePay.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/PayFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Host::Testing::Services::RecordedRequest;
using HttpReply = Host::Testing::Services::Reply;
using Vyn::AggregatePay;
using Vyn::BuyItemInfo;
using Vyn::SDKPayV3;
using Vyn::SDKPayV3ErrorCode;
using Code = SDKPayV3ErrorCode;

constexpr const char* kCreate = "/clientorder/create";
constexpr const char* kCancel = "/cancel/clientorder";
constexpr const char* kState = "/order/payment/state/upload";

// A store channel that records its purchases and the create-order parameters it saw, and answers
// each purchase as scripted.
class BuyingChannel : public Vyn::Testing::TestPayChannel, public Vyn::IBeforeCreateOrder {
public:
    using TestPayChannel::TestPayChannel;
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override {
        bought.push_back({info, orderID, Vyn::Network::Http::HeaderValueText(extension, "")});
        if (holdSelection && orderID.empty()) {
            held = std::move(callBack);
            return;
        }
        if (callBack) callBack(answerCode, "store says " + orderID, std::string("receipt"));
    }
    void BeforeCreateOrder(Vyn::SDKCore::ParamMap& params) override {
        seen.clear();
        for (const auto& [key, value] : params) seen.push_back(key);
        params["hooked"] = std::string("yes");
    }
    struct Bought {
        BuyItemInfo info;
        std::string orderID;
        std::string extension;
    };
    std::vector<Bought> bought;
    std::vector<std::string> seen;
    bool holdSelection = false;
    BuyItemCallBack held;
    Code answerCode = Code::IAS_ERROR_PAYMENT_IS_CANCEL;
};

class PayPurchaseTest : public Vyn::Testing::PayFixture {
protected:
    void SetUp() override {
        PayFixture::SetUp();
        LogInCharacter();
        store = std::make_shared<BuyingChannel>("brask-store");
        ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(store));
        auto values = *Vyn::Utils::VynSettings::Current();
        values.addressEchoUrl = Server("echo").Url("/");
        Vyn::Utils::VynSettings::Use(values);
        Platform::Android::StandIns::Configure([](auto& s) { s.localeCountry = ""; });
    }
    void TearDown() override {
        Host::UrlOpener::SetRecorder(nullptr);
        Platform::Android::StandIns::Reset();
        PayFixture::TearDown();
    }
    static std::shared_ptr<BuyItemInfo> Info(const std::string& provider) {
        auto info = std::make_shared<BuyItemInfo>();
        info->ClientID = "g1";
        info->AccountID = "a1";
        info->ServerID = "s1";
        info->Provider = provider;
        info->PayToken = "pt+/=1";
        info->ProductID = "p100";
        info->Quantity = "1";
        info->CPProduct = "gem_100";
        info->CharacterID = "c1";
        info->Price = "US$1.99";
        return info;
    }
    // Buys and waits for the one answer, "code|message|data"; then pumps a while for a second.
    std::string Buy(std::shared_ptr<BuyItemInfo> info, const std::string& group = {}) {
        std::vector<std::string> answers;
        SDKPayV3::BuyItem(
            std::move(info),
            [&](Code code, const std::string& message, Host::Any data) {
                answers.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message,
                                               Vyn::Network::Http::HeaderValueText(data, "null")));
            },
            group, "ext");
        EXPECT_TRUE(PumpUntil([&] { return !answers.empty(); }));
        Settle();
        EXPECT_EQ(answers.size(), 1u) << (answers.empty() ? "" : answers.back());
        EXPECT_FALSE(SDKPayV3::_checkLockFlag());
        return answers.empty() ? "" : answers.front();
    }
    void Settle() {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > 30; });
    }
    // Lets the throttle of a provider pass again: moves the host's real-time clock past it.
    void PastThrottle() { Step(1, 0.32f); }
    static void Pending(const std::string& orderId, const std::string& cancelled, const std::string& time) {
        auto dict = SDKPayV3::GetOrderDict();
        auto entry = SDKPayV3::PendingOrderEntry(*Info("brask-store"));
        entry["ORDER_CANCEL"] = cancelled;
        if (!time.empty()) entry["ORDER_TIME"] = time;
        dict[orderId] = entry;
        ASSERT_TRUE(SDKPayV3::SaveOrderDict(&dict));
    }
    std::shared_ptr<BuyingChannel> store;
};

TEST_F(PayPurchaseTest, TheCountryComesFromTheLocaleElseFromTheServiceByThePublicAddress) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> replies = {
        {R"({"country_code":"DE"})", "DE"},       {R"({"country_code":"DE","error_code":1})", ""}, {"{}", ""},
        {R"({"country_code":49})", std::nullopt}, {"<html><body>busy</body></html>", ""},          {"[1]", ""},
    };
    for (const auto& [reply, code] : replies) EXPECT_EQ(SDKPayV3::DealWithResult(reply), code) << reply;

    Platform::Android::StandIns::Configure([](auto& s) { s.localeCountry = "FR"; });
    auto local = SDKPayV3::GetCountryCodeViaIP();
    ASSERT_TRUE(PumpUntil([&] { return local.IsCompleted(); }));
    EXPECT_EQ(local.Result(), "FR");
    EXPECT_TRUE(Server("auth2").Requests("/ipinfo").empty());

    Platform::Android::StandIns::Configure([](auto& s) { s.localeCountry = ""; });
    auto looked = SDKPayV3::GetCountryCodeViaIP();
    ASSERT_TRUE(PumpUntil([&] { return looked.IsCompleted(); }));
    EXPECT_EQ(looked.Result(), "ZZ");
    EXPECT_EQ(Vyn::Utils::GlobalUtil::Slots()->ExtraCountryCode.Get(), "ZZ");
    const auto request = Server("auth2").Requests("/ipinfo").at(0);
    EXPECT_EQ(request.Query("client_id"), "g1:1.0");
    EXPECT_EQ(request.Query("ip"), "127.0.0.1");

    // The echo page is outside input: what is no address never reaches the lookup.
    Server("echo").Answer("/", HttpReply{200, "<h2>1.2.3.4&x=y</h2>", "text/html"});
    auto refused = SDKPayV3::GetCountryCodeViaIP();
    ASSERT_TRUE(PumpUntil([&] { return refused.IsCompleted(); }));
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_EQ(Server("auth2").Requests("/ipinfo").size(), 1u);
}

TEST_F(PayPurchaseTest, TheCreateRequestCarriesTheSixteenParametersInOrder) {
    auto run = [&](const std::string& provider, const std::string& shopKey, const std::string& country,
                   const std::string& returnUrl) {
        std::optional<std::string> answer;
        const auto before = Pay().Requests(kCreate).size();
        auto task = SDKPayV3::CreateOrder(
            "g1", "a1", "s1", provider, "pt", "p100", "1", shopKey,
            [&](bool ok, const std::string&, const std::optional<std::string>& body) {
                answer = Host::Format("{0}|{1}", ok, body.value_or(""));
            },
            "gem_100", "c1", "{}", "TEST", "brask://pay", country, "group", returnUrl);
        EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        task.Forget();
        const auto requests = Pay().Requests(kCreate);
        EXPECT_EQ(requests.size(), before + 1);
        return requests.back();
    };
    // The hook of the provider's channel sees the whole form, in its order.
    auto catappultChannel = std::make_shared<BuyingChannel>("catappult");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(catappultChannel));
    const auto catappult = run("catappult", "  ", "", "");
    EXPECT_EQ(FieldValue(catappult.form, "hooked"), "yes");
    EXPECT_EQ(catappultChannel->seen,
              (std::vector<std::string>{"client_id", "account_id", "server_id", "provider", "pay_token", "product_id",
                                        "quantity", "shop_product_key", "cp_product", "character_id", "ext_info", "env",
                                        "channel_ext_info", "user_ip", "goods_group_name"}));
    EXPECT_EQ(FieldValue(catappult.form, "shop_product_key"), "");
    EXPECT_EQ(FieldValue(catappult.form, "env"), "TEST");
    EXPECT_EQ(FieldValue(catappult.form, "user_ip"), Vyn::Utils::CommonUtil::GetIP());
    EXPECT_EQ(FieldValue(catappult.form, "channel_ext_info"),
              nlohmann::json({{"bundle_id", Vyn::Utils::CommonUtil::GetBundleId()}}).dump());

    // No Flexion channel: no "payment_channel".
    EXPECT_FALSE(FieldValue(run("flexion", "k", "", "").form, "payment_channel"));

    // An aggregate order with a country: no lookup, one "/" before the language and scheme.
    Host::Language::SetSystem(Host::SystemLanguage::ChineseSimplified);
    const auto aggregate = run("aggregate", "k", "DE", " https://h5.example/ret/ ");
    Host::Language::SetSystem(Host::SystemLanguage::English);
    const auto ext = nlohmann::ordered_json::parse(FieldValue(aggregate.form, "channel_ext_info").value());
    std::string inner = Host::Base64::Encode(R"({"lang":"zhHans","url_scheme":"brask://pay"})");
    while (inner.ends_with('=')) inner.pop_back();
    EXPECT_EQ(ext["return_url"], "https://h5.example/ret/" + inner);
    EXPECT_EQ(ext["country_code"], "DE");
    std::vector<std::string> keys;
    for (const auto& [key, value] : ext.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"return_url", "country_code", "account_email", "acc_create_at",
                                              "account_phone"}));
    EXPECT_TRUE(Server("auth2").Requests("/ipinfo").empty());

    // Without a country the lookup answers first.
    const auto withLookup = run("aggregate", "", "", "https://h5.example");
    EXPECT_EQ(Server("auth2").Requests("/ipinfo").size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(FieldValue(withLookup.form, "channel_ext_info").value())["country_code"], "ZZ");
}

TEST_F(PayPurchaseTest, APurchaseCreatesTheOrderRecordsItAndHandsTheReplyToTheChannel) {
    EXPECT_EQ(Buy(nullptr), "3|Buy item info is null.|");

    std::vector<std::string> first;
    SDKPayV3::BuyItem(
        Info("brask-store"),
        [&](Code code, const std::string& message, Host::Any data) {
            first.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message,
                                         Vyn::Network::Http::HeaderValueText(data, "null")));
        },
        "group", "ext");
    // The same provider within 300 ms (no frame between) is refused at once; the first goes on.
    std::vector<std::string> refused;
    SDKPayV3::BuyItem(Info("brask-store"), [&](Code code, const std::string& message, Host::Any) {
        refused.push_back(Host::Format("{0}|{1}", static_cast<int>(code), message));
    });
    EXPECT_EQ(refused, (std::vector<std::string>{"12|current api request is in progress"}));
    ASSERT_TRUE(PumpUntil([&] { return !first.empty(); }));
    Settle();
    ASSERT_EQ(first.size(), 1u);
    const std::string answer = first.front();
    ASSERT_EQ(store->bought.size(), 1u);
    const auto& bought = store->bought[0];
    EXPECT_EQ(answer, "2|store says " + bought.orderID + "|receipt");
    const auto order = Pay().Requests(kCreate).back();
    EXPECT_EQ(FieldValue(order.form, "provider"), "brask-store");
    EXPECT_EQ(FieldValue(order.form, "goods_group_name"), "group");
    const auto reply = nlohmann::json::parse(bought.extension);
    EXPECT_EQ(reply["order_id"], bought.orderID);
    EXPECT_EQ(bought.info.OrderUUID, "uuid-" + bought.orderID);
    EXPECT_FALSE(bought.info.PaymentURL.empty());
    const auto entry = SDKPayV3::GetOrderInfoFromList(bought.orderID);
    ASSERT_TRUE(entry);
    EXPECT_EQ((*entry)["ORDER_CANCEL"], "0");
    EXPECT_EQ((*entry)["PayToken"], "pt+/=1");

    // Another provider goes on.
    auto other = std::make_shared<BuyingChannel>("brask-other");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(other));
    // The open order of the first purchase is cancelled before the next one is created.
    const std::string next = Buy(Info("brask-other"));
    EXPECT_EQ(Pay().Requests(kCancel).size(), 1u);
    EXPECT_EQ(set_->PayOrderOf(bought.orderID)->state, "cancelled");
    EXPECT_EQ((*SDKPayV3::GetOrderInfoFromList(bought.orderID))["ORDER_CANCEL"], "1");
    ASSERT_EQ(other->bought.size(), 1u);
    EXPECT_EQ(next, "2|store says " + other->bought[0].orderID + "|receipt");
}

TEST_F(PayPurchaseTest, AnOrderWhosePendingEntryCannotBeWrittenNeverReachesTheStore) {
    // The pending-order file takes no more entries: the created order could not be recovered
    // after a crash, so the store is not asked and the order goes back to the service.
    auto settings = *Vyn::Utils::VynSettings::Current();
    settings.payListCap = 2;
    Vyn::Utils::VynSettings::Use(settings);
    Pending("o-old-1", "1", "");
    Pending("o-old-2", "1", "");
    const std::string prefix = "8|Fail save pending order, the purchase is not started. orderID=";
    const std::string answer = Buy(Info("brask-store"));
    ASSERT_TRUE(answer.starts_with(prefix)) << answer;
    EXPECT_TRUE(store->bought.empty());
    const std::string orderId = answer.substr(prefix.size(), answer.find('|', prefix.size()) - prefix.size());
    ASSERT_TRUE(set_->PayOrderOf(orderId)) << orderId;
    ASSERT_TRUE(PumpUntil([&] { return set_->PayOrderOf(orderId)->state == "cancelled"; }));
    EXPECT_FALSE(SDKPayV3::GetOrderInfoFromList(orderId));
}

TEST_F(PayPurchaseTest, TheCheckCancelsOnlyTheLastOpenOrderAndDropsExpiredOnes) {
    // Two open entries: only the last one is cancelled.
    Pending("o-first", "0", "");
    Pending("o-last", "0", "");
    Buy(Info("brask-store"));
    auto cancels = Pay().Requests(kCancel);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(FieldValue(cancels[0].form, "order_id"), "o-last");
    EXPECT_EQ(FieldValue(cancels[0].form, "reason"),
              "Prevent the inability to create a new order and cancel the current order.");
    EXPECT_EQ((*SDKPayV3::GetOrderInfoFromList("o-first"))["ORDER_CANCEL"], "0");

    // All cancelled, one more than three days old and one without a readable time: the purchase
    // goes on, the old entry goes, the unreadable one stays.
    ASSERT_TRUE(SDKPayV3::SaveOrderListJson("{}"));
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    Pending("o-old", "1", std::to_string(now - 259201));
    Pending("o-odd", "1", "soon");
    PastThrottle();
    EXPECT_TRUE(Buy(Info("brask-store")).starts_with("2|"));
    const auto dict = SDKPayV3::GetOrderDict();
    EXPECT_FALSE(dict.contains("o-old"));
    EXPECT_TRUE(dict.contains("o-odd"));
    EXPECT_EQ(store->bought.size(), 2u);
}

TEST_F(PayPurchaseTest, FailedChecksAndCreatesEndWithEightAndLeaveTheFileAsItWas) {
    const std::string prefix = "8|Cancel order failure, can not create new order. msg=";
    // A check while another waits for its cancel.
    Pending("o-open", "0", "");
    Pay().HoldNext(kCancel, 1);
    std::optional<std::string> first;
    SDKPayV3::BuyItem(Info("brask-store"), [&](Code code, const std::string& m, Host::Any) {
        first = Host::Format("{0}|{1}", static_cast<int>(code), m);
    });
    ASSERT_TRUE(Pay().WaitForHeld(1, std::chrono::seconds(10)));
    auto other = std::make_shared<BuyingChannel>("brask-other");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(other));
    std::vector<std::string> second;
    SDKPayV3::BuyItem(Info("brask-other"), [&](Code code, const std::string& m, Host::Any) {
        second.push_back(Host::Format("{0}|{1}", static_cast<int>(code), m));
    });
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0] + "|", prefix + "There is an unprocessed payment process, try again later.|");
    Pay().Release();
    ASSERT_TRUE(PumpUntil([&] { return first.has_value(); }));
    Settle();

    // A failed cancel: 8 with the server's message; the entry stays open.
    Pending("o-stuck", "0", "");
    Pay().FailNext(kCancel, 1);
    PastThrottle();
    EXPECT_TRUE(Buy(Info("brask-store")).starts_with(prefix + "fail cancel order.msg="));
    EXPECT_EQ((*SDKPayV3::GetOrderInfoFromList("o-stuck"))["ORDER_CANCEL"], "0");

    // A failed create, a reply without an order id and one that is no JSON: the file stays.
    ASSERT_TRUE(SDKPayV3::SaveOrderListJson("{}"));
    const std::vector<std::pair<std::optional<HttpReply>, std::string>> cases = {
        {std::nullopt, "8|Fail create VYN order.message="},
        {HttpReply{200, R"({"order_id":"x","error_msg":"no stock"})", "application/json"},
         "-1|Create order failed, try again later, message: no stock|"},
        {HttpReply{200, "<html>busy</html>", "text/html"}, "-1|Create order failed, try again later, message: |"},
    };
    for (const auto& [reply, expected] : cases) {
        if (reply)
            Pay().Answer(kCreate, *reply);
        else
            Pay().FailNext(kCreate, 1);
        PastThrottle();
        EXPECT_TRUE(Buy(Info("brask-store")).starts_with(expected)) << expected;
        Pay().ClearScripts();
        EXPECT_EQ(SDKPayV3::GetOrderListJson(), "{}");
    }

    // A country lookup that fails inside the create answers once with 8 and its text.
    Server("echo").Answer("/", HttpReply{200, "<p>no address</p>", "text/html"});
    auto info = Info("aggregate");
    Vyn::AggregatePay::BootstrapInit();
    info->H5CustomUrl = "https://h5.example";
    const auto creates = Pay().Requests(kCreate).size();
    EXPECT_TRUE(Buy(info).starts_with("8|the public address is no IP address"));
    EXPECT_EQ(Pay().Requests(kCreate).size(), creates);
}

TEST_F(PayPurchaseTest, UnpaidOrdersAreCancelledAndUnknownChannelsRefused) {
    // The host registered the real Google channels at its start; this test stands its own in.
    Vyn::SDKPayV3Proxy::Proxies().erase("gplay");
    Vyn::SDKPayV3Proxy::Proxies().erase("googleChannelPay");
    // An order left unpaid on the service, then a create the service refuses for it.
    Buy(Info("brask-store"));
    const std::string unpaid = store->bought.at(0).orderID;
    ASSERT_TRUE(SDKPayV3::SaveOrderListJson("{}"));
    Pay().Answer(kCreate,
                 HttpReply{200, R"({"order_id":"","error_msg":"user already has unpaid order"})", "application/json"});
    PastThrottle();
    EXPECT_EQ(
        Buy(Info("brask-store")).substr(0, 76),
        std::string("-1|Create order failed, try again later, message: user already has unpaid order|").substr(0, 76));
    ASSERT_TRUE(PumpUntil([&] { return set_->PayOrderOf(unpaid)->state == "cancelled"; }));
    EXPECT_EQ(set_->PayOrderOf(unpaid)->cancelReason, "After queryNotVerifyOrder.");
    Pay().ClearScripts();

    // An order for a provider without a channel.
    EXPECT_TRUE(Buy(Info("brask-none")).starts_with("11|brask-none channel not exist! |{"));

    // "googleChannelPay" is created and bought under itself.
    auto google = std::make_shared<BuyingChannel>("googleChannelPay");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(google));
    google->answerCode = Code::IAS_SUCCESS;
    EXPECT_TRUE(Buy(Info("googleChannelPay")).starts_with("0|store says"));
    EXPECT_EQ(FieldValue(Pay().Requests(kCreate).back().form, "provider"), "googleChannelPay");
    ASSERT_EQ(google->bought.size(), 1u);
    // Its payment state is logged as the Google store's: a state upload without a store purchase
    // (for its own name nothing would be sent).
    ASSERT_TRUE(PumpUntil([&] { return !Pay().Requests(kState).empty(); }));
    const auto state = Pay().Requests(kState).back();
    EXPECT_EQ(FieldValue(state.form, "client_order_id"), google->bought[0].orderID);
    EXPECT_EQ(FieldValue(state.form, "none_pay_result"), "True");
    EXPECT_TRUE(logs().Contains("rp=gplay,orderID=" + google->bought[0].orderID));
}

TEST_F(PayPurchaseTest, AnAggregateOrderAnswersAtOnceAndOpensItsPageOnlyOverHttps) {
    AggregatePay::BootstrapInit();
    std::vector<std::string> opened;
    Host::UrlOpener::SetRecorder([&](const std::string& url) { opened.push_back(url); });
    auto info = Info("aggregate");
    info->H5CustomUrl = "  https://h5.example/page ";
    info->CountryCode = "DE";
    const std::string answer = Buy(info);
    ASSERT_TRUE(answer.starts_with("0|create order success|po"));
    const std::string orderId = answer.substr(answer.rfind('|') + 1);
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    EXPECT_TRUE(
        opened[0].starts_with("https://h5.example/page/?type=aggregate&lang=en&country_code=DE"
                              "&pay_token=pt%2b%2f%3d1&order_id=" +
                              orderId + "&fee=1.99&client_id=g1&name_addr="))
        << opened[0];
    EXPECT_NE(opened[0].find("&jwt=char-token-secret&url_scheme=&ext_info=%7b"), std::string::npos);
    EXPECT_FALSE(SDKPayV3::GetOrderDict().contains(orderId));

    // The log line masks both tokens.
    EXPECT_TRUE(logs().Contains("Aggregate pay launch browser.https://h5.example/page/?type=aggregate"));
    EXPECT_TRUE(logs().Contains("&pay_token=***&order_id=" + orderId));
    EXPECT_FALSE(logs().Contains("jwt=char-token-secret"));

    // A page base that is not https opens nothing; plain http to this machine only where allowed.
    const std::vector<std::tuple<std::string, bool, std::size_t>> bases = {
        {"http://h5.example/page", true, 1},
        {"http://127.0.0.1:8080/page", false, 1},
        {"http://127.0.0.1:8080/page", true, 2},
    };
    for (const auto& [base, allowLoopback, count] : bases) {
        auto values = *Vyn::Utils::VynSettings::Current();
        values.payPageLoopbackHttp = allowLoopback;
        Vyn::Utils::VynSettings::Use(values);
        info->H5CustomUrl = base;
        PastThrottle();
        EXPECT_TRUE(Buy(info).starts_with("0|create order success|"));
        Settle();
        EXPECT_EQ(opened.size(), count) << base;
    }
    EXPECT_TRUE(logs().Contains("Exception aggregate pay go to browser."));
}

TEST_F(PayPurchaseTest, ThePageTakesTheLastCatalogPriceAddsTheCharacterAndFiltersMethods) {
    AggregatePay::SetProductList(nlohmann::json::parse(R"([
        {"cp_product":"gem_100","currency_item":{"price":"1.99"}},
        {"cp_product":"gem_100","currency_item":{"price":"EUR2.49"}},
        {"cp_product":"gem_100","currency_item":{"price":" "}},
        {"cp_product":"other","currency_item":{"price":"9.99"}}])"));
    BuyItemInfo info = *Info("aggregate");
    EXPECT_EQ(AggregatePay::GetTransformPrice(info), "EUR2.49");
    EXPECT_NE(AggregatePay::PageUrl(info, "o1").find("&fee=2.49&"), std::string::npos);
    info.CPProduct = "none";
    EXPECT_EQ(AggregatePay::GetTransformPrice(info), "US$1.99");

    const auto extra = nlohmann::json::parse(AggregatePay::BuildExtraInfo(R"({"server_id":null,"k":1})"));
    EXPECT_TRUE(extra["server_id"].is_null());
    EXPECT_EQ(extra["k"], 1);
    EXPECT_TRUE(extra.contains("game_name"));
    EXPECT_TRUE(extra.contains("character_id"));
    EXPECT_EQ(nlohmann::json::parse(AggregatePay::BuildExtraInfo("no json")).size(), 4u);

    for (const auto& [language, code] :
         std::vector<std::pair<Host::SystemLanguage, std::string>>{{Host::SystemLanguage::ChineseSimplified, "zhHans"},
                                                                   {Host::SystemLanguage::ChineseTraditional, "zhHant"},
                                                                   {Host::SystemLanguage::German, "de"},
                                                                   {Host::SystemLanguage::Unknown, "en"}}) {
        Host::Language::SetSystem(language);
        EXPECT_EQ(AggregatePay::GetCurrentLanguage(), code);
    }
    Host::Language::SetSystem(Host::SystemLanguage::English);

    AggregatePay channel("aggregate");
    Vyn::PayConfig config;
    config.AggregatePaymentFilter = {Vyn::AggregatePayment::Xsolla, Vyn::AggregatePayment::Airwallex};
    Vyn::Utils::GlobalUtil::Slots()->sPayConfig.Set(std::make_shared<const Vyn::PayConfig>(config));
    Vyn::SDKCore::ParamMap params;
    channel.BeforeCreateOrder(params);
    EXPECT_EQ(Vyn::Network::Http::HeaderValueText(params["payment_filter"], ""), "xsolla,airwallex");
    config.AggregatePaymentFilter.clear();
    Vyn::Utils::GlobalUtil::Slots()->sPayConfig.Set(std::make_shared<const Vyn::PayConfig>(config));
    Vyn::SDKCore::ParamMap none;
    channel.BeforeCreateOrder(none);
    EXPECT_EQ(none.count("payment_filter"), 0u);
}

TEST_F(PayPurchaseTest, TheDomesticChannelsPayTypeIsChosenBeforeThePurchaseStartsAgain) {
    using Platform::Android::VynChannel;
    VynChannel::InstallVynSdk();
    VynChannel::InstallInternalSdk();
    VynChannel::Configure([](auto& s) {
        s.ccn = "internal";
        s.payExtraInfo = "";
    });
    auto android = std::make_shared<BuyingChannel>("android");
    android->holdSelection = true;
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(android));
    std::vector<std::string> answers;
    SDKPayV3::BuyItem(Info("android"), [&](Code code, const std::string& message, Host::Any) {
        answers.push_back(Host::Format("{0}|{1}", static_cast<int>(code), message));
    });
    ASSERT_EQ(android->bought.size(), 1u);
    EXPECT_EQ(android->bought[0].orderID, "");
    EXPECT_TRUE(Pay().Requests(kCreate).empty());

    // The player chose a pay type: the purchase starts again under it.
    VynChannel::Configure([](auto& s) { s.payExtraInfo = R"({"pay_type":"brask-store"})"; });
    PastThrottle();
    android->held(Code::IAS_SUCCESS, "chosen", std::string());
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    ASSERT_EQ(android->bought.size(), 2u);
    EXPECT_EQ(answers[0], "2|store says " + android->bought[1].orderID);
    EXPECT_EQ(FieldValue(Pay().Requests(kCreate).at(0).form, "provider"), "brask-store");
}

TEST_F(PayPurchaseTest, AMinorWhoMustBeCertifiedCannotPayOnTheDomesticChannel) {
    using Platform::Android::VynChannel;
    VynChannel::InstallVynSdk();
    VynChannel::InstallInternalSdk();
    VynChannel::Configure([](auto& s) {
        s.ccn = "internal";
        s.payExtraInfo = "";
    });
    Vyn::AndroidLoginProxy::BootstrapInit();
    auto* login = Vyn::AndroidLoginProxy::Instance();
    ASSERT_NE(login, nullptr);
    auto android = std::make_shared<BuyingChannel>("android");
    android->holdSelection = true;
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(android));
    struct Case {
        const char* needCertification;
        bool adult;
        bool refused;
    };
    // Refused before any selection only when certification is asked for and the player is no adult.
    for (const Case& c : {Case{"true", false, true}, Case{"TRUE", true, false}, Case{"false", false, false}}) {
        SCOPED_TRACE(Host::Format("{0} {1}", c.needCertification, c.adult));
        login->_isNeedCertification = c.needCertification;
        Vyn::V3SDKManager::Instance()->AuthResultInfo().anti_is_adult = c.adult;
        const auto selections = android->bought.size();
        const auto tips = [] {
            std::size_t n = 0;
            for (const auto& call : VynChannel::Calls()) n += call.starts_with("showMinorsPayTips");
            return n;
        };
        const auto tipsBefore = tips();
        std::vector<std::string> answers;
        PastThrottle();
        SDKPayV3::BuyItem(Info("android"), [&](Code code, const std::string& message, Host::Any) {
            answers.push_back(Host::Format("{0}|{1}", static_cast<int>(code), message));
        });
        Settle();
        EXPECT_EQ(answers, c.refused ? std::vector<std::string>{"-1|minors cannot pay"} : std::vector<std::string>{});
        EXPECT_EQ(tips() - tipsBefore, c.refused ? 1u : 0u);
        EXPECT_EQ(android->bought.size() - selections, c.refused ? 0u : 1u);
    }
    EXPECT_TRUE(Pay().Requests(kCreate).empty());
}

TEST_F(PayPurchaseTest, AFailedPurchaseClearsTheChosenPayTypeOnlyForTheWallets) {
    using Platform::Android::VynChannel;
    VynChannel::InstallVynSdk();
    VynChannel::InstallInternalSdk();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"weixin", true}, {"alipayv2", true}, {"brask-store", false}};
    for (const auto& [payType, cleared] : cases) {
        SCOPED_TRACE(payType);
        const std::string extra = R"({"pay_type":")" + payType + R"("})";
        VynChannel::Configure([&](auto& s) {
            s.ccn = "internal";
            s.payExtraInfo = extra;
        });
        // A failed create, then a failed check (a cancel the service refuses).
        Pay().FailNext(kCreate, 1);
        PastThrottle();
        EXPECT_TRUE(Buy(Info("android")).starts_with("8|Fail create VYN order.message="));
        EXPECT_EQ(FieldValue(Pay().Requests(kCreate).back().form, "provider"), payType);
        EXPECT_EQ(VynChannel::Settings().payExtraInfo, cleared ? "" : extra);

        VynChannel::Configure([&](auto& s) { s.payExtraInfo = extra; });
        Pending("o-open-" + payType, "0", "");
        Pay().FailNext(kCancel, 1);
        PastThrottle();
        EXPECT_TRUE(Buy(Info("android")).starts_with("8|Cancel order failure, can not create new order. msg="));
        EXPECT_EQ(VynChannel::Settings().payExtraInfo, cleared ? "" : extra);
        Pay().ClearScripts();
        ASSERT_TRUE(SDKPayV3::SaveOrderListJson("{}"));
    }
}

// The country lookup before the start-up arguments were given.
class PayCountryWithoutArgumentsTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        ASSERT_TRUE(StartNames().first);
        auto values = *Vyn::Utils::VynSettings::Current();
        values.addressEchoUrl = Server("echo").Url("/");
        Vyn::Utils::VynSettings::Use(values);
        Platform::Android::StandIns::Configure([](auto& s) { s.localeCountry = ""; });
    }
};

TEST_F(PayCountryWithoutArgumentsTest, TheLookupSendsAnEmptyClientId) {
    ASSERT_FALSE(Vyn::SDKAppInfo::Current());
    auto looked = SDKPayV3::GetCountryCodeViaIP();
    ASSERT_TRUE(PumpUntil([&] { return looked.IsCompleted(); }));
    const auto requests = Server("auth2").Requests("/ipinfo");
    ASSERT_EQ(requests.size(), 1u);
    // The service knows no such client and answers an error: no country.
    EXPECT_EQ(looked.Result(), "");
    EXPECT_EQ(requests[0].query, (Host::Testing::Services::Fields{{"client_id", ""}, {"ip", "127.0.0.1"}}));
}

}  // namespace
