// Vyn::MireloLogin: the Mirelo publisher channel: the services client's Android class
// com.vyn.sdk.auth.mirelo.MireloLogin, initialised with the channel's app key, logs the player in
// and reports its user id and token, which become mUserId and mToken (logout keeps them). Login
// and logout before an init that reached the class are not answered. One per running host,
// registered by BootstrapInit. Main thread (the listener runs on the Android thread and only
// queues its work).
#pragma once

#include <string>
#include <string_view>

#include "platform/android/JavaValue.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn {

class MireloLogin : public Login::Proxy {
public:
    static void BootstrapInit();

    std::string_view TypeName() const override { return "Vyn.MireloLogin"; }
    // (Error, "Mirelo Init error:AppKey is Null", none) without an app key.
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // (Error, "Not support refresh token.", "").
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;

    // The listener's answers (main thread).
    void OnInitResult(std::int32_t code, const std::string& message);
    void OnLoginResult(std::int32_t code, const std::string& message, const std::string& userId,
                       const std::string& token);
    void OnLogoutResult(std::int32_t code, const std::string& message);

    explicit MireloLogin(Login::Platform platform) : Proxy(platform) {}

private:
    SDKLogin::LoginCallBack mInitCallback;
    SDKLogin::LoginCallBack mLoginCallback;
    SDKLogin::LoginCallBack mLogoutCallback;
    std::string appKey;
    // Whether an init reached the class.
    bool mHasClass = false;
    Platform::Android::ProxyRef mListener;
};

}  // namespace Vyn
