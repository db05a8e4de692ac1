// Product lists by product id against the loopback pay service's scripted catalogue: the request,
// the catalogue's failures, the store's prices merged in, and the aggregate list.
#include <gtest/gtest.h>

#include "platform/android/VynChannel.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Pay/AggregatePay.h"
#include "services/tests/PayFixture.h"

namespace {

using HttpReply = Host::Testing::Services::Reply;
using Vyn::SDKPayV3;
using Code = Vyn::SDKPayV3ErrorCode;

// A store channel that answers a product query with the scripted code and data, and records the ids.
class ListingChannel : public Vyn::Testing::TestPayChannel {
public:
    using TestPayChannel::TestPayChannel;
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any&) override {
        asked.push_back(products);
        callBack(code, "store ok", data ? Host::Any(*data) : Host::Any());
    }
    std::vector<std::vector<std::string>> asked;
    Code code = Code::IAS_SUCCESS;
    std::optional<std::string> data;
};

class PayProductListTest : public Vyn::Testing::PayFixture {
protected:
    void SetUp() override {
        PayFixture::SetUp();
        LogInCharacter();
        Vyn::SDKCharacterInfo character;
        character.CharacterId = "c1";
        Vyn::V3SDKManager::Instance()->SetCharacterInfo(character);
        store = std::make_shared<ListingChannel>("brask-list");
        ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(store));
    }
    void Catalogue(const std::string& body) { Pay().Answer("/buylist", HttpReply{200, body, "application/json"}); }
    // Lists and waits for the one answer: "code|message|entries as JSON" ("null" for none).
    std::string List(const std::string& provider, const std::string& group = {}) {
        std::vector<std::string> answers;
        SDKPayV3::GetProductList(
            provider,
            [&](Code code, const std::string& message, SDKPayV3::ProductEntries list) {
                answers.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message,
                                               list ? nlohmann::ordered_json(*list).dump() : "null"));
            },
            group, std::string("x"), "DE");
        EXPECT_TRUE(PumpUntil([&] { return !answers.empty(); }));
        Step(1, 0.32f);  // past the throttle
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? "" : answers.front();
    }
    std::shared_ptr<ListingChannel> store;
};

TEST_F(PayProductListTest, TheStoresPricesAreWrittenIntoTheCatalogueInTheStoresOrder) {
    Catalogue(R"({"buy_list":[
        {"cp_product":"gem","product_id":"gem","formatted_price":"$1","price":"","currency":"","n":1},
        {"cp_product":"coin","product_id":"p2"},
        {"cp_product":""},{"cp_product":null}],"subscription_buy_list":[]})");
    store->data = R"([{"product_id":"coin","formatted_price":"€2","discount_price":"€1","price_country":"DE"},
        {"product_id":"gem","price_country":"US"},{"product_id":"coin","formatted_price":"€2"},
        {"product_id":"unknown","formatted_price":"€9"}])";
    const std::string answer = List("brask-list", "");
    ASSERT_EQ(store->asked.size(), 1u);
    EXPECT_EQ(store->asked[0], (std::vector<std::string>{"gem", "coin"}));
    const auto list = nlohmann::json::parse(answer.substr(answer.find('[')));
    ASSERT_EQ(list.size(), 3u) << answer;
    EXPECT_EQ(list[0]["cp_product"], "coin");
    EXPECT_EQ(list[0]["discount_price"], "€1");
    // A missing store price is completed from the catalogue's own entry.
    EXPECT_EQ(list[1]["cp_product"], "gem");
    EXPECT_EQ(list[1]["formatted_price"], "$1");
    EXPECT_EQ(list[1]["price_country"], "US");
    EXPECT_EQ(list[1]["n"], 1);
    EXPECT_EQ(list[2]["cp_product"], "coin");
    const auto request = Pay().Requests("/buylist").at(0);
    EXPECT_EQ(request.Query("provider"), "brask-list");
    EXPECT_EQ(request.Query("user_id"), "c1");
    EXPECT_EQ(request.Query("country_code"), "DE");

    // A group name sends an empty provider.
    List("brask-list", "vip");
    EXPECT_EQ(Pay().Requests("/buylist").back().Query("provider"), "");
    EXPECT_EQ(Pay().Requests("/buylist").back().Query("goods_group_name"), "vip");
}

TEST_F(PayProductListTest, CataloguesAndStoreAnswersThatCannotBeUsedFailOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"buy_list":[]})", "6|Get VYN product list is empty! msg:OK, characterId:c1 data:"},
        {R"({"buy_list":[{"cp_product":""}]})", "-1|Get VYN product list is empty! msg:OK, characterId：c1, data:"},
        {R"({"buy_list":[{"cp_product":"gem"},{"x":1}]})", "6|Exception get VYN product list is json error! e:"},
        {R"({"buy_list":null})", "6|Get VYN product list is json error! msg:OK, characterId:c1 data:"},
        {R"({"list":[]})", "6|Exception get VYN product list is json error! e:"},
        {"<html>busy</html>", "6|Get VYN product list is json error!"},
    };
    for (const auto& [body, expected] : cases) {
        Catalogue(body);
        EXPECT_TRUE(List("brask-list").starts_with(expected)) << body;
    }
    EXPECT_TRUE(store->asked.empty());

    // "ios" merges subscriptions and needs the member.
    auto ios = std::make_shared<ListingChannel>("ios");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(ios));
    ios->data = "[]";
    Catalogue(R"({"buy_list":[{"cp_product":"gem"}]})");
    EXPECT_TRUE(List("ios").starts_with("6|Exception get VYN product list is json error! e:"));
    Catalogue(R"({"buy_list":[{"cp_product":"gem"}],"subscription_buy_list":[{"cp_product":"vip"}]})");
    EXPECT_EQ(List("ios"), "0|store ok|[]");
    EXPECT_EQ(ios->asked.back(), (std::vector<std::string>{"gem", "vip"}));

    // The store's own failures.
    Catalogue(R"({"buy_list":[{"cp_product":"gem"}]})");
    store->data.reset();
    EXPECT_EQ(List("brask-list"), "0|Fail parse VYN 3rd product list. code=IAS_SUCCESS msg=store ok data=|null");
    store->data = "{}";
    EXPECT_TRUE(List("brask-list").starts_with("6|Exception parse VYN 3rd product list. e="));
    store->code = Code::IAS_ERROR_GOOGLE_SDK_ERROR;
    EXPECT_TRUE(List("brask-list").starts_with("4|Fail parse VYN 3rd product list. code=IAS_ERROR_GOOGLE_SDK_ERROR"));

    EXPECT_EQ(List("brask-none"), "11|Provider :brask-none not support!|null");
}

TEST_F(PayProductListTest, TheAggregateListIsTheRawCatalogueAndAVynListParsesBothArrays) {
    Vyn::AggregatePay::BootstrapInit();
    Catalogue(R"({"buy_list":[{"cp_product":"gem","currency_item":{"price":"2.49"}}]})");
    EXPECT_EQ(List("aggregate"), R"(0|OK|[{"cp_product":"gem","currency_item":{"price":"2.49"}}])");
    EXPECT_EQ(Vyn::AggregatePay::productList().size(), 1u);

    const auto onlySubscriptions = Vyn::VynProductList::Parse(R"({"subscription_buy_list":[]})");
    EXPECT_EQ(onlySubscriptions.code, Code::IAS_SUCCESS);
    EXPECT_FALSE(onlySubscriptions.list->InAppProductList);
    EXPECT_TRUE(onlySubscriptions.list->SubscriptionProductList);
    EXPECT_EQ(Vyn::VynProductList::Parse(R"({"buy_list":[],"subscription_buy_list":[]})").message,
              "Get VYN product list is empty!");
    EXPECT_EQ(Vyn::VynProductList::Parse("[]").message, "Get VYN product list is json error!");
    EXPECT_EQ(Vyn::VynProductList::Parse(" ").code, Code::IAS_ERROR_UNKNOWN_ERROR);
    const auto bad = Vyn::VynProductList::Parse(R"({"buy_list":[{"cp_product":"a"},{"x":1}]})");
    EXPECT_EQ(bad.code, Code::IAS_ERROR_JSON_ERROR);
    const auto both = Vyn::VynProductList::Parse(
        R"({"buy_list":[{"cp_product":"a","v":1},{"cp_product":"a","v":2}],"subscription_buy_list":[{"cp_product":"s"}]})");
    ASSERT_EQ(both.code, Code::IAS_SUCCESS);
    EXPECT_EQ((*both.list->FindProduct("a"))["v"], 2);
    EXPECT_TRUE(both.list->FindProductDict("s"));
    EXPECT_FALSE(both.list->FindProduct(std::nullopt));
}

TEST_F(PayProductListTest, TheCatalogueRoadAsksTheInAppIdsAndAnswersOnTheMainThread) {
    // The host registered the real Google channels at its start; this test stands its own in.
    Vyn::SDKPayV3Proxy::Proxies().erase("gplay");
    Vyn::SDKPayV3Proxy::Proxies().erase("googleChannelPay");
    auto gplay = std::make_shared<ListingChannel>("gplay");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(gplay));
    Catalogue(R"({"buy_list":[{"cp_product":"gem","product_id":"gem"},{"cp_product":"coin"}],
        "subscription_buy_list":[{"cp_product":"vip"}]})");
    gplay->data = R"([{"product_id":"vip","formatted_price":"$5"},{"product_id":"gem","formatted_price":"$1",
        "discount_price":"$0.5"},{"product_id":"nope"}])";
    std::vector<std::string> answers;
    SDKPayV3::GetAllProductList("gplay", [&](Code code, const std::string& message, SDKPayV3::ProductEntries list) {
        answers.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message,
                                       list ? nlohmann::ordered_json(*list).dump() : "null"));
    });
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    ASSERT_EQ(gplay->asked.size(), 1u);
    EXPECT_EQ(gplay->asked[0], (std::vector<std::string>{"gem", "coin"}));
    const auto list = nlohmann::json::parse(answers[0].substr(answers[0].find('[')));
    ASSERT_EQ(list.size(), 2u) << answers[0];
    EXPECT_EQ(list[0]["cp_product"], "vip");
    EXPECT_TRUE(list[0]["discount_price"].is_null());
    EXPECT_EQ(list[1]["discount_price"], "$0.5");

    // A store answer without entries, and a catalogue that does not parse.
    Step(1, 0.32f);  // past the throttle
    gplay->data.reset();
    answers.clear();
    SDKPayV3::GetProductsList("gplay", [&](Code code, const std::string& message, SDKPayV3::ProductEntries list) {
        answers.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message, list ? "list" : "null"));
    });
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers[0], "0|Get 3rd product list failed: code=IAS_SUCCESS message=store ok|null");
    Step(1, 0.32f);  // past the throttle
    Catalogue(R"({"buy_list":[{"x":1}]})");
    answers.clear();
    SDKPayV3::GetProductsList("gplay", [&](Code code, const std::string& message, SDKPayV3::ProductEntries) {
        answers.push_back(Host::Format("{0}|{1}", static_cast<int>(code), message));
    });
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_TRUE(answers[0].starts_with("-1|Exception parse VYN product list is json error! e:")) << answers[0];
}

TEST_F(PayProductListTest, TheAndroidChannelOfAGlobalBuildListsThroughItsGooglePayProvider) {
    // The host registered the real Google channels at its start; this test stands its own in.
    Vyn::SDKPayV3Proxy::Proxies().erase("gplay");
    Vyn::SDKPayV3Proxy::Proxies().erase("googleChannelPay");
    using Platform::Android::VynChannel;
    VynChannel::InstallVynSdk();
    VynChannel::InstallGlobalSdk();
    VynChannel::Configure([](auto& s) {
        s.ccn = "global";
        s.payProvider = "gplay";
    });
    std::vector<std::string> answers;
    const auto list = [&] {
        answers.clear();
        SDKPayV3::GetAllProductList("android", [&](Code code, const std::string& message, SDKPayV3::ProductEntries l) {
            answers.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message,
                                           l ? nlohmann::ordered_json(*l).dump() : "null"));
        });
    };
    // Even the refusal of a missing channel waits for a main-thread pump.
    list();
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"11|Provider :gplay not support!|null"});

    auto gplay = std::make_shared<ListingChannel>("gplay");
    ASSERT_TRUE(Vyn::SDKPayV3Proxy::Register(gplay));
    Catalogue(R"({"buy_list":[{"cp_product":"gem","product_id":"gem"}]})");
    gplay->data = R"([{"product_id":"gem","formatted_price":"$1"}])";
    list();
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    ASSERT_EQ(gplay->asked.size(), 1u);
    EXPECT_EQ(Pay().Requests("/buylist").back().Query("provider"), "gplay");
    const auto entries = nlohmann::json::parse(answers[0].substr(answers[0].find('[')));
    ASSERT_EQ(entries.size(), 1u) << answers[0];
    EXPECT_EQ(entries[0]["formatted_price"], "$1");
    ASSERT_TRUE(entries[0].contains("discount_price"));
    EXPECT_TRUE(entries[0]["discount_price"].is_null());
    EXPECT_TRUE(store->asked.empty());
}

}  // namespace
