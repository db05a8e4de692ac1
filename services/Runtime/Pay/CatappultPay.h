// Vyn::CatappultPay: the store channel of the provider "catappult", which sells through the
// services client's Android Catappult class. Every paid purchase is kept in the channel's own
// completed-payment file until the pay service has verified it; a heartbeat every 15 s asks again
// for whatever the file still holds. Main thread; the store answers on the Android thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Pay/CompletePaymentCodec.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"

namespace Vyn {

class CatappultPay : public SDKPayV3Proxy, public std::enable_shared_from_this<CatappultPay> {
public:
    static constexpr const char* kClassName = "com.vyn.sdk.pay.catappult.CatappultPay";
    static constexpr const char* kListener = "com.vyn.sdk.pay.catappult.CatappultPayListener";
    static constexpr const char* kTimerId = "TimerId_CatappultPay_HeartBeat";

    explicit CatappultPay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Makes and registers the channel once per running host.
    static void BootstrapInit();

    // The key comes from the client configuration ("catappult_public_key"), else the pay
    // configuration; without either the answer is -1 at once and the store is not asked.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    // The store's records of the ids, as JSON text, at a main-thread pump.
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    using SDKPayV3Proxy::ProductList;
    // The order id goes to the store as the purchase's developer payload.
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    // Removes the order's record from the file; the store is not asked.
    void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                        const Host::Any& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;

    // The purchase's record added to the file unless its order is there already; false when the
    // file could not be written (an unreadable one is kept as "<name>.bad" first).
    bool SaveCompletePayment(const PaymentRecord& record);
    // The heartbeat timer (registered again: replaced) and one tick of it.
    void InitHeartBeat();
    void HeartBeatCallback();

    static constexpr int heartBeatInterval = 15;

private:
    static std::string FilePath();
    void HeartBeatVerify();
    void OnInit(int code, const std::string& message, const std::string& data);
    void OnProductList(int code, const std::string& message, const Platform::Android::JavaObject& list);
    void OnBuy(int code, const std::string& message, const Platform::Android::JavaObject& purchase);
    Platform::Android::ProxyRef NewListener();

    std::mutex _mutex;
    InitCallBack _initCallBack;
    GetProductListCallBack _getProductListCallBack;
    BuyItemCallBack _buyItemCallBack;
    StoreChannel::KeptActivity _engrelActivity{"mEngrelActivity error!", false};
};

}  // namespace Vyn
