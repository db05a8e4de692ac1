// Platform::Android::VynGooglePay: the services client's Android billing class
// com.vyn.sdk.pay.google.GooglePay as a small store of its own: products and pricing phases from a
// catalogue file (or a test's list), a connection that fails or drops on command, billing flows that
// hand back the obfuscated ids they were launched with, owned purchases kept until consumed or
// acknowledged, scripted codes and cancels. Every answer reaches the listener proxies it was handed
// on the Android thread, with stand-ins of the store's result, product, offer, pricing-phase and
// purchase objects. No money moves and no store is asked. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

inline constexpr const char* kGooglePayClass = "com.vyn.sdk.pay.google.GooglePay";
inline constexpr const char* kBillingResultClass = "com.android.billingclient.api.BillingResult";
inline constexpr const char* kProductDetailsClass = "com.android.billingclient.api.ProductDetails";
inline constexpr const char* kOneTimeOfferClass =
    "com.android.billingclient.api.ProductDetails$OneTimePurchaseOfferDetails";
inline constexpr const char* kSubscriptionOfferClass =
    "com.android.billingclient.api.ProductDetails$SubscriptionOfferDetails";
inline constexpr const char* kPricingPhasesClass = "com.android.billingclient.api.ProductDetails$PricingPhases";
inline constexpr const char* kPricingPhaseClass = "com.android.billingclient.api.ProductDetails$PricingPhase";
inline constexpr const char* kPurchaseClass = "com.android.billingclient.api.Purchase";
inline constexpr const char* kAccountIdentifiersClass = "com.android.billingclient.api.AccountIdentifiers";

struct StorePricingPhase {
    std::int64_t priceAmountMicros = 0;
    std::string priceCurrencyCode;
    std::string formattedPrice;
    std::string billingPeriod = "P1M";
    std::int32_t recurrenceMode = 1;
    std::int32_t billingCycleCount = 0;
};

struct StoreOneTimeOffer {
    std::string formattedPrice;
    std::int64_t priceAmountMicros = 0;
    std::string priceCurrencyCode;
};

// One offer of a subscription: its pricing phases, a null phase as none; none at all: the offer
// answers no pricing phases.
struct StoreSubscriptionOffer {
    std::optional<std::vector<std::optional<StorePricingPhase>>> phases;
};

struct GoogleStoreProduct {
    std::string productId;
    std::string productType = "inapp";  // "inapp" or "subs"
    std::string title{};
    std::string name{};
    std::string description{};
    std::optional<StoreOneTimeOffer> oneTimeOffer{};
    std::vector<StoreSubscriptionOffer> subscriptionOffers{};
};

// A purchase as the store reports it. `originalJson` is the purchase JSON; the store writes it for
// the purchases of its own flows.
struct GoogleStorePurchase {
    std::vector<std::string> products;
    std::string purchaseToken;
    std::int32_t purchaseState = 1;  // 1 purchased, 2 pending, 0 unspecified
    std::string signature{};
    bool acknowledged = false;
    std::string originalJson{};
    // None: the purchase carries no account identifiers.
    std::optional<std::string> obfuscatedAccountId{};
    std::optional<std::string> obfuscatedProfileId{};
};

// A scripted answer: the store's response code and debug message.
struct StoreAnswer {
    std::int32_t code = 0;
    std::string debugMessage{};
};

struct GooglePaySettings {
    // What initial answers, and whether the device supports product details.
    bool initialAnswer = true;
    bool productDetailsSupported = true;
    // How a setup ends unless one is scripted.
    StoreAnswer setup{};
};

// A billing flow the store was asked to launch.
struct StoreLaunch {
    std::string productId;
    std::string obfuscatedAccountId;
    std::string obfuscatedProfileId;
};

class VynGooglePay {
public:
    // The catalogue: a JSON file {"products": [{"productId", "type", "title", "name", "description",
    // "oneTimeOffer": {"formattedPrice", "priceAmountMicros", "priceCurrencyCode"},
    // "subscriptionOffers": [{"pricingPhases": [{"priceAmountMicros", "priceCurrencyCode",
    // "formattedPrice", "billingPeriod", "recurrenceMode", "billingCycleCount"} or null]}]}]}.
    // The whole file is checked first; on failure nothing changes and `error` names the file and
    // the place inside it.
    static bool LoadCatalogue(const std::string& path, std::string* error = nullptr);
    static void SetProducts(std::vector<GoogleStoreProduct> products);

    static void Configure(const std::function<void(GooglePaySettings&)>& edit);
    // The next setup, product query, flow, consume or acknowledge ends with the scripted answers
    // in order (then as unscripted). A flow answered 0 pays; any other code pays nothing.
    static void ScriptSetup(StoreAnswer answer);
    static void ScriptProductQuery(StoreAnswer answer);
    static void ScriptFlow(StoreAnswer answer);
    // The user closes the billing dialog: the next flow answers 1 with this message.
    static void ScriptCancel(std::string debugMessage = "User canceled. billing dialog closed");
    // The connection drops: the state listener's onBillingServiceDisconnected on the Android thread;
    // false without one.
    static bool Drop();
    // Adds a purchase the user owns already (as bought before this run).
    static void AddOwned(GoogleStorePurchase purchase);

    // Purchases still owned (not consumed, not acknowledged), consumed and acknowledged tokens, and
    // the flows launched, in order.
    static std::vector<GoogleStorePurchase> Owned();
    static std::vector<std::string> Consumed();
    static std::vector<std::string> Acknowledged();
    static std::vector<StoreLaunch> Launches();
    static bool Connected();

    // The store's own objects, for tests that hand them to listeners themselves.
    static Value BillingResult(std::int32_t code, const std::string& debugMessage);
    static Value ProductDetails(const GoogleStoreProduct& product);
    static Value Purchase(const GoogleStorePurchase& purchase);
    // A java.util.ArrayList of the objects (a null element stays null).
    static Value List(std::vector<Value> elements);

    // The default state (called when the bridge goes back to its defaults).
    static void Reset();
};

}  // namespace Platform::Android
