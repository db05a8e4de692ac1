// Vyn::GlobalSDK: the bridge to the global channel on the Android side,
// com.vyn.framework.channel.global.GlobalSDK: its init and login-platform picker, configuration
// and custom parameters, toasts, the pay provider of the build and store billing; it keeps the
// player's UI language for the picker and routes global purchases to the pay channel registered
// under the provider's name. One per running host. Main thread; every callback reaches its caller
// on the main thread, except the pay routing's refusals, which answer at once. The calls that hand
// the channel objects of the pay side (Initial, LaunchBillingFlow, QueryProductDetailsAsync) are
// Pay/GlobalSDKPay.cpp, on the payment floor above this bridge.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Channel/BuyItemInfo.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Core/Delegates.h"

namespace Vyn {

class GlobalSDK {
public:
    static constexpr const char* kClassName = "com.vyn.framework.channel.global.GlobalSDK";
    static constexpr const char* LABEL_ANDROID_GLOBAL_LANGUAGE = "VynAndroidGlobalLanguage";
    static constexpr const char* TOAST_LOGIN_FAILED = "LoginFailed";
    // The code of the pay routing's answers when no pay channel is registered for the provider
    // (the init answers IAS_SUCCESS instead).
    static constexpr SDKPayV3ErrorCode kProviderMissingCode = SDKPayV3ErrorCode::PAY_CP_CHANNEL_NOT_EXIST;
    // The store's product details: the shape of SDKPayV3::GetProductListCallBack, which the
    // payment floor above this bridge names.
    using ProductDetailsCallBack = std::function<void(SDKPayV3ErrorCode code, const std::string& message,
                                                      std::optional<std::vector<nlohmann::json>> buyList)>;

    // The running host's bridge.
    static GlobalSDK& Instance();

    // Channel and login. Without the Android class each answers as documented; an Android-side
    // exception is logged and answers the same default.
    // Without the class: false, and `callback` gets (false, 2005, "AndroidJavaObject null.") at
    // the next pump.
    bool Initial(OnVynSDKFinish<std::string> callback, const std::optional<std::string>& args = std::nullopt,
                 bool force = false);
    // The configuration JSON; none without the class, "" when the call fails.
    std::optional<std::string> GetXmlConfigString();
    // None without the class or when the call fails.
    std::optional<std::string> GetCustomParams(const std::optional<std::string>& key);
    // False without the class, and then `callback` is never called.
    bool SelectLoginPlatform(const std::optional<std::string>& selectOptionJson, OnVynSDKFinish<std::string> callback);
    bool DismissSelectLoginPlatforms();
    void NotifyGetCodeResult(bool isSuccess, std::int32_t errorCode, const std::string& message);
    bool Toast(const std::optional<std::string>& key, const std::optional<std::string>& errorMsg);

    // The UI language for the picker, in the preferences; a blank one removes it.
    bool SetUiLanguage(const std::string& language);
    std::string GetLatestUiLanguage(const std::string& def);

    // The pay provider: the custom parameter "PayProvider" when set, else the Android side's.
    std::string GetGlobalPayProvider();
    // The pay routing: the channel registered under GetGlobalPayProvider, or (logged) an answer at
    // once with kProviderMissingCode and false.
    bool GlobalPayInit(SDKPayV3Proxy::InitCallBack callBack, const Host::Any& extension = {});
    bool GetGlobalProductList(const std::vector<std::string>& products, SDKPayV3Proxy::GetProductListCallBack callBack,
                              const Host::Any& extension = {});
    bool GlobalBuy(const BuyItemInfo& info, const std::string& orderID, SDKPayV3Proxy::BuyItemCallBack callBack,
                   const Host::Any& extension = {});
    bool GlobalConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                              const Host::Any& extensions = {});
    bool GlobalVerifySuccess(const std::string& productID, const std::string& vynOrderID,
                             const Host::Any& extensions = {});
    std::string GlobalCreatePayload(const BuyItemInfo& info, const std::string& jsonParam);

    // Store billing on the Android side.
    bool LaunchBillingFlow(const std::optional<std::string>& productId,
                           const std::optional<std::string>& obfuscatedAccountId,
                           const std::optional<std::string>& obfuscatedProfileId,
                           OnVynSDKFinish<ProductDetail> callback,
                           std::optional<Platform::Android::JavaObject> androidActivity = std::nullopt);
    bool QueryProductDetailsAsync(const std::optional<std::vector<std::string>>& inAppProducts,
                                  const std::optional<std::vector<std::string>>& subsProducts,
                                  ProductDetailsCallBack callBack);
    bool ConsumePurchaseProduct(const std::optional<std::string>& consumingProductJson,
                                OnVynFinish<std::string> callback);

private:
    // The channel object, looked up until found.
    Platform::Android::JavaObject Channel();
    // The pay channel of the provider; null (logged `failure` + provider) when none is registered.
    std::shared_ptr<SDKPayV3Proxy> PayChannel(const std::string& provider, const char* failure);

    Platform::Android::JavaObject _androidChannelObject;
};

}  // namespace Vyn
