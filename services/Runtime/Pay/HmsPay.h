// Vyn::HmsPay: the store channel of the provider "huaweihms", over Huawei's in-app purchases on
// the Android class com.vyn.sdk.pay.hms.HmsSDK. A paid purchase is kept in its completed-payment
// file, consumed and verified; what the file still holds is verified again at every Init, and
// outstanding purchases are asked for when the app returns to the foreground without a purchase
// answer. Main thread; the listener runs on the Android thread and queues its work.
#pragma once

#include <memory>
#include <string>

#include "host/base/Lifetime.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaValue.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Pay/CompletePaymentCodec.h"
#include "services/Runtime/Pay/PurchaseAnswerFlag.h"

namespace Vyn {

class HmsPay : public SDKPayV3Proxy, public std::enable_shared_from_this<HmsPay> {
public:
    static constexpr int Success = 0;
    static constexpr const char* ClassName = "com.vyn.sdk.pay.hms.HmsSDK";
    static constexpr const char* ListenerName = "com.vyn.sdk.pay.hms.HmsListener";

    // Makes and registers the channel once per running host, listening to the app's foreground
    // and background.
    static void BootstrapInit();
    // The completed-payment file: the persistent folder + "/VYN_HMS_PATH".
    static std::string HmsCompletePaymentPath();

    explicit HmsPay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Initialises the store, then verifies again what the file holds. An exception answers
    // (-1, its text, "") at once.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    using SDKPayV3Proxy::ProductList;
    // The latest purchase's callback receives every purchase answer. An exception answers
    // (-1, its text, "") at once.
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    // `extensions` is the record's JSON text; its "iap_data" of two characters or more is consumed.
    void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                        const Host::Any& extensions) override;
    // Removes the record of the JSON text's "order_id" from the file.
    void VerifySuccess(const std::string& productID, const std::string& vynOrderID,
                       const Host::Any& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;
    std::string GetCurrentProvider() override { return Provider::HMS; }

    // The listener's answers (Android thread; they queue their work to the main thread).
    void OnInitCallBack(std::int32_t code, const std::string& message);
    void OnGetProductListCallBack(std::int32_t code, const std::string& message,
                                  const Platform::Android::Value& productInfoList);
    void OnBuyItemCallBack(std::int32_t code, const std::string& message, const std::string& productResultInfo);

    // The app's foreground and background (main thread).
    void OnForegroundChanged();
    void OnBackgroundChanged();

    // Whether a purchase answer arrived since the app last went to the background.
    bool IsEnterForegroundOnPurchaseUpdated() const { return _isEnterForegroundOnPurchaseUpdated.IsSet(); }
    // The guard the hub's app events watch: they drop this channel's subscription once it has gone.
    Host::WeakGuard Lifeline() const { return _lifetime.Guard(); }

private:
    // The paid purchase's record saved, consumed and verified (main thread); without a character
    // token it is only saved, for the next Init to verify.
    void OnPaid(const std::string& message, const std::string& productResultInfo, PaymentRecord record);
    Platform::Android::JavaObject EngrelActivity();
    Platform::Android::ProxyRef Listener();

    InitCallBack _initCallBack;
    GetProductListCallBack _getProductListCallBack;
    BuyItemCallBack _buyItemCallBack;
    bool _isInit = false;
    PurchaseAnswerFlag _isEnterForegroundOnPurchaseUpdated;
    Host::Lifetime _lifetime;
    Platform::Android::JavaObject _engrelActivity;
    Platform::Android::ProxyRef _listener;
};

}  // namespace Vyn
