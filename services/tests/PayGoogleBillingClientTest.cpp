// The store query of a whole catalogue through the stand-in store: subscriptions before in-app
// products, what each step's failure delivers, the per-type throttle, and the product dictionaries
// the listener makes of the store's products, offers and pricing phases.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/ManualClock.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynGooglePay.h"
#include "services/Runtime/Pay/GoogleBillingClient.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Platform::Android::AndroidThread;
using Platform::Android::Bridge;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::StoreOneTimeOffer;
using Platform::Android::StorePricingPhase;
using Platform::Android::GoogleStoreProduct;
using Platform::Android::Value;
using Platform::Android::VynGooglePay;
using Vyn::SDKPayV3ErrorCode;
using Json = nlohmann::ordered_json;

struct Answer {
    int calls = 0;
    SDKPayV3ErrorCode code = SDKPayV3ErrorCode::IAS_ERROR_NO_ERROR;
    std::string message;
    Vyn::SDKPayV3Proxy::ProductEntries list;
};

GoogleStoreProduct InApp(const std::string& id, const std::string& price, std::int64_t micros) {
    return {.productId = id, .productType = "inapp", .oneTimeOffer = StoreOneTimeOffer{price, micros, "USD"}};
}

GoogleStoreProduct Subscription(const std::string& id, std::vector<std::optional<StorePricingPhase>> phases) {
    return {.productId = id, .productType = "subs", .subscriptionOffers = {{std::move(phases)}}};
}

StorePricingPhase Phase(std::int64_t micros, const std::string& price, const std::string& currency,
                        const std::string& period, std::int32_t recurrence, std::int32_t cycles) {
    return {micros, currency, price, period, recurrence, cycles};
}

// A catalogue entry the way the pay service lists it.
Json Entry(const std::string& id) {
    return Json{{"cp_product", id}, {"shop_product_key", "shop-" + id}, {"formatted_price", "catalogue"}};
}

class GoogleBillingClientTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        VynGooglePay::SetProducts({
            InApp("gem_100", "$0.99", 990000),
            InApp("gem_500", "$4.99", 4990000),
            Subscription("vip_month",
                         {Phase(0, "Free", "EUR", "P1W", 2, 1), Phase(4990000, "€4.99", "USD", "P1M", 1, 0)}),
        });
        // Connected, as the channel would be before it asks.
        auto state = std::make_shared<JavaProxy>("com.android.billingclient.api.BillingClientStateListener");
        state->On("onBillingSetupFinished", [](const std::vector<Value>&) -> Value { return {}; });
        pay_->StartConnection(state);
        AndroidThread::WaitUntilIdle();
    }

    // Runs the all-products query of the catalogue and waits for the store's answers.
    bool Query(std::shared_ptr<Vyn::VynProductList> list) {
        Step(1, 1.0f);  // past the throttle of the last query
        const bool started = client_.QuerySkuDetailsAsync(std::move(list), Recorder(), pay_, collector_);
        AndroidThread::WaitUntilIdle();
        return started;
    }

    Vyn::GoogleBillingClient::Callback Recorder() {
        return [this](SDKPayV3ErrorCode code, const std::string& message, Vyn::SDKPayV3Proxy::ProductEntries list) {
            ++answer_.calls;
            answer_.code = code;
            answer_.message = message;
            answer_.list = std::move(list);
        };
    }

    static std::shared_ptr<Vyn::VynProductList> Catalogue(std::optional<Json> inApp, std::optional<Json> subs) {
        auto list = std::make_shared<Vyn::VynProductList>();
        list->InAppProductList = std::move(inApp);
        list->SubscriptionProductList = std::move(subs);
        return list;
    }

    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        if (answer_.list)
            for (const auto& item : *answer_.list)
                ids.push_back(item["product_id"].is_string() ? item["product_id"].get<std::string>() : "null");
        return ids;
    }

    Platform::Android::StandInScope scope_;
    Host::Testing::ManualClock clock_;
    std::shared_ptr<Vyn::GooglePay> pay_ = std::make_shared<Vyn::GooglePay>();
    std::shared_ptr<Vyn::AndroidArrayList> collector_ = std::make_shared<Vyn::AndroidArrayList>();
    Vyn::GoogleBillingClient client_;
    Answer answer_;
};

constexpr const char* kGooglePay = Platform::Android::kGooglePayClass;

TEST_F(GoogleBillingClientTest, AsksSubscriptionsFirstAndAnswersOnceWithTheProductsOfBothSteps) {
    const Json inApp{{"gem_100", Entry("gem_100")}, {"gem_500", Entry("gem_500")}};
    const Json subs{{"vip_month", Entry("vip_month")}};
    const struct {
        const char* name;
        std::optional<Json> inApp, subs;
        int storeQueries;
        const char* message;
        std::vector<std::string> ids;
    } cases[] = {
        {"both", inApp, subs, 2, "Succeed get Google product list.", {"vip_month", "gem_100", "gem_500"}},
        {"no subscriptions", inApp, std::nullopt, 1, "Succeed get Google product list.", {"gem_100", "gem_500"}},
        {"empty subscriptions", inApp, Json::object(), 1, "Succeed get Google product list.", {"gem_100", "gem_500"}},
        {"no in-app dictionary", std::nullopt, subs, 1, "Succeed.", {"vip_month"}},
        {"both empty", Json::object(), Json::object(), 0, "Succeed.", {}},
        {"neither", std::nullopt, std::nullopt, 0, "Succeed.", {}},
    };
    for (const auto& c : cases) {
        answer_ = {};
        const int before = Bridge::CallCount(kGooglePay, "queryProductDetailsAsync");
        EXPECT_TRUE(Query(Catalogue(c.inApp, c.subs))) << c.name;
        EXPECT_EQ(Bridge::CallCount(kGooglePay, "queryProductDetailsAsync") - before, c.storeQueries) << c.name;
        EXPECT_EQ(answer_.calls, 1) << c.name;
        EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_SUCCESS) << c.name;
        EXPECT_EQ(answer_.message, c.message) << c.name;
        ASSERT_TRUE(answer_.list) << c.name;
        EXPECT_EQ(Ids(), c.ids) << c.name;
    }
    // The collector holds the store's own objects of every step, in the order of the answers.
    EXPECT_EQ(collector_->Size(), 3 + 2 + 2 + 1);
    EXPECT_EQ(collector_->GetNativeAndroidJavaObject().Call<JavaObject>("get", 0).Call<std::string>("getProductId"),
              "vip_month");
}

TEST_F(GoogleBillingClientTest, AFailedStepAnswersWithItsOwnCodeAndWhatCameBefore) {
    const Json inApp{{"gem_100", Entry("gem_100")}};
    const Json subs{{"vip_month", Entry("vip_month")}};

    // The in-app step fails: the subscriptions still arrive, with the in-app step's code.
    VynGooglePay::ScriptProductQuery({0, ""});
    VynGooglePay::ScriptProductQuery({6, "Server error"});
    Query(Catalogue(inApp, subs));
    EXPECT_EQ(answer_.calls, 1);
    EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_ERROR_GOOGLE_SDK_ERROR);
    EXPECT_EQ(answer_.message,
              "Get Google product list error.sku=inapp, Google responseCode:6, debugMessage:Server error");
    EXPECT_EQ(Ids(), std::vector<std::string>{"vip_month"});

    // The subscription step is cancelled: no in-app query, no list.
    answer_ = {};
    const int before = Bridge::CallCount(kGooglePay, "queryProductDetailsAsync");
    VynGooglePay::ScriptProductQuery({1, "closed"});
    Query(Catalogue(inApp, subs));
    EXPECT_EQ(Bridge::CallCount(kGooglePay, "queryProductDetailsAsync") - before, 1);
    EXPECT_EQ(answer_.calls, 1);
    EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_ERROR_PAYMENT_IS_CANCEL);
    EXPECT_EQ(answer_.message, "Get Google product list cancel.sku=subs, Google responseCode:1, debugMessage:closed");
    EXPECT_FALSE(answer_.list);

    // No list and no billing client are refused at once.
    answer_ = {};
    EXPECT_FALSE(client_.QuerySkuDetailsAsync(std::shared_ptr<Vyn::VynProductList>(), Recorder(), pay_, collector_));
    EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_ERROR_MISSING_PARAMETER);
    EXPECT_EQ(answer_.message, "Vyn product list null.");
    // Without subscriptions the first step is skipped (true); the in-app step then has no client.
    EXPECT_TRUE(client_.QuerySkuDetailsAsync(Catalogue(inApp, std::nullopt), Recorder(), nullptr, collector_));
    EXPECT_EQ(answer_.message, "Client null.");
    EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_ERROR_MISSING_PARAMETER);
    EXPECT_EQ(answer_.calls, 2);
}

TEST_F(GoogleBillingClientTest, TheSameTypeWithin300MsIsRefusedWhileTheOtherPasses) {
    auto dict = std::make_shared<Json>(Json{{"gem_100", Entry("gem_100")}});
    // An accepted query is answered on the Android thread: its answer lands before the next query,
    // which answers on this one (two threads writing the answer at once once freed its text twice).
    EXPECT_TRUE(client_.QuerySkuDetailsAsync(dict, Recorder(), "subs", pay_, nullptr));
    AndroidThread::WaitUntilIdle();
    EXPECT_EQ(answer_.calls, 1);
    Step(1, 0.299f);
    answer_ = {};
    EXPECT_FALSE(client_.QuerySkuDetailsAsync(dict, Recorder(), "subs", pay_, nullptr));
    EXPECT_EQ(answer_.calls, 1);
    EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR);
    EXPECT_EQ(answer_.message, "Query too quick.subs");
    EXPECT_FALSE(answer_.list);
    // A null type counts as in-app, which has a key of its own.
    EXPECT_TRUE(client_.QuerySkuDetailsAsync(dict, Recorder(), std::nullopt, pay_, nullptr));
    AndroidThread::WaitUntilIdle();
    EXPECT_FALSE(client_.QuerySkuDetailsAsync(dict, Recorder(), "inapp", pay_, nullptr));
    EXPECT_EQ(answer_.message, "Query too quick.inapp");
}

TEST_F(GoogleBillingClientTest, PricesComeFromTheOfferOrThePricingPhases) {
    VynGooglePay::SetProducts({
        Subscription("trial", {Phase(0, "Free", "EUR", "P1W", 2, 1), Phase(4990000, "$4.99", "USD", "P1M", 1, 0)}),
        Subscription("intro",
                     {Phase(9990000, "$9.99", "USD", "P1M", 1, 0), Phase(1990000, "$1.99", "GBP", "P1M", 2, 3)}),
        Subscription("flat", {Phase(2990000, "$2.99", "USD", "P1M", 1, 0)}),
        Subscription("same", {Phase(100, "a", "USD", "P1M", 1, 0), Phase(100, "b", "JPY", "P1M", 1, 0)}),
        Subscription("three", {Phase(0, "Free", "USD", "P1W", 2, 1), Phase(1, "x", "USD", "P1M", 2, 1),
                               Phase(2, "y", "USD", "P1M", 1, 0)}),
        Subscription("one null", {std::nullopt}),
        GoogleStoreProduct{.productId = "no phases", .productType = "subs", .subscriptionOffers = {{std::nullopt}}},
        InApp("gem_100", "$0.99", 990000),
        GoogleStoreProduct{.productId = "no offer", .productType = "inapp"},
    });
    Json subs = Json::object(), inApp = Json::object();
    for (const char* id : {"trial", "intro", "flat", "same", "three", "one null", "no phases"}) subs[id] = Entry(id);
    for (const char* id : {"gem_100", "no offer"}) inApp[id] = Entry(id);
    Query(Catalogue(inApp, subs));
    ASSERT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_SUCCESS) << answer_.message;
    ASSERT_TRUE(answer_.list);
    ASSERT_EQ(answer_.list->size(), 9u);

    const struct {
        Json formatted, discount, currency;
        std::size_t phases;
    } expected[] = {
        {"$4.99", "Free", "USD", 2},
        {"$9.99", "$1.99", "GBP", 2},
        {"$2.99", "$2.99", "USD", 1},
        {"a", "a", "JPY", 2},
        {"", "", "", 3},
        {nullptr, nullptr, nullptr, 1},
        {"", "", "", 0},
        {"$0.99", "$0.99", "USD", 0},
        {nullptr, nullptr, nullptr, 0},
    };
    for (std::size_t i = 0; i < 9; ++i) {
        const Json& item = (*answer_.list)[i];
        SCOPED_TRACE(item["product_id"].dump());
        EXPECT_EQ(item["formatted_price"], expected[i].formatted);
        EXPECT_EQ(item["discount_price"], expected[i].discount);
        EXPECT_EQ(item["price_country"], expected[i].currency);
        EXPECT_EQ(item["original_data"].size(), expected[i].phases);
    }
    // The compact phase texts, their keys in order; a null phase as nulls.
    const Json& trial = (*answer_.list)[0]["original_data"];
    EXPECT_EQ(
        trial[0],
        R"({"priceAmountMicros":0,"priceCurrencyCode":"EUR","formattedPrice":"Free","billingPeriod":"P1W","recurrenceMode":2,"billingCycleCount":1})");
    EXPECT_EQ(
        trial[1],
        R"({"priceAmountMicros":4990000,"priceCurrencyCode":"USD","formattedPrice":"$4.99","billingPeriod":"P1M","recurrenceMode":1,"billingCycleCount":0})");
    EXPECT_EQ(
        (*answer_.list)[5]["original_data"][0],
        R"({"priceAmountMicros":null,"priceCurrencyCode":null,"formattedPrice":null,"billingPeriod":null,"recurrenceMode":null,"billingCycleCount":null})");
}

TEST_F(GoogleBillingClientTest, CatalogueEntriesKeepTheirKeysAndTakeTheStoresInPlace) {
    Json inApp{{"gem_100", Entry("gem_100")}, {"gem_500", "not a dictionary"}};
    auto list = Catalogue(inApp, std::nullopt);
    Query(list);
    ASSERT_TRUE(answer_.list);
    ASSERT_EQ(answer_.list->size(), 2u);
    const Json& kept = (*answer_.list)[0];
    // The pay service's keys first, the store's five after; a same-named key is overwritten.
    std::vector<std::string> keys;
    for (const auto& item : kept.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"cp_product", "shop_product_key", "formatted_price", "product_id",
                                              "price_country", "discount_price", "original_data"}));
    EXPECT_EQ(kept["formatted_price"], "$0.99");
    EXPECT_EQ(kept["shop_product_key"], "shop-gem_100");
    // The catalogue's own entry changed with it.
    EXPECT_EQ((*list->InAppProductList)["gem_100"]["discount_price"], "$0.99");
    // An entry that is no dictionary gives a fresh one of the five keys.
    EXPECT_EQ((*answer_.list)[1].size(), 5u);
    EXPECT_EQ((*list->InAppProductList)["gem_500"], "not a dictionary");
}

TEST_F(GoogleBillingClientTest, TheListenerAnswersNullsEmptyListsAndFailuresOnce) {
    const auto listen = [this](const char* type, Value result, Value list) {
        answer_ = {};
        Vyn::ProductDetailsResponseListener listener(type, nullptr, Recorder(), collector_);
        listener.Invoke("onProductDetailsResponse", {std::move(result), std::move(list)});
        EXPECT_EQ(answer_.calls, 1) << type;
    };
    // A null element gives a dictionary of nulls with an empty "original_data".
    listen("inapp", VynGooglePay::BillingResult(0, ""), VynGooglePay::List({Value{}}));
    ASSERT_TRUE(answer_.list);
    ASSERT_EQ(answer_.list->size(), 1u);
    EXPECT_EQ(
        (*answer_.list)[0].dump(),
        R"({"product_id":null,"formatted_price":null,"price_country":null,"discount_price":null,"original_data":[]})");
    // Success without a list: an empty one.
    listen("inapp", VynGooglePay::BillingResult(0, ""), Value{});
    ASSERT_TRUE(answer_.list);
    EXPECT_TRUE(answer_.list->empty());
    EXPECT_EQ(answer_.message, "Succeed get Google product list.");

    // Two phases with a null one: the exception path, with what was built before it.
    const Value good = VynGooglePay::ProductDetails(InApp("gem_100", "$0.99", 1));
    const Value broken =
        VynGooglePay::ProductDetails(Subscription("vip", {Phase(1, "a", "USD", "P1M", 1, 0), std::nullopt}));
    listen("subs", VynGooglePay::BillingResult(0, ""), VynGooglePay::List({good, broken}));
    EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR);
    EXPECT_EQ(answer_.message.rfind("Exception google play sku details response. sku=subs, exception=", 0), 0u)
        << answer_.message;
    ASSERT_TRUE(answer_.list);
    EXPECT_EQ(Ids(), std::vector<std::string>{"gem_100"});
    // A billing result that cannot be read: no list at all.
    listen("inapp", Value{}, Value{});
    EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR);
    EXPECT_FALSE(answer_.list);
    // Unknown codes are store errors.
    listen("inapp", VynGooglePay::BillingResult(-3, "timeout"), VynGooglePay::List({good}));
    EXPECT_EQ(answer_.code, SDKPayV3ErrorCode::IAS_ERROR_GOOGLE_SDK_ERROR);
    EXPECT_EQ(answer_.message, "Get Google product list error.sku=inapp, Google responseCode:-3, debugMessage:timeout");
    EXPECT_FALSE(answer_.list);
}

}  // namespace
