// Vyn::VKLogin: the VK channel: the services client's Android VK class logs the player in; the
// user id and token are kept across runs in the protected store, so that a token refresh restores
// them without the class, and a logout forgets them. One per running host, registered by
// BootstrapInit. Main thread (the listener runs on the Android thread and only queues its work).
#pragma once

#include <string>
#include <string_view>

#include "platform/android/JavaValue.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn {

class VKLogin : public Login::Proxy {
public:
    static constexpr const char* PREFS_LAST_UserID = "login_vk_last_userId";
    static constexpr const char* PREFS_LAST_AccessToken = "login_vk_last_accessToken";
    static void BootstrapInit();

    std::string_view TypeName() const override { return "Vyn.VKLogin"; }
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // Forgets the kept login, then asks the class (once initialised).
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // Restores the kept login; no call to the class.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;

    // The listener's answers (main thread).
    void OnInitResult(std::int32_t code, const std::string& message);
    void OnLoginResult(std::int32_t code, const std::string& message, const std::string& userId,
                       const std::string& token);
    void OnLogoutResult(std::int32_t code, const std::string& message);

    explicit VKLogin(Login::Platform platform) : Proxy(platform) {}

private:
    void CacheData(const std::string& userId, const std::string& token);
    void ClearData();
    std::string _clientId;
    std::string _clientSecret;
    SDKLogin::LoginCallBack mInitCallback;
    SDKLogin::LoginCallBack mLoginCallback;
    SDKLogin::LoginCallBack mLogoutCallback;
    bool mHasClass = false;
    Platform::Android::ProxyRef mListener;
};

}  // namespace Vyn
