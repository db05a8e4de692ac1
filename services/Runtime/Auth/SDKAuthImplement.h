// Vyn::SDKAuthImplement: the login state behind the login facade: the init parameters it keeps per
// channel, the channel of the last successful init, the scopes asked for, the start-up arguments'
// client id and key, the guest's account, and the channel the server is told of. Per running host;
// main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"
#include "services/Runtime/Utils/DictObject.h"

namespace Vyn {

class SDKAuthImplement {
public:
    // The login road's channel state: the channel as the last channel login or refresh started
    // (Unknown before one), the extension handed to the channel, the udid of the last init.
    static Login::Platform CurrentCcnPlatform();
    static Host::Any Extension();
    static std::string Udid();
    static void SetCurrentPlatform(Login::Platform platform);
    static void SetCurrentCcnPlatform(Login::Platform platform);
    static void SetExtension(Host::Any extension);
    static void SetUdid(std::string udid);
    // Registers the running host's own adapter of a channel (Facebook, GooglePlusV3,
    // GooglePlayGames, Twitter, VK, Email, Phone, HuaweiHms, Line, Mirelo, AndroidGlobal,
    // OtherChannel, Android, OneClickLogin, OpenWeixin) unless one is registered; the first init or binding of the
    // channel does it, as the guest's adapter is registered by the first init.
    static void LoadChannelAdapter(Login::Platform platform);
    // Stores the parameter under `platform`, leaving the current channel as it is.
    static void StoreInitParameter(Login::Platform platform, std::shared_ptr<const SDKAuthInitparameter> parameter);

    // The login road. The channel init: the parameter is checked and stored, the channel
    // initialised; (AUTH_SUCCESS, ...) with the channel's answer when it answers OK.
    static void InitV3(std::shared_ptr<const SDKAuthInitparameter> param, SDKAuth::AuthCallBack callBack);
    // A channel init that stores no parameter.
    static void InitV3(Login::Platform platform, SDKAuth::AuthCallBack callBack, const Host::Any& extension);
    // The channel login, then the account authorization and the checks after it.
    static void LoginV3(Login::Platform platform, SDKAuth::AuthCallBack callBack, const Host::Any& extension,
                        bool queryCharacterWhenLogin);
    // The channel a successful channel login (or refresh) of `platform` goes on as: the
    // other-channel login's or the picker's last channel, the channel SDK's channel for Android
    // (whose init parameter it then shares); every other channel is itself.
    static Login::Platform MapLoginPlatform(Login::Platform platform);
    // Whether the account has characters at the gateway: AUTH_SUCCESS, AUTH_EMPTY_CHARACTER or
    // AUTH_UNKNOWN_ERROR, with the gateway's reply as data.
    static void CheckTheAccountHasCharacter(const std::string& accountID, SDKAuth::AuthCallBack callBack);
    // The real-name check of the road: on the domestic channel "internal" that asks for
    // certification, an account not certified yet gets the channel's real-name dialog and may go
    // on only when it answers AUTH_SUCCESS; any other login may go on at once. Returns whether
    // the dialog was opened.
    static bool CheckCertificationStatus(Login::Platform platform, std::function<void(bool allowed)> callBack);
    // The domestic channel's phone-binding rule after an authorization; true when it answered
    // (AUTH_ACCOUNT_UNBOUND_PHONE) and stopped the login.
    static bool InternalCheckPhoneBind(Login::Platform platform, Login::Platform specificPlatform,
                                       SDKAuth::AuthCallBack callBack, const std::string& message,
                                       const Host::Any& result);
    // The code checks of the phone and e-mail code logins: AUTH_SUCCESS when the request went
    // through (whatever the reply says), else AUTH_UNKNOWN_ERROR; the request's message and the
    // reply's text (none on a refused or failed request) are passed on.
    static void VerifyPhoneCode(const std::string& phone, const std::string& code, SDKAuth::AuthCallBack callBack);
    static void VerifyMailboxCode(const std::string& mailAddress, const std::string& code,
                                  SDKAuth::AuthCallBack callback);
    // The code requests behind SDKAuth's.
    static void RequestPhoneCode(const std::string& phone, SDKAuth::AuthCallBack callBack);
    static void GetMailboxCode(const std::string& mailAddress, SDKAuth::AuthCallBack callback);
    // Does nothing.
    static void GetAccountEmail();
    // Asks for the advertising and Firebase ids in the background; the two answer handlers are
    // made once per running host.
    static void SilentRequestLogDataAsync();
    // How often the anti-addiction wrapper runs the road before it gives up (3 at start).
    static int MaxAntiAddictionRoads();
    static void SetMaxAntiAddictionRoads(int runs);

    // Account authorization at the auth service.
    // The road's authorization of the channel's user and token; answers (success, message, the
    // reply's text) at a pump. A transport failure forgets the account record, so that the error
    // mapping reads 1 and not an earlier reply's code.
    static void PrivateAuthorize(Login::Platform platform, SDKAuth::AuthLoginCallBack callBack);
    // An authorization with the caller's values; nothing is stored.
    static void PublicAuthorize(const std::string& clientID, const std::string& user, const std::string& password,
                                const std::string& udid, Login::Platform platform, SDKAuth::AuthLoginCallBack callBack,
                                const std::optional<std::string>& scope = std::nullopt);
    // The authorization of a second identity for a binding; nothing is stored. Any blank field
    // answers (false, "param error", "") without a request; otherwise (whether the reply names an
    // account, "success" or "auth error", the reply's text) at a pump.
    static void BindAuthorize(const std::string& clientID, const std::string& user, const std::string& password,
                              const std::string& udid, Login::Platform platform, SDKAuth::AuthLoginCallBack callBack,
                              const std::optional<std::string>& scope = std::nullopt);
    // The channel's lower-case name (Phone's for OneClickLogin), ":" and its adapter's user id.
    static std::string GetUser(Login::Platform platform);
    // The adapter's token; for a guest whose token no adapter holds, the deployment's guest
    // default password.
    static std::string GetPassword(Login::Platform platform);
    // The deployment's guest default password; "" when it gives none. Never logged.
    static std::string GuestDefaultPassword();
    // Stores an authorize reply in both account records; true when an account token is held.
    static bool SetAuth2Info(Login::Platform platform, const std::string& content);
    // The end of an authorization on the domestic roads.
    static void HandleInnerAuthorizeResult(Login::Platform platform, bool success, const std::string& message,
                                           const Host::Any& result, SDKAuth::AuthCallBack callBack);
    // Whether the reply is a JSON object whose "error_code" is one of `codes`.
    static bool IsErrorCodeMatched(const std::string& response, const std::vector<SDKAuth::AuthV3CallbackCode>& codes);
    // Answers a failed login by the account record's error code (1 without a record).
    static void RespondsLoginError(Login::Platform platform, const std::string& message, const std::string& data,
                                   SDKAuth::AuthCallBack callBack);
    // The text of the value under `key`; "" without the map or the key.
    static std::string SafeGetString(const DictObject::Map* dict, const std::string& key);
    // The account's real-name and play-time status from the anti-addiction service: (success,
    // message, the reply's text) at a pump.
    static void GetRealNameInfo(SDKAuth::AuthLoginCallBack callBack);
    // Certifies the current account with the real name and ID-card number at the anti-addiction
    // service and stores the reply's play-time facts in the account record: (AUTH_SUCCESS,
    // "Success!", a new AntiAddictionInfo) at a pump, else AUTH_UNKNOWN_ERROR with the reason (an
    // "error_code" reply stores nothing; a member that does not convert keeps those before it).
    static void MakeCertification(const std::string& name, const std::string& idCard, SDKAuth::AuthCallBack callBack);
    // Account binding: a second identity, logged in through its channel and authorized at the
    // auth service, is linked to the account logged in, unless it has characters of its own. The
    // account, its tokens and its character stay; the second identity's token is not kept.
    // Initialises the channel with the extension first.
    static void BindAccount(Login::Platform platform, SDKAuth::AuthCallBack callback, const Host::Any& extension);
    // The binding of a channel already initialised with `param`.
    static void BindAccountV3(std::shared_ptr<const SDKAuthInitparameter> param, SDKAuth::AuthCallBack callback);
    // The binding's steps after the channel login: the identity the channel's adapter holds is
    // authorized, its characters checked and the link made.
    static void AuthorizeBindIdentity(Login::Platform platform, SDKAuth::AuthCallBack callback);
    // The automatic binding of a guest login with Google Play Games, tried once per installation
    // (after a failure too) while "AutoBindingWithGooglePlayGames" is on; its answer is only logged.
    static void CheckAutoBindingWithGooglePlayGames();
    // The automatic binding of a social account without characters to the device's guest account:
    // (AUTH_NOT_SUPPORT_ERROR, "Not config") while "AutoBinding" is off; else the guest is logged in
    // and the social identity bound to it (a failed guest login answers with its code).
    static void CheckAutoBindingAnonymous(Login::Platform platform, SDKAuth::AuthCallBack callBack);

    // The domestic login variants (see SDKAuth::LoginDomestic): the channel's silent refresh, then
    // the authorization; the full channel login, then the authorization.
    static void RefreshTokenV3Domestic(Login::Platform platform, SDKAuth::AuthCallBack callBack,
                                       const Host::Any& extension);
    static void LoginV3Domestic(Login::Platform platform, SDKAuth::AuthCallBack callBack);
    // The channel adapter's profile of its user: AUTH_UNKNOWN_ERROR for Error, else AUTH_SUCCESS.
    static void GetUserInfoWithThirdChannel(Login::Platform platform, SDKAuth::AuthCallBack callback,
                                            const Host::Any& extension);

    // The parameters stored per channel (empty until the first init).
    static std::map<Login::Platform, std::shared_ptr<const SDKAuthInitparameter>> mInitializeed();
    // The parameter stored for `platform`; null when there is none.
    static std::shared_ptr<const SDKAuthInitparameter> GetPlatformInitParameter(Login::Platform platform);
    // The channel of the last successful init; Unknown before one.
    static Login::Platform CurrentPlatform();

    // The scopes asked for at the account and character authorizations (sent joined with ",");
    // "auth", "pay", "message" at start.
    static std::vector<std::string> DefaultScope();
    static void SetDefaultScope(std::vector<std::string> scopes);
    // Game id ":" game version of the start-up arguments, and their client key; "" without them.
    static std::string ClientID();
    static std::string ClientKey();
    // Account and Password of the guest's init parameter; "" without one.
    static std::string AnonymousUserID();
    static std::string AnonymousPassword();
    // The account id of the client state.
    static std::string CurrentAccountID();
    // The channel the server is told of: the other-channel login's last channel for OtherChannel,
    // the picker's last one for AndroidGlobal (itself when it gives none or Unknown), the channel
    // SDK's channel for Android; every other channel is its own. Never throws.
    static Login::Platform GetLoginRealPlatform(Login::Platform platform);
    // On a domestic channel the Android channel's parameter, else the global channel's.
    static std::shared_ptr<const SDKAuthInitparameter> GetChannelPlatformInitParameter();

    // The logouts. Each forgets the client's login state (records, refresh token, last platform).
    // The full one also drops the account record and asks every channel to log out; the channel
    // one asks every channel; both answer (AUTH_SUCCESS, "success", "") at once, without waiting.
    static void LogOutV3(SDKAuth::AuthCallBack callBack);
    static void LogOutV3(SDKAuth::AuthCallBack callBack, const Host::Any& extension);
    // Asks only the current channel and passes its answer on (OK: AUTH_SUCCESS, else
    // AUTH_UNKNOWN_ERROR); another channel is not asked and the answer is (AUTH_SUCCESS, "success", "").
    static void LogOutV3(Login::Platform platform, SDKAuth::AuthCallBack callBack, const Host::Any& extension);
    // The full logout with the current channel asked first; always false.
    static bool LogOut(Login::Platform platform);
    // True for GooglePlusV3 and VK.
    static bool IsNeedLogOut(Login::Platform platform);

    // The refresh-token login (SDKAuth::RefreshTokenV3).
    static void RefreshTokenV3(Login::Platform platform, SDKAuth::AuthCallBack callBack, const Host::Any& extension);
    // The refresh-token request alone, refused without a request when the configuration disables
    // it, on a domestic channel, without a stored refresh token or when the token was stored by
    // another channel: (success, message, the reply text; none on a refusal or a failed request).
    static void VynRefreshToken(Login::Platform platform, SDKAuth::AuthLoginCallBack callBack);
    // The answer of an authorize reply that was stored (`stored`: an account token is held): on the
    // mainland edition only after the account's real-name information was fetched and stored.
    static void AnswerStored(bool stored, const std::string& message, const std::string& content,
                             const SDKAuth::AuthLoginCallBack& callBack);
};

}  // namespace Vyn
