// Vyn::SDKAuthImplement: the login state behind the login facade: the init parameters it keeps per
// channel, the channel of the last successful init, the scopes asked for, the start-up arguments'
// client id and key, the guest's account, and the channel the server is told of. Per running host;
// main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"

namespace Vyn {

class SDKAuthImplement {
public:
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
};

}  // namespace Vyn
