// Vyn::FBLoginProxy: the Facebook channel. On Android it drives the social SDK: init, login with
// read permissions (a bind login or an account switch logs the SDK's player out first), token
// refresh, logout and the profile through the Graph API. Elsewhere, where no SDK is carried, its
// login goes through the system browser (the desktop OAuth road). After a login it holds the
// Facebook user id, joined with the configured app ids, in mUserId and the access token in
// mToken. One per running host, registered by BootstrapInit. Main thread.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Lifetime.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"

namespace Vyn {

class FBLoginProxy : public Login::Proxy {
public:
    // Registers the running host's Facebook adapter unless one is registered.
    static void BootstrapInit();

    std::string_view TypeName() const override { return "Vyn.FBLoginProxy"; }
    // Starts the SDK once; (OK, "", none) when it has started. Reads the browser road's redirect
    // address, client secret and URL scheme from the init parameter.
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    void Logout(SDKLogin::LoginCallBack callBack) override;
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    // The profile: (OK, "success", a SDKAuthChannelUserInfo) from "/me?fields=first_name,last_name,email".
    void GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any& extension) override;
    // The SDK login with these read permissions.
    void NormalLogin(const std::vector<std::string>& permissions, SDKLogin::LoginCallBack callBack);

    // The profile of the last profile fetch or browser login; null before one.
    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;
    // The browser road's redirect address, client secret (never logged) and URL scheme.
    std::string mRedirectURL;
    std::string mClientSecret;
    std::string mUrlScheme;
    // The Graph API's base address, ending with "/".
    std::string GraphApiBaseURL = "https://graph.facebook.com/";
    // The browser road's provider addresses (the deployment's or a test's).
    std::string AuthorizationEndpoint = "https://www.facebook.com/v18.0/dialog/oauth";
    std::string TokenEndpoint = "https://graph.facebook.com/v18.0/oauth/access_token";
    // The loopback port the browser road's redirect comes to.
    int OAuthPort = 53682;
    std::string UserInfoEndpoint = "https://graph.facebook.com/me?fields=id,name,first_name,last_name,email";

    // A time as the SDK's calendar ticks: 100 ns since 0001-01-01 00:00:00, in decimal.
    static std::string Ticks(std::chrono::system_clock::time_point time);
    // The user id joined with the configured app ids ("42:A_B"); the id itself with one or none.
    static std::string getFbCustomUserId(const std::string& userId);

    explicit FBLoginProxy(Login::Platform platform) : Proxy(platform) {}

    // The guard of this adapter: an answer bound to it (Host::Bind) does nothing once it has gone.
    Host::WeakGuard Lifeline() const { return mLifetime.Guard(); }

private:
    void OAuthFacebook(SDKLogin::LoginCallBack callBack);
    // Asks the SDK for the app link and keeps its address in the shared profile texts.
    static void FBGetAPPLinkUrl();
    Host::Lifetime mLifetime;
};

}  // namespace Vyn
