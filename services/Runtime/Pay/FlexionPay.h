// Vyn::FlexionPay: the store channel of the provider "flexion", over Flexion's billing on the
// Android class com.vyn.sdk.pay.flexion.FlexionSDK. A paid purchase is handed to verification
// once; the channel keeps no file. Its payment channel text goes with the order and the payload.
// Main thread; the listener runs on the Android thread and queues its work.
#pragma once

#include <memory>
#include <string>

#include "platform/android/JavaObject.h"
#include "platform/android/JavaValue.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"

namespace Vyn {

class FlexionPay : public SDKPayV3Proxy, public std::enable_shared_from_this<FlexionPay> {
public:
    static constexpr const char* ClassName = "com.vyn.sdk.pay.flexion.FlexionSDK";
    static constexpr const char* ListenerName = "com.vyn.sdk.pay.flexion.FlexionListener";

    // Makes and registers the channel once per running host; for the global pay provider
    // "flexion" it also sets the Android side up (initAndSetUp).
    static void BootstrapInit();

    explicit FlexionPay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Each operation keeps its callback: only the latest Init, ProductList and Buy hear answers.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    using SDKPayV3Proxy::ProductList;
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    // Consumes a product id of two characters or more.
    void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                        const Host::Any& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;
    // The payment channel text of the store, asked each time ("" when it cannot be had).
    std::string GetExtraParams() override;

    // The environment word of the last Init ("live" before one).
    const std::string& FlexionEnv() const { return _flexionEnv; }

    // The listener's answers (Android thread; they queue their work to the main thread).
    void OnInitCallBack(std::int32_t code, const std::string& message, const std::string& data);
    void OnGetProductListCallBack(std::int32_t code, const std::string& message, const Platform::Android::Value& list);
    void OnBuyItemCallBack(std::int32_t code, const std::string& message, const Platform::Android::Value& purchase);

private:
    Platform::Android::JavaObject AndroidFlexionJavaObject();
    Platform::Android::JavaObject AndroidMainActivity();
    Platform::Android::ProxyRef NewListener();

    InitCallBack _initCallBack;
    GetProductListCallBack _getProductListCallBack;
    BuyItemCallBack _buyItemCallBack;
    std::string _flexionEnv = "live";
    Platform::Android::JavaObject _androidJavaObject;
    Platform::Android::JavaObject _androidMainActivity;
};

}  // namespace Vyn
