// Vyn::TwitterLogin: the Twitter channel: the services client's Android Twitter class logs the
// player in and hands back an access token, kept in memory only: mUserId "AUTH_BY_ACCESS_TOKEN"
// and mToken the token. Its init needs the app's client id, client secret (never logged) and
// redirect address. One per running host, registered by BootstrapInit. Main thread (the listener
// runs on the Android thread and only queues its work).
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/android/JavaValue.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn {

class TwitterLogin : public Login::Proxy {
public:
    static constexpr const char* kUserId = "AUTH_BY_ACCESS_TOKEN";
    static void BootstrapInit();

    std::string_view TypeName() const override { return "Vyn.TwitterLogin"; }
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // (OK, "success", ""); the class is not asked and the login stays.
    void Logout(SDKLogin::LoginCallBack callBack) override;
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;

    // The listener's answers (main thread).
    void OnInitResult(bool success, const std::string& message, const std::string& data);
    void OnLoginResult(bool success, const std::string& message, const std::string& accessToken);

    // The last init result; written from the listener's thread.
    std::atomic<bool> isInit{false};

    explicit TwitterLogin(Login::Platform platform) : Proxy(platform) {}

private:
    std::string _clientId;
    std::string _clientSecret;
    std::string _redirectURL;
    SDKLogin::LoginCallBack mInitCallBack;
    SDKLogin::LoginCallBack mLoginCallBack;
    SDKLogin::LoginCallBack mLogOutCallBack;
    bool mHasManager = false;
    Platform::Android::ProxyRef mListener;
};

}  // namespace Vyn
