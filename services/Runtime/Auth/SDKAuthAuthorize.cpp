// The login facade's account authorization: the form of the channel's user and token posted to the
// auth service, the reply stored in both account records, the steps after it, and the mapping of
// a failed login's error code onto the facade's codes (above the request helper, the key-log
// uploader and the channel bridges).
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/SystemInfo.h"
#include "services/Runtime/Auth/AuthorizeReply.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/LoginKeyLog.h"
#include "services/Runtime/Auth/ReflectionUtils.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/MiniJSON.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;
using Login::Platform;
using Utils::UploadLogUtil;
using CredentialText::Log;

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// The adapter of the channel, or the Android one when the channel has none.
Login::Proxy* AdapterOf(Platform platform) {
    Login::Proxy* adapter = Login::Proxy::P(platform);
    return adapter ? adapter : Login::Proxy::P(Platform::Android);
}

// Tells the channel SDK that the authorization of its channel went through.
void NotifyChannel(Platform platform) {
    auto& reflection = Utils::ReflectionUtils::GetInstance();
    if (platform == Platform::NineGame) {
        reflection.ExecuteReflection(Login::Proxy::P(Platform::Android), "Vyn.AndroidLoginProxy",
                                     "NotifyNineGameAuthorizeSucceed");
    } else if (platform == Platform::OneClickLogin) {
        reflection.ExecuteReflection(Login::Proxy::P(Platform::OneClickLogin), "Vyn.OneClickLogin",
                                     "NotifyAuthorizeSucceed");
        reflection.ExecuteReflection(Login::Proxy::P(Platform::Android), "Vyn.AndroidLoginProxy",
                                     "NotifyOneClickAuthorizeSucceed");
    }
}

}  // namespace

// The stored reply's answer: on the mainland edition after its real-name query.
void SDKAuthImplement::AnswerStored(bool stored, const std::string& message, const std::string& content,
                                    const SDKAuth::AuthLoginCallBack& callBack) {
    const auto info = SDKAppInfo::Current();
    if (!stored || !info || !info->IsPublishedOnMainland) {
        if (callBack) callBack(stored, message, content);
        return;
    }
    SDKAuthImplement::GetRealNameInfo([content, callBack](bool success, const std::string& fetchMessage,
                                                         const Host::Any& data) {
        if (!callBack) return;
        if (!success) {
            callBack(false, fetchMessage, data);
            return;
        }
        V3SDKManager* hub = V3SDKManager::Instance();
        const bool realName = hub && hub->AuthResultInfo().SetRealNameInfo(LoginAnswer::Text(data));
        callBack(realName, realName ? "success" : "set real name failed.", content);
    });
}

std::string SDKAuthImplement::GuestDefaultPassword() {
    const auto settings = Utils::VynSettings::Current();
    return settings ? settings->guestDefaultPassword : std::string();
}

std::string SDKAuthImplement::GetUser(Platform platform) {
    const Login::Proxy* adapter = AdapterOf(platform);
    const Platform named = platform == Platform::OneClickLogin ? Platform::Phone : platform;
    return Host::TextUtil::ToLowerInvariant(Host::ToString(named)) + ":" + (adapter ? adapter->mUserId : std::string());
}

std::string SDKAuthImplement::GetPassword(Platform platform) {
    const Login::Proxy* adapter = AdapterOf(platform);
    if (adapter) return adapter->mToken;
    return platform == Platform::Anonymous ? GuestDefaultPassword() : std::string();
}

std::string SDKAuthImplement::SafeGetString(const DictObject::Map* dict, const std::string& key) {
    return MiniJSON::SafeGetString(dict, key);
}

bool SDKAuthImplement::SetAuth2Info(Platform platform, const std::string& content) {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub) return false;
    hub->AuthResultInfo().SetAuth2Info(platform, content);
    SDKAuth::SetAuthAccountInfo(content);
    return !Host::TextUtil::IsNullOrWhiteSpace(hub->AccountToken());
}

void SDKAuthImplement::PrivateAuthorize(Platform platform, SDKAuth::AuthLoginCallBack callBack) {
    LoginKeyLog::Batch(UploadLogUtil::SdkServerAuthorize, "start", platform);
    const auto parameter = SDKAuth::GetSDKAuthInitialedParameter(Platform::Unknown);
    auto form = std::make_shared<SDKCore::ParamMap>();
    (*form)["client_id"] = ClientID();
    (*form)["user"] = GetUser(platform);
    (*form)["password"] = GetPassword(platform);
    (*form)["scope"] = Joined(DefaultScope());
    (*form)["device_id"] = Host::SystemInfo::DeviceUniqueIdentifier();
    (*form)["udid"] = parameter ? parameter->Udid.value_or("") : std::string();
    const std::string country = parameter ? parameter->IsoCountryCode.value_or("") : std::string();
    (*form)["iso_country_code"] = Host::TextUtil::IsNullOrWhiteSpace(country) ? std::string() : country;
    (*form)["bundle_id"] = Utils::CommonUtil::GetBundleId();
    (*form)["revoke_old_refresh_tokens"] =
        std::string(parameter && parameter->RevokeOldRefreshTokens ? "true" : "false");
    const std::string shown = AuthorizeReply::FormForLog(*form, "password");
    SDKCore::VYNResuest(
        Names::ServerName::Auth, "/authorize", SDKCore::Method::Post, form,
        [platform, shown, callBack](bool success, const std::optional<std::string>& message,
                                    const std::optional<std::string>& content) {
            const std::string msg = message.value_or("");
            const std::string text = content.value_or("");
            LoginKeyLog::Batch(UploadLogUtil::SdkServerAuthorizeCallback,
                   success ? "success:" + msg : "fail:" + LoginAnswer::ReplyForLog(text), platform);
            if (!success) {
                // The record of an earlier reply says nothing about this request.
                SDKAuth::ClearAuthResultInfo();
                if (callBack)
                    callBack(false, Host::Format("Private authorize request fail. platform= {0}, msg={1}", platform, msg),
                             Host::Any{});
                return;
            }
            const bool stored = SetAuth2Info(platform, text);
            NotifyChannel(platform);
            if (stored) {
                if (platform == Platform::Anonymous && !VynSdk::IsDomesticChannel())
                    VynThreadMgr::RunInMainThread([] { SDKAuthImplement::CheckAutoBindingWithGooglePlayGames(); });
                if (V3SDKManager* hub = V3SDKManager::Instance()) hub->SetLastLoginPalform(Host::ToString(platform));
            } else {
                const std::string line =
                    Host::Format("Private authorize fail. platform= {0}, msg={1} param={2} content={3}", platform, msg,
                                 shown, LoginAnswer::ReplyForLog(text));
                Log(line);
                LoginKeyLog::Single(UploadLogUtil::CN_VYN_LOGIN_AUTH, "AUTH_UNKNOWN_ERROR", line, platform);
            }
            AnswerStored(stored, msg, text, callBack);
        });
}

namespace {
// The authorization address of a channel (the guest's own for Anonymous) with the client id.
std::string AuthorizeUrl(Platform platform, const std::string& clientID) {
    std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Auth) +
                      (platform == Platform::Anonymous ? "/authorize/anonymous" : "/authorize");
    return url + (url.find('?') != std::string::npos ? "&client_id=" : "?client_id=") +
           Utils::CommonUtil::PercentEncode(clientID, ":@/?!$'()*,;");
}
}  // namespace

void SDKAuthImplement::BindAuthorize(const std::string& clientID, const std::string& user, const std::string& password,
                                     const std::string& udid, Platform platform, SDKAuth::AuthLoginCallBack callBack,
                                     const std::optional<std::string>& scope) {
    const std::string sentUser = platform == Platform::Anonymous
                                     ? user
                                     : Host::TextUtil::ToLowerInvariant(Host::ToString(platform)) + ":" + user;
    SDKCore::ParamMap form;
    form["client_id"] = clientID;
    form["user"] = sentUser;
    form["password"] = password;
    form["scope"] = scope ? *scope : Joined(DefaultScope());
    form["device_id"] = Host::SystemInfo::DeviceUniqueIdentifier();
    form["udid"] = udid;
    form["client_key"] = ClientKey();
    // A blank user part ("facebook:") is as blank as the user itself.
    bool blank = Host::TextUtil::IsNullOrWhiteSpace(user);
    for (const auto& [name, value] : form)
        blank = blank || Host::TextUtil::IsNullOrWhiteSpace(*Host::As<std::string>(value));
    if (blank) {
        if (callBack) callBack(false, "param error", std::string());
        return;
    }
    SDKCore::PostForm(
        AuthorizeUrl(platform, clientID), Names::ServerName::Auth, form,
        [platform, callBack](bool success, const std::optional<std::string>& message,
                             const std::optional<std::string>& content) {
            if (!callBack) return;
            const std::string text = content.value_or("");
            if (!success) {
                callBack(false, Host::Format("{0} Authorize error, {1}", platform, message.value_or("")), text);
                return;
            }
            std::string error;
            const auto reply = ReplyValues::Parse(text, error);
            const bool account = reply && reply->is_object() && !ReplyValues::Text(*reply, "account_id").empty();
            callBack(account, account ? "success" : "auth error", text);
        });
}

void SDKAuthImplement::PublicAuthorize(const std::string& clientID, const std::string& user,
                                       const std::string& password, const std::string& udid, Platform platform,
                                       SDKAuth::AuthLoginCallBack callBack, const std::optional<std::string>& scope) {
    const std::string url = AuthorizeUrl(platform, clientID);
    auto form = std::make_shared<SDKCore::ParamMap>();
    (*form)["client_id"] = clientID;
    (*form)["user"] = Host::TextUtil::ToLowerInvariant(Host::ToString(platform)) + ":" + user;
    (*form)["password"] = password;
    (*form)["scope"] = scope ? *scope : Joined(DefaultScope());
    (*form)["device_id"] = Host::SystemInfo::DeviceUniqueIdentifier();
    (*form)["udid"] = udid;
    SDKCore::PostForm(url, Names::ServerName::Auth, *form,
                      [platform, callBack](bool success, const std::optional<std::string>& message,
                                           const std::optional<std::string>& content) {
                          if (!callBack) return;
                          const std::string text = content.value_or("");
                          if (success)
                              callBack(true, "success", text);
                          else
                              callBack(false, Host::Format("{0} Authorize error, {1}", platform, message.value_or("")),
                                       text);
                      });
}

bool SDKAuthImplement::IsErrorCodeMatched(const std::string& response, const std::vector<Code>& codes) {
    if (codes.empty()) return false;
    try {
        if (Host::TextUtil::IsNullOrWhiteSpace(response)) return false;
        std::string error;
        const auto reply = ReplyValues::Parse(response, error);
        if (!reply || !reply->is_object() || !reply->contains("error_code")) return false;
        const std::string code = ReplyValues::Text(*reply, "error_code");
        for (const Code target : codes)
            if (code == std::to_string(static_cast<int>(target))) return true;
        return false;
    } catch (...) {
        Log(Host::Format("Exception parse error code matched,e={0} response={1}",
                         Host::CaughtException::Current().message, response));
        return false;
    }
}

void SDKAuthImplement::RespondsLoginError(Platform platform, const std::string& message, const std::string& data,
                                          SDKAuth::AuthCallBack callBack) {
    const SDKAuth::AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    const auto record = SDKAuth::AuthResultInfo();
    const int errorCode = record ? record->error_code : 1;
    LoginKeyLog::Batch(UploadLogUtil::SdkRespondsLoginError,
           Host::Format("code: {0}, message: {1}, data: {2}", errorCode, message, LoginAnswer::ReplyForLog(data)),
           platform);
    const bool badCredential = errorCode == 5005 || errorCode == 5006 || errorCode == 6014;
    if (badCredential && platform == Platform::OneClickLogin) {
        Log("VYN one click login failed, local password is invalid...");
        LogOutV3(nullptr, Host::Any{});
        answer(Code::AUTH_ONE_CLICK_LOGIN_PASSWORD_INVALID, message, data);
    } else if (badCredential && platform == Platform::Email) {
        LogOutV3(nullptr, Host::Any{});
        Log("VYN Email login failed, local email code is invalid...");
        answer(Code::AUTH_MAILBOX_LOGIN_PASSWORD_INVALID, message, data);
    } else if (badCredential && platform == Platform::Phone) {
        LogOutV3(nullptr, Host::Any{});
        Log("VYN Phone login failed,local phone_password is invalid...");
        answer(Code::AUTH_PHONE_LOGIN_PASSWORD_INVALID, message, data);
    } else if (errorCode == 9006) {
        answer(Code::AUTH_DEVICE_BANNED_ERROR, message, data);
    } else if (errorCode == 9011) {
        answer(Code::AUTH_ACCOUNT_BANNED_ERROR, message, data);
    } else {
        if (platform == Platform::VK || platform == Platform::GooglePlusV3) LogOutV3(nullptr, Host::Any{});
        const std::string line = "VYN login failed, message:" + message + ", data:" + LoginAnswer::ReplyForLog(data);
        LoginKeyLog::Single(UploadLogUtil::CN_VYN_LOGIN, "AUTH_UNKNOWN_ERROR", line, platform);
        Log(line);
        answer(Code::AUTH_UNKNOWN_ERROR, message, data);
    }
}

void SDKAuthImplement::GetRealNameInfo(SDKAuth::AuthLoginCallBack callBack) {
    auto params = std::make_shared<SDKCore::ParamMap>();
    V3SDKManager* hub = V3SDKManager::Instance();
    (*params)["account_id"] = std::to_string(hub ? hub->AuthResultInfo().account_id : 0);
    SDKCore::VYNAccountRequest(Names::ServerName::Antiaddiction, "/account/idcard/authentication",
                               SDKCore::Method::Get, params,
                               [callBack](bool success, const std::optional<std::string>& message,
                                          const std::optional<std::string>& content) {
                                   if (!callBack) return;
                                   Host::Any data;
                                   if (content) data = *content;
                                   callBack(success, message.value_or(""), data);
                               });
}

void SDKAuthImplement::MakeCertification(const std::string& name, const std::string& idCard,
                                         SDKAuth::AuthCallBack callBack) {
    auto params = std::make_shared<SDKCore::ParamMap>();
    V3SDKManager* hub = V3SDKManager::Instance();
    (*params)["id_name"] = name;
    (*params)["id_num"] = idCard;
    (*params)["account_id"] = std::to_string(hub ? hub->AuthResultInfo().account_id : 0);
    SDKCore::VYNAccountRequest(
        Names::ServerName::Antiaddiction, "/account/idcard/authentication", SDKCore::Method::Post, params,
        [callBack](bool /*success*/, const std::optional<std::string>& reply,
                   const std::optional<std::string>& content) {
            const std::string message = reply.value_or("");
            const std::string data = content.value_or("");
            const auto answer = [&callBack](Code code, const std::string& text, Host::Any value) {
                if (callBack) callBack(code, text, std::move(value));
            };
            std::string error;
            const auto parsed =
                Host::TextUtil::IsNullOrWhiteSpace(data) ? std::nullopt : ReplyValues::Parse(data, error);
            if (!parsed || !parsed->is_object()) {
                Log("Fail make certification while response dict invalid.message=" + message);
                answer(Code::AUTH_UNKNOWN_ERROR, "response dict invalid. message=" + message, std::string());
                return;
            }
            if (!Host::TextUtil::IsNullOrWhiteSpace(ReplyValues::Text(*parsed, "error_code"))) {
                Log("Fail make certification while errorCode invalid.message=" + message +
                    " data=" + LoginAnswer::ReplyForLog(data));
                answer(Code::AUTH_UNKNOWN_ERROR, "ErrorCode invalid. message=" + message, std::string());
                return;
            }
            V3SDKManager* current = V3SDKManager::Instance();
            if (!current) {
                answer(Code::AUTH_UNKNOWN_ERROR,
                       Host::Format("Exception make Certification! message={0} e={1}", message, "no client"),
                       std::string());
                return;
            }
            SDKAuthResultInfo& info = current->AuthResultInfo();
            try {
                // Stored member by member: a member that fails keeps those before it.
                info.anti_fail_count = ReplyValues::ToInt32(ReplyValues::Required(*parsed, "fail_count"));
                info.anti_status = ReplyValues::ToInt32(ReplyValues::Required(*parsed, "status"));
                info.anti_is_adult = ReplyValues::ToBool(ReplyValues::Required(*parsed, "is_adult"));
                info.anti_play_left_seconds = ReplyValues::ToInt64(ReplyValues::Required(*parsed, "play_left_seconds"));
                info.anti_play_end_at = ReplyValues::ToInt64(ReplyValues::Required(*parsed, "play_end_at"));
                info.anti_is_holiday = ReplyValues::ToBool(ReplyValues::Required(*parsed, "is_holiday"));
                info.anti_status_latest = ReplyValues::ToInt32(ReplyValues::Required(*parsed, "status_latest"));
                info.isPlayAllowTime = ReplyValues::ToBool(ReplyValues::Required(*parsed, "is_play_allow_time"));
            } catch (...) {
                const std::string e = Host::CaughtException::Current().message;
                Log(Host::Format("Exception make certification.message={0} e={1} data={2}", message, e,
                                 LoginAnswer::ReplyForLog(data)));
                answer(Code::AUTH_UNKNOWN_ERROR,
                       Host::Format("Exception make Certification! message={0} e={1}", message, e), std::string());
                return;
            }
            answer(Code::AUTH_SUCCESS, "Success!", SDKAuth::GetCertificationInfo());
        });
}

}  // namespace Vyn
