// Platform::Android::ScriptedStore: the one small store behind every pay stand-in (the channel
// SDK's pay actions, Huawei, Flexion, Catappult, Alipay, PayPal, WeChat): a catalogue of products
// and, per purchase, a scripted outcome (paid, cancelled, failed, or held until a test releases
// it). The pay-service order id handed to a stand-in travels as the purchase's developer payload
// and comes back with it. Answers run on the Android thread. No money moves. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Platform::Android {

struct StoreProduct {
    std::string id;
    // The formatted price and its ISO currency code.
    std::string price;
    std::string currency = "USD";
    std::string title;
};

enum class StoreOutcome { Paid, Cancelled, Failed, Held };
HOST_ENUM_NAMES(StoreOutcome, Paid, Cancelled, Failed, Held);

// One scripted purchase outcome; an empty message gives the outcome's default text ("success",
// "user cancelled", "payment failed").
struct ScriptedPurchase {
    StoreOutcome outcome = StoreOutcome::Paid;
    std::string message;
};

// A purchase as the store keeps it. Each stand-in shows it in its own objects and codes.
struct StorePurchase {
    // The stand-in that sold it ("hms", "flexion", "android", ...).
    std::string store;
    std::string productId;
    // The developer payload: the pay-service order id the stand-in was handed.
    std::string payload;
    // The store's own order id, purchase token and signature, unique per purchase.
    std::string storeOrderId;
    std::string token;
    std::string signature;
    // The store's purchase data as JSON: {"orderId", "productId", "developerPayload",
    // "purchaseToken", "purchaseTime", "price", "currency"}.
    std::string json;
    std::string price;
    std::string currency;
    StoreOutcome outcome = StoreOutcome::Paid;
    std::string message;
    bool consumed = false;
};

using StoreAnswer = std::function<void(const StorePurchase& purchase)>;

class ScriptedStore {
public:
    // The catalogue (by default "gem_100" at 0.99 USD, "gem_500" at 4.99 USD and "vip_month" at
    // 9.99 USD).
    static void SetCatalogue(std::vector<StoreProduct> products);
    static std::vector<StoreProduct> Catalogue();
    // The catalogue's products among `ids`, in the order asked; unknown ids are left out.
    static std::vector<StoreProduct> Find(const std::vector<std::string>& ids);

    // The outcomes of the next purchases, in order; once they are used up, purchases are paid.
    static void ScriptOutcomes(std::vector<ScriptedPurchase> outcomes);

    // Sells `productId` with `payload` as developer payload and answers `answer` with the
    // purchase on the Android thread (a held purchase: when Release answers it). A product not in
    // the catalogue fails with "item unavailable". Returns the purchase as it was recorded.
    static StorePurchase Buy(const std::string& store, const std::string& productId, const std::string& payload,
                             StoreAnswer answer);
    // Answers the oldest held purchase with `outcome` (a held one stays held); false when none is
    // held.
    static bool Release(ScriptedPurchase outcome = {});

    // The paid purchases of `store` not yet consumed, in the order sold.
    static std::vector<StorePurchase> Owned(const std::string& store);
    // Consumes the paid purchase of `store` whose token, store order id or purchase JSON is
    // `key`; false when there is none left to consume.
    static bool Consume(const std::string& store, const std::string& key);
    // Every purchase made, in order.
    static std::vector<StorePurchase> Purchases();

    // An empty store with the default catalogue and no scripts (the bridge's reset calls it).
    static void Reset();
};

}  // namespace Platform::Android
