// Vyn::AliPay: the store channel of the provider "alipayv2": products from the pay service, the
// payment through the services client's Android Alipay class with the order's prepay information,
// and verification of a paid order. The signing key comes from the pay configuration and goes only
// into the Android init text, never a log line. Main thread; the Android side answers on its own.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"

namespace Vyn {

class AliPay : public SDKPayV3Proxy {
public:
    static constexpr const char* kClassName = "com.vyn.sdk.pay.ali.SDKPayAli";
    static constexpr const char* kInitListener = "com.vyn.sdk.pay.OnSDKPayInitFinish";
    static constexpr const char* kPurchaseListener = "com.vyn.sdk.pay.ali.AliPurchaseListener";

    explicit AliPay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Makes and registers the channel once per running host.
    static void BootstrapInit();

    // Takes the id, key and environment ("online" without one) of the pay configuration.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    // The pay service's list for "alipayv2", whatever ids are asked.
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    using SDKPayV3Proxy::ProductList;
    // Needs the record's prepay information as a JSON object (3 "Prepay info invalid." else).
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                        const Host::Any& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;

    // The texts handed to the Android side.
    std::string InitText() const;
    static std::string PurchaseRequest(const BuyItemInfo& info, const std::string& orderID,
                                       const std::optional<std::string>& storeOrderId);

private:
    void InitAliAndroidPlatform(InitCallBack callBack);
    Platform::Android::JavaObject GetAndroidAliSDKPay();

    mutable std::mutex _mutex;
    Platform::Android::JavaObject _androidAliPay;
    std::optional<std::string> _appId;
    std::optional<std::string> _privateKey;
    std::string _aliPayEnv = "online";
};

}  // namespace Vyn
