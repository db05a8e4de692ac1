// The scripted store (ScriptedStore.h): one catalogue, one list of purchases, outcomes taken in
// order, answers posted to the Android thread outside the lock.
#include "platform/android/ScriptedStore.h"

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/android/AndroidThread.h"

namespace Platform::Android {

namespace {

std::vector<StoreProduct> DefaultCatalogue() {
    return {{"gem_100", "0.99", "USD", "100 gems"},
            {"gem_500", "4.99", "USD", "500 gems"},
            {"vip_month", "9.99", "USD", "VIP month"}};
}

struct Held {
    std::size_t index;
    StoreAnswer answer;
};

struct Store {
    std::mutex mutex;
    std::vector<StoreProduct> catalogue = DefaultCatalogue();
    std::deque<ScriptedPurchase> outcomes;
    std::vector<StorePurchase> purchases;
    std::deque<Held> held;
};
Store g_store;

std::string DefaultMessage(StoreOutcome outcome) {
    switch (outcome) {
        case StoreOutcome::Paid: return "success";
        case StoreOutcome::Cancelled: return "user cancelled";
        case StoreOutcome::Failed: return "payment failed";
        case StoreOutcome::Held: return "pending";
    }
    return {};
}

void Settle(StorePurchase& purchase, const ScriptedPurchase& outcome) {
    purchase.outcome = outcome.outcome;
    purchase.message = outcome.message.empty() ? DefaultMessage(outcome.outcome) : outcome.message;
}

void Post(StoreAnswer answer, StorePurchase purchase) {
    if (!answer) return;
    AndroidThread::Post([answer = std::move(answer), purchase = std::move(purchase)] { answer(purchase); });
}

}  // namespace

void ScriptedStore::SetCatalogue(std::vector<StoreProduct> products) {
    std::lock_guard lock(g_store.mutex);
    g_store.catalogue = std::move(products);
}

std::vector<StoreProduct> ScriptedStore::Catalogue() {
    std::lock_guard lock(g_store.mutex);
    return g_store.catalogue;
}

std::vector<StoreProduct> ScriptedStore::Find(const std::vector<std::string>& ids) {
    std::lock_guard lock(g_store.mutex);
    std::vector<StoreProduct> found;
    for (const auto& id : ids)
        for (const auto& product : g_store.catalogue)
            if (product.id == id) {
                found.push_back(product);
                break;
            }
    return found;
}

void ScriptedStore::ScriptOutcomes(std::vector<ScriptedPurchase> outcomes) {
    std::lock_guard lock(g_store.mutex);
    g_store.outcomes.assign(outcomes.begin(), outcomes.end());
}

StorePurchase ScriptedStore::Buy(const std::string& store, const std::string& productId, const std::string& payload,
                                 StoreAnswer answer) {
    StorePurchase purchase;
    {
        std::lock_guard lock(g_store.mutex);
        const std::string n = std::to_string(g_store.purchases.size() + 1);
        purchase.store = store;
        purchase.productId = productId;
        purchase.payload = payload;
        purchase.storeOrderId = store + ".order." + n;
        purchase.token = store + "-token-" + n;
        // Carries the characters a signature's Base64 has, so encodings of it show.
        purchase.signature = "c2ln/" + n + "+s==";
        ScriptedPurchase outcome;
        if (!g_store.outcomes.empty()) {
            outcome = g_store.outcomes.front();
            g_store.outcomes.pop_front();
        }
        const StoreProduct* product = nullptr;
        for (const auto& p : g_store.catalogue)
            if (p.id == productId) product = &p;
        if (!product) {
            outcome = {StoreOutcome::Failed, "item unavailable"};
        } else {
            purchase.price = product->price;
            purchase.currency = product->currency;
        }
        purchase.json = nlohmann::ordered_json{{"orderId", purchase.storeOrderId},
                                               {"productId", productId},
                                               {"developerPayload", payload},
                                               {"purchaseToken", purchase.token},
                                               {"purchaseTime", g_store.purchases.size() + 1},
                                               {"price", purchase.price},
                                               {"currency", purchase.currency}}
                            .dump();
        Settle(purchase, outcome);
        g_store.purchases.push_back(purchase);
        if (outcome.outcome == StoreOutcome::Held) {
            g_store.held.push_back({g_store.purchases.size() - 1, std::move(answer)});
            return purchase;
        }
    }
    Post(std::move(answer), purchase);
    return purchase;
}

bool ScriptedStore::Release(ScriptedPurchase outcome) {
    StoreAnswer answer;
    StorePurchase purchase;
    {
        std::lock_guard lock(g_store.mutex);
        if (g_store.held.empty()) return false;
        if (outcome.outcome == StoreOutcome::Held) return true;
        Held held = std::move(g_store.held.front());
        g_store.held.pop_front();
        Settle(g_store.purchases[held.index], outcome);
        purchase = g_store.purchases[held.index];
        answer = std::move(held.answer);
    }
    Post(std::move(answer), std::move(purchase));
    return true;
}

std::vector<StorePurchase> ScriptedStore::Owned(const std::string& store) {
    std::lock_guard lock(g_store.mutex);
    std::vector<StorePurchase> owned;
    for (const auto& p : g_store.purchases)
        if (p.store == store && p.outcome == StoreOutcome::Paid && !p.consumed) owned.push_back(p);
    return owned;
}

bool ScriptedStore::Consume(const std::string& store, const std::string& key) {
    std::lock_guard lock(g_store.mutex);
    for (auto& p : g_store.purchases) {
        if (p.store != store || p.outcome != StoreOutcome::Paid || p.consumed) continue;
        if (p.token == key || p.storeOrderId == key || p.json == key) {
            p.consumed = true;
            return true;
        }
    }
    return false;
}

std::vector<StorePurchase> ScriptedStore::Purchases() {
    std::lock_guard lock(g_store.mutex);
    return g_store.purchases;
}

void ScriptedStore::Reset() {
    std::lock_guard lock(g_store.mutex);
    g_store.catalogue = DefaultCatalogue();
    g_store.outcomes.clear();
    g_store.purchases.clear();
    g_store.held.clear();
}

}  // namespace Platform::Android
