// The store channel's product records and its Android list: the typed reads and writes of a
// product and its one-time offer, and the list that keeps the store's own product objects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/android/JavaObject.h"
#include "platform/android/StandInScope.h"
#include "services/Runtime/Pay/AndroidArrayList.h"
#include "services/Runtime/Pay/ProductDetail.h"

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
