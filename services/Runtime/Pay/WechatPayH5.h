// Vyn::WechatPayH5: the store channel of the provider "weixinh5", payment through WeChat's web
// cashier opened by the services client's Android H5 class. The Android side only says that the
// cashier was left; the channel then asks the pay service once a second for the order's trade
// state until WeChat reports it paid or closed, or five answers came without one. Each purchase
// polls under its own timer. Main thread; the Android side answers on its own thread.
#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Pay/SDKPayV3.h"

namespace Vyn {

class WechatPayH5 : public SDKPayV3Proxy {
public:
    static constexpr const char* kClassName = "com.vyn.sdk.pay.wechat.h5.WechatSDKH5";
    // A purchase's polling timer is this followed by its order id.
    static constexpr const char* kTimerIdPrefix = "TimerId_WechatPayH5_";
    // Status answers without a trade state before a purchase is given up.
    static constexpr int kMaxRetry = 5;

    explicit WechatPayH5(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Makes and registers the channel once per running host.
    static void BootstrapInit();

    // Makes the Android wrapper (once) and hands the extension's text to the Android init; its
    // answer comes on the Android thread.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    // Every id with an empty price, at once on the calling thread.
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    using SDKPayV3Proxy::ProductList;
    // The extension is the create-order reply: it goes to the cashier with "Referer" (a setting).
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;

    // The H5 Android side's codes as pay codes (2000 success, 2005 missing parameter, 2006 app
    // missing, others -1).
    static SDKPayV3ErrorCode ConvertCode(int code);
    // GET "/wxpay/order" with "out_trade_no" on the pay service.
    static bool FetchWechatOrderStatus(const std::string& orderId, SDKPayV3::SDKPayV3CallBack callBack);

    // The Android H5 class's object, made with the wrapper (null when it cannot be made).
    class AndroidWechatPayH5 {
    public:
        AndroidWechatPayH5();
        bool NativeInit(InitCallBack callBack, const std::optional<std::string>& extension);
        bool NativeBuy(const nlohmann::ordered_json& productDict, BuyItemCallBack callBack);

    private:
        Platform::Android::JavaObject _androidJavaObject;
    };

private:
    std::mutex _mutex;
    std::shared_ptr<AndroidWechatPayH5> _androidWechatPayH5;
};

}  // namespace Vyn
