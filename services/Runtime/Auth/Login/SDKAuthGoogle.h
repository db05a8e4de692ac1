// Vyn::SDKAuthGoogle: the Google sign-in channel (GooglePlusV3). On Android it hands the client id
// to the services client's sign-in class and turns its listener's answers into answers on the main
// thread; elsewhere, where that class is not carried, its login goes through the system browser.
// After a sign-in it holds "<account id>@<client id>" in mUserId and the ID token in mToken. One
// per running host, registered by BootstrapInit. Main thread (the listener runs on the Android
// thread and only queues its work).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Lifetime.h"
#include "platform/android/JavaValue.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"

namespace Vyn {

class SDKAuthGoogle : public Login::Proxy {
public:
    static void BootstrapInit();

    std::string_view TypeName() const override { return "Vyn.SDKAuthGoogle"; }
    // The client id is the first configuration text, else the login facade's extension.
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    // A bind login or an account switch asks the class to switch accounts, never to log in.
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    void Logout(SDKLogin::LoginCallBack callBack) override;
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    void GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any& extension) override;

    // The listener's answers (called on the main thread).
    void OnInitResult(bool success, const std::string& message, const std::string& data);
    void OnLoginResult(std::int32_t result, const std::string& id, const std::string& idToken, const std::string& email,
                       const std::string& extension);
    void OnLogoutResult(bool success, const std::string& data);
    // The browser road's answer to the kept login callback (which stays kept).
    void OnBrowserAnswer(Login::ResultCode code, const std::string& message);

    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;
    std::string mClientId;
    std::string mRedirectURL;
    // Never logged.
    std::string mClientSecret;
    std::string mUrlScheme;
    // Written from the listener's thread.
    std::atomic<bool> isInit{false};
    // The browser road's provider addresses (the deployment's or a test's).
    std::string AuthorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
    std::string TokenEndpoint = "https://oauth2.googleapis.com/token";
    // The loopback port the browser road's redirect comes to.
    int OAuthPort = 53682;
    std::string UserInfoEndpoint = "https://openidconnect.googleapis.com/v1/userinfo";

    explicit SDKAuthGoogle(Login::Platform platform) : Proxy(platform) {}

    // The guard of this adapter: an answer bound to it (Host::Bind) does nothing once it has gone.
    Host::WeakGuard Lifeline() const { return mLifetime.Guard(); }

private:
    void OAuthLogin();
    void AnswerLogin(Login::ResultCode code, const std::string& message);
    SDKLogin::LoginCallBack mInitCallback;
    SDKLogin::LoginCallBack mLoginCallback;
    SDKLogin::LoginCallBack mRefreshCallback;
    SDKLogin::LoginCallBack mLogoutCallback;
    Platform::Android::ProxyRef mListener;
    Host::Lifetime mLifetime;
};

}  // namespace Vyn
