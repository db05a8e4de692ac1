// com.vyn.sdk.pay.google.GooglePay as a small store (VynGooglePay.h), and the store's own result,
// product, offer, pricing-phase, purchase and account-id objects. No money moves.
#include <cstdio>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Json.h"
#include "host/storage/AtomicFile.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynGooglePay.h"

namespace Platform::Android {

namespace {

constexpr const char* kDisconnected = "Service connection is disconnected";
constexpr std::size_t kCatalogueMaxBytes = 1u << 20;
constexpr std::size_t kCatalogueMaxProducts = 1000;

struct Store {
    std::mutex mutex;
    GooglePaySettings settings;
    std::vector<GoogleStoreProduct> products;
    std::deque<StoreAnswer> setups, productQueries, flows;
    ProxyRef stateListener, updatedListener;
    bool connected = false;
    std::vector<GoogleStorePurchase> owned;
    std::vector<std::string> consumed, acknowledged;
    std::vector<StoreLaunch> launches;
    int orders = 0;
};
Store g_store;

// The next scripted answer, else `fallback`.
StoreAnswer Next(std::deque<StoreAnswer>& scripted, StoreAnswer fallback) {
    if (scripted.empty()) return fallback;
    StoreAnswer answer = std::move(scripted.front());
    scripted.pop_front();
    return answer;
}

ProxyRef ProxyArg(const Invocation& call, std::size_t index) {
    const auto* proxy = std::get_if<ProxyRef>(&call.args.at(index));
    return proxy ? *proxy : nullptr;
}

// ---- the store's objects ----

Value OneTimeOffer(const StoreOneTimeOffer& offer) {
    return JavaObject::Make(kOneTimeOfferClass, offer).Ref();
}

Value PricingPhase(const std::optional<StorePricingPhase>& phase) {
    if (!phase) return {};
    return JavaObject::Make(kPricingPhaseClass, *phase).Ref();
}

Value SubscriptionOffer(const StoreSubscriptionOffer& offer) {
    return JavaObject::Make(kSubscriptionOfferClass, offer).Ref();
}

template <typename T, typename Read>
void Getter(StandInClass& c, const char* name, Type type, Read read) {
    c.Method(name, {}, type, [read](const Invocation& call) -> Value {
        const auto* state = call.self.State<T>();
        if (!state) throw AndroidException("java.lang.IllegalStateException", "no store data");
        return read(*state);
    });
}

std::vector<StandInClass> ObjectClasses() {
    using T = Type;
    StandInClass result(kBillingResultClass);
    Getter<StoreAnswer>(result, "getResponseCode", T::Int, [](const StoreAnswer& a) -> Value { return a.code; });
    Getter<StoreAnswer>(result, "getDebugMessage", T::String,
                        [](const StoreAnswer& a) -> Value { return a.debugMessage; });

    StandInClass product(kProductDetailsClass);
    Getter<GoogleStoreProduct>(product, "getProductId", T::String,
                         [](const GoogleStoreProduct& p) -> Value { return p.productId; });
    Getter<GoogleStoreProduct>(product, "getProductType", T::String,
                         [](const GoogleStoreProduct& p) -> Value { return p.productType; });
    Getter<GoogleStoreProduct>(product, "getTitle", T::String, [](const GoogleStoreProduct& p) -> Value { return p.title; });
    Getter<GoogleStoreProduct>(product, "getName", T::String, [](const GoogleStoreProduct& p) -> Value { return p.name; });
    Getter<GoogleStoreProduct>(product, "getDescription", T::String,
                         [](const GoogleStoreProduct& p) -> Value { return p.description; });
    Getter<GoogleStoreProduct>(product, "getOneTimePurchaseOfferDetails", T::Object, [](const GoogleStoreProduct& p) -> Value {
        return p.oneTimeOffer ? OneTimeOffer(*p.oneTimeOffer) : Value{};
    });
    // Null for a one-time product, as the store answers.
    Getter<GoogleStoreProduct>(product, "getSubscriptionOfferDetails", T::Object, [](const GoogleStoreProduct& p) -> Value {
        if (p.productType != "subs") return {};
        std::vector<Value> offers;
        for (const auto& offer : p.subscriptionOffers) offers.push_back(SubscriptionOffer(offer));
        return VynGooglePay::List(std::move(offers));
    });

    StandInClass offer(kOneTimeOfferClass);
    Getter<StoreOneTimeOffer>(offer, "getFormattedPrice", T::String,
                              [](const StoreOneTimeOffer& o) -> Value { return o.formattedPrice; });
    Getter<StoreOneTimeOffer>(offer, "getPriceAmountMicros", T::Long,
                              [](const StoreOneTimeOffer& o) -> Value { return o.priceAmountMicros; });
    Getter<StoreOneTimeOffer>(offer, "getPriceCurrencyCode", T::String,
                              [](const StoreOneTimeOffer& o) -> Value { return o.priceCurrencyCode; });

    StandInClass subscription(kSubscriptionOfferClass);
    Getter<StoreSubscriptionOffer>(subscription, "getPricingPhases", T::Object,
                                   [](const StoreSubscriptionOffer& o) -> Value {
                                       if (!o.phases) return {};
                                       return JavaObject::Make(kPricingPhasesClass, *o.phases).Ref();
                                   });
    StandInClass phases(kPricingPhasesClass);
    using Phases = std::vector<std::optional<StorePricingPhase>>;
    Getter<Phases>(phases, "getPricingPhaseList", T::Object, [](const Phases& list) -> Value {
        std::vector<Value> elements;
        for (const auto& phase : list) elements.push_back(PricingPhase(phase));
        return VynGooglePay::List(std::move(elements));
    });
    StandInClass phase(kPricingPhaseClass);
    using P = StorePricingPhase;
    Getter<P>(phase, "getPriceAmountMicros", T::Long, [](const P& p) -> Value { return p.priceAmountMicros; });
    Getter<P>(phase, "getPriceCurrencyCode", T::String, [](const P& p) -> Value { return p.priceCurrencyCode; });
    Getter<P>(phase, "getFormattedPrice", T::String, [](const P& p) -> Value { return p.formattedPrice; });
    Getter<P>(phase, "getBillingPeriod", T::String, [](const P& p) -> Value { return p.billingPeriod; });
    Getter<P>(phase, "getRecurrenceMode", T::Int, [](const P& p) -> Value { return p.recurrenceMode; });
    Getter<P>(phase, "getBillingCycleCount", T::Int, [](const P& p) -> Value { return p.billingCycleCount; });

    StandInClass purchase(kPurchaseClass);
    using S = GoogleStorePurchase;
    // The product ids as the bridge hands a List<String> over: a string array.
    Getter<S>(purchase, "getProducts", T::StringArray, [](const S& p) -> Value { return p.products; });
    Getter<S>(purchase, "getPurchaseToken", T::String, [](const S& p) -> Value { return p.purchaseToken; });
    Getter<S>(purchase, "getPurchaseState", T::Int, [](const S& p) -> Value { return p.purchaseState; });
    Getter<S>(purchase, "getSignature", T::String, [](const S& p) -> Value { return p.signature; });
    Getter<S>(purchase, "isAcknowledged", T::Boolean, [](const S& p) -> Value { return p.acknowledged; });
    Getter<S>(purchase, "getOriginalJson", T::String, [](const S& p) -> Value { return p.originalJson; });
    Getter<S>(purchase, "getAccountIdentifiers", T::Object, [](const S& p) -> Value {
        if (!p.obfuscatedAccountId && !p.obfuscatedProfileId) return {};
        return JavaObject::Make(kAccountIdentifiersClass, p).Ref();
    });
    StandInClass ids(kAccountIdentifiersClass);
    const auto text = [](const std::optional<std::string>& t) -> Value { return t ? Value(*t) : Value{}; };
    Getter<S>(ids, "getObfuscatedAccountId", T::String, [text](const S& p) { return text(p.obfuscatedAccountId); });
    Getter<S>(ids, "getObfuscatedProfileId", T::String, [text](const S& p) { return text(p.obfuscatedProfileId); });
    return {result, product, offer, subscription, phases, phase, purchase, ids};
}

// ---- the store ----

// The purchase a paid flow reports, with the purchase JSON the store signs.
GoogleStorePurchase Paid(const StoreLaunch& launch, int serial) {
    GoogleStorePurchase purchase;
    purchase.products = {launch.productId};
    purchase.purchaseToken = "standin-token-" + std::to_string(serial);
    purchase.purchaseState = 1;
    purchase.signature = "standin-signature+" + std::to_string(serial) + "/=";
    purchase.obfuscatedAccountId = launch.obfuscatedAccountId;
    purchase.obfuscatedProfileId = launch.obfuscatedProfileId;
    char order[32];
    std::snprintf(order, sizeof order, "GPA.3300-0000-0000-%05d", serial);
    nlohmann::ordered_json json{{"orderId", order},
                                {"packageName", "com.brask.game"},
                                {"productId", launch.productId},
                                {"purchaseTime", 1714550400000 + serial},
                                {"purchaseState", 0},
                                {"purchaseToken", purchase.purchaseToken},
                                {"obfuscatedAccountId", launch.obfuscatedAccountId},
                                {"obfuscatedProfileId", launch.obfuscatedProfileId},
                                {"quantity", 1},
                                {"acknowledged", false}};
    purchase.originalJson = json.dump();
    return purchase;
}

Value Result(const StoreAnswer& answer) {
    return VynGooglePay::BillingResult(answer.code, answer.debugMessage);
}

StandInClass GooglePayClass() {
    using T = Type;
    StandInClass c(kGooglePayClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Method("initial", {T::Object, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        std::lock_guard lock(g_store.mutex);
        g_store.updatedListener = ProxyArg(call, 1);
        return g_store.settings.initialAnswer;
    });
    c.Method("startConnection", {T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        ProxyRef listener = ProxyArg(call, 0);
        StoreAnswer answer;
        {
            std::lock_guard lock(g_store.mutex);
            g_store.stateListener = listener;
            answer = Next(g_store.setups, g_store.settings.setup);
            g_store.connected = answer.code == 0;
        }
        AndroidThread::CallProxy(listener, "onBillingSetupFinished", {Result(answer)});
        return true;
    });
    c.Method("endConnection", {}, T::Boolean, [](const Invocation&) -> Value {
        std::lock_guard lock(g_store.mutex);
        g_store.connected = false;
        return true;
    });
    c.Method("isProductListFeatureSupported", {}, T::Boolean, [](const Invocation&) -> Value {
        std::lock_guard lock(g_store.mutex);
        return g_store.settings.productDetailsSupported;
    });
    c.Method("queryProductDetailsAsync", {T::StringArray, T::String, T::Object}, T::Boolean,
             [](const Invocation& call) -> Value {
                 const auto ids = call.Arg<std::vector<std::string>>(0);
                 const auto type = call.Arg<std::string>(1);
                 StoreAnswer answer;
                 Value list;
                 {
                     std::lock_guard lock(g_store.mutex);
                     answer = Next(g_store.productQueries,
                                   g_store.connected ? StoreAnswer{} : StoreAnswer{-1, kDisconnected});
                     if (answer.code == 0) {
                         std::vector<Value> found;
                         for (const auto& id : ids)
                             for (const auto& product : g_store.products)
                                 if (product.productId == id && product.productType == type)
                                     found.push_back(VynGooglePay::ProductDetails(product));
                         list = VynGooglePay::List(std::move(found));
                     }
                 }
                 AndroidThread::CallProxy(ProxyArg(call, 2), "onProductDetailsResponse", {Result(answer), list});
                 return true;
             });
    c.Method("launchBillingFlow", {T::Object, T::String, T::String, T::Object}, T::Boolean,
             [](const Invocation& call) -> Value {
                 const auto* product = RequiredObject(call, 0).State<GoogleStoreProduct>();
                 if (!product) throw AndroidException("java.lang.IllegalArgumentException", "not a product");
                 StoreLaunch launch{product->productId, call.Arg<std::string>(1), call.Arg<std::string>(2)};
                 StoreAnswer answer;
                 Value purchases;
                 ProxyRef listener;
                 {
                     std::lock_guard lock(g_store.mutex);
                     g_store.launches.push_back(launch);
                     listener = g_store.updatedListener;
                     answer = Next(g_store.flows, g_store.connected ? StoreAnswer{} : StoreAnswer{-1, kDisconnected});
                     if (answer.code == 0) {
                         GoogleStorePurchase paid = Paid(launch, ++g_store.orders);
                         g_store.owned.push_back(paid);
                         purchases = VynGooglePay::List({VynGooglePay::Purchase(paid)});
                     }
                 }
                 AndroidThread::CallProxy(listener, "onPurchasesUpdated", {Result(answer), purchases});
                 return true;
             });
    c.Method("queryPurchasesAsync", {T::String, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        const auto type = call.Arg<std::string>(0);
        StoreAnswer answer{-1, kDisconnected};
        Value list;
        {
            std::lock_guard lock(g_store.mutex);
            if (g_store.connected) {
                answer = {};
                std::vector<Value> found;
                for (const auto& purchase : g_store.owned) {
                    std::string productType = "inapp";
                    for (const auto& product : g_store.products)
                        if (!purchase.products.empty() && product.productId == purchase.products[0])
                            productType = product.productType;
                    if (productType == type) found.push_back(VynGooglePay::Purchase(purchase));
                }
                list = VynGooglePay::List(std::move(found));
            }
        }
        AndroidThread::CallProxy(ProxyArg(call, 1), "onQueryPurchasesResponse", {Result(answer), list});
        return true;
    });
    // Consuming or acknowledging takes the purchase out of the owned ones; an unknown token is
    // ITEM_NOT_OWNED (8).
    const auto settle = [](bool consume) {
        return [consume](const Invocation& call) -> Value {
            const auto token = call.Arg<std::string>(0);
            StoreAnswer answer{8, "Item not owned."};
            {
                std::lock_guard lock(g_store.mutex);
                auto& owned = g_store.owned;
                for (auto it = owned.begin(); it != owned.end(); ++it) {
                    if (it->purchaseToken != token) continue;
                    owned.erase(it);
                    (consume ? g_store.consumed : g_store.acknowledged).push_back(token);
                    answer = {};
                    break;
                }
            }
            if (consume)
                AndroidThread::CallProxy(ProxyArg(call, 1), "onConsumeResponse", {Result(answer), token});
            else
                AndroidThread::CallProxy(ProxyArg(call, 1), "onAcknowledgePurchaseResponse", {Result(answer)});
            return true;
        };
    };
    c.Method("consumeAsync", {T::String, T::Object}, T::Boolean, settle(true));
    c.Method("acknowledgePurchase", {T::String, T::Object}, T::Boolean, settle(false));
    return c;
}

// ---- the catalogue file ----

std::string Where(std::size_t product, const char* key) {
    return "products[" + std::to_string(product) + "]." + key;
}

// Reads the catalogue into `out`; the first problem found as an error, nothing kept on failure.
std::optional<std::string> ReadCatalogue(const nlohmann::json& root, std::vector<GoogleStoreProduct>& out) {
    if (!root.is_object() || !root.contains("products") || !root["products"].is_array()) return "no \"products\" array";
    const auto& list = root["products"];
    if (list.size() > kCatalogueMaxProducts) return "more than " + std::to_string(kCatalogueMaxProducts) + " products";
    const auto text = [](const nlohmann::json& o, const char* key, std::string& into) {
        if (!o.contains(key)) return true;
        if (!o[key].is_string()) return false;
        into = o[key].get<std::string>();
        return true;
    };
    const auto integer = [](const nlohmann::json& o, const char* key, auto& into) {
        if (!o.contains(key)) return true;
        if (!o[key].is_number_integer()) return false;
        into = o[key].get<std::remove_reference_t<decltype(into)>>();
        return true;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        if (!item.is_object()) return "products[" + std::to_string(i) + "] is no object";
        GoogleStoreProduct product;
        for (const auto& [key, into] : {std::pair<const char*, std::string*>{"productId", &product.productId},
                                        {"type", &product.productType},
                                        {"title", &product.title},
                                        {"name", &product.name},
                                        {"description", &product.description}})
            if (!text(item, key, *into)) return Where(i, key) + " is no text";
        if (product.productId.empty()) return Where(i, "productId") + " is missing";
        if (product.productType != "inapp" && product.productType != "subs")
            return Where(i, "type") + " is neither \"inapp\" nor \"subs\"";
        if (item.contains("oneTimeOffer")) {
            const auto& o = item["oneTimeOffer"];
            StoreOneTimeOffer offer;
            if (!o.is_object() || !text(o, "formattedPrice", offer.formattedPrice) ||
                !integer(o, "priceAmountMicros", offer.priceAmountMicros) ||
                !text(o, "priceCurrencyCode", offer.priceCurrencyCode))
                return Where(i, "oneTimeOffer") + " is malformed";
            product.oneTimeOffer = offer;
        }
        if (item.contains("subscriptionOffers")) {
            const auto& offers = item["subscriptionOffers"];
            if (!offers.is_array()) return Where(i, "subscriptionOffers") + " is no array";
            for (const auto& o : offers) {
                StoreSubscriptionOffer offer;
                if (!o.is_object()) return Where(i, "subscriptionOffers") + " holds a non-object";
                if (o.contains("pricingPhases")) {
                    if (!o["pricingPhases"].is_array())
                        return Where(i, "subscriptionOffers") + " pricingPhases is no array";
                    offer.phases.emplace();
                    for (const auto& p : o["pricingPhases"]) {
                        if (p.is_null()) {
                            offer.phases->emplace_back();
                            continue;
                        }
                        StorePricingPhase phase;
                        if (!p.is_object() || !integer(p, "priceAmountMicros", phase.priceAmountMicros) ||
                            !text(p, "priceCurrencyCode", phase.priceCurrencyCode) ||
                            !text(p, "formattedPrice", phase.formattedPrice) ||
                            !text(p, "billingPeriod", phase.billingPeriod) ||
                            !integer(p, "recurrenceMode", phase.recurrenceMode) ||
                            !integer(p, "billingCycleCount", phase.billingCycleCount))
                            return Where(i, "subscriptionOffers") + " holds a malformed pricing phase";
                        offer.phases->push_back(phase);
                    }
                }
                product.subscriptionOffers.push_back(std::move(offer));
            }
        }
        out.push_back(std::move(product));
    }
    return std::nullopt;
}

}  // namespace

bool VynGooglePay::LoadCatalogue(const std::string& path, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::string reason;
    const auto bytes = Host::ReadWholeFile(path, kCatalogueMaxBytes, &reason);
    if (!bytes) return fail(reason.empty() ? "cannot be read" : reason);
    const auto json = Host::ParseJson(*bytes, &reason);
    if (!json) return fail(reason);
    std::vector<GoogleStoreProduct> products;
    if (const auto problem = ReadCatalogue(*json, products)) return fail(*problem);
    SetProducts(std::move(products));
    return true;
}

void VynGooglePay::SetProducts(std::vector<GoogleStoreProduct> products) {
    std::lock_guard lock(g_store.mutex);
    g_store.products = std::move(products);
}

void VynGooglePay::Configure(const std::function<void(GooglePaySettings&)>& edit) {
    std::lock_guard lock(g_store.mutex);
    edit(g_store.settings);
}

void VynGooglePay::ScriptSetup(StoreAnswer answer) {
    std::lock_guard lock(g_store.mutex);
    g_store.setups.push_back(std::move(answer));
}

void VynGooglePay::ScriptProductQuery(StoreAnswer answer) {
    std::lock_guard lock(g_store.mutex);
    g_store.productQueries.push_back(std::move(answer));
}

void VynGooglePay::ScriptFlow(StoreAnswer answer) {
    std::lock_guard lock(g_store.mutex);
    g_store.flows.push_back(std::move(answer));
}

void VynGooglePay::ScriptCancel(std::string debugMessage) {
    ScriptFlow({1, std::move(debugMessage)});
}

bool VynGooglePay::Drop() {
    ProxyRef listener;
    {
        std::lock_guard lock(g_store.mutex);
        g_store.connected = false;
        listener = g_store.stateListener;
    }
    if (!listener) return false;
    AndroidThread::CallProxy(listener, "onBillingServiceDisconnected", {});
    return true;
}

void VynGooglePay::AddOwned(GoogleStorePurchase purchase) {
    std::lock_guard lock(g_store.mutex);
    g_store.owned.push_back(std::move(purchase));
}

std::vector<GoogleStorePurchase> VynGooglePay::Owned() {
    std::lock_guard lock(g_store.mutex);
    return g_store.owned;
}

std::vector<std::string> VynGooglePay::Consumed() {
    std::lock_guard lock(g_store.mutex);
    return g_store.consumed;
}

std::vector<std::string> VynGooglePay::Acknowledged() {
    std::lock_guard lock(g_store.mutex);
    return g_store.acknowledged;
}

std::vector<StoreLaunch> VynGooglePay::Launches() {
    std::lock_guard lock(g_store.mutex);
    return g_store.launches;
}

bool VynGooglePay::Connected() {
    std::lock_guard lock(g_store.mutex);
    return g_store.connected;
}

Value VynGooglePay::BillingResult(std::int32_t code, const std::string& debugMessage) {
    return JavaObject::Make(kBillingResultClass, StoreAnswer{code, debugMessage}).Ref();
}

Value VynGooglePay::ProductDetails(const GoogleStoreProduct& product) {
    return JavaObject::Make(kProductDetailsClass, product).Ref();
}

Value VynGooglePay::Purchase(const GoogleStorePurchase& purchase) {
    return JavaObject::Make(kPurchaseClass, purchase).Ref();
}

Value VynGooglePay::List(std::vector<Value> elements) {
    return JavaObject::Make("java.util.ArrayList", std::move(elements)).Ref();
}

void VynGooglePay::Reset() {
    std::lock_guard lock(g_store.mutex);
    g_store.settings = {};
    g_store.products.clear();
    g_store.setups.clear();
    g_store.productQueries.clear();
    g_store.flows.clear();
    g_store.stateListener.reset();
    g_store.updatedListener.reset();
    g_store.connected = false;
    g_store.owned.clear();
    g_store.consumed.clear();
    g_store.acknowledged.clear();
    g_store.launches.clear();
    g_store.orders = 0;
}

std::vector<StandInClass> VynGooglePayStandInClasses() {
    VynGooglePay::Reset();
    std::vector<StandInClass> classes = ObjectClasses();
    classes.push_back(GooglePayClass());
    return classes;
}

}  // namespace Platform::Android
