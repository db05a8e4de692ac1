// Vyn::GoogleBillingClient and Vyn::ProductDetailsResponseListener: the store query of every
// product of a pay-service catalogue, subscriptions first and in-app products second, and the
// listener that turns the store's product objects into the product dictionaries the app gets
// (written into the catalogue's own entries where it has them). A query may start on any thread;
// the listener, both continuations and the caller's callback run on the Android thread.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Channel/VynProductList.h"
#include "services/Runtime/Pay/AndroidArrayList.h"
#include "services/Runtime/Pay/GooglePay.h"

namespace Vyn {

class ProductDetailsResponseListener : public Platform::Android::JavaProxy {
public:
    static constexpr const char* kInterface = "com.android.billingclient.api.ProductDetailsResponseListener";
    using Callback = SDKPayV3Proxy::OnSkuDetailsQueryResponse;

    // `productListDict`: the catalogue's products of this type by product id (may be null); their
    // entries take the store's keys in place. `resultCollector` (may be null) receives the store's
    // product objects.
    ProductDetailsResponseListener(std::string skuType, std::shared_ptr<VynProductList::Entry> productListDict,
                                   Callback callback, std::shared_ptr<AndroidArrayList> resultCollector);

    // The store's answer: a billing result and a java.util.ArrayList of product objects (may be
    // null). Calls the callback exactly once.
    void onProductDetailsResponse(const Platform::Android::JavaObject& billingResult,
                                  const Platform::Android::JavaObject& productDetailsList);

private:
    Callback _callback;
    std::shared_ptr<AndroidArrayList> _resultCollector;
    std::shared_ptr<VynProductList::Entry> _productListDict;
    std::string _skuType;
};

class GoogleBillingClient {
public:
    using Callback = SDKPayV3Proxy::OnSkuDetailsQueryResponse;

    // Every product of the catalogue: its subscriptions, then its in-app products; `callback` gets
    // the products of both steps exactly once, with the code and message of the last step run.
    // False when the list or the first step's query failed at once (the callback has been called).
    bool QuerySkuDetailsAsync(std::shared_ptr<VynProductList> vynProductList, Callback callback,
                              std::shared_ptr<GooglePay> billingClient,
                              std::shared_ptr<AndroidArrayList> nativeQueryResult);
    // The products of one type (none: "inapp"), throttled per type ("GP_QuerySkuDetailsProductList_"
    // + type, 300 ms). True when the store was asked; false, after calling back, otherwise.
    bool QuerySkuDetailsAsync(std::shared_ptr<VynProductList::Entry> productListDict, Callback callback,
                              const std::optional<std::string>& skuType, std::shared_ptr<GooglePay> billingClient,
                              std::shared_ptr<AndroidArrayList> resultCollector);
};

}  // namespace Vyn
