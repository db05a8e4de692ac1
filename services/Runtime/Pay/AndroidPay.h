// Vyn::AndroidPay: the store channel of the provider "android", over the Android channel SDK's
// pay actions (Vyn::VynSdk) on a domestic build; on the global channel every operation goes to the
// channel of the global pay provider (Vyn::GlobalSDK). For the Huawei and Flexion stores it keeps
// paid purchases in its completed-payment file until the pay service has verified them. Main
// thread; the listeners run on the Android thread and queue their work.
#pragma once

#include <memory>
#include <string>

#include "host/base/EnumNames.h"
#include "host/base/Lifetime.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaValue.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Pay/PurchaseAnswerFlag.h"

namespace Vyn {

class AndroidPay : public SDKPayV3Proxy, public std::enable_shared_from_this<AndroidPay> {
public:
    static constexpr const char* OrderInfoClass = "com.vyn.framework.bean.OrderInfo";
    static constexpr const char* PayInitListenerName = "com.vyn.framework.listener.IPayInitListener";
    static constexpr const char* PayBuyItemListenerName = "com.vyn.framework.listener.IPayBuyItemListener";
    static constexpr const char* PayProductListListenerName = "com.vyn.framework.listener.IPayProductListListener";

    // Makes and registers the channel once per running host, listening to the app's foreground
    // and background.
    static void BootstrapInit();
    // The completed-payment file: the persistent folder + "/VYN_CHANNEL_PATH".
    static std::string ChannelCompletePaymentPath();

    explicit AndroidPay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    void Init(InitCallBack callBack, const Host::Any& extension) override;
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    using SDKPayV3Proxy::ProductList;
    // Every purchase is answered once: a failure while building or handing over the order (a
    // quantity outside 16 bits among them) answers (-1, its text, "").
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                        const Host::Any& extensions) override;
    void VerifySuccess(const std::string& productID, const std::string& vynOrderID,
                       const Host::Any& extensions) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;
    std::string GetCurrentProvider() override { return Provider::ANDROID; }

    // The purchase listener's answers (Android thread). A null callback answers nobody (the
    // standing listener of Init).
    void OnPurchaseSuccess(const Platform::Android::JavaObject& purchaseInfo, const std::string& payEnv,
                           BuyItemCallBack callBack);
    void OnPurchaseFailed(const std::string& message, const Platform::Android::JavaObject& purchaseInfo,
                          BuyItemCallBack callBack);
    void OnPurchaseCancel(const Platform::Android::JavaObject& purchaseInfo, BuyItemCallBack callBack);

    // The app's foreground and background (main thread).
    void OnForegroundChanged();
    void OnBackgroundChanged();

    bool IsInit() const { return _isInit; }
    bool IsEnterForegroundOnPurchaseUpdated() const { return _isEnterForegroundOnPurchaseUpdated.IsSet(); }
    // The guard the hub's app events watch: they drop this channel's subscription once it has gone.
    Host::WeakGuard Lifeline() const { return _lifetime.Guard(); }

private:
    // The order bean of the purchase, filled in the setters' order.
    Platform::Android::JavaObject MakeOrderInfo(const BuyItemInfo& info, const std::string& orderID,
                                                const Host::Any& extension);
    Platform::Android::ProxyRef BuyItemListener(const std::string& payEnv, BuyItemCallBack callBack);
    // What became of a Huawei or Flexion purchase's record: kept and being verified, kept for the
    // next Init's verification (no character token yet), or not kept at all.
    enum class Kept { Verifying, ForLater, Not };
    HOST_ENUM_NAMES_ACCESS(Kept);
    // Main thread: the Huawei or Flexion purchase's record saved, consumed and verified.
    Kept KeepAndVerify(const std::string& provider, const Platform::Android::JavaObject& purchaseInfo,
                       const std::string& payEnv);

    bool _isInit = false;
    PurchaseAnswerFlag _isEnterForegroundOnPurchaseUpdated;
    Host::Lifetime _lifetime;
    std::string _payEnv;
};

HOST_ENUM_NAMES(AndroidPay::Kept, Verifying, ForLater, Not);

}  // namespace Vyn
