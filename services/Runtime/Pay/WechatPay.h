// Vyn::WechatPay: the store channel of the provider "weixin", payment inside the WeChat app
// through the services client's Android WeChat class with the prepay information of the order;
// the store's answer carries the verification JSON. Products are listed without asking WeChat.
// Main thread; the Android side answers on its own thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"

namespace Vyn {

class WechatPay : public SDKPayV3Proxy, public std::enable_shared_from_this<WechatPay> {
public:
    static constexpr const char* kClassName = "com.vyn.sdk.pay.wechat.WechatSDK";
    static constexpr const char* kListener = "com.vyn.sdk.pay.wechat.WechatListener";

    explicit WechatPay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Makes and registers the channel once per running host.
    static void BootstrapInit();

    // Needs the pay configuration's WeChat app id (-1 "wechat param error" at once without one).
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    // Every id with an empty price, at once on the calling thread.
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    using SDKPayV3Proxy::ProductList;
    // The extension is the create-order reply, whose "prepay_info" goes to WeChat.
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;

    // Both WeChat channels' product records and payload.
    static std::string ProductRecords(const std::vector<std::string>& products, bool h5);
    static std::string WechatPayload(const std::string& jsonParam);

private:
    void Init(const std::string& appId);
    void OnInit(int code, const std::string& message);
    void OnBuy(int code, const std::string& message, const std::string& data);

    std::mutex _mutex;
    InitCallBack _initCallBack;
    BuyItemCallBack _buyItemCallBack;
    StoreChannel::KeptActivity _androidMainActivity{"EngrelActivity error!", true};
};

}  // namespace Vyn
