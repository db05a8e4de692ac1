// Vyn::SDKAuth: the login facade. So far the least the transports read of it: the init parameter
// the login initialisation stored per channel, of which they take the Udid (any thread); the
// play-time snapshot of the current account (main thread); and the
// result codes and answer shape of its operations, the real-name certification at the
// anti-addiction service and the domestic login variants (main thread).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"
#include "services/Runtime/Auth/AuthAccountInfo.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"
#include "services/Runtime/Core/AntiAddictionInfo.h"
#include "services/Runtime/Core/SDKCharacterInfo.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace Vyn {

class IAuthCallBack;

class SDKAuth {
public:
    // The result codes of every login and account operation.
    enum class AuthV3CallbackCode : int {
        AUTH_SUCCESS = 0,
        AUTH_UNKNOWN_ERROR = 1,
        AUTH_MISSING_PARAMTERS = 2,
        AUTH_EMPTY_CHARACTER = 3,
        AUTH_HAS_CHARACTER = 4,
        AUTH_USER_CANCEL = 5,
        AUTH_SET_CHARACTER_SUCCESS = 6,
        AUTH_SET_CHARACTER_ERROR = 7,
        AUTH_THIRD_CHANNEL_LOGIN_ERROR = 8,
        AUTH_CERTIFICATION_CHANGE_LOGIN_TYPE = 9,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_INIT_ERROR = 100,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_LOGIN_ERROR = 101,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_PARAMETER_ERROR = 102,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_ERROR = 103,
        AUTHBIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_JSON_ERROR = 104,
        AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR = 105,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR = 106,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_HAS_CHARACTERS = 107,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR = 108,
        AUTH_PHONE_LOGIN_PASSWORD_INVALID = 109,
        AUTH_MAILBOX_LOGIN_PASSWORD_INVALID = 110,
        AUTH_PHONE_LOGIN_NONE_CACHED_ERROR = 111,
        AUTH_MAILBOX_LOGIN_NONE_CACHED_ERROR = 112,
        AUTH_ONE_CLICK_LOGIN_PASSWORD_INVALID = 113,
        AUTH_ACCOUNT_UNBOUND_PHONE = 114,
        AUTH_DEVICE_BANNED_ERROR = 9006,
        AUTH_ACCOUNT_BANNED_ERROR = 9011,
        AUTH_NOT_SUPPORT_ERROR = 9012,
        AUTH_BIND_ACCOUNT_ALREADY_EXIST_PLATFORM = 5000,
        AUTH_CHARACTER_BANNED_ERROR = 5003,
        AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST = 5005,
        AUTH_PHONE_LOGIN_CODE_NOT_MATCH = 5006,
        AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT = 5020,
        AUTH_REFRESH_TOKEN_REVOKED = 6018,
    };
    // The second names of 5005 and 5006.
    static constexpr AuthV3CallbackCode AUTH_MAILBOX_LOGIN_ACCOUNT_NOT_EXIST =
        AuthV3CallbackCode::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST;
    static constexpr AuthV3CallbackCode AUTH_MAILBOX_LOGIN_CODE_NOT_MATCH =
        AuthV3CallbackCode::AUTH_PHONE_LOGIN_CODE_NOT_MATCH;
    // The answer of every public operation: code, message, data.
    using AuthCallBack = std::function<void(AuthV3CallbackCode code, const std::string& message, Host::Any data)>;

    // The answer of the authorization steps: success, message, data.
    using AuthLoginCallBack = std::function<void(bool success, const std::string& message, Host::Any data)>;
    // The answer of the binding and character-authorization steps: success, message, data.
    using AuthBindCallBack = std::function<void(bool success, const std::string& message, Host::Any data)>;

    // The refresh-token login: the stored refresh token is traded for a new account at the auth
    // service and, when that is refused, the channel refreshes its own token and the account is
    // authorized again. Answered once, on the main thread.
    static void RefreshTokenV3(Login::Platform platform, AuthCallBack callBack, const Host::Any& extension);
    // The gateway queries or creates the account's characters (every client information entry but
    // "client_id" goes along), the caller picks one, and it is entered with SetCharacterInfo.
    // Answers the caller exactly once (OnSuccess or OnFail), on the main thread.
    static void CharacterLogin(const std::map<std::string, Host::Any>& clientInfo,
                               std::shared_ptr<IAuthCallBack> callBack);
    // Enters the character the game names: it is authorized at the gateway, its token kept, its
    // login announced (event 14) and the token refresh started again. Answers once with
    // AUTH_SET_CHARACTER_SUCCESS, AUTH_SET_CHARACTER_ERROR or AUTH_CHARACTER_BANNED_ERROR.
    static void SetCharacterInfo(const SDKCharacterInfo& info, AuthCallBack callBack);
    // The gateway authorization of one character: (authorized, message, the reply text).
    static void DoCharacterAuthorize(const std::string& characterID, AuthBindCallBack callBack);

    // Real-name certification of the current account with what the player entered, at the
    // anti-addiction service (SDKAuthImplement::MakeCertification); the answer (a new
    // AntiAddictionInfo as data on success) reaches callBack on the main thread. The name and the
    // number never reach a log.
    static void makeCertification(const std::string& name, const std::string& idCard, AuthCallBack callBack);
    using CertificationStandIn =
        std::function<void(const std::string& name, const std::string& idCard, AuthCallBack callBack)>;
    // A test's certifier in place of the service for the running host (none: the service).
    static void SetCertificationStandIn(CertificationStandIn standIn);

    // The parameter stored for `platform` (Unknown: the current channel); null when there is none.
    static std::shared_ptr<const SDKAuthInitparameter> GetSDKAuthInitialedParameter(
        Login::Platform platform = Login::Platform::Unknown);
    // A channel custom parameter: the SDK configuration's value when not blank, else the domestic
    // channel SDK's or the global channel SDK's (none without it); "" (logged) on a failure.
    static std::optional<std::string> GetChannelCustomParams(const std::string& key);
    // The user token and user id of the channel's adapter, or of the Android adapter when the
    // channel has none; none when neither is registered.
    static std::optional<std::string> Token(Login::Platform platform);
    static std::optional<std::string> UserId(Login::Platform platform);
    // The scopes asked for (SDKAuthImplement's).
    static std::vector<std::string> DefaultScope();
    static void SetDefaultScope(std::vector<std::string> scopes);
    // True from the start of an account switch until the next init-and-login.
    static bool IsSwitchAccount();
    static void SetIsSwitchAccount(bool value);
    // The account record of the last account answer (none before one, and after logout).
    static std::shared_ptr<const AuthAccountInfo> AuthResultInfo();
    // A new record filled from the answer's text replaces it.
    static void SetAuthAccountInfo(const std::string& content);
    static void ClearAuthResultInfo();
    // The full logout (the channel and extension are not used): every channel is asked and the
    // answer is (AUTH_SUCCESS, "success", "") at once.
    static void LogOutV3(Login::Platform platform, AuthCallBack callBack, const Host::Any& extension);
    static void LogOutV3(AuthCallBack callBack);
    // A new play-time snapshot of the current account record, field for field.
    static AntiAddictionInfo GetCertificationInfo();
    // Stores the parameter of `platform`, which becomes the current channel (null forgets it).
    static void SetSDKAuthInitialedParameter(Login::Platform platform,
                                             std::shared_ptr<const SDKAuthInitparameter> parameter);

    // The login road: channel init, the refresh-token login, else the channel login and the account
    // authorization, the phone-binding, real-name and character checks, and the anti-addiction
    // check. Every entry answers once, on the main thread; a callback that throws is caught and
    // logged. A null parameter is answered AUTH_UNKNOWN_ERROR.
    class IAuthLoginCallback;
    // Channel init from separate values (clientID and clientKey are not used).
    static void InitV3(Login::Platform platform, AuthCallBack callBack, const std::string& clientID,
                       const std::string& clientKey, const Host::Any& extension, const std::optional<std::string>& user,
                       const std::optional<std::string>& password, const std::optional<std::string>& udid);
    static void InitV3(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack);
    // The public login entry; a second call for one channel within 300 ms is refused.
    static void InitAndLoginV3(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack,
                               bool queryCharacterWhenLogin);
    // The same, answering the interface with the account record (always with the character check).
    static void InitAndLoginV3(std::shared_ptr<const SDKAuthInitparameter> param,
                               std::shared_ptr<IAuthLoginCallback> callBack, bool queryCharacterWhenLogin);
    // The road without init: the refresh-token login first, then the channel login.
    static void LoginV3(Login::Platform platform, AuthCallBack callBack, bool queryCharacterWhenLogin);
    // The channel login directly, with the character check (the extension only enters the key log).
    static void LoginV3(Login::Platform platform, AuthCallBack callBack, const Host::Any& extension);
    // The road followed by the anti-addiction check while "CheckAntiAddiction" is on.
    static void LoginV3WithCheckAntiAddiction(Login::Platform platform, AuthCallBack callBack,
                                              bool queryCharacterWhenLogin);
    // Picks the channel (for Default the last one of the login history, else a guest of this
    // device), then UnifiedLogin. The parameter is not changed.
    static void AutoLogin(std::shared_ptr<const SDKAuthInitparameter> param, Login::Platform platform,
                          std::shared_ptr<IAuthCallBack> callBack);
    // The account login without the character check, then the character login.
    static void UnifiedLogin(std::shared_ptr<const SDKAuthInitparameter> param, std::shared_ptr<IAuthCallBack> callBack);
    // A fresh channel login for another account: as InitAndLoginV3, but the refresh-token login
    // refuses until the next InitAndLoginV3.
    static void SwitchAccountV3(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack,
                                bool queryCharacterWhenLogin);

    // Account binding (see SDKAuthImplement::BindAccount). Each answers once, on the main thread.
    // Binds the identity of a channel, initialised with the extension first.
    static void BindAccountV3(Login::Platform platform, AuthCallBack callBack, const Host::Any& extension);
    // Initialises the channel with the parameter (the account switch is cleared), then binds it;
    // a failed init's answer is passed on.
    static void BindAccountV3(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack);
    // Binds the guest identity the parameter describes (its platform becomes Anonymous).
    static void BindAnonymousAccount(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack);
    // Has the global channel's picker log in next with the identity it bound last; nothing without it.
    static void SwitchBindCacheToLogin();

    // The domestic channels. A login that tries the channel's silent token refresh before a full
    // channel login; on HuaweiHms an account without characters is bound to the guest identity
    // the parameter describes. Each answers once, on the main thread.
    static void LoginDomestic(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack);
    static void LoginV3Domestic(Login::Platform platform, AuthCallBack callBack);
    // The channel the player logged in with last: by the domestic channel's name, else the global
    // picker's last choice (Unknown without either).
    static Login::Platform GetChannelLoginPlatform();
    // The profile of that channel's user (or of `platform`'s): AUTH_UNKNOWN_ERROR when the channel
    // answers Error, else AUTH_SUCCESS, with the channel's message and data.
    static void GetChannelUserInfo(AuthCallBack callback, const Host::Any& extension);
    static void GetChannelUserInfo(Login::Platform platform, AuthCallBack callback, const Host::Any& extension);
    // The carrier one-click channel's page and device queries; without its adapter the answer is
    // Error "NONE one click login platform registered.", false or none.
    static void VerifySelfNumberToken(std::int32_t timeout, SDKLogin::LoginCallBack cb);
    static void HideLoginLoading();
    static void CancelLogin(bool anim, SDKLogin::LoginCallBack cb);
    static bool IsInsertedSimCard();
    static std::optional<std::string> GetCurrentCarrierName();
    static std::optional<std::string> GetCurrentMobileNetworkName();
    static bool IsDeviceCellularDataEnable();
    // The WeChat adapter's answer; false without it or on a failure.
    static bool IsWechatAppInstalled();

    // Verification codes, account lookup and account state (each request with the account token as
    // bearer; without one the request is refused at once with SDKCore's text). Each answers once,
    // on the main thread.
    enum class AccountBannedType : int {
        AccountBannedTypeNone = -1,
        AccountBannedTypeTime = 0,
        AccountBannedTypePermanent = 1,
    };
    enum class AccountBannedStatus : int { AccountNormal = 0, AccountBanned = 1, DeviceBanned = 2 };
    // Sends a code to the phone by SMS: AUTH_SUCCESS for a reply whose "success" is true,
    // AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT for "error_code" 5020, else AUTH_UNKNOWN_ERROR.
    static void RequestPhoneCode(const std::string& phone, AuthCallBack callBack);
    // The same by e-mail, in the device's language.
    static void GetMailboxCode(const std::string& mailAddress, AuthCallBack callback);
    // Whether the phone / e-mail code login keeps a credential.
    static bool CheckLocalPhoneData();
    static bool CheckLocalMailboxData();
    // Does nothing.
    static void PostAccountEmail();
    // The login identities bound to the current account: a std::vector<ChannelAccount> as data;
    // AUTH_MISSING_PARAMTERS without an account id.
    static void AccountFind(AuthCallBack callBack);
    // The same request, answered with an AccountInfo (the identities and the account's extra
    // information); a reply without "accounts" is an empty success.
    static void FindAccount(AuthCallBack callBack);
    // Revokes every refresh token of the account at the service; the one kept here stays.
    static void RevokeAccountRefreshToken(AuthCallBack callback);
    // The ban of the current account record: "0" a time ban, "1" permanent, anything else none.
    static AccountBannedType GetCurrentAccountBannedType();
    // Its end: "forbid_until" for a time ban, -1 for a permanent one, 0 for none or no end.
    static std::int64_t GetCurrentAccountBannedTime();
};

HOST_ENUM_NAMES(SDKAuth::AuthV3CallbackCode, AUTH_SUCCESS, AUTH_UNKNOWN_ERROR, AUTH_MISSING_PARAMTERS, AUTH_EMPTY_CHARACTER,
                AUTH_HAS_CHARACTER, AUTH_USER_CANCEL, AUTH_SET_CHARACTER_SUCCESS, AUTH_SET_CHARACTER_ERROR,
                AUTH_THIRD_CHANNEL_LOGIN_ERROR, AUTH_CERTIFICATION_CHANGE_LOGIN_TYPE,
                AUTH_BIND_ACCOUNT_THIRD_CHANNEL_INIT_ERROR, AUTH_BIND_ACCOUNT_THIRD_CHANNEL_LOGIN_ERROR,
                AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_PARAMETER_ERROR, AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_ERROR,
                AUTHBIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_JSON_ERROR, AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR,
                AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR, AUTH_BIND_ACCOUNT_THIRD_CHANNEL_HAS_CHARACTERS,
                AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR, AUTH_PHONE_LOGIN_PASSWORD_INVALID,
                AUTH_MAILBOX_LOGIN_PASSWORD_INVALID, AUTH_PHONE_LOGIN_NONE_CACHED_ERROR,
                AUTH_MAILBOX_LOGIN_NONE_CACHED_ERROR, AUTH_ONE_CLICK_LOGIN_PASSWORD_INVALID, AUTH_ACCOUNT_UNBOUND_PHONE,
                AUTH_DEVICE_BANNED_ERROR, AUTH_ACCOUNT_BANNED_ERROR, AUTH_NOT_SUPPORT_ERROR,
                AUTH_BIND_ACCOUNT_ALREADY_EXIST_PLATFORM, AUTH_CHARACTER_BANNED_ERROR, AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST,
                AUTH_PHONE_LOGIN_CODE_NOT_MATCH, AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT, AUTH_REFRESH_TOKEN_REVOKED);
HOST_ENUM_NAMES(SDKAuth::AccountBannedType, AccountBannedTypeNone, AccountBannedTypeTime, AccountBannedTypePermanent);
HOST_ENUM_NAMES(SDKAuth::AccountBannedStatus, AccountNormal, AccountBanned, DeviceBanned);

}  // namespace Vyn
