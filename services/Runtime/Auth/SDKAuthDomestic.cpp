// The login facade's domestic login variants (the channel's silent refresh before a full channel
// login, the Huawei guest binding) and the questions the game asks a login channel: the last
// channel and its user's profile, the carrier one-click page and device queries, WeChat.
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/InternalSDK.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/ReflectionUtils.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/V3SDKManager.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;
using CredentialText::Log;
using Login::Platform;
using Login::ResultCode;

constexpr const char* kNoOneClick = "NONE one click login platform registered.";

// A method of the one-click adapter, by name; none without it.
Host::Any OneClick(std::string_view method, const std::vector<Host::Any>& args = {}) {
    return Utils::ReflectionUtils::GetInstance().ExecuteReflection(Login::Proxy::P(Platform::OneClickLogin),
                                                                   "Vyn.OneClickLogin", method, args);
}

template <typename T>
T AnswerOr(const Host::Any& answer, T fallback) {
    const auto* value = Host::As<T>(answer);
    return value ? *value : fallback;
}

// The channel's authorization after a successful channel refresh or login.
void Authorize(Platform platform, const SDKAuth::AuthCallBack& callBack) {
    SDKAuthImplement::PrivateAuthorize(
        platform, [platform, callBack](bool success, const std::string& message, Host::Any result) {
            SDKAuthImplement::HandleInnerAuthorizeResult(platform, success, message, result, callBack);
        });
}

}  // namespace

void SDKAuth::LoginDomestic(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack) {
    const AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    const Platform platform = param ? param->Platform : Platform::Unknown;
    Log(Host::Format("Auth platform:{0} LoginDomestic", platform));
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub || !hub->isInit) {
        Log(Host::Format("Auth platform:{0} Fail LoginDomestic,None init?", platform));
        answer(Code::AUTH_UNKNOWN_ERROR, "Fail LoginDomestic,None init?", Host::Any{});
        return;
    }
    SDKAuthImplement::InitV3(param, [param, platform, answer](Code code, const std::string& message, Host::Any data) {
        if (code != Code::AUTH_SUCCESS) {
            Log(Host::Format("Auth platform:{0} LoginDomestic...InitV3 failed, code:{1}, message:{2}", platform, code,
                             message));
            answer(code, message, std::move(data));
            return;
        }
        Log(Host::Format("Auth platform:{0} LoginDomestic...InitV3 success, start LoginV3Domestic", platform));
        LoginV3Domestic(
            platform, [param, platform, answer](Code loggedIn, const std::string& loginMessage, Host::Any loginData) {
                Log(Host::Format("Auth platform:{0} LoginV3Domestic...code: {1}, message: {2}, data: {3}", platform,
                                 loggedIn, loginMessage, LoginAnswer::ReplyForLog(LoginAnswer::Text(loginData))));
                if (loggedIn == Code::AUTH_EMPTY_CHARACTER && platform == Platform::HuaweiHms) {
                    BindAnonymousAccount(param, answer);
                    return;
                }
                answer(loggedIn, loginMessage, std::move(loginData));
            });
    });
}

void SDKAuth::LoginV3Domestic(Platform platform, AuthCallBack callBack) {
    const AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    Log(Host::Format("Auth platform:{0} LoginV3Domestic", platform));
    SDKAuthImplement::RefreshTokenV3Domestic(
        platform,
        [platform, answer](Code code, const std::string& message, Host::Any data) {
            if (code == Code::AUTH_SUCCESS) {
                Log(Host::Format("Auth platform:{0} RefreshTokenV3Domestic success", platform));
                answer(Code::AUTH_SUCCESS, message, std::move(data));
                return;
            }
            if (code == Code::AUTH_PHONE_LOGIN_PASSWORD_INVALID && platform == Platform::Phone) {
                answer(code, message, std::move(data));
                return;
            }
            Log(Host::Format("Auth platform:{0} RefreshTokenV3 failed, start AuthImplement LoginV3", platform));
            SDKAuthImplement::LoginV3Domestic(platform, answer);
        },
        SDKAuthImplement::Extension());
}

void SDKAuthImplement::RefreshTokenV3Domestic(Platform platform, SDKAuth::AuthCallBack callBack,
                                              const Host::Any& extension) {
    Log(Host::Format("Auth platform:{0} RefreshTokenV3", platform));
    SDKLogin::RefreshAccessToken(
        platform,
        [platform, callBack](ResultCode code, const std::string& message, const Host::Any& data) {
            const std::string dataText = LoginAnswer::ReplyForLog(LoginAnswer::Text(data));
            if (code == ResultCode::Cancel) {
                Log(Host::Format("Auth platform:{0} RefreshTokenV3 canceled, code:{1}, message:{2}, data:{3}", platform,
                                 code, message, dataText));
                if (callBack) callBack(Code::AUTH_USER_CANCEL, message, data);
                return;
            }
            if (code == ResultCode::OK) {
                Log(Host::Format("Auth platform:{0} RefreshTokenV3 Success, start PrivateAuthorize", platform));
                Authorize(platform, callBack);
                return;
            }
            Log(Host::Format("Auth platform:{0} RefreshTokenV3 failed, code:{1}, message:{2}, data:{3}", platform, code,
                             message, dataText));
            if (callBack)
                callBack(message == "user canceled" ? Code::AUTH_USER_CANCEL : Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR,
                         message, data);
        },
        false, extension);
}

void SDKAuthImplement::LoginV3Domestic(Platform platform, SDKAuth::AuthCallBack callBack) {
    Log(Host::Format("Auth Platform:{0} LoginV3Domestic", platform));
    SDKLogin::Login(
        platform,
        [platform, callBack](ResultCode code, const std::string& message, const Host::Any& data) {
            if (code == ResultCode::Cancel) {
                Log(Host::Format("Auth Platform:{0} LoginV3Domestic canceled, code:{1}, msg:{2}", platform, code,
                                 message));
                if (callBack) callBack(Code::AUTH_USER_CANCEL, message, data);
                return;
            }
            if (code == ResultCode::OK) {
                SetCurrentPlatform(platform);
                Log(Host::Format("Auth Platform:{0} LoginV3Domestic success, start PrivateAuthorize", platform));
                Authorize(platform, callBack);
                return;
            }
            Log(Host::Format("Auth Platform:{0} LoginV3Domestic failed, code:{1}, msg:{2}", platform, code, message));
            if (message == "user canceled") {
                if (callBack) callBack(Code::AUTH_USER_CANCEL, message, data);
            } else if (platform == Platform::Anonymous) {
                const std::string text = LoginAnswer::Text(data);
                SDKAuth::SetAuthAccountInfo(text);
                RespondsLoginError(platform, message, text, callBack);
            } else if (callBack) {
                callBack(Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, message, data);
            }
        },
        false, LoginAnswer::Text(Extension()));
}

Platform SDKAuth::GetChannelLoginPlatform() {
    try {
        if (VynSdk::IsDomesticChannel()) {
            const std::string channel = VynSdk::GetChannelClassName();
            if (channel == "internal") {
                const std::string cached = InternalSDK::GetInternalCacheLoginType();
                for (const Platform platform : Login::kPlatforms)
                    if (Host::ToString(platform) == cached) return platform;
                return Platform::Unknown;
            }
            if (channel == "huawei") return Platform::HuaweiHms;
            if (channel == "mi") return Platform::XiaoMi;
            if (channel == "oppo") return Platform::Oppo;
            if (channel == "jiuyou") return Platform::NineGame;
            return Platform::Unknown;
        }
        const Host::Any answer = Utils::ReflectionUtils::GetInstance().ExecuteReflection(
            Login::Proxy::P(Platform::AndroidGlobal), "Vyn.AndroidGlobalLogin", "GetLastLoginPlatform");
        const Platform picked = AnswerOr(answer, Platform::Unknown);
        Log(Host::Format("Get channel login platform from AndroidGlobalLogin.{0}", picked));
        return picked;
    } catch (...) {
        Log("Exception get channel login platform.e=" + Host::CaughtException::Current().message);
        return Platform::Unknown;
    }
}

void SDKAuth::GetChannelUserInfo(AuthCallBack callback, const Host::Any& extension) {
    const Platform platform = GetChannelLoginPlatform();
    Log(Host::Format("To get latest login channel user info.{0}", platform));
    GetChannelUserInfo(platform, std::move(callback), extension);
}

void SDKAuth::GetChannelUserInfo(Platform platform, AuthCallBack callback, const Host::Any& extension) {
    SDKAuthImplement::GetUserInfoWithThirdChannel(platform, LoginAnswer::Guarded(std::move(callback)), extension);
}

void SDKAuthImplement::GetUserInfoWithThirdChannel(Platform platform, SDKAuth::AuthCallBack callback,
                                                   const Host::Any& extension) {
    SDKLogin::GetUserInfoWithThirdChannel(
        platform,
        [callback](ResultCode code, const std::string& message, const Host::Any& data) {
            if (callback)
                callback(code == ResultCode::Error ? Code::AUTH_UNKNOWN_ERROR : Code::AUTH_SUCCESS, message, data);
        },
        extension);
}

void SDKAuth::VerifySelfNumberToken(std::int32_t timeout, SDKLogin::LoginCallBack cb) {
    if (!Login::Proxy::P(Platform::OneClickLogin)) {
        if (cb) cb(ResultCode::Error, kNoOneClick, Host::Any{});
        return;
    }
    OneClick("VerifySelfNumberToken", {timeout, std::move(cb)});
}

void SDKAuth::HideLoginLoading() {
    OneClick("HideLoginLoading");
}

void SDKAuth::CancelLogin(bool anim, SDKLogin::LoginCallBack cb) {
    if (!Login::Proxy::P(Platform::OneClickLogin)) {
        if (cb) cb(ResultCode::Error, kNoOneClick, Host::Any{});
        return;
    }
    OneClick("CancelLogin", {anim, std::move(cb)});
}

bool SDKAuth::IsInsertedSimCard() {
    return AnswerOr(OneClick("IsInsertedSimCard"), false);
}

std::optional<std::string> SDKAuth::GetCurrentCarrierName() {
    const Host::Any answer = OneClick("GetCurrentCarrierName");
    if (const auto* text = Host::As<std::string>(answer)) return *text;
    return std::nullopt;
}

std::optional<std::string> SDKAuth::GetCurrentMobileNetworkName() {
    const Host::Any answer = OneClick("GetCurrentMobileNetworkName");
    if (const auto* text = Host::As<std::string>(answer)) return *text;
    return std::nullopt;
}

bool SDKAuth::IsDeviceCellularDataEnable() {
    return AnswerOr(OneClick("IsDeviceCellularDataEnable"), false);
}

bool SDKAuth::IsWechatAppInstalled() {
    try {
        const Host::Any answer = Utils::ReflectionUtils::GetInstance().ExecuteReflection(
            Login::Proxy::P(Platform::OpenWeixin), "Vyn.WechatLoginProxy", "IsWechatAppInstalled");
        return AnswerOr(answer, false);
    } catch (...) {
        Log("Exception check IsWechatAppInstalled.e=" + Host::CaughtException::Current().message);
        return false;
    }
}

}  // namespace Vyn
