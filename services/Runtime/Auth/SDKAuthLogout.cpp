// The login facade's ways out of a login, and the channel's init parameter (above the channel
// bridges).
#include "host/base/Format.h"
#include "services/Runtime/Auth/AntiAddictionManager.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Core/V3SDKManager.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;

// The null test lets the rest of a logout run when the host has no V3SDKManager; nothing is
// cleared through it then.
void LogOutClientState() {
    if (V3SDKManager* hub = V3SDKManager::Instance()) hub->Logout();
}

// Every registered channel is asked to log out; their answers are not waited for.
void LogOutEveryChannel() {
    // The null callback and empty extension mean that no channel result can reach the code that
    // started the logout.
    for (const Login::Platform platform : Login::Proxy::RegisteredPlatforms())
        SDKLogin::Logout(platform, nullptr, Host::Any{});
}

// A null callback is accepted: the revoked branch of the refresh-token login, for instance, logs
// out with nullptr and then gives its own answer.
void AnswerSuccess(const SDKAuth::AuthCallBack& callBack) {
    if (callBack) callBack(Code::AUTH_SUCCESS, "success", std::string());
}

}  // namespace

std::shared_ptr<const SDKAuthInitparameter> SDKAuthImplement::GetChannelPlatformInitParameter() {
    return GetPlatformInitParameter(VynSdk::IsDomesticChannel() ? Login::Platform::Android
                                                                : Login::Platform::AndroidGlobal);
}

// The only logout here that calls CloseAllRealms. The answer tells that the channel logouts were
// started, not that they succeeded.
void SDKAuthImplement::LogOutV3(SDKAuth::AuthCallBack callBack) {
    LogOutClientState();
    SDKAuth::ClearAuthResultInfo();
    RealmManager::CloseAllRealms();
    LogOutEveryChannel();
    AnswerSuccess(callBack);
}

// Lighter than the overload without an extension: the stored auth result and the open Realm
// databases are left alone, and the extension is not passed to the channels.
void SDKAuthImplement::LogOutV3(SDKAuth::AuthCallBack callBack, const Host::Any& /*extension*/) {
    LogOutClientState();
    LogOutEveryChannel();
    AnswerSuccess(callBack);
}

void SDKAuthImplement::LogOutV3(Login::Platform platform, SDKAuth::AuthCallBack callBack, const Host::Any& extension) {
    LogOutClientState();
    // The client state is already cleared at this point, so a mismatch still ends the local login.
    // With Line current and VK passed in, VK is not asked, yet the caller gets AUTH_SUCCESS.
    if (platform != CurrentPlatform()) {
        AnswerSuccess(callBack);
        return;
    }
    SDKLogin::Logout(
        platform,
        [callBack](Login::ResultCode code, const std::string& msg, const Host::Any& data) {
            // Whatever is not OK, a cancel included, becomes AUTH_UNKNOWN_ERROR; the channel's
            // message and data pass through unchanged, so the detail is found there.
            if (callBack) callBack(code == Login::ResultCode::OK ? Code::AUTH_SUCCESS : Code::AUTH_UNKNOWN_ERROR, msg, data);
        },
        extension);
}

bool SDKAuthImplement::LogOut(Login::Platform platform) {
    LogOutClientState();
    SDKAuth::ClearAuthResultInfo();
    if (platform == CurrentPlatform()) SDKLogin::Logout(platform, nullptr, Host::Any{});
    LogOutEveryChannel();
    // Of the logouts here, this one alone stops the anti-addiction check timer itself.
    if (AntiAddictionManager* manager = AntiAddictionManager::Instance()) manager->StopCheckTimer();
    return false;
}

bool SDKAuthImplement::IsNeedLogOut(Login::Platform platform) {
    return platform == Login::Platform::GooglePlusV3 || platform == Login::Platform::VK;
}

// The platform and the extension are ignored: callers get the full logout of every registered
// channel, whichever one they name.
void SDKAuth::LogOutV3(Login::Platform /*platform*/, AuthCallBack callBack, const Host::Any& /*extension*/) {
    SDKAuthImplement::LogOutV3(std::move(callBack));
}

void SDKAuth::LogOutV3(AuthCallBack callBack) {
    SDKAuthImplement::LogOutV3(std::move(callBack));
}

}  // namespace Vyn
