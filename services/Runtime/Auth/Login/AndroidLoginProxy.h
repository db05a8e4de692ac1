// Vyn::AndroidLoginProxy: the Android channel (platform Android): the maker's channel SDK
// (com.vyn.framework.VynSdk) in an app build, either the domestic channel "internal" with its own
// login screens (guest, phone code, WeChat, carrier one-click) or a store channel whose login the
// SDK wraps. It puts the channel user's id and token on the adapter the account layer reads,
// serves the domestic screens (last login type, phone codes, account switch, bound channels),
// exchanges and refreshes WeChat tokens, keeps the one-click credentials and holds the channel's
// real-name and phone-bind settings. One per running host, registered by BootstrapInit. Main
// thread (the Android listeners only queue their work to it).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"

namespace Vyn {

class AndroidLoginProxy : public Login::Proxy {
public:
    static constexpr const char* PREFS_LAST_ONE_CLICK_ADDRESS = "one_click_login_last_key_address";
    static constexpr const char* PREFS_LAST_ONE_CLICK_PASSWORD = "one_click_login_last_key_password";
    static constexpr const char* PREFS_LAST_WECHAT_REFRESH_TOKEN = "vyn_wechat_refresh_token";
    static constexpr const char* PREFS_WECHAT_APP_ID = "vyn_wechat_app_id";
    static constexpr const char* kInternalChannel = "internal";

    // Registers the running host's adapter unless one is registered.
    static void BootstrapInit();
    // The running host's adapter; null before BootstrapInit.
    static AndroidLoginProxy* Instance();

    AndroidLoginProxy();
    std::string_view TypeName() const override { return "Vyn.AndroidLoginProxy"; }
    // NotifyOneClickAuthorizeSucceed and NotifyNineGameAuthorizeSucceed by name.
    Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>& args) override;

    // Reads the channel's three settings, then the SDK's login init.
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // The SDK logs out; nothing kept here is cleared.
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // Store channels: the SDK's token refresh. The domestic channel: the screens' last login again.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    // The channel offers no profile: never answers.
    void GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any& extension) override;

    // The channel's settings as read at the last Init: "true" in any letter case; false before one.
    static bool IsNeedCertification();
    static bool IsNeedCheckPhone();
    // After the account layer authorized a one-click login: the account's phone number and phone
    // password become the kept one-click credentials.
    static void NotifyOneClickAuthorizeSucceed();
    // After a NineGame authorization: the account's NineGame user id goes to the SDK.
    static void NotifyNineGameAuthorizeSucceed();
    // Keeps the one-click credentials ({"password": password}) in the protected store and on the
    // one-click adapter; nothing when either is blank.
    static void SaveOneClickLoginInfo(const std::string& address, const std::string& password);

    // The login listener's success with the SDK's user info object (main thread).
    void OnLoginSuccess(const SDKLogin::LoginCallBack& callBack, const Platform::Android::JavaObject& userInfo);
    // The WeChat code exchange through the account layer, and the refresh at WeChat's OAuth
    // service with the kept refresh token.
    void GetWechatAccessToken(const std::string& code, SDKLogin::LoginCallBack callBack);
    void RefreshWechatAccessToken(SDKLogin::LoginCallBack callBack);
    // The domestic screens' guest login with the Android init parameter marked Anonymous.
    void DoLogin(std::shared_ptr<const SDKAuthInitparameter> parameter, SDKLogin::LoginCallBack callBack);

    // The domestic screens' requests (main thread).
    void OnSwitchAccount(const SDKLogin::LoginCallBack& callBack);
    void OnRequestAccountBindRelation();
    void OnGetVerifyCode(const std::string& phoneNumber);
    void OnPhoneCodeVerify(const std::string& phoneNumber, const std::string& code);
    void PrivatePhoneCodeLogin(std::shared_ptr<const SDKAuthInitparameter> parameter);

    std::string _isNeedCertification;
    std::string _isCheckPhoneBind;
    bool _isShowAnonymous = false;

private:
    void RefreshDomestic(const SDKLogin::LoginCallBack& callBack);
    // The domestic screens' object ("getInstance" of InternalSDK), looked up once; null without it.
    Platform::Android::JavaObject InternalScreens();
    Platform::Android::JavaObject _internalSDK;
};

}  // namespace Vyn
