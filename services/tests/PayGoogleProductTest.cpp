// The store channel's product records, its Android list and its billing handle: the typed reads and
// writes of a product and its one-time offer, the list that keeps the store's own product objects,
// and the arguments and failures of each billing call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/android/Bridge.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInScope.h"
#include "services/Runtime/Pay/AndroidArrayList.h"
#include "services/Runtime/Pay/GooglePay.h"
#include "services/Runtime/Pay/ProductDetail.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Vyn::OneTimePurchaseOfferDetail;
using Vyn::ProductDetail;

TEST(GoogleProductRecordTest, PriceAmountMicrosReadsOnlyWholeIntegers) {
    const struct {
        const char* name;
        nlohmann::json stored;  // discarded: the key is left out
        bool present;
        std::int64_t expected;
    } cases[] = {
        {"missing", nullptr, false, -1},
        {"integer", std::int64_t{4990000}, true, 4990000},
        {"integer text", "1990000", true, 1990000},
        {"beyond 32 bits", std::int64_t{9000000000}, true, 9000000000},
        {"not a number", "abc", true, -1},
        {"trailing letters", "12abc", true, -1},
        {"decimal", "1.5", true, -1},
        {"null", nullptr, true, -1},
    };
    for (const auto& c : cases) {
        OneTimePurchaseOfferDetail offer;
        if (c.present) offer[OneTimePurchaseOfferDetail::PRICE_AMOUNT_MICROS] = c.stored;
        EXPECT_EQ(offer.GetPriceAmountMicros(), c.expected) << c.name;
    }
    OneTimePurchaseOfferDetail offer;
    offer.SetPriceAmountMicros(123456789012);
    EXPECT_EQ(offer.GetPriceAmountMicros(), 123456789012);
}

TEST(GoogleProductRecordTest, SettersStoreNullsAndGettersFallBackOnlyForMissingKeys) {
    OneTimePurchaseOfferDetail offer;
    EXPECT_EQ(offer.GetFormattedPrice(), std::nullopt);
    offer.SetFormattedPrice("$4.99");
    offer.SetPriceCurrencyCode("USD");
    offer.SetOfferIdToken("token-1");
    offer.SetOfferId(std::nullopt);
    EXPECT_EQ(offer.GetFormattedPrice(), "$4.99");
    EXPECT_EQ(offer.GetPriceCurrencyCode(), "USD");
    EXPECT_EQ(offer.GetOfferIdToken(), "token-1");
    ASSERT_TRUE(offer.contains(OneTimePurchaseOfferDetail::OFFER_ID));  // a null is stored, not dropped
    EXPECT_EQ(offer.GetOfferId(), std::nullopt);

    ProductDetail product;
    EXPECT_EQ(product.GetTitle("fallback"), "fallback");
    product.SetProductId("gem_100");
    product.SetProductType("inapp");
    product.SetDescription("A hundred gems");
    product.SetTitle(std::nullopt);
    product.SetName("Gems");
    EXPECT_EQ(product.GetProductId("x"), "gem_100");
    EXPECT_EQ(product.GetProductType("x"), "inapp");
    EXPECT_EQ(product.GetDescription("x"), "A hundred gems");
    EXPECT_EQ(product.GetName("x"), "Gems");
    // Present but null: the default is for missing keys only.
    EXPECT_EQ(product.GetTitle("fallback"), std::nullopt);

    const ProductDetail::Map source{{"productId", 42}, {"other", "kept"}};
    const ProductDetail copied(&source);
    EXPECT_EQ(copied.GetProductId(), "42");
    EXPECT_EQ(copied.at("other"), "kept");
}

TEST(GoogleProductRecordTest, OfferIsReturnedOnlyWhenStoredAsAnOffer) {
    auto offer = std::make_shared<OneTimePurchaseOfferDetail>();
    offer->SetFormattedPrice("$1.99");
    ProductDetail product;
    EXPECT_EQ(product.GetOneTimePurchaseOfferDetail(), nullptr);
    product.SetOneTimePurchaseOfferDetail(offer);
    EXPECT_EQ(product.GetOneTimePurchaseOfferDetail(), offer);
    EXPECT_EQ(product.at(ProductDetail::ONE_TIME_PURCHASE_OFFER_DETAIL).value("formattedPrice", ""), "$1.99");

    // Copied from plain data, the same entry is no offer object.
    const ProductDetail copied(&static_cast<const ProductDetail::Map&>(product));
    EXPECT_EQ(copied.GetOneTimePurchaseOfferDetail(), nullptr);

    product.SetOneTimePurchaseOfferDetail(nullptr);
    EXPECT_TRUE(product.at(ProductDetail::ONE_TIME_PURCHASE_OFFER_DETAIL).is_null());
    EXPECT_EQ(product.GetOneTimePurchaseOfferDetail(), nullptr);
}

TEST(AndroidArrayListTest, CollectsTheElementsOfEveryListAdded) {
    Platform::Android::StandInScope scope;
    using Platform::Android::JavaObject;
    using Platform::Android::Value;
    const auto element = [](const char* name) { return JavaObject::Make(name).Ref(); };
    const auto first = JavaObject::Make("java.util.ArrayList", std::vector<Value>{element("a"), element("b")});
    const auto second = JavaObject::Make("java.util.ArrayList", std::vector<Value>{element("c")});

    Vyn::AndroidArrayList collector(-5);  // a negative capacity counts as none
    ASSERT_FALSE(collector.GetNativeAndroidJavaObject().IsNull());
    EXPECT_EQ(collector.Size(), 0);
    EXPECT_FALSE(collector.AddAll(JavaObject()));
    EXPECT_TRUE(collector.AddAll(first));
    EXPECT_TRUE(collector.AddAll(second));
    ASSERT_EQ(collector.Size(), 3);
    const auto& native = collector.GetNativeAndroidJavaObject();
    const std::vector<std::string> order{"a", "b", "c"};
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(native.Call<JavaObject>("get", i).ClassName(), order[static_cast<std::size_t>(i)]);
    // Adding the list to itself doubles it rather than running away.
    EXPECT_TRUE(collector.AddAll(native));
    EXPECT_EQ(collector.Size(), 6);
    collector.Clear();
    EXPECT_EQ(collector.Size(), 0);
    EXPECT_EQ(first.Call<std::int32_t>("size"), 2);  // the added lists are untouched
}

}  // namespace

namespace {

using Platform::Android::Bridge;
using Platform::Android::Invocation;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;

constexpr const char* kGooglePay = Vyn::GooglePay::ClassName;

class GooglePayBridgeTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }

    // Records the arguments `method` is called with and answers `answer`.
    void Record(const char* method, bool answer = true) {
        Bridge::Script(kGooglePay, method, [this, answer](const Invocation& call) -> Value {
            seen_.push_back(call.args);
            return answer;
        });
    }

    Platform::Android::StandInScope scope_;
    std::vector<std::vector<Value>> seen_;
};

TEST_F(GooglePayBridgeTest, PassesArgumentsInOrderWithNullTextsAsEmpty) {
    Vyn::GooglePay pay;
    auto listener = std::make_shared<JavaProxy>("com.android.billingclient.api.PurchasesResponseListener");
    const JavaObject product = JavaObject::Make("com.android.billingclient.api.ProductDetails");

    for (const char* method : {"queryPurchasesAsync", "consumeAsync", "acknowledgePurchase", "launchBillingFlow"})
        Record(method, false);  // the Android answer is handed back as it is
    EXPECT_FALSE(pay.QueryPurchasesAsync(std::nullopt, listener));
    EXPECT_FALSE(pay.ConsumeAsync(std::nullopt, listener));
    EXPECT_FALSE(pay.AcknowledgePurchase("token-1", listener));
    EXPECT_FALSE(pay.LaunchBillingFlow(product, std::nullopt, "profile", JavaObject::Make("android.app.Activity")));
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_EQ(std::get<std::string>(seen_[0][0]), "");
    EXPECT_EQ(std::get<Platform::Android::ProxyRef>(seen_[0][1]), listener);
    EXPECT_EQ(std::get<std::string>(seen_[1][0]), "");
    EXPECT_EQ(std::get<std::string>(seen_[2][0]), "token-1");
    ASSERT_EQ(seen_[3].size(), 4u);
    EXPECT_EQ(JavaObject(std::get<Platform::Android::ObjectRef>(seen_[3][0])), product);
    EXPECT_EQ(std::get<std::string>(seen_[3][1]), "");
    EXPECT_EQ(std::get<std::string>(seen_[3][2]), "profile");
    EXPECT_EQ(JavaObject(std::get<Platform::Android::ObjectRef>(seen_[3][3])).ClassName(), "android.app.Activity");

    seen_.clear();
    Record("queryProductDetailsAsync");
    EXPECT_FALSE(pay.QueryProductDetailsAsync({}, "inapp", listener));
    EXPECT_TRUE(seen_.empty());
    EXPECT_TRUE(logs().Contains("Fail query google pay product details async while productIdsJavaObject invalid."));
    EXPECT_TRUE(pay.QueryProductDetailsAsync({"gem_100", "gem_500"}, "subs", listener));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(std::get<std::vector<std::string>>(seen_[0][0]), (std::vector<std::string>{"gem_100", "gem_500"}));
    EXPECT_EQ(std::get<std::string>(seen_[0][1]), "subs");
}

TEST_F(GooglePayBridgeTest, AndroidFailuresAreLoggedAsFalseOrReachTheCaller) {
    Vyn::GooglePay pay;
    auto listener = std::make_shared<JavaProxy>("com.android.billingclient.api.BillingClientStateListener");
    // The stand-in takes every request as it stands.
    EXPECT_TRUE(pay.StartConnection(listener));
    EXPECT_TRUE(pay.IsProductListFeatureSupported());

    const struct {
        const char* method;
        const char* logged;
        std::function<bool()> call;
    } logged[] = {
        {"initial", "VYN=>GPay Exception initial google play.e=", [&] { return pay.Initial(listener); }},
        {"endConnection", "VYN=>GPay Exception EndConnection.e=", [&] { return pay.EndConnection(); }},
        {"isProductListFeatureSupported", "VYN=>GPay Exception check google pay isProductListFeatureSupported.e=",
         [&] { return pay.IsProductListFeatureSupported(); }},
        {"launchBillingFlow", "VYN<=GPay Exception LaunchBillingFlow ex:",
         [&] { return pay.LaunchBillingFlow(JavaObject::Make("x"), "a", "p"); }},
        {"consumeAsync",
         "VYN<=GPay Exception Consume google pay purchase ex:", [&] { return pay.ConsumeAsync("t", listener); }},
        {"acknowledgePurchase", "VYN<=GPay Exception AcknowledgePurchase google pay purchase ex:",
         [&] { return pay.AcknowledgePurchase("t", listener); }},
    };
    for (const auto& c : logged) {
        Bridge::Throw(kGooglePay, c.method, "java.lang.IllegalStateException", "billing gone");
        EXPECT_FALSE(c.call()) << c.method;
        EXPECT_TRUE(logs().Contains(c.logged)) << c.method;
    }

    for (const char* method : {"startConnection", "queryProductDetailsAsync", "queryPurchasesAsync"})
        Bridge::Throw(kGooglePay, method, "java.lang.IllegalStateException", "billing gone");
    EXPECT_ANY_THROW(pay.StartConnection(listener));
    EXPECT_ANY_THROW(pay.QueryProductDetailsAsync({"gem_100"}, "inapp", listener));
    EXPECT_ANY_THROW(pay.QueryPurchasesAsync("inapp", listener));
}

TEST_F(GooglePayBridgeTest, InitialFallsBackToTheCurrentActivity) {
    Record("initial");
    Vyn::GooglePay pay;
    auto listener = std::make_shared<JavaProxy>("com.android.billingclient.api.PurchasesUpdatedListener");
    EXPECT_TRUE(pay.Initial(listener));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(JavaObject(std::get<Platform::Android::ObjectRef>(seen_[0][0])),
              Vyn::Utils::CommonUtil::GetAndroidCurrentActivity());
    EXPECT_EQ(std::get<Platform::Android::ProxyRef>(seen_[0][1]), listener);
}

}  // namespace
