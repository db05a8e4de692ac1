// The login road after channel init: the refresh-token login, the channel login and its
// platform mapping, the account authorization's continuation (phone binding, real name,
// characters, automatic binding) and the anti-addiction wrapper (above the gateway client, the
// key-log uploader and the channel bridges).
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/AntiAddictionManager.h"
#include "services/Runtime/Auth/InternalSDK.h"
#include "services/Runtime/Auth/Login/AndroidLoginProxy.h"
#include "services/Runtime/Auth/Login/OtherChannelLogin.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/LoginKeyLog.h"
#include "services/Runtime/Auth/ReflectionUtils.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/SDKGateway.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;
using Login::Platform;
using Utils::UploadLogUtil;

struct RoadSettings {
    explicit RoadSettings(Host::EngineContext& /*engine*/) {}
    int maxAntiAddictionRoads = 3;
    // The warm-up's answer handlers, made at its first run.
    Foundation::GoogleAdvertisingIDResponse advertisingIdHandler;
    Foundation::FireBaseInstanceResponse firebaseIdHandler;
};
Host::EngineLocal<RoadSettings> g_settings;

bool IsCode(Code code, std::initializer_list<Code> codes) {
    for (const Code c : codes)
        if (code == c) return true;
    return false;
}

// The account's character check on, as the road continues after a successful authorization.
void AfterCharacterCheck(Platform platform, Platform mapped, const SDKAuth::AuthCallBack& callBack, Code code,
                         const std::string& message, const Host::Any& data) {
    LoginKeyLog::Batch(UploadLogUtil::SdkCheckTheAccountHasCharacterCb,
           Host::Format("LoginV3 PrivateAuthorize c:{0},m:{1},d:{2}", code, message, LoginAnswer::Text(data)), platform);
    const bool social = mapped == Platform::Facebook || mapped == Platform::GooglePlusV3 ||
                        mapped == Platform::GooglePlayGames;
    if (code != Code::AUTH_EMPTY_CHARACTER || !social) {
        callBack(code, message, data);
        return;
    }
    VynThreadMgr::RunInMainThread([mapped, callBack, code, message, data] {
        SDKAuthImplement::CheckAutoBindingAnonymous(
            mapped, [callBack, code, message, data](Code bound, const std::string& boundMessage, Host::Any boundData) {
                if (bound == Code::AUTH_NOT_SUPPORT_ERROR)
                    callBack(code, message, data);
                else
                    callBack(bound, boundMessage, std::move(boundData));
            });
    });
}

// The road after the account authorization of the mapped channel.
void AfterAuthorize(Platform platform, Platform mapped, const SDKAuth::AuthCallBack& callBack,
                    bool queryCharacterWhenLogin, bool success, const std::string& message, const Host::Any& result) {
    const std::string resultText = LoginAnswer::Text(result);
    LoginKeyLog::Batch(UploadLogUtil::SdkServerAuthorizeCallback,
           Host::Format("success: {0}, message: {1}, data: {2}", success ? "True" : "False", message,
                        LoginAnswer::ReplyForLog(resultText)),
           platform);
    if (!success) {
        SDKAuthImplement::RespondsLoginError(mapped, message, resultText, callBack);
        return;
    }
    if (SDKAuthImplement::InternalCheckPhoneBind(platform, mapped, callBack, message, result)) return;
    if (mapped == Platform::Anonymous) {
        callBack(Code::AUTH_SUCCESS, message, result);
        return;
    }
    SDKAuthImplement::CheckCertificationStatus(
        platform, [platform, mapped, callBack, queryCharacterWhenLogin, message, result](bool allowed) {
            if (!allowed) {
                callBack(Code::AUTH_CERTIFICATION_CHANGE_LOGIN_TYPE, "实名认证切换登录方式，需要重新登录", std::string());
                return;
            }
            if (!queryCharacterWhenLogin) {
                callBack(Code::AUTH_SUCCESS, message, result);
                return;
            }
            SDKAuthImplement::CheckTheAccountHasCharacter(
                SDKAuthImplement::CurrentAccountID(),
                [platform, mapped, callBack](Code code, const std::string& checked, Host::Any data) {
                    AfterCharacterCheck(platform, mapped, callBack, code, checked, data);
                });
        });
}

// One run of the anti-addiction wrapper; `run` counts from 1.
void LoginWithCheck(Platform platform, SDKAuth::AuthCallBack callBack, bool queryCharacterWhenLogin, int run) {
    const bool wanted =
        Host::TextUtil::ToLowerInvariant(
            SDKAuth::GetChannelCustomParams(ToParameterString(AuthParameterKey::CheckAntiAddiction)).value_or("")) ==
        "true";
    SDKAuth::LoginV3(
        platform,
        [platform, callBack, queryCharacterWhenLogin, run, wanted](Code code, const std::string& message,
                                                                   const Host::Any& data) {
            const bool loggedIn = IsCode(code, {Code::AUTH_SUCCESS, Code::AUTH_EMPTY_CHARACTER});
            if (!loggedIn) {
                LoginKeyLog::Batch(UploadLogUtil::SDKAuthInitAndLoginV3Callback,
                       Host::Format("LoginV3WithCheckAntiAddiction:LoginV3 code:{0} msg:{1}", code, message), platform);
                callBack(code, message, data);
                return;
            }
            if (!wanted || SDKAuthImplement::GetLoginRealPlatform(platform) == Platform::Anonymous) {
                callBack(code, message, data);
                return;
            }
            AntiAddictionManager* manager = AntiAddictionManager::Instance();
            if (!manager) {
                callBack(Code::AUTH_UNKNOWN_ERROR, "AddictionInfo null.Check if init and login succeed?", Host::Any{});
                return;
            }
            manager->CheckAuthedAntiAddiction([platform, callBack, queryCharacterWhenLogin, run](
                                                  bool requestSucceed, std::int32_t errorCode,
                                                  const std::string& errMsg, Host::Any object) {
                if (errorCode == Codes::CODE_SUCCEED && requestSucceed) {
                    callBack(Code::AUTH_SUCCESS, errMsg, std::move(object));
                } else if (errorCode == Codes::CODE_CANCELED) {
                    AntiAddictionManager* current = AntiAddictionManager::Instance();
                    if (current && current->ExitCallBack)
                        LoginAnswer::Safely([&] { current->ExitCallBack(Login::ResultCode::ExitGame, errMsg); });
                    else
                        callBack(Code::AUTH_UNKNOWN_ERROR, errMsg, std::move(object));
                } else if (run < SDKAuthImplement::MaxAntiAddictionRoads()) {
                    LoginWithCheck(platform, callBack, queryCharacterWhenLogin, run + 1);
                } else {
                    // The road has been run as often as allowed: the last check's refusal stands.
                    callBack(Code::AUTH_UNKNOWN_ERROR, errMsg, std::move(object));
                }
            });
        },
        queryCharacterWhenLogin);
}

}  // namespace

int SDKAuthImplement::MaxAntiAddictionRoads() {
    const RoadSettings* settings = g_settings.Get();
    return settings ? settings->maxAntiAddictionRoads : 3;
}

void SDKAuthImplement::SetMaxAntiAddictionRoads(int runs) {
    if (RoadSettings* settings = g_settings.Get()) settings->maxAntiAddictionRoads = std::max(1, runs);
}

void SDKAuth::LoginV3WithCheckAntiAddiction(Platform platform, AuthCallBack callBack, bool queryCharacterWhenLogin) {
    LoginWithCheck(platform, LoginAnswer::Guarded(std::move(callBack)), queryCharacterWhenLogin, 1);
}

void SDKAuth::LoginV3(Platform platform, AuthCallBack callBack, bool queryCharacterWhenLogin) {
    const AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    const Host::Any extension = SDKAuthImplement::Extension();
    SDKAuthImplement::RefreshTokenV3(
        platform,
        [platform, answer, extension, queryCharacterWhenLogin](AuthV3CallbackCode code, const std::string& message,
                                                               const Host::Any& data) {
            if (code == AuthV3CallbackCode::AUTH_SUCCESS) {
                LoginKeyLog::Batch(UploadLogUtil::CpInitAndLoginCallback,
                       Host::Format("LoginV3 RefreshTokenV3Cb success code: {0}, message: {1}", code, message), platform);
                answer(code, message, data);
                return;
            }
            if (code == AuthV3CallbackCode::AUTH_PHONE_LOGIN_PASSWORD_INVALID && platform == Platform::Phone) {
                LoginKeyLog::Batch(UploadLogUtil::CpInitAndLoginCallback,
                       Host::Format("LoginV3 RefreshTokenV3Cb failed code: {0}, message: {1}, data: {2}", code, message,
                                    LoginAnswer::Text(data)),
                       platform);
                answer(code, message, data);
                return;
            }
            SDKAuthImplement::LoginV3(platform, answer, extension, queryCharacterWhenLogin);
        },
        extension);
}

void SDKAuth::LoginV3(Platform platform, AuthCallBack callBack, const Host::Any& extension) {
    SDKAuthImplement::LoginV3(platform, LoginAnswer::Guarded(std::move(callBack)), extension, true);
}

Platform SDKAuthImplement::MapLoginPlatform(Platform platform) {
    switch (platform) {
        case Platform::OtherChannel: {
            const Platform last = OtherChannelLogin::GetLastLoginPlatform();
            return last == Platform::Unknown ? platform : last;
        }
        case Platform::AndroidGlobal: {
            const Host::Any answer = Utils::ReflectionUtils::GetInstance().ExecuteReflection(
                Login::Proxy::P(platform), "Vyn.AndroidGlobalLogin", "GetLastLoginPlatform");
            const auto* picked = Host::As<Platform>(answer);
            return !picked || *picked == Platform::Unknown ? platform : *picked;
        }
        case Platform::Android: {
            const Platform channel = VynSdk::GetPlatformFromCcn(platform);
            const Platform ccn = CurrentCcnPlatform();
            if (channel != ccn)
                if (auto parameter = GetPlatformInitParameter(ccn)) StoreInitParameter(channel, std::move(parameter));
            return channel;
        }
        default: return platform;
    }
}

void SDKAuthImplement::LoginV3(Platform platform, SDKAuth::AuthCallBack callBack, const Host::Any& extension,
                               bool queryCharacterWhenLogin) {
    LoginKeyLog::Batch(UploadLogUtil::SdkLogin, "LoginV3 " + LoginAnswer::Text(extension), platform);
    SDKLogin::Login(
        platform,
        [platform, callBack, queryCharacterWhenLogin](Login::ResultCode code, const std::string& msg,
                                                      const Host::Any& data) {
            const std::string dataText = LoginAnswer::Text(data);
            LoginKeyLog::Batch(UploadLogUtil::SdkLoginCallback,
                   Host::Format("code={0},message={1}, data: {2}", code, msg, LoginAnswer::ReplyForLog(dataText)),
                   platform);
            if (code == Login::ResultCode::Cancel) {
                callBack(Code::AUTH_USER_CANCEL, msg, data);
                return;
            }
            if (code == Login::ResultCode::OK) {
                SetCurrentPlatform(platform);
                SetCurrentCcnPlatform(platform);
                const Platform mapped = MapLoginPlatform(platform);
                PrivateAuthorize(mapped, [platform, mapped, callBack, queryCharacterWhenLogin](
                                             bool success, const std::string& message, Host::Any result) {
                    AfterAuthorize(platform, mapped, callBack, queryCharacterWhenLogin, success, message, result);
                });
                return;
            }
            if (msg == "user canceled") {
                callBack(Code::AUTH_USER_CANCEL, msg, data);
            } else if (platform == Platform::Anonymous) {
                SDKAuth::SetAuthAccountInfo(dataText);
                RespondsLoginError(platform, msg, dataText, callBack);
            } else if (IsErrorCodeMatched(dataText, {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH})) {
                callBack(Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH, msg, data);
            } else if (IsErrorCodeMatched(dataText, {Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST})) {
                callBack(Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST, msg, data);
            } else {
                callBack(Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, msg, data);
            }
        },
        false, LoginAnswer::Text(Extension()));
}

void SDKAuthImplement::CheckTheAccountHasCharacter(const std::string& accountID, SDKAuth::AuthCallBack callBack) {
    SDKGateway::CharacterList(
        accountID,
        [callBack](bool success, const std::string& message, const Host::Any& data) {
            Code code = Code::AUTH_UNKNOWN_ERROR;
            std::string text;
            if (!success) {
                text = "Character list fail! message=" + message;
            } else {
                try {
                    std::string error;
                    const auto reply = ReplyValues::Parse(LoginAnswer::Text(data), error);
                    if (!reply || !reply->is_object() || !reply->contains("characters")) {
                        text = "Get Character list error! message=" + message;
                    } else if (const auto& characters = (*reply)["characters"];
                               characters.is_array() && !characters.empty()) {
                        code = Code::AUTH_SUCCESS;
                        text = "Has character! message=" + message;
                    } else {
                        code = Code::AUTH_EMPTY_CHARACTER;
                        text = "Character list is empty! message=" + message;
                    }
                } catch (...) {
                    code = Code::AUTH_UNKNOWN_ERROR;
                    text = "CheckTheAccountHasCharacter json error! message=" + message;
                }
            }
            LoginKeyLog::Batch(UploadLogUtil::SdkCheckTheAccountHasCharacterCb, text, Platform::Unknown);
            if (callBack) callBack(code, text, data);
        },
        "");
}

void SDKAuthImplement::HandleInnerAuthorizeResult(Platform platform, bool success, const std::string& message,
                                                  const Host::Any& result, SDKAuth::AuthCallBack callBack) {
    if (!success) {
        RespondsLoginError(platform, message, LoginAnswer::Text(result), std::move(callBack));
        return;
    }
    if (platform == Platform::Anonymous) {
        if (callBack) callBack(Code::AUTH_SUCCESS, message, result);
        return;
    }
    CheckTheAccountHasCharacter(CurrentAccountID(), std::move(callBack));
}

bool SDKAuthImplement::CheckCertificationStatus(Platform /*platform*/, std::function<void(bool allowed)> callBack) {
    const bool domesticCheck = CurrentPlatform() == Platform::Android &&
                               VynSdk::GetChannelClassName() == AndroidLoginProxy::kInternalChannel &&
                               AndroidLoginProxy::IsNeedCertification() &&
                               SDKAuth::GetCertificationInfo().Status != CertifiedStatus::Certified;
    if (!domesticCheck) {
        if (callBack) callBack(true);
        return false;
    }
    InternalSDK::RealName([callBack](Code code, const std::string& msg, const Host::Any& data) {
        CredentialText::Log(Host::Format("Finish callback android real name.code={0} msg={1} data={2}",
                                         static_cast<int>(code), msg, LoginAnswer::Text(data)));
        if (callBack) callBack(code == Code::AUTH_SUCCESS);
    });
    return true;
}

bool SDKAuthImplement::InternalCheckPhoneBind(Platform platform, Platform specificPlatform,
                                              SDKAuth::AuthCallBack callBack, const std::string& message,
                                              const Host::Any& result) {
    V3SDKManager* hub = V3SDKManager::Instance();
    const bool unbound = hub && !hub->AuthResultInfo().IsBindPhone;
    if (platform != Platform::Android ||
        (specificPlatform != Platform::OpenWeixin && specificPlatform != Platform::Anonymous) || !unbound ||
        !AndroidLoginProxy::IsNeedCheckPhone())
        return false;
    SDKLogin::Logout(Platform::Android, nullptr);
    if (callBack) callBack(Code::AUTH_ACCOUNT_UNBOUND_PHONE, message, result);
    return true;
}

void SDKAuthImplement::SilentRequestLogDataAsync() {
    RoadSettings* settings = g_settings.Get();
    if (!settings) return;
    // The identity keeps the ids it receives; the handlers only take the answers.
    if (!settings->advertisingIdHandler) settings->advertisingIdHandler = [](const std::string&) {};
    if (!settings->firebaseIdHandler) settings->firebaseIdHandler = [](const std::string&) {};
    Foundation::RequestGoogleAdvertisingIDAsync(settings->advertisingIdHandler);
    Foundation::RequestFireBaseInstanceIDAsync(settings->firebaseIdHandler);
}

}  // namespace Vyn
