// Platform::Android::VynLogin: the services client's Android login classes for the social channels,
// as stand-ins: Google sign-in (com.vyn.sdk.auth.googlelogin.VYNGLoginInterface), Google Play Games
// (com.vyn.sdk.auth.googleplaygames.GooglePlayGames), Twitter
// (com.vyn.sdk.auth.twitter.VYNTwitterLoginManager), VK (com.vyn.sdk.auth.vk.VKLogin), Huawei's
// account kit for the login use (com.vyn.sdk.pay.hms.HmsSDK, with the account object it reports)
// the Mirelo publisher channel (com.vyn.sdk.auth.mirelo.MireloLogin), the carrier one-click page
// (com.vyn.sdk.auth.ali.OneClickLogin) and WeChat's login (com.vyn.sdk.pay.wechat.WechatSDK). Each
// records its calls,
// keeps the listener it is handed and answers it on the Android thread, with a signed-in test
// player unless a test scripts another outcome. No account, screen or server of any provider is
// involved. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

inline constexpr const char* kGoogleLoginClass = "com.vyn.sdk.auth.googlelogin.VYNGLoginInterface";
inline constexpr const char* kGoogleLoginListener = "com.vyn.sdk.auth.googlelogin.VYNGLoginListener";
inline constexpr const char* kGooglePlayGamesClass = "com.vyn.sdk.auth.googleplaygames.GooglePlayGames";
inline constexpr const char* kTwitterLoginClass = "com.vyn.sdk.auth.twitter.VYNTwitterLoginManager";
inline constexpr const char* kTwitterLoginListener = "com.vyn.sdk.auth.twitter.VYNTwitterLoginListener";
inline constexpr const char* kVkLoginClass = "com.vyn.sdk.auth.vk.VKLogin";
inline constexpr const char* kVkLoginListener = "com.vyn.sdk.auth.vk.VKLoginInterface";
inline constexpr const char* kHmsSdkClass = "com.vyn.sdk.pay.hms.HmsSDK";
inline constexpr const char* kHmsListener = "com.vyn.sdk.pay.hms.HmsListener";
// The key under which Notify reaches the listener of HmsSDK's "init" (its "initialize" listener is
// under the class name).
inline constexpr const char* kHmsInitListenerKey = "com.vyn.sdk.pay.hms.HmsSDK#init";
inline constexpr const char* kHmsAccountClass = "com.huawei.hms.support.account.result.AuthAccount";
inline constexpr const char* kMireloLoginClass = "com.vyn.sdk.auth.mirelo.MireloLogin";
inline constexpr const char* kMireloListener = "com.vyn.sdk.auth.mirelo.MireloInterface";
inline constexpr const char* kOneClickLoginClass = "com.vyn.sdk.auth.ali.OneClickLogin";
inline constexpr const char* kNativeCallbackListener = "com.vyn.sdk.core.OnAndroidNativeCallback";
inline constexpr const char* kWechatSdkClass = "com.vyn.sdk.pay.wechat.WechatSDK";
inline constexpr const char* kWechatListener = "com.vyn.sdk.pay.wechat.WechatListener";

// The account object HmsSDK reports: each text absent (Java null) when none.
struct HmsAccount {
    std::optional<std::string> email;
    std::optional<std::string> idToken;
    std::optional<std::string> authorizationCode;
};

struct VynLoginSettings {
    // Google sign-in: the init flag, the login's result code (0 signed in, 1 cancelled, other
    // failed with `googleFailure` as its text), the profile JSON it reports (none: the player's),
    // the logout flag.
    bool googleInitSuccess = true;
    std::int32_t googleLoginResult = 0;
    std::string googleFailure = "sign-in failed";
    std::optional<std::string> googleExtension;
    bool googleLogoutSuccess = true;
    std::string googleId = "1234";
    std::string googleIdToken = "google-id-token";
    std::string googleEmail = "player@example.com";
    // Play Games: the code each call answers (2000 success), the server auth code and the player.
    std::int32_t gamesInitCode = 2000;
    std::int32_t gamesAccessCode = 2000;
    std::int32_t gamesPlayerCode = 2000;
    std::string gamesMessage = "success";
    std::string gamesServerAuthCode = "games-server-code";
    std::string gamesPlayerJson = R"({"id":"games-player-1","displayName":"Test Player"})";
    // Twitter: the init and login flags and the access token.
    bool twitterInitSuccess = true;
    bool twitterLoginSuccess = true;
    std::string twitterToken = "twitter-token";
    // VK: the code each call answers (0 success; login 1 cancelled), the user id and token.
    std::int32_t vkInitCode = 0;
    std::int32_t vkLoginCode = 0;
    std::int32_t vkLogoutCode = 0;
    std::string vkUserId = "vk-1";
    std::string vkToken = "vk-token";
    // HMS: the code each call answers (0 success) and the account a login reports.
    std::int32_t hmsInitCode = 0;
    std::int32_t hmsLoginCode = 0;
    std::int32_t hmsLogoutCode = 0;
    HmsAccount hmsAccount{"hms@example.com", "hms-id-token", "hms-auth-code"};
    // Mirelo: the code each call answers (0 success; login 1 cancelled), the user id and token.
    std::int32_t mireloInitCode = 0;
    std::int32_t mireloLoginCode = 0;
    std::int32_t mireloLogoutCode = 0;
    std::string mireloUserId = "mirelo-1";
    std::string mireloToken = "mirelo-token";
    // Carrier one-click: the code each call answers (2000 success; a login's 2003 is the page
    // closed), the carrier token a login reports ("": none in its data), and the device queries.
    std::int32_t oneClickInitCode = 2000;
    std::int32_t oneClickLoginCode = 2000;
    std::string oneClickToken = "carrier-token";
    std::int32_t oneClickVerifyCode = 2000;
    bool oneClickSimSupported = true;
    std::string oneClickCarrier = "Test Carrier";
    std::string oneClickNetwork = "4G";
    bool oneClickCellularData = true;
    // WeChat (the login use): the init and login codes (0 success), the authorization code a
    // login reports, whether the WeChat app is installed.
    std::int32_t wechatInitCode = 0;
    std::int32_t wechatLoginCode = 0;
    std::string wechatAuthCode = "wechat-auth-code";
    bool wechatInstalled = true;
};

class VynLogin {
public:
    // Scripts the outcomes (the default: every call succeeds for the test player). The bridge's
    // reset puts the defaults back and forgets the calls and listeners.
    static void Configure(const std::function<void(VynLoginSettings&)>& edit);
    static VynLoginSettings Settings();
    // One line per call ("Initialize client-1", "Login true", "init {...}"); objects and
    // listeners are left out.
    static std::vector<std::string> Calls();
    // Calls `method` of the listener last handed to the class on the Android thread; false when
    // it was handed none.
    static bool Notify(const std::string& className, const std::string& method, std::vector<Value> args);
};

}  // namespace Platform::Android
