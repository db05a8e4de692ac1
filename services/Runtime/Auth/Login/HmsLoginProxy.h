// Vyn::HmsLoginProxy: the Huawei HMS channel: the services client's Android class
// com.vyn.sdk.pay.hms.HmsSDK, initialised for the "login" use, signs the player in with a Huawei
// account; mUserId is the account's e-mail, "_" and the HMS app id, mToken the compact JSON
// {"id_token": ..., "authorization_code": ...}. Its InitSDK lets the class ask the game to stop
// (anti-addiction, a rejected privacy agreement, a forced update). One per running host,
// registered by BootstrapInit. Main thread (the listeners run on the Android thread and only
// queue their work).
#pragma once

#include <string>
#include <string_view>

#include "platform/android/JavaValue.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn {

class HmsLoginProxy : public Login::Proxy {
public:
    static constexpr int Success = 0;
    static void BootstrapInit();

    std::string_view TypeName() const override { return "Vyn.HmsLoginProxy"; }
    // Hands the class a listener whose calls reach `callBack` (on the main thread).
    void InitSDK(SDKLogin::ExitCallBack callBack) override;
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // The class signs out; mUserId and mToken stay.
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // (Error, "Not support refresh token.", "").
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;

    // The listener's answers (main thread).
    void OnInitCallBack(std::int32_t code, const std::string& message);
    void OnLoginCallBack(std::int32_t code, const std::string& message, const Platform::Android::Value& account);
    void OnLogoutCallBack(std::int32_t code, const std::string& message);

    explicit HmsLoginProxy(Login::Platform platform) : Proxy(platform) {}

private:
    SDKLogin::LoginCallBack _initCallBack;
    SDKLogin::LoginCallBack _loginCallBack;
    SDKLogin::LoginCallBack _logoutCallBack;
    std::string _appId;
    Platform::Android::ProxyRef _initListener;
    Platform::Android::ProxyRef _authListener;
};

}  // namespace Vyn
