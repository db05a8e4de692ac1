/*
 * Asks Google Play for product details and merges the store's ids, prices and currency into the
 * caller's product dictionaries. The all-products query runs in two steps, subscriptions and then
 * in-app products, with a shared context gathering both results. Each step uses the single-type
 * query, which checks its input and hands a listener to the billing client. The listener turns the
 * Java answer into JSON entries and calls the step's continuation. A failed subscription step ends
 * the whole query; a failed in-app step still delivers what was gathered.
 */
#include "services/Runtime/Pay/GoogleBillingClient.h"

#include <exception>
#include <utility>
#include <vector>

#include "host/base/Format.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {

using Platform::Android::JavaObject;
using Platform::Android::Value;
using Json = nlohmann::ordered_json;
using Code = SDKPayV3ErrorCode;

// The log object can be null, in which case the line is dropped.
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// Gives an empty text for JSON null and other non-strings, where get<std::string> would throw. The
// log lines need this because a price or an id may be null.
std::string Text(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// For the log: -1 marks an absent list, 0 one that is present but empty.
std::int32_t SizeOf(const SDKPayV3Proxy::ProductEntries& list) {
    return list ? static_cast<std::int32_t>(list->size()) : -1;
}

// Copies the entries to the end, so earlier results keep their place; an absent list adds nothing.
void Append(std::vector<Json>& into, const SDKPayV3Proxy::ProductEntries& list) {
    if (list) into.insert(into.end(), list->begin(), list->end());
}

// The store ids are the keys of the dictionary, taken in insertion order; its values are not
// looked at. A null or non-object dictionary gives no ids.
std::vector<std::string> IdsOf(const VynProductList::Entry* dict) {
    std::vector<std::string> ids;
    if (dict && dict->is_object())
        for (const auto& item : dict->items()) ids.push_back(item.key());
    return ids;
}

// A null pointer, a value that is not an object and an empty object all count as nothing to query,
// which is what lets a step be skipped.
bool HasEntries(const std::shared_ptr<VynProductList::Entry>& dict) {
    return dict && dict->is_object() && !dict->empty();
}

// A text of the store's, null as JSON null.
Json TextOf(const JavaObject& object, const char* method) {
    const auto text = object.Call<std::optional<std::string>>(method);
    return text ? Json(*text) : Json();
}

// The compact form of one pricing phase; a null phase gives null for every value.
std::string PhaseJson(const JavaObject& phase) {
    Json json = Json::object();
    // Writes the same six keys in the same order as the filled form below, so a reader of the text
    // finds them whether or not the phase was there.
    if (phase.IsNull()) {
        for (const char* key : {"priceAmountMicros", "priceCurrencyCode", "formattedPrice", "billingPeriod",
                                "recurrenceMode", "billingCycleCount"})
            json[key] = nullptr;
        return json.dump();
    }
    // Micros are millionths of the currency unit: 4.99 is 4990000. The value has to stay 64-bit,
    // since a price above about 2147 units no longer fits in 32 bits.
    json["priceAmountMicros"] = phase.Call<std::int64_t>("getPriceAmountMicros");
    json["priceCurrencyCode"] = TextOf(phase, "getPriceCurrencyCode");
    json["formattedPrice"] = TextOf(phase, "getFormattedPrice");
    json["billingPeriod"] = TextOf(phase, "getBillingPeriod");
    json["recurrenceMode"] = phase.Call<std::int32_t>("getRecurrenceMode");
    json["billingCycleCount"] = phase.Call<std::int32_t>("getBillingCycleCount");
    return json.dump();
}

// A default-made Prices holds JSON null in all three, which is different from the empty texts
// returned where no price can be chosen.
struct Prices {
    Json formatted, discount, currency;
};

// A subscription's prices from the phases of its first offer; every phase's JSON joins `original`.
Prices SubscriptionPrices(const JavaObject& product, Json& original) {
    const auto offers = product.Call<JavaObject>("getSubscriptionOfferDetails");
    const auto count = offers.Call<std::int32_t>("size");
    Log(Host::Format("lengthSubsOfferList size: {0}", count));
    const auto offer = offers.Call<JavaObject>("get", 0);
    const auto phases = offer ? offer.Call<JavaObject>("getPricingPhases") : JavaObject();
    const auto list = phases ? phases.Call<JavaObject>("getPricingPhaseList") : JavaObject();
    // Without a phase list the prices are empty texts, not null, and nothing has been added to
    // original.
    if (!list) return {"", "", ""};
    const auto m = list.Call<std::int32_t>("size");
    Log(Host::Format("pricingPhasesList size: {0}", m));
    std::vector<JavaObject> phase;
    for (std::int32_t i = 0; i < m; ++i) {
        phase.push_back(list.Call<JavaObject>("get", i));
        std::string json = PhaseJson(phase.back());
        Log("pricingPhase: " + json);
        // Each phase is added as a dumped text, so original_data becomes an array of JSON strings
        // and not of nested objects. This happens before any price is chosen, so phases are
        // recorded even when their number gives no price.
        original.push_back(std::move(json));
    }
    // A single phase has no separate discount, so its price fills both fields. If that phase is
    // null, all three values stay null.
    if (m == 1) {
        if (!phase[0]) return {};
        const Json price = TextOf(phase[0], "getFormattedPrice");
        return {price, price, TextOf(phase[0], "getPriceCurrencyCode")};
    }
    // Only a pair can be split into a lower and a higher price. No phases, or three and more, give
    // empty texts.
    if (m != 2) return {"", "", ""};
    // A null phase raises here, as the store's own object would.
    const auto first = phase[0].Call<std::int64_t>("getPriceAmountMicros");
    const auto second = phase[1].Call<std::int64_t>("getPriceAmountMicros");
    Prices prices;
    prices.currency = TextOf(phase[1], "getPriceCurrencyCode");
    // With 0 and then 4990000 the first phase is the discount and the second the full price; with
    // 9990000 and then 4990000 the roles swap. For equal amounts <= and < both pick the first
    // phase, so the two prices come from the same one. The currency is taken from the second phase
    // in each case.
    const JavaObject& cheaper = first <= second ? phase[0] : phase[1];
    const JavaObject& dearer = first < second ? phase[1] : phase[0];
    prices.discount = TextOf(cheaper, "getFormattedPrice");
    prices.formatted = TextOf(dearer, "getFormattedPrice");
    return prices;
}

}  // namespace

// ---- the listener ----

ProductDetailsResponseListener::ProductDetailsResponseListener(std::string skuType,
                                                               std::shared_ptr<VynProductList::Entry> productListDict,
                                                               Callback callback,
                                                               std::shared_ptr<AndroidArrayList> resultCollector)
    : JavaProxy(kInterface),
      _callback(std::move(callback)),
      _resultCollector(std::move(resultCollector)),
      _productListDict(std::move(productListDict)),
      _skuType(std::move(skuType)) {
    // The handler belongs to this very object, so it captures plain this; a shared pointer to
    // itself would keep the listener alive for good. at() raises on a missing argument where
    // indexing would read past the end.
    On("onProductDetailsResponse", [this](const std::vector<Value>& args) -> Value {
        onProductDetailsResponse(Platform::Android::FromValue<JavaObject>(args.at(0)),
                                 Platform::Android::FromValue<JavaObject>(args.at(1)));
        return {};
    });
}

// Starts from success and overwrites code and message when something fails, so that one call at
// the end serves every outcome. The result stays absent for a refused response.
void ProductDetailsResponseListener::onProductDetailsResponse(const JavaObject& billingResult,
                                                              const JavaObject& productDetailsList) {
    Code code = Code::IAS_SUCCESS;
    std::string message = "Succeed get Google product list.";
    SDKPayV3Proxy::ProductEntries result;
    try {
        const auto responseCode = billingResult.Call<std::int32_t>("getResponseCode");
        const auto debugMessage = billingResult.Call<std::string>("getDebugMessage");
        Log(Host::Format("Google play {0} details response. responseCode:{1}, debugMessage:{2}", _skuType, responseCode,
                         debugMessage));
        // Response code 1 is the user's cancel and gets its own error code; any other non-zero
        // value, say 3, is reported as a Google SDK error.
        if (responseCode != 0) {
            const bool cancelled = responseCode == 1;
            code = cancelled ? Code::IAS_ERROR_PAYMENT_IS_CANCEL : Code::IAS_ERROR_GOOGLE_SDK_ERROR;
            message = Host::Format(
                cancelled ? "Get Google product list cancel.sku={0}, Google responseCode:{1}, debugMessage:{2}"
                          : "Get Google product list error.sku={0}, Google responseCode:{1}, debugMessage:{2}",
                _skuType, responseCode, debugMessage);
            Log(message);
        } else {
            // Created before the loop, so that a successful answer without products carries an
            // empty list and not an absent one.
            result.emplace();
            // A null list gives -1, which the loop treats as nothing to do and the log shows as
            // different from an empty list.
            const auto n = productDetailsList ? productDetailsList.Call<std::int32_t>("size") : -1;
            Log(Host::Format("Google play  {0} details response succeed. size={1}", _skuType, n));
            for (std::int32_t i = 0; i < n; ++i) {
                const auto product = productDetailsList.Call<JavaObject>("get", i);
                const Json id = product ? TextOf(product, "getProductId") : Json();
                Json original = Json::array();
                Prices prices;
                // A null product type compares unequal to "subs" and so takes the one-time branch.
                // A null product takes neither branch and keeps null prices.
                if (product && product.Call<std::optional<std::string>>("getProductType") == "subs") {
                    prices = SubscriptionPrices(product, original);
                } else if (product) {
                    if (const auto offer = product.Call<JavaObject>("getOneTimePurchaseOfferDetails")) {
                        // A one-time purchase has one price here, so it serves as both. Without an
                        // offer the three prices stay null.
                        prices.formatted = prices.discount = TextOf(offer, "getFormattedPrice");
                        prices.currency = TextOf(offer, "getPriceCurrencyCode");
                    }
                }
                Log("Google play response  " + _skuType + " product item. product_id:" + Text(id) +
                    ",formatted_price:" + Text(prices.formatted) + " ,introductoryPrice:" + Text(prices.discount));
                Json fresh = Json::object();
                Json* target = &fresh;
                // If the dictionary holds {"gems_10": {"bonus": 5}} and the store returns
                // "gems_10", that object is written to in place: it keeps bonus and gains the five
                // keys below. An unknown or null id, or a dictionary value that is not an object,
                // goes into the fresh object instead.
                if (id.is_string() && _productListDict && _productListDict->is_object()) {
                    const auto it = _productListDict->find(id.get<std::string>());
                    if (it != _productListDict->end() && it->is_object()) target = &*it;
                }
                Log(Host::Format("Google play response  queryItem.Count = {0}", target->size()));
                (*target)["product_id"] = id;
                (*target)["formatted_price"] = prices.formatted;
                (*target)["price_country"] = prices.currency;
                (*target)["discount_price"] = prices.discount;
                (*target)["original_data"] = std::move(original);
                // The list gets a copy of the entry, so later changes to the dictionary do not
                // reach results already gathered.
                result->push_back(*target);
            }
            // The collector receives the store's own Java objects, and only after the loop has
            // finished, so an exception while reading a product keeps this list out of it.
            if (_resultCollector && productDetailsList) _resultCollector->AddAll(productDetailsList);
        }
    } catch (const std::exception& e) {
        // Entries built before the exception stay in result: if the third product raises, two go
        // out with the unknown error. A receiver must look at the code, not at whether a list is
        // present.
        code = Code::IAS_ERROR_UNKNOWN_ERROR;
        message = Host::Format("Exception google play sku details response. sku={0}, exception={1}", _skuType,
                               std::string(e.what()));
        Log(message);
    }
    // Outside the guard, so that a failing callback is not answered a second time.
    if (_callback) _callback(code, message, std::move(result));
}

// ---- the queries ----

namespace {

// One all-products query: what its two steps share.
struct QueryContext {
    GoogleBillingClient::Callback callback;
    // Subscription entries come first, then the in-app ones, as the steps append them.
    std::vector<Json> queryResult;
    std::shared_ptr<VynProductList::Entry> inAppProductDict;
    std::shared_ptr<GooglePay> billingClient;
    std::shared_ptr<AndroidArrayList> nativeQueryResult;
};

}  // namespace

// The product entries come through the callback; the return value speaks for the first step alone.
bool GoogleBillingClient::QuerySkuDetailsAsync(std::shared_ptr<VynProductList> vynProductList, Callback callback,
                                               std::shared_ptr<GooglePay> billingClient,
                                               std::shared_ptr<AndroidArrayList> nativeQueryResult) {
    if (!vynProductList) {
        Log("Fail query google play all sku details async while vyn product list null.");
        if (callback) callback(Code::IAS_ERROR_MISSING_PARAMETER, "Vyn product list null.", std::nullopt);
        return false;
    }
    // The dictionaries are the list's own (kept alive with it), so that their entries take the
    // store's keys in place.
    const auto dictOf = [&](std::optional<VynProductList::Entry>& dict) -> std::shared_ptr<VynProductList::Entry> {
        // This form of shared_ptr points at the dictionary but shares ownership of the whole list,
        // so holding it keeps the list alive and nothing is copied. The optional must not be reset
        // or replaced while a query runs, since the pointer would then refer to a destroyed entry.
        // An absent dictionary gives null.
        return dict ? std::shared_ptr<VynProductList::Entry>(vynProductList, &*dict) : nullptr;
    };
    auto context = std::make_shared<QueryContext>();
    context->callback = std::move(callback);
    context->inAppProductDict = dictOf(vynProductList->InAppProductList);
    context->billingClient = billingClient;
    context->nativeQueryResult = nativeQueryResult;
    const auto subscriptions = dictOf(vynProductList->SubscriptionProductList);
    Log(Host::Format("To query google play subscription sku details async at first.count={0}",
                     HasEntries(subscriptions) ? subscriptions->size() : 0));

    // The continuations hold the context (the listener of the running step holds them), so it
    // goes with the last step's listener.
    Callback firstStep = [context](Code code, const std::string& message, SDKPayV3Proxy::ProductEntries result) {
        // The in-app products are not asked for after a failed subscription query; the caller gets
        // that step's code, message and result unchanged.
        if (code != Code::IAS_SUCCESS) {
            Log(Host::Format("Fail query google play subscription sku details async.code={0} message={1}",
                             static_cast<int>(code), message));
            if (context->callback) context->callback(code, message, std::move(result));
            return;
        }
        Log(Host::Format("Succeed query google play subscription sku details async.count={0}", SizeOf(result)));
        Append(context->queryResult, result);
        const auto& inApp = context->inAppProductDict;
        Log(Host::Format("Continue to query google play in app sku details async.count={0}",
                         HasEntries(inApp) ? inApp->size() : 0));
        // With no in-app products the query is complete, and the subscriptions gathered so far,
        // possibly none, go out as a success.
        if (!HasEntries(inApp)) {
            if (context->callback) context->callback(Code::IAS_SUCCESS, "Succeed.", context->queryResult);
            return;
        }
        // The gathered list is delivered whatever the code is: after two subscriptions, a
        // cancelled in-app step hands over those two entries together with the cancel code.
        Callback secondStep = [context](Code code, const std::string& message, SDKPayV3Proxy::ProductEntries result) {
            Log(Host::Format("Finish query google play in app sku details async.count={0} code1={1} message={2}",
                             SizeOf(result), static_cast<int>(code), message));
            Append(context->queryResult, result);
            if (context->callback) context->callback(code, message, context->queryResult);
        };
        // The temporary client may end with this statement, because the continuation holds the
        // context and not the client object. The quick-repeat check in the called method uses a
        // name that includes the product type, so this step is not counted against the
        // subscription step.
        GoogleBillingClient().QuerySkuDetailsAsync(inApp, std::move(secondStep), GooglePay::ProductTypeInApp,
                                                   context->billingClient, context->nativeQueryResult);
    };
    if (HasEntries(subscriptions))
        return QuerySkuDetailsAsync(subscriptions, firstStep, GooglePay::ProductTypeInSubs, billingClient,
                                    nativeQueryResult);
    // Nothing to ask for subscriptions, so the continuation is entered directly. It needs the
    // success code to get past its first check, and the absent result adds no entries.
    firstStep(Code::IAS_SUCCESS, "Continue to query inApp product list.", std::nullopt);
    return true;
}

// Returns true once the request is with the billing client, and the listener then answers. The
// paths that return false have already called the callback, directly and with no result.
bool GoogleBillingClient::QuerySkuDetailsAsync(std::shared_ptr<VynProductList::Entry> productListDict,
                                               Callback callback, const std::optional<std::string>& skuType,
                                               std::shared_ptr<GooglePay> billingClient,
                                               std::shared_ptr<AndroidArrayList> resultCollector) {
    const auto answer = [&](Code code, const std::string& message) {
        if (callback) callback(code, message, std::nullopt);
        return false;
    };
    if (!billingClient) {
        Log("Fail query google play sku details async while client null.");
        return answer(Code::IAS_ERROR_MISSING_PARAMETER, "Client null.");
    }
    // A missing type means in-app products. It is settled before the repeat check, so a query
    // without a type and one that names in-app share the same limit.
    const std::string type = skuType.value_or(GooglePay::ProductTypeInApp);
    if (Utils::CommonUtil::IsApiInvokedTooQuick("GP_QuerySkuDetailsProductList_" + type, 300))
        return answer(Code::IAS_ERROR_UNKNOWN_ERROR, "Query too quick." + type);
    try {
        const auto ids = IdsOf(productListDict.get());
        Log("Prepare query google play sku details async.skuType=" + type + " length=" + std::to_string(ids.size()));
        // The callback is copied into the listener because the catch block may still have to
        // answer through it; the collector is not needed again and is moved. The listener gets the
        // same dictionary the ids came from, which is how returned products find their entries.
        auto listener = std::make_shared<ProductDetailsResponseListener>(type, productListDict, callback,
                                                                         std::move(resultCollector));
        billingClient->QueryProductDetailsAsync(ids, type, listener);
        return true;
    } catch (const std::exception& e) {
        const std::string message = "Exception query google play sku details async.exception=" + std::string(e.what());
        Log(message);
        return answer(Code::IAS_ERROR_UNKNOWN_ERROR, message);
    }
}

}  // namespace Vyn
