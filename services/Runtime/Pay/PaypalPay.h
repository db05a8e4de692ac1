// Vyn::PaypalPay: the store channel of the provider "paypal": products from the pay service, the
// payment through the services client's Android PayPal class, and verification of a paid order.
// The client secret comes from the pay configuration and goes only into the Android init and
// purchase texts, never a log line. Main thread; the Android side answers on its own.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"

namespace Vyn {

class PaypalPay : public SDKPayV3Proxy {
public:
    static constexpr const char* kClassName = "com.vyn.sdk.pay.paypal.Paypal";
    static constexpr const char* kPurchaseListener = "com.vyn.sdk.pay.paypal.PaypalPurchaseListener";

    explicit PaypalPay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Makes and registers the channel once per running host.
    static void BootstrapInit();

    // Needs the environment ("live" without one), the client id and the secret of the pay
    // configuration; a missing one answers -1 with its log text and keeps the earlier values. The
    // Android init's answer reaches the callback before Init returns.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    // The pay service's list for "paypal", whatever ids are asked.
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    using SDKPayV3Proxy::ProductList;
    // The store order id is "id" of the record's prepay information (none without one).
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                        const Host::Any& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;

    // The texts handed to the Android side (each purchase with a new "customRandomId").
    std::string InitText() const;
    std::string PurchaseRequest(const BuyItemInfo& info, const std::string& orderID,
                                const std::optional<std::string>& storeOrderId) const;

private:
    void AndroidPlatformInit();
    void DoInitCallback(SDKPayV3ErrorCode code, const std::string& message, Host::Any data);
    Platform::Android::JavaObject AndroidPaypalJavaObject();
    Platform::Android::JavaObject AndroidApplication();

    mutable std::mutex _mutex;
    InitCallBack _initCallBack;
    Platform::Android::JavaObject _androidJavaObject;
    std::string _payPalEnv;
    std::string _clientId;
    std::string _secret;
    StoreChannel::KeptActivity _androidMainActivity{"EngrelActivity error!", true};
};

}  // namespace Vyn
