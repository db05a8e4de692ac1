// Vyn::WechatLoginProxy: the WeChat channel (platform OpenWeixin): the WeChat app authorizes the
// player through the services client's Android class com.vyn.sdk.pay.wechat.WechatSDK; the
// authorization code is exchanged at the auth service, which answers WeChat's tokens in
// "ext_info"; the access token, refresh token and open id are kept (protected store) and a silent
// login renews them at WeChat's OAuth service. mUserId is the open id, mToken the access token.
// One per running host, registered by BootstrapInit. Main thread (the listener queues its work).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaObject.h"
#include "platform/android/JavaValue.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn {

class WechatLoginProxy : public Login::Proxy {
public:
    static constexpr const char* VYN_WX_ACCESSOTKEN = "VYN_WX_ACCESSOTKEN";
    static constexpr const char* VYN_WX_REFRESHTOKEN = "VYN_WX_REFRESHTOKEN";
    static constexpr const char* VYN_WX_OPENID = "VYN_WX_OPENID";
    static constexpr const char* kAndroidClass = "com.vyn.sdk.pay.wechat.WechatSDK";

    static void BootstrapInit();
    WechatLoginProxy();
    std::string_view TypeName() const override { return "Vyn.WechatLoginProxy"; }
    // IsWechatAppInstalled by name.
    Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>& args) override;

    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // Renews the tokens at WeChat with the kept refresh token.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    // Forgets the tokens here and in the store.
    void Logout(SDKLogin::LoginCallBack callBack) override;

    // The WeChat app's presence; false on any failure (logged).
    bool IsWechatAppInstalled();
    // The code exchange through the account layer; answers the last Login's callback.
    void GetWechatAccessToken(const std::string& code);
    // Keeps the three values.
    static void SaveWechatData(const std::string& accessToken, const std::string& refreshToken,
                               const std::string& openId);

    // The listener's answers (main thread).
    void OnInitCallBack(std::int32_t code, const std::string& message);
    void OnLoginCallBack(std::int32_t code, const std::string& message, const std::string& data);

private:
    Platform::Android::JavaObject Activity();
    SDKLogin::LoginCallBack _initCallBack;
    SDKLogin::LoginCallBack _loginCallBack;
    std::optional<std::string> _appId;
    Platform::Android::JavaObject _activity;
    bool _activityLookedUp = false;
    Platform::Android::ProxyRef _listener;
};

}  // namespace Vyn
