// Vyn::OtherChannelLogin: the OtherChannel channel of builds with neither the Android channel SDK
// nor its native picker: a small login front of its own. It reads the packaged "vynothercfg.xml"
// (the parameter store overrides it), shows its own platform picker (OAuth::UI::LoginGroupView on
// "Prefabs/VYNLoginView") or goes straight to a preferred platform, and runs the real channel's
// login (Facebook, Google or guest) by re-entering the login facade with an init parameter it
// builds. It remembers the platform that logged in with its user id and token (those two in the
// protected store), and runs the same picker in bind mode. One per running host, registered by
// BootstrapInit. Main thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn {

namespace OAuth::UI {
class LoginGroupView;
}

class OtherChannelLogin : public Login::Proxy {
public:
    static constexpr const char* _configFileName = "vynothercfg.xml";
    static constexpr const char* kViewTemplatePath = "Prefabs/VYNLoginView";
    static constexpr const char* PREFS_LAST_KEY_FIRST = "other_channel_last_key_first";
    static constexpr const char* PREFS_LAST_KEY_PLATFORM = "other_channel_last_key_platform";
    static constexpr const char* PREFS_LAST_KEY_USER = "other_channel_login_last_key_user";
    static constexpr const char* PREFS_LAST_KEY_TOKEN = "other_channel_login_last_key_token";
    static constexpr const char* kLastPlatformKey = PREFS_LAST_KEY_PLATFORM;

    static void BootstrapInit();
    explicit OtherChannelLogin(Login::Platform platform) : Proxy(platform) {}

    std::string_view TypeName() const override { return "Vyn.OtherChannelLogin"; }
    // GetLastLoginPlatform and GetLastBindPlatform (a Login::Platform).
    Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>& args) override;

    // Reads the configuration: (OK, "other channel login init success", "") or Error with the
    // file's failure.
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    // `pers` "isBind" starts a bind; answered when the channel login ends. A call while one runs
    // is dropped.
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // The channel login for one platform name; also the picker's choice.
    void Login(const std::string& platformName, bool preferred);
    // Restores the stored user id and token into the stored platform's adapter.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    // Forgets the stored platform, user id and token (the first-login mark stays).
    void Logout(SDKLogin::LoginCallBack callBack) override;

    // Creates the picker when there is none, then shows it.
    void ShowLoginView(bool isBind);
    // Marks the platforms bound to the account in the picker.
    void RequestBindPlatform();
    // Hides and discards the picker.
    void LoginSuccess();
    // The picker while it exists.
    OAuth::UI::LoginGroupView* View() const;

    // "google", "facebook", "anonymous" and their platforms; Unknown and "unknown" otherwise.
    static Login::Platform GetPlatformWith(const std::string& name);
    static std::string GetStringWith(Login::Platform platform);
    static Login::Platform GetLastLoginPlatform();
    static Login::Platform GetLastBindPlatform();
    static void SwitchBindCacheToLogin();
    // A setting of the file for its six names; the parameter store's value for any other key.
    static std::string GetCustomParams(const std::string& key);

    // The steps of Init.
    std::pair<bool, std::string> CheckVynConfig();
    void ConfigAuthParameterFormCode();
    void InitRedirectUrl();

    bool IsLogining() const { return _isLogining; }
    const std::string& SupportPlatform() const { return _supporPlatform; }
    const std::string& FacebookRedirectUrl() const { return _facebookRedirectUrl; }
    const std::string& GoogleRedirectUrl() const { return _googleRedirectUrl; }

private:
    SDKLogin::LoginCallBack _loginCallBack;
    Host::Ref<Host::GameObject> _loginGroupView;
    std::string _supporPlatform;
    std::string _googleClientId;
    std::string _googleClientSecret;
    std::string _googleRedirectUrl;
    std::string _facebookClientSecret;
    std::string _facebookRedirectUrl;
    std::string _preferPlatform;
    std::string _urlScheme;
    bool _isBind = false;
    std::string _bindPlatform;
    std::string _bindUser;
    std::string _bindToken;
    std::vector<std::string> _bindedAccounts;
    bool _isLogining = false;
};

}  // namespace Vyn
