// Vyn::GoogleChannelPay: the channel of the provider "googleChannelPay", where the global Android
// channel runs the store purchases itself: it asks the Android side for product details, starts
// the purchase there, cancels the order of a failed one and hands verified orders back for
// consumption. The pay service knows these orders as "gplay" ones, so its hooks rewrite the
// provider of the pay-service requests. Main thread; the Android side's answers reach the
// callbacks through the main-thread queue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/Runtime/Channel/SDKPayV3Proxy.h"

namespace Vyn {

class GoogleChannelPay : public SDKPayV3Proxy,
                         public IBeforeGetBuyList,
                         public IBeforeCreateOrder,
                         public IBeforeVerifyOrder,
                         public IBeforeQueryNotVerifyOrder {
public:
    explicit GoogleChannelPay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Makes and registers the channel once per running host.
    static void BootstrapInit();

    // Initialises the global channel (handing it a new invoker): 0 for its 2000, else -1.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    // The Android side's product details of the ids, as one JSON text (none for no list).
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    // The Android side's product dictionaries for the catalogue's in-app and subscription ids.
    void ProductList(std::shared_ptr<VynProductList> vynProductList, OnSkuDetailsQueryResponse callBack,
                     const Host::Any& extension) override;
    // Starts the purchase on the Android side; 2000 answers 0, 2003 answers 2 and others -1, the
    // last two cancelling the order with the pay service.
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    // Hands the verified purchase-order JSON to the Android side for consumption.
    void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                        const Host::Any& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;

    // "provider" becomes "gplay": for a buy list without product group, the create, both verify
    // routes, and an unpaid-order query whose provider is exactly "googleChannelPay".
    void BeforeGetBuyList(SDKCore::ParamMap& paramsDict) override;
    void BeforeCreateOrder(SDKCore::ParamMap& paramsDict) override;
    void BeforeVerifyOrder(const std::string& routePath, SDKCore::ParamMap& paramsDict) override;
    void BeforeQueryNotVerifyOrder(SDKCore::ParamMap& paramsDict) override;
};

}  // namespace Vyn
