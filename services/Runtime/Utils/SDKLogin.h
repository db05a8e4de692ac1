// Vyn::Login::Platform, Vyn::Login::ResultCode and Vyn::SDKLogin: the login channels (their numbers
// are stored by the login history and their names as the last login platform), the result codes of
// every channel operation, the shapes of the channels' answers, and the dispatcher through which
// the login facade reaches the channel adapter registered for a channel: it logs each call and
// its answer and reports channel failures to the collector as key logs. Main thread (an answer
// comes on the thread the adapter answers on).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"

namespace Vyn::Login {

enum class Platform : int {
    Default = 0,
    Facebook = 1,
    Apple = 2,
    GooglePlusV3 = 3,
    HuaweiHms = 4,
    OpenWeixin = 5,
    Anonymous = 7,
    Phone = 8,
    Email = 9,
    Line = 10,
    Twitter = 11,
    OneClickLogin = 12,
    GooglePlayGames = 13,
    Android = 14,
    XiaoMi = 15,
    Oppo = 16,
    NineGame = 17,
    AndroidGlobal = 18,
    IOSChannel = 19,
    VK = 20,
    Mirelo = 21,
    OtherChannel = 22,
    Unknown = 23,
};
HOST_ENUM_NAMES(Platform, Default, Facebook, Apple, GooglePlusV3, HuaweiHms, OpenWeixin, Anonymous, Phone, Email, Line,
                Twitter, OneClickLogin, GooglePlayGames, Android, XiaoMi, Oppo, NineGame, AndroidGlobal, IOSChannel, VK,
                Mirelo, OtherChannel, Unknown);

// Every value, in order.
inline constexpr Platform kPlatforms[] = {
    Platform::Default,         Platform::Facebook,      Platform::Apple,      Platform::GooglePlusV3,
    Platform::HuaweiHms,       Platform::OpenWeixin,    Platform::Anonymous,  Platform::Phone,
    Platform::Email,           Platform::Line,          Platform::Twitter,    Platform::OneClickLogin,
    Platform::GooglePlayGames, Platform::Android,       Platform::XiaoMi,     Platform::Oppo,
    Platform::NineGame,        Platform::AndroidGlobal, Platform::IOSChannel, Platform::VK,
    Platform::Mirelo,          Platform::OtherChannel,  Platform::Unknown,
};

enum class ResultCode : int {
    OK = 1,
    Error = 2,
    AntiAddiction = 3,
    RejectPrivacyProtocol = 4,
    MustUpdate = 5,
    SwitchAccount = 6,
    BackToGameLogin = 7,
    ExitGame = 8,
    Cancel = 9,
};
HOST_ENUM_NAMES(ResultCode, OK, Error, AntiAddiction, RejectPrivacyProtocol, MustUpdate, SwitchAccount, BackToGameLogin,
                ExitGame, Cancel);

}  // namespace Vyn::Login

namespace Vyn {

struct SDKLogin {
    // The answer of a channel's init, login, logout, token refresh and profile: what `data` holds
    // on success is the adapter's business.
    using LoginCallBack = std::function<void(Login::ResultCode code, const std::string& msg, const Host::Any& data)>;
    // The app's handler through which the client asks the game to exit or react; also the answer
    // of a channel's InitSDK.
    using ExitCallBack = std::function<void(Login::ResultCode code, const std::string& msg)>;
    // The app's handler of a channel's logout request.
    using LogoutRequestedCallback = std::function<void()>;

    // The dispatcher. Each finds the adapter of `platform`; without one the callback gets (Error,
    // "... error:method does not exist", "") at once and, except for InitSDK, the key log of the
    // operation is sent. An adapter's Error answer is key-logged too (not a Google refresh, nor a
    // guest refresh that answers "Not matched").
    static void InitSDK(Login::Platform platform, ExitCallBack callBack);
    // Reaches the adapter with debugMode false.
    static void Init(Login::Platform platform, LoginCallBack callBack,
                     const std::optional<std::string>& config1 = std::nullopt,
                     const std::optional<std::string>& config2 = std::nullopt);
    static void Login(Login::Platform platform, LoginCallBack callBack, bool force, const std::string& pers);
    // The extension is not passed on.
    static void Logout(Login::Platform platform, LoginCallBack callBack, const Host::Any& Extension = {});
    // The extension is not passed on.
    static void RefreshAccessToken(Login::Platform platform, LoginCallBack callBack, bool force,
                                   const Host::Any& extension = {});
    static void GetUserInfoWithThirdChannel(Login::Platform platform, LoginCallBack callBack,
                                            const Host::Any& Extension = {});

    // The profile texts the adapter that last fetched a profile wrote (Login::Proxy's).
    static std::string IdToken();
    static std::string ServerAuthCode();
    static std::string ExpiresTime();
    static std::string RefreshToken();
    static std::optional<std::string> AppLinkUrl();
    static std::string Email();
    static std::string UserName();
    static std::string AvatarURL();
    static std::string UserSex();
    static std::string UserProfile();
};

}  // namespace Vyn
