// The login facade's public entries: the channel init, the init-and-login entry with its call
// guard (shared with the account switch), the entry answering the account record, the automatic
// and the unified login (above the key-log uploader and the channel bridges).
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/IAuthCallBack.h"
#include "services/Runtime/Auth/IAuthLoginCallback.h"
#include "services/Runtime/Auth/Login/AMLoginProxy.h"
#include "services/Runtime/Auth/Login/AndroidGlobalLogin.h"
#include "services/Runtime/Auth/Login/AndroidLoginProxy.h"
#include "services/Runtime/Auth/Login/CodeLogin.h"
#include "services/Runtime/Auth/Login/FBLoginProxy.h"
#include "services/Runtime/Auth/Login/GooglePlayGamesLogin.h"
#include "services/Runtime/Auth/Login/HmsLoginProxy.h"
#include "services/Runtime/Auth/Login/LineLoginProxy.h"
#include "services/Runtime/Auth/Login/MireloLogin.h"
#include "services/Runtime/Auth/Login/OneClickLogin.h"
#include "services/Runtime/Auth/Login/OtherChannelLogin.h"
#include "services/Runtime/Auth/Login/SDKAuthGoogle.h"
#include "services/Runtime/Auth/Login/TwitterLogin.h"
#include "services/Runtime/Auth/Login/VKLogin.h"
#include "services/Runtime/Auth/Login/WechatLoginProxy.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/LoginKeyLog.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/Sqlite/SdkUserTable.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;
using Login::Platform;
using Utils::UploadLogUtil;
using Parameter = std::shared_ptr<const SDKAuthInitparameter>;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// A value of the Android channel's arguments as JSON.
nlohmann::json JsonOf(const Host::Any& value) {
    if (const auto* text = Host::As<std::string>(value)) return *text;
    if (const auto* text = Host::As<const char*>(value)) return *text ? std::string(*text) : std::string();
    if (const auto* flag = Host::As<bool>(value)) return *flag;
    if (const auto* number = Host::As<int>(value)) return *number;
    if (const auto* number = Host::As<std::int64_t>(value)) return *number;
    if (const auto* number = Host::As<double>(value)) return *number;
    if (const auto* json = Host::As<nlohmann::json>(value)) return *json;
    if (const auto* map = Host::As<std::map<std::string, Host::Any>>(value)) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, item] : *map) object[key] = JsonOf(item);
        return object;
    }
    return nullptr;
}

// The text of an argument; "" when absent or not a text.
std::string ArgText(const SDKAuthInitparameter& param, const char* key) {
    if (!param.Args) return {};
    const auto it = param.Args->find(key);
    if (it == param.Args->end()) return {};
    if (const auto* text = Host::As<std::string>(it->second)) return *text;
    if (const auto* json = Host::As<nlohmann::json>(it->second); json && json->is_string()) return *json;
    return {};
}

// The text of an extension object; "" for none or another kind.
std::string ExtensionText(const Host::Any& extension) {
    return LoginAnswer::Text(extension);
}

// What the channel is handed as its extension by a parameter.
std::string ExtensionOf(const SDKAuthInitparameter& param) {
    switch (param.Platform) {
        case Platform::Facebook: return param.Permissions.value_or("");
        case Platform::Android: {
            nlohmann::json args = nlohmann::json::object();
            if (param.Args)
                for (const auto& [key, value] : *param.Args) args[key] = JsonOf(value);
            return args.dump();
        }
        default: return Host::TextUtil::IsNullOrWhiteSpace(param.AppKey.value_or("")) ? std::string() : *param.AppKey;
    }
}

// The Android channel's parameter turned into the phone or guest parameter its "login_type" names.
Parameter ConvertAndroid(const Parameter& param) {
    if (param->Platform != Platform::Android || !param->Args || !param->Args->count("login_type")) return param;
    const std::string type = ArgText(*param, "login_type");
    auto converted = std::make_shared<SDKAuthInitparameter>(*param);
    if (type == Host::ToString(Platform::Phone)) {
        converted->Platform = Platform::Phone;
        converted->Phone = ArgText(*param, "phone_number");
        converted->Code = ArgText(*param, "verification_code");
    } else if (type == Host::ToString(Platform::Anonymous)) {
        converted->Platform = Platform::Anonymous;
        converted->Account = ArgText(*param, "account");
        converted->Password = ArgText(*param, "password");
    } else {
        return param;
    }
    return converted;
}

// The entry of both InitAndLoginV3 and SwitchAccountV3; `switching` tells them apart.
void InitAndLogin(Parameter param, SDKAuth::AuthCallBack callBack, bool queryCharacterWhenLogin, bool switching) {
    const SDKAuth::AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    if (!param) {
        CredentialText::LogError("InitAndLoginV3 without a parameter");
        answer(Code::AUTH_UNKNOWN_ERROR, "Missing parameter : param", Host::Any{});
        return;
    }
    const Platform platform = param->Platform;
    const char* entryAction = switching ? UploadLogUtil::SdkSwitchAccount : UploadLogUtil::SDKAuthInitAndLoginV3;
    SDKAuth::SetIsSwitchAccount(switching);
    if (switching) {
        LoginKeyLog::Batch(UploadLogUtil::SdkSwitchAccount, param->ToString(), platform);
        LoginKeyLog::Single(UploadLogUtil::SdkSwitchAccount, "SwitchAccountV3",
                  Host::Format("queryCharacterWhenLogin={0} param={1}", TrueFalse(queryCharacterWhenLogin),
                               param->ToString()),
                  platform);
    } else {
        LoginKeyLog::Batch(UploadLogUtil::SDKAuthInitAndLoginV3, "InitAndLoginV3 " + param->ToString(), platform);
    }
    if (Utils::CommonUtil::IsApiInvokedTooQuick("InitAndLoginV3_" + Host::ToString(platform), 300)) {
        answer(Code::AUTH_UNKNOWN_ERROR, Utils::GlobalUtil::sApiRequestInProgress, Host::Any{});
        LoginKeyLog::Single(UploadLogUtil::SdkLoginCallFrequently, "AUTH_UNKNOWN_ERROR", Utils::GlobalUtil::sApiRequestInProgress,
                  platform);
        if (!switching)
            LoginKeyLog::Batch(UploadLogUtil::SDKAuthInitAndLoginV3, "Init and login v3 call frequently.Try again with some delay.",
                   platform);
        return;
    }
    param = ConvertAndroid(param);
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub || !hub->isInit) {
        const char* text = "Fail InitAndLoginV3,None init?";
        answer(Code::AUTH_UNKNOWN_ERROR, text, Host::Any{});
        if (!switching) LoginKeyLog::Single(UploadLogUtil::CpInitAndLoginCallback, "AUTH_UNKNOWN_ERROR", text, param->Platform);
        LoginKeyLog::Batch(entryAction, text, param->Platform);
        return;
    }
    if (!switching)
        LoginKeyLog::Single(UploadLogUtil::CpInitAndLogin, "InitAndLoginV3",
                  Host::Format("InitAndLoginV3 before call init.queryCharacterWhenLogin={0} param={1}",
                               TrueFalse(queryCharacterWhenLogin), param->ToString()),
                  param->Platform);
    const Platform loginPlatform = param->Platform;
    SDKAuthImplement::InitV3(param, [answer, loginPlatform, queryCharacterWhenLogin, switching](
                                        Code code, const std::string& message, const Host::Any& data) {
        try {
            const std::string text =
                Host::Format("Code: {0}, message: {1}, data: {2}", code, message, LoginAnswer::Text(data));
            if (switching)
                LoginKeyLog::Batch(UploadLogUtil::SdkLoginInitCallback, "initCb " + text, loginPlatform);
            LoginKeyLog::Single(UploadLogUtil::SdkLoginInitCallback, Host::ToString(code), text, loginPlatform);
            if (code == Code::AUTH_SUCCESS) {
                SDKAuth::LoginV3WithCheckAntiAddiction(loginPlatform, answer, queryCharacterWhenLogin);
                return;
            }
            if (!switching)
                LoginKeyLog::Batch(UploadLogUtil::SDKAuthInitAndLoginV3Callback,
                       Host::Format("InitAndLoginV3...InitV3 failed, code:{0}, message:{1}", code, message),
                       loginPlatform);
            answer(code, message, data);
        } catch (...) {
            const std::string error = Host::CaughtException::Current().message;
            LoginKeyLog::Batch(UploadLogUtil::SDKAuthInitAndLoginV3Callback,
                   Host::Format("InitAndLoginV3...InitV3 exception, code:{0}, message:{1}", code, error), loginPlatform);
            answer(Code::AUTH_UNKNOWN_ERROR, "exception:" + error, Host::Any{});
        }
    });
}

// The account record the interface entry hands on, or why not.
void AnswerAccount(SDKAuth::IAuthLoginCallback& callBack, Code code, const std::string& message, const Host::Any& data) {
    if (code != Code::AUTH_SUCCESS) {
        callBack.OnFail(code, message);
        return;
    }
    const auto* text = Host::As<std::string>(data);
    if (!text || Host::TextUtil::IsNullOrWhiteSpace(*text)) {
        callBack.OnFail(Code::AUTH_UNKNOWN_ERROR, "account login callback data is null");
        return;
    }
    std::string error;
    const auto reply = ReplyValues::Parse(*text, error);
    if (!reply || !reply->is_object() || reply->empty()) {
        callBack.OnFail(Code::AUTH_UNKNOWN_ERROR, "account login callback data is not a json string, data = " +
                                                      CredentialText::Redact(*text));
        return;
    }
    if (reply->contains("error_code")) {
        const auto& errorMessage = (*reply)["error_msg"];
        callBack.OnFail(Code::AUTH_UNKNOWN_ERROR, errorMessage.is_string() ? errorMessage.get<std::string>() : "");
        return;
    }
    auto model = Model::AccountLoginModel::FromJson(*text);
    if (!model) throw std::invalid_argument("a member of the account reply is of the wrong kind");
    callBack.OnSuccess(*model);
}

}  // namespace

void SDKAuth::InitV3(Platform platform, AuthCallBack callBack, const std::string& /*clientID*/,
                     const std::string& /*clientKey*/, const Host::Any& extension, const std::optional<std::string>& user,
                     const std::optional<std::string>& password, const std::optional<std::string>& udid) {
    const AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    const auto blank = [](const std::optional<std::string>& text) {
        return !text || Host::TextUtil::IsNullOrWhiteSpace(*text);
    };
    if (blank(udid)) {
        answer(AuthV3CallbackCode::AUTH_MISSING_PARAMTERS, "Missing parameter : udid", Host::Any{});
        return;
    }
    SDKAuthImplement::SetUdid(*udid);
    if (platform == Platform::Anonymous && blank(user)) {
        answer(AuthV3CallbackCode::AUTH_MISSING_PARAMTERS, "Missing parameter : user", Host::Any{});
        return;
    }
    if (platform == Platform::Anonymous && blank(password)) {
        answer(AuthV3CallbackCode::AUTH_MISSING_PARAMTERS, "Missing parameter : password", Host::Any{});
        return;
    }
    SDKAuthImplement::SetExtension(extension);
    auto param = std::make_shared<SDKAuthInitparameter>(udid);
    if (platform == Platform::Facebook) param->Permissions = ExtensionText(extension);
    if (platform == Platform::GooglePlusV3) param->AppKey = ExtensionText(extension);
    if (platform == Platform::Anonymous) {
        param->Account = user;
        param->Password = password;
    }
    param->Platform = platform;
    SDKAuthImplement::InitV3(std::move(param), answer);
}

void SDKAuth::InitV3(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack) {
    SDKAuthImplement::InitV3(std::move(param), LoginAnswer::Guarded(std::move(callBack)));
}

void SDKAuthImplement::LoadChannelAdapter(Platform platform) {
    switch (platform) {
        case Platform::Facebook: FBLoginProxy::BootstrapInit(); break;
        case Platform::GooglePlusV3: SDKAuthGoogle::BootstrapInit(); break;
        case Platform::GooglePlayGames: GooglePlayGamesLogin::BootstrapInit(); break;
        case Platform::Twitter: TwitterLogin::BootstrapInit(); break;
        case Platform::VK: VKLogin::BootstrapInit(); break;
        case Platform::Email: MailboxLoginProxy::BootstrapInit(); break;
        case Platform::Phone: PhoneLoginProxy::BootstrapInit(); break;
        case Platform::HuaweiHms: HmsLoginProxy::BootstrapInit(); break;
        case Platform::Line: LineLoginProxy::BootstrapInit(); break;
        case Platform::Mirelo: MireloLogin::BootstrapInit(); break;
        case Platform::AndroidGlobal: AndroidGlobalLogin::BootstrapInit(); break;
        case Platform::OtherChannel: OtherChannelLogin::BootstrapInit(); break;
        case Platform::Android: AndroidLoginProxy::BootstrapInit(); break;
        case Platform::OneClickLogin: OneClickLogin::BootstrapInit(); break;
        case Platform::OpenWeixin: WechatLoginProxy::BootstrapInit(); break;
        default: break;
    }
}

void SDKAuthImplement::InitV3(std::shared_ptr<const SDKAuthInitparameter> param, SDKAuth::AuthCallBack callBack) {
    AMLoginProxy::Load();
    if (param) LoadChannelAdapter(param->Platform);
    if (!param) {
        CredentialText::LogError("InitV3 without a parameter");
        if (callBack) callBack(Code::AUTH_UNKNOWN_ERROR, "Missing parameter : param", Host::Any{});
        return;
    }
    const Platform platform = param->Platform;
    LoginKeyLog::Batch(UploadLogUtil::SdkLoginInit, param->ToString(), platform);
    if (platform == Platform::Phone && Host::TextUtil::IsNullOrWhiteSpace(param->Phone) &&
        !PhoneLoginProxy::CheckPassWordIsSaved()) {
        if (callBack)
            callBack(Code::AUTH_PHONE_LOGIN_NONE_CACHED_ERROR,
                     Host::Format("Init Platform:{0}.phone is empty and none saved phone", platform), Host::Any{});
        return;
    }
    if (platform == Platform::Email && Host::TextUtil::IsNullOrWhiteSpace(param->MailAddress.value_or("")) &&
        !MailboxLoginProxy::IsMailboxPasswordSaved()) {
        if (callBack)
            callBack(Code::AUTH_MAILBOX_LOGIN_NONE_CACHED_ERROR,
                     Host::Format("Init Platform:{0}.mail is empty and none saved mail", platform), Host::Any{});
        return;
    }
    StoreInitParameter(platform, param);
    SetUdid(param->Udid.value_or(""));
    SetExtension(ExtensionOf(*param));
    SDKLogin::Init(platform, [param, callBack](Login::ResultCode code, const std::string& msg, const Host::Any& data) {
        if (code != Login::ResultCode::OK) {
            if (callBack) callBack(Code::AUTH_UNKNOWN_ERROR, msg, data);
            return;
        }
        SetCurrentPlatform(param->Platform);
        auto initialised = std::make_shared<SDKAuthInitparameter>(*param);
        initialised->InitSuccess = true;
        StoreInitParameter(param->Platform, std::move(initialised));
        SilentRequestLogDataAsync();
        if (callBack) callBack(Code::AUTH_SUCCESS, msg, data);
    });
}

void SDKAuthImplement::InitV3(Platform platform, SDKAuth::AuthCallBack callBack, const Host::Any& extension) {
    AMLoginProxy::Load();
    LoadChannelAdapter(platform);
    SDKLogin::Init(
        platform,
        [platform, callBack](Login::ResultCode code, const std::string& msg, const Host::Any& data) {
            if (code != Login::ResultCode::OK) {
                if (callBack) callBack(Code::AUTH_UNKNOWN_ERROR, msg, data);
                return;
            }
            SetCurrentPlatform(platform);
            SilentRequestLogDataAsync();
            if (callBack) callBack(Code::AUTH_SUCCESS, msg, data);
        },
        ExtensionText(extension), std::nullopt);
}

void SDKAuth::InitAndLoginV3(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack,
                             bool queryCharacterWhenLogin) {
    InitAndLogin(std::move(param), std::move(callBack), queryCharacterWhenLogin, false);
}

void SDKAuth::SwitchAccountV3(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack,
                              bool queryCharacterWhenLogin) {
    InitAndLogin(std::move(param), std::move(callBack), queryCharacterWhenLogin, true);
}

void SDKAuth::InitAndLoginV3(std::shared_ptr<const SDKAuthInitparameter> param,
                             std::shared_ptr<IAuthLoginCallback> callBack, bool /*queryCharacterWhenLogin*/) {
    const Platform platform = param ? param->Platform : Platform::Unknown;
    InitAndLoginV3(
        std::move(param),
        [callBack, platform](AuthV3CallbackCode code, const std::string& message, const Host::Any& data) {
            if (!callBack) return;
            try {
                AnswerAccount(*callBack, code, message, data);
            } catch (...) {
                const std::string error = Host::CaughtException::Current().message;
                LoginKeyLog::Single(UploadLogUtil::CpInitAndLogin, "AUTH_UNKNOWN_ERROR",
                          "Parse account login callback data cause exception, e = " + error, platform);
                LoginAnswer::Safely([&] {
                    callBack->OnFail(AuthV3CallbackCode::AUTH_UNKNOWN_ERROR,
                                     "Parse InitAndLoginV3 callback data cause exception, e = " + error);
                });
            }
        },
        true);
}

void SDKAuth::AutoLogin(std::shared_ptr<const SDKAuthInitparameter> param, Platform platform,
                        std::shared_ptr<IAuthCallBack> callBack) {
    if (!param) {
        CredentialText::LogError("AutoLogin without a parameter");
        if (callBack)
            LoginAnswer::Safely([&] { callBack->OnFail(AuthV3CallbackCode::AUTH_UNKNOWN_ERROR, "Missing parameter : param"); });
        return;
    }
    auto chosen = std::make_shared<SDKAuthInitparameter>(*param);
    chosen->Platform = platform;
    if (platform == Platform::Default) {
        SdkUserTable* history = SdkUserTable::Ins();
        const auto last = history ? history->GetLastInfo() : std::nullopt;
        if (last) {
            chosen->Platform = static_cast<Platform>(last->LoginType);
        } else {
            chosen->Platform = Platform::Anonymous;
            const auto info = SDKAppInfo::Current();
            if (Host::TextUtil::IsNullOrWhiteSpace(chosen->Account.value_or(""))) {
                std::string udid;
                try {
                    udid = Foundation::GetUDID();
                } catch (...) {
                    CredentialText::LogError("AutoLogin: no device udid.e=" + Host::CaughtException::Current().message);
                }
                chosen->Account = udid + "@" + (info ? info->GameId : std::string());
            }
            if (Host::TextUtil::IsNullOrWhiteSpace(chosen->Password.value_or("")))
                chosen->Password = SDKAuthImplement::GuestDefaultPassword();
        }
    }
    UnifiedLogin(std::move(chosen), std::move(callBack));
}

void SDKAuth::UnifiedLogin(std::shared_ptr<const SDKAuthInitparameter> param, std::shared_ptr<IAuthCallBack> callBack) {
    std::map<std::string, Host::Any> clientInfo;
    if (param && param->ClientInfo) clientInfo = *param->ClientInfo;
    InitAndLoginV3(
        std::move(param),
        [callBack, clientInfo](AuthV3CallbackCode code, const std::string& message, const Host::Any&) {
            if (!callBack) return;
            if (code == AuthV3CallbackCode::AUTH_USER_CANCEL) {
                LoginAnswer::Safely([&] { callBack->OnCancel(); });
            } else if (code != AuthV3CallbackCode::AUTH_SUCCESS) {
                LoginAnswer::Safely([&] { callBack->OnFail(code, message); });
            } else {
                CharacterLogin(clientInfo, callBack);
            }
        },
        false);
}

}  // namespace Vyn
