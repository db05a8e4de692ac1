// Vyn::AndroidGlobalLogin: the AndroidGlobal channel of global Android builds: the global channel
// SDK's native picker (Vyn::GlobalSDK) stands in front of the channel adapters. The player picks
// a channel, this adapter fills the channel's init parameter from the global SDK's custom
// parameters, runs its init and login through the login facade and the dispatcher, remembers the
// picked platform with its user id and token (the token in the protected store), and answers with
// the channel's answer. It also logs in silently from the remembered login, directly with a
// remembered Google, Play Games or Mirelo login, with a preferred platform on a first login or
// the last login type an earlier client left, serves the picker's e-mail code requests, and runs
// the bind flow (the picker in bind mode, told which channels are bound). One per running host,
// registered by BootstrapInit. Main thread.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"

namespace Vyn {

class AndroidGlobalLogin : public Login::Proxy {
public:
    static constexpr const char* SUPPORT_PLATFORM = "support_platform";
    static constexpr const char* PREFER_PLATFORM = "prefer_platform";
    static constexpr const char* GOOGLE_CLIENT_ID = "google_client_id";
    static constexpr const char* GOOGLE_PLAY_GAMES_CLIENT_ID = "google_play_games_client_id";
    static constexpr const char* LABEL_ANDROID_GLOBAL_LANGUAGE = "VynAndroidGlobalLanguage";
    static constexpr const char* TOLM_CACHE_LAST_LOGIN_TYPE = "CacheLastLoginType";
    static constexpr const char* Q7M4_CACHE_LAST_CHARACTER = "CacheAccount";
    static constexpr const char* VK_APP_ID = "vk_app_id";
    static constexpr const char* HMS_APP_ID = "hms_app_id";
    static constexpr const char* MIRELO_APP_KEY = "mirelo_app_key";
    static constexpr const char* LINE_CHANNEL_ID = "line_channel_id";
    static constexpr const char* TWITTER_CLIENT_ID = "twitter_client_id";
    static constexpr const char* TWITTER_CLIENT_SECRET = "twitter_client_secret";
    static constexpr const char* TWITTER_REDIRECT_URL = "twitter_redirect_url";
    static constexpr const char* LOGIN_PERMISSIONS = "login_permissions";
    static constexpr const char* IS_NOT_FIRST_LOGIN = "isNotFirstLogin";
    static constexpr const char* PREFS_LAST_KEY_PLATFORM = "android_channel_last_key_platform";
    static constexpr const char* PREFS_LAST_KEY_USER = "android_channel_login_last_key_user";
    static constexpr const char* PREFS_LAST_KEY_TOKEN = "android_channel_login_last_key_token";
    static constexpr const char* TOAST_LOGIN_FAILED = "LoginFailed";

    // The picker's option: members in the order set ("gameId", "switchAccount", "language",
    // "bind", "bindPlatform"), sent as its JSON text.
    struct SelectOption {
        nlohmann::ordered_json members = nlohmann::ordered_json::object();
        bool IsBind() const;
        std::string GetLanguage() const;
        std::optional<std::vector<std::string>> GetBindPlatforms() const;
        std::string Json() const { return members.dump(); }
    };

    static void BootstrapInit();
    explicit AndroidGlobalLogin(Login::Platform platform) : Proxy(platform) {}

    std::string_view TypeName() const override { return "Vyn.AndroidGlobalLogin"; }
    // GetLastLoginPlatform, GetLastBindPlatform (a Login::Platform) and SwitchBindCacheToLogin.
    Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>& args) override;

    // Registers the back-key handler and initialises the global SDK with `config1`.
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    // A remembered Google, Play Games or Mirelo login logs in directly; otherwise (and in a bind,
    // `pers` "isBind") the picker.
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // Forgets the remembered login (and an earlier client's cached type for its games).
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // Restores the remembered login into its channel's adapter, or delegates to Google, Play
    // Games and Mirelo.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;

    // The platform of the remembered login; Unknown when none.
    static Login::Platform GetLastLoginPlatform();
    Login::Platform GetLastBindPlatform() const { return _latestBindPlatform; }
    // Makes the last bind the remembered login.
    void SwitchBindCacheToLogin();
    // The back key dismisses the picker during a bind.
    void OnBackPress();

    // The last login type names an earlier client of the game left.
    static Login::Platform ParseTolmPlatform(const std::optional<std::string>& text);
    // The first cached account's "logintype" under "CacheAccount"; "" for none, and (with a log
    // line) for a text that does not read.
    static std::string ParseQ7M4CacheLoginType();

    // Whether a picked platform's init and login are in flight (further picks are dropped).
    bool IsLogining() const { return _isLogining; }

private:
    void LoginWithSelectPlatform(SDKLogin::LoginCallBack callBack, const std::string& pers);
    bool SelectPlatformAndLogin(std::optional<SelectOption> option, SDKLogin::LoginCallBack callBack);
    bool HandlePlatformSelected(const std::string& platformText, const SelectOption& option,
                                SDKLogin::LoginCallBack callBack, const std::string& emailAddress,
                                const std::string& emailCode, bool isPreferLogin);
    void InitAndLoginSelectedPlatform(std::shared_ptr<SDKAuthInitparameter> param, SDKLogin::LoginCallBack callBack,
                                      const SelectOption& option, bool isPreferLogin);
    void DirectLogin(Login::Platform platform, SDKLogin::LoginCallBack callBack, bool force, const std::string& pers);
    void ShowPicker(const SelectOption& option, SDKLogin::LoginCallBack callBack, bool retry);
    void OnPicked(bool success, std::int32_t code, const std::string& message, const std::string& data,
                  const SelectOption& option, const SDKLogin::LoginCallBack& callBack, bool retry);
    void RequestEmailCode(const std::string& address, const SelectOption& option);

    Login::Platform _latestBindPlatform = Login::Platform::Default;
    std::optional<std::string> _latestBindUserId;
    std::optional<std::string> _latestBindToken;
    bool mIsBind = false;
    bool _isLogining = false;
};

}  // namespace Vyn
