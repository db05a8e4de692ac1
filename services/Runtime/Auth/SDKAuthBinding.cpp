// Account binding: the second identity's channel login, its authorization at the auth service, its
// character check at the gateway with its own token, and the link request with the account's token
// (above the request helper, the key-log uploader and the channel bridges).
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/InternalSDK.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/LoginKeyLog.h"
#include "services/Runtime/Auth/ReflectionUtils.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;
using CredentialText::Log;
using CredentialText::MaskName;
using Login::Platform;
using Utils::UploadLogUtil;

struct BindState {
    explicit BindState(Host::EngineContext& /*engine*/) {}
    // The "bound_sns" of the link request: the e-mail identity's, else empty.
    std::string boundSns;
    // The channel of the latest binding's login.
    Platform bindPlatform = Platform::Anonymous;
};
Host::EngineLocal<BindState> g_bind;

std::string BoundSns() {
    const BindState* state = g_bind.Get();
    return state ? state->boundSns : std::string();
}

void SetBoundSns(std::string value) {
    if (BindState* state = g_bind.Get()) state->boundSns = std::move(value);
}

// The e-mail identity's "bound_sns" for `platform`; empty for every other channel.
std::string StoredBoundSns(Platform platform) {
    if (platform != Platform::Email) return {};
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Platform::Email);
    return parameter ? parameter->BoundSns : std::string();
}

// The key log of the binding's steps; the bind user and "bound_sns" (an address or a number)
// appear masked.
void BindKeyLog(const char* code, const std::string& message, Platform platform, bool batchToo = false) {
    LoginKeyLog::Single(UploadLogUtil::CN_VYN_BIND_AUTH, code, message, platform);
    if (batchToo) LoginKeyLog::Batch(UploadLogUtil::CN_VYN_BIND_AUTH, message, platform);
}

std::string WhoForLog(const std::string& bindUser) {
    return "bindUser=" + MaskName(bindUser) + " boundSns=" + MaskName(BoundSns());
}

// The platform an adapter picked for the binding, asked by name; Unknown when it cannot tell.
Platform LastBindPlatform(Platform platform, const char* typeName) {
    const Host::Any answer = Utils::ReflectionUtils::GetInstance().ExecuteReflection(Login::Proxy::P(platform),
                                                                                     typeName, "GetLastBindPlatform");
    const auto* picked = Host::As<Platform>(answer);
    return picked ? *picked : Platform::Unknown;
}

// The channel a binding login of `platform` goes on as.
Platform ResolveBindPlatform(Platform platform) {
    SDKAuthImplement::SetCurrentPlatform(platform);
    SDKAuthImplement::SetCurrentCcnPlatform(platform);
    switch (platform) {
        case Platform::OtherChannel: {
            const Platform last = LastBindPlatform(platform, "Vyn.OtherChannelLogin");
            return last == Platform::Unknown ? platform : last;
        }
        case Platform::AndroidGlobal: {
            const Platform last = LastBindPlatform(platform, "Vyn.AndroidGlobalLogin");
            if (last == Platform::Unknown) return platform;
            Log(Host::Format("To response android global bind auth.{0} {1}", platform, last));
            return last;
        }
        case Platform::Android: {
            const Platform channel = SDKAuthImplement::MapLoginPlatform(platform);
            Log(Host::Format("RespodnsBindAccountLogin login ccn platform: {0}", channel));
            return channel;
        }
        default: return platform;
    }
}

void LinkAccount(Platform platform, std::string bindUser, const std::string& bindPassword,
                 const SDKAuth::AuthCallBack& callback) {
    if (platform == Platform::Facebook)
        bindUser =
            Host::TextUtil::ToLowerInvariant(Host::ToString(platform)) + ":" + bindUser.substr(0, bindUser.find(':'));
    auto form = std::make_shared<SDKCore::ParamMap>();
    (*form)["for_user"] = std::string("me");
    (*form)["user"] = bindUser;
    (*form)["bound_sns"] = BoundSns();
    (*form)["password"] = bindPassword;
    SDKCore::VYNAccountRequest(
        Names::ServerName::Auth, "/account_link", SDKCore::Method::Post, form,
        [callback](bool success, const std::optional<std::string>& message, const std::optional<std::string>& content) {
            const std::string msg = message.value_or("");
            const std::string data = content.value_or("");
            if (!success) {
                Log("bind account error. message = " + msg + " data = " + LoginAnswer::ReplyForLog(data));
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR,
                         "Response account request fail.message=" + msg, data);
                return;
            }
            Log("RespondsBindAccountResult data = " + LoginAnswer::ReplyForLog(data));
            std::string error;
            const auto reply = ReplyValues::Parse(data, error);
            const std::string successText = reply && reply->is_object() ? ReplyValues::Text(*reply, "success") : "";
            if (!Host::TextUtil::IsNullOrWhiteSpace(successText)) {
                Log(Host::Format("Invoke respondsBindAccountResult data = {0} {1}", LoginAnswer::ReplyForLog(data),
                                 successText));
                callback(Code::AUTH_SUCCESS, "BIND_SUCCESS!", data);
                return;
            }
            const bool exists =
                SDKAuthImplement::IsErrorCodeMatched(data, {Code::AUTH_BIND_ACCOUNT_ALREADY_EXIST_PLATFORM});
            callback(exists ? Code::AUTH_BIND_ACCOUNT_ALREADY_EXIST_PLATFORM
                            : Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR,
                     "Responds bind account without success result.result=" + successText, data);
        });
}

// The second identity's characters, asked for with its own token: none lets the link go on.
void CheckBindCharacters(Platform platform, const std::string& data, std::string bindUser,
                         const std::string& bindPassword, const SDKAuth::AuthCallBack& callback) {
    std::string error;
    const auto reply = ReplyValues::Parse(data, error);
    if (!reply || !reply->is_object() || reply->empty()) {
        callback(Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_JSON_ERROR, "Characters dict data empty", data);
        return;
    }
    const std::string jwt = ReplyValues::Text(*reply, "jwt");
    if (Host::TextUtil::IsNullOrWhiteSpace(jwt)) {
        callback(Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR, "JWT token is empty", data);
        return;
    }
    const std::string accountId = ReplyValues::Text(*reply, "account_id_str");
    if (Host::TextUtil::IsNullOrWhiteSpace(accountId)) {
        callback(Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR, "Bind account id empty", data);
        return;
    }
    if (platform != Platform::Facebook) bindUser = ReplyValues::Text(*reply, "account_name");
    if (Host::TextUtil::IsNullOrWhiteSpace(bindUser)) {
        callback(Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR, "Bind user id empty", data);
        return;
    }
    auto form = std::make_shared<SDKCore::ParamMap>();
    (*form)["account_id"] = accountId;
    auto headers = std::make_shared<SDKCore::ParamMap>();
    (*headers)[SDKCore::JWTTokenKey] = SDKCore::CreateJWTToken(jwt);
    SDKCore::VYNResuest(
        Names::ServerName::GateWay, "/characters", SDKCore::Method::Post, form,
        [platform, bindUser, bindPassword, callback](bool success, const std::optional<std::string>& message,
                                                     const std::optional<std::string>& content) {
            const std::string msg = message.value_or("");
            const std::string result = content.value_or("");
            if (!success) {
                CredentialText::LogError(Host::Format(
                    "Fail response bind account get character list while get character list failed.{0} message={1} "
                    "result={2}",
                    platform, msg, result));
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR,
                         "Response fail. message=" + msg, result);
                return;
            }
            Log(Host::Format("RespondsBindAccountCheckCharacterList platform = {0} data = {1}", platform, result));
            std::string parseError;
            const auto list = ReplyValues::Parse(result, parseError);
            const std::string errorCode = list && list->is_object() ? ReplyValues::Text(*list, "error_code") : "";
            if (!list || !list->is_object() || !Host::TextUtil::IsNullOrWhiteSpace(errorCode)) {
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR,
                         "Error code. errorCode=" + errorCode, result);
                return;
            }
            const nlohmann::json* characters = ReplyValues::Find(*list, "characters");
            if (characters && characters->is_array() && !characters->empty()) {
                Log(Host::Format("this third channel {0} has characters.", platform));
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_HAS_CHARACTERS, "Has characters.", result);
                return;
            }
            LinkAccount(platform, bindUser, bindPassword, callback);
        },
        headers);
}

// The authorization of the identity the channel's adapter holds after its login.
void AuthorizeIdentity(Platform platform, const SDKAuth::AuthCallBack& callback) {
    const Login::Proxy* adapter = Login::Proxy::P(platform);
    const std::optional<std::string> bindUser = adapter ? std::optional(adapter->mUserId) : std::nullopt;
    const std::optional<std::string> bindPassword = adapter ? std::optional(adapter->mToken) : std::nullopt;
    SetBoundSns(StoredBoundSns(platform));
    const auto length = [](const std::optional<std::string>& text) {
        return text ? static_cast<long long>(text->size()) : -1LL;
    };
    if (!bindUser || !bindPassword || Host::TextUtil::IsNullOrWhiteSpace(*bindUser) ||
        Host::TextUtil::IsNullOrWhiteSpace(*bindPassword)) {
        CredentialText::Warning(
            Host::Format("Error responds bind account while user id or password empty.{0} length={1} platform={2}",
                         length(bindUser), length(bindPassword), platform));
        callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_PARAMETER_ERROR, "User id or password empty.",
                 std::string());
        BindKeyLog(
            "RespondsBindAccountAuthorize",
            "Fail respondsBindAccountAuthorize while user id or password empty. " + WhoForLog(bindUser.value_or("")),
            platform, true);
        return;
    }
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(platform);
    const std::string stored = parameter ? parameter->Udid.value_or("") : std::string();
    const std::string udid = Host::TextUtil::IsNullOrWhiteSpace(stored) ? SDKAuthImplement::Udid() : stored;
    BindKeyLog("RespondsBindAccountAuthorize",
               "Start respondsBindAccountAuthorize. udid=" + udid + " " + WhoForLog(*bindUser), platform);
    SDKAuthImplement::BindAuthorize(
        SDKAuthImplement::ClientID(), *bindUser, *bindPassword, udid, platform,
        [platform, user = *bindUser, password = *bindPassword, callback](bool success, const std::string& message,
                                                                         Host::Any data) {
            const std::string text = LoginAnswer::Text(data);
            Log(Host::Format("BindAuthorize...success: {0}, platform:{1} message: {2}, data: {3}",
                             success ? "True" : "False", platform, message, LoginAnswer::ReplyForLog(text)));
            if (success) {
                CheckBindCharacters(platform, text, user, password, callback);
                return;
            }
            callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_ERROR, "Fail bind authorize.message=" + message,
                     std::move(data));
            BindKeyLog("RespondsBindAccountAuthorize", "Fail bind authorize. " + WhoForLog(user), platform, true);
        });
}

// The channel login of the second identity.
void BindLogin(Platform platform, const SDKAuth::AuthCallBack& callback) {
    if (platform == Platform::Android) InternalSDK::SetBindAction(true);
    if (platform != Platform::AndroidGlobal && platform != Platform::IOSChannel) {
        Log(Host::Format("RespodnsBindAccountLogin logout...platform: {0}", platform));
        SDKLogin::Logout(platform, nullptr);
    }
    if (BindState* state = g_bind.Get()) state->bindPlatform = platform;
    const bool picker =
        platform == Platform::AndroidGlobal || platform == Platform::IOSChannel || platform == Platform::OtherChannel;
    const std::string pers =
        picker ? std::string(Utils::GlobalUtil::isBind) : LoginAnswer::Text(SDKAuthImplement::Extension());
    Log(Host::Format("Start responseBindAccountLogin start...platform: {0}, pers: {1}", platform, pers));
    BindKeyLog("ResponseBindAccountLogin", "Start respodnsBindAccountLogin. pers=" + pers, platform);
    SDKLogin::Login(
        platform,
        [platform, callback](Login::ResultCode code, const std::string& message, const Host::Any& data) {
            const std::string dataText = LoginAnswer::Text(data);
            Log(Host::Format("RespodnsBindAccountLogin...loginCode: {0}, loginMessage: {1}", code, message));
            LoginKeyLog::Batch(UploadLogUtil::SdkRespondsBindAccountLogin,
                               Host::Format("c:{0},m:{1},d:{2}", code, message, LoginAnswer::ReplyForLog(dataText)),
                               platform);
            Platform logged = platform;
            const auto finish = [&] {
                BindKeyLog("RespodnsBindAccountLogin",
                           Host::Format("Finish RespodnsBindAccountLogin.loginCode={0} loginMsg={1} data={2}", code,
                                        message, LoginAnswer::ReplyForLog(dataText)),
                           logged);
            };
            if (code == Login::ResultCode::OK) {
                const Platform resolved = ResolveBindPlatform(platform);
                finish();
                AuthorizeIdentity(resolved, callback);
                return;
            }
            const bool notMatched =
                SDKAuthImplement::IsErrorCodeMatched(dataText, {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH});
            const bool notExist =
                SDKAuthImplement::IsErrorCodeMatched(dataText, {Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST});
            if (platform == Platform::Android && (notMatched || notExist))
                logged = VynSdk::GetPlatformFromCcn(platform);
            if (code == Login::ResultCode::Cancel)
                callback(Code::AUTH_USER_CANCEL, "Fail response bind account while login cancel. loginMsg=" + message,
                         data);
            else if (message == "user canceled")
                callback(Code::AUTH_USER_CANCEL,
                         "Fail response bind account while login user canceled. loginMsg=" + message, data);
            else if (notMatched)
                callback(Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH,
                         "Fail response bind account while login code not matched. loginMsg=" + message, data);
            else if (notExist)
                callback(Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST,
                         "Fail response bind account while login account not exist. loginMsg=" + message, data);
            else
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_LOGIN_ERROR,
                         "Fail response bind account while login fail. loginMsg=" + message, data);
            finish();
        },
        false, pers);
}

}  // namespace

void SDKAuthImplement::BindAccount(Platform platform, SDKAuth::AuthCallBack callback, const Host::Any& extension) {
    const SDKAuth::AuthCallBack answer = LoginAnswer::Guarded(std::move(callback));
    const std::string extensionText = LoginAnswer::Text(extension);
    Log(Host::Format("Bind account in auth implement.{0} extension={1}", platform, extensionText));
    LoadChannelAdapter(platform);
    SDKLogin::Init(
        platform,
        [platform, answer](Login::ResultCode code, const std::string& message, const Host::Any& data) {
            Log(Host::Format("Finish init while bind account.{0} {1} {2} {3}", platform, code, message,
                             LoginAnswer::ReplyForLog(LoginAnswer::Text(data))));
            if (code != Login::ResultCode::OK) {
                answer(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_INIT_ERROR,
                       Host::Format("{0} init error. code={1} message={2}", platform, code, message), std::string());
                return;
            }
            BindLogin(platform, answer);
        },
        extensionText, std::nullopt);
}

void SDKAuthImplement::BindAccountV3(std::shared_ptr<const SDKAuthInitparameter> param,
                                     SDKAuth::AuthCallBack callback) {
    const SDKAuth::AuthCallBack answer = LoginAnswer::Guarded(std::move(callback));
    if (!param) {
        answer(Code::AUTH_UNKNOWN_ERROR, "Missing parameter : param", Host::Any{});
        return;
    }
    Log(Host::Format("BindAccountV3 with SDKAuthInit parameter.platform={0}", param->Platform));
    SetBoundSns(param->Platform == Platform::Email ? param->BoundSns : std::string());
    BindLogin(param->Platform, answer);
}

void SDKAuth::BindAccountV3(Platform platform, AuthCallBack callBack, const Host::Any& extension) {
    SDKAuthImplement::BindAccount(platform, std::move(callBack), extension);
}

void SDKAuth::BindAccountV3(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack) {
    const AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    SetIsSwitchAccount(false);
    SDKAuthImplement::InitV3(param, [param, answer](Code code, const std::string& message, const Host::Any& data) {
        if (code != Code::AUTH_SUCCESS) {
            answer(code, message, data);
            return;
        }
        SDKAuthImplement::BindAccountV3(param, answer);
    });
}

void SDKAuth::BindAnonymousAccount(std::shared_ptr<const SDKAuthInitparameter> param, AuthCallBack callBack) {
    Log("BindAnonymousAccount");
    if (!param) {
        LoginAnswer::Guarded(std::move(callBack))(AuthV3CallbackCode::AUTH_UNKNOWN_ERROR, "Missing parameter : param",
                                                  Host::Any{});
        return;
    }
    auto guest = std::make_shared<SDKAuthInitparameter>(*param);
    guest->Platform = Platform::Anonymous;
    BindAccountV3(std::move(guest), std::move(callBack));
}

void SDKAuth::SwitchBindCacheToLogin() {
    Utils::ReflectionUtils::GetInstance().ExecuteReflection(Login::Proxy::P(Platform::AndroidGlobal),
                                                            "Vyn.AndroidGlobalLogin", "SwitchBindCacheToLogin");
}

void SDKAuthImplement::AuthorizeBindIdentity(Platform platform, SDKAuth::AuthCallBack callback) {
    AuthorizeIdentity(platform, LoginAnswer::Guarded(std::move(callback)));
}

}  // namespace Vyn
