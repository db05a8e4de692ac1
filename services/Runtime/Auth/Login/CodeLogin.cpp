#include "services/Runtime/Auth/Login/CodeLogin.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Regex.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn {

namespace {
using CredentialText::Log;
using CredentialText::LogError;
using Login::Platform;
using Login::ResultCode;
namespace Protected = Utils::ProtectedValues;

// One check of Init: the answer's message and the log line after it.
struct Check {
    const char* message;
    const char* line;
};
}  // namespace

struct CodeLoginProxy::Traits {
    Platform platform;
    bool mail;  // e-mail: blank includes white space, the address is checked, blanks are not saved
    const char* identityKey;
    const char* passwordKey;
    const char* passwordMember;
    const char* initStart;
    const char* initSuccess;
    Check noParameter, identityEmpty, identityInvalid, codeEmpty, gameId, gameVersion, clientKey;
    const char* loginEnter;
    Check loginNoParameter, loginNotInitialised;
    const char* refreshNoParameter;
    const char* refreshCodeSet;
    const char* refreshNothingKept;
    const char* refreshSuccess;
    const char* logout;
};

namespace {

const CodeLoginProxy::Traits kMail{
    Platform::Email,
    true,
    MailboxLoginProxy::PREFS_LAST_Mailbox_Address,
    MailboxLoginProxy::PREFS_LAST_Mailbox_PASSWORD,
    "email_password",
    "Mailbox Login Init Start.",
    "Mailbox Login Init...success",
    {"Mailbox Login init, config is empty.", "邮箱登陆账号初始化: 账号登录参数没有配置"},
    {"Mailbox Login init, mail address is empty.", "邮箱登陆账号初始化: 邮箱不能为空"},
    {"Mailbox Login init, mail address is inValid.", "邮箱登陆账号初始化: 邮箱地址无效"},
    {"Mailbox Login init, code is empty.", "邮箱登陆账号初始化: 验证码不能为空"},
    {"Mailbox Login init, game id is empty.", "邮箱登陆账号初始化: GameId 不能为空, 请先初始化 V3SDKManager"},
    {"Mailbox Login init, game version is empty.", "邮箱登陆账号初始化: GameVersion 不能为空, 请先初始化 V3SDKManager"},
    {"Mailbox Login init, client key is empty.", "邮箱登陆账号初始化: ClientKey 不能为空"},
    "Mailbox Login Api Enter.",
    {"Mailbox login, config is empty.", "邮箱登录: 账号登录参数没有配置"},
    {"Mailbox login, init failed.", "邮箱登录：初始化未完成"},
    "Mailbox Login refresh token, config is empty.",
    "email address has already set, please call normal login",
    "Not Exit Local Mailbox Login Data",
    "Mailbox Login RefreshAccessToken...success",
    "Mailbox Logout",
};

const CodeLoginProxy::Traits kPhone{
    Platform::Phone,
    false,
    PhoneLoginProxy::PREFS_LAST_Phone_Number,
    PhoneLoginProxy::PREFS_LAST_Phone_Password,
    "phone_password",
    "Phone Login Init",
    "Phone Login Init...success",
    {"Phone Login init, config is empty.", "手机号登陆账号初始化: 账号登录参数没有配置"},
    {"Phone Login init, phone is empty.", "手机号登陆账号初始化: 本地缓存不存在，手机号不能为空"},
    {nullptr, nullptr},
    {"Phone Login init, code is empty.", "手机号登陆账号初始化: 本地缓存不存在，验证码不能为空。"},
    {"Phone Login init, game id is empty.Forgot init?",
     "手机号登陆账号初始化: GameId 不能为空, 请先初始化 V3SDKManager"},
    {"Phone Login init, game version is empty.Forgot init?",
     "手机号登陆账号初始化: GameVersion 不能为空, 请先初始化 V3SDKManager"},
    {"Phone Login init, client key is empty.", "手机号登陆账号初始化: ClientKey 不能为空"},
    "Phone Login",
    {"Phone login, config is empty.", "手机号登录: 账号登录参数没有配置"},
    {"Phone login,not initialed?", "Phone Login...not init error"},
    "Phone Login refresh token, config is empty.",
    "Phone Login refresh token,phone and code param is already set.",
    "Not Exit Local Phone Login Data",
    "Phone Login RefreshAccessToken...success",
    "Phone Logout",
};

// The parameter's identity: the address or the number.
std::string IdentityOf(const SDKAuthInitparameter& param, bool mail) {
    return mail ? param.MailAddress.value_or("") : param.Phone;
}

std::string CredentialTextOf(const std::string& password) {
    return nlohmann::json{{"password", password}}.dump();
}

// The refresh's log prefix: "Mailbox Login" or "Phone Login".
std::string RefreshLine(const CodeLoginProxy::Traits& t, const std::string& rest) {
    return std::string(t.mail ? "Mailbox Login" : "Phone Login") + " RefreshAccessToken..." + rest;
}

}  // namespace

std::shared_ptr<const SDKAuthInitparameter> CodeLoginProxy::CurrentParam() const {
    return SDKAuthImplement::GetPlatformInitParameter(traits_.platform);
}

bool CodeLoginProxy::Blank(std::string_view text) const {
    return traits_.mail ? Host::TextUtil::IsNullOrWhiteSpace(text) : text.empty();
}

void CodeLoginProxy::LoadKept() {
    mUserId = Protected::Get(traits_.identityKey);
    mToken = Protected::Get(traits_.passwordKey);
}

void CodeLoginProxy::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                          const std::optional<std::string>&, bool) {
    const Traits& t = traits_;
    Log(t.initStart);
    const auto fail = [&callBack](const Check& check) {
        if (callBack) callBack(ResultCode::Error, check.message, std::string());
        LogError(check.line);
    };
    const auto param = CurrentParam();
    if (!param) {
        fail(t.noParameter);
        return;
    }
    LoadKept();
    if (Blank(mUserId) || Blank(mToken)) {
        const std::string identity = IdentityOf(*param, t.mail);
        if (Blank(identity)) return fail(t.identityEmpty);
        if (t.mail && !MailboxLoginProxy::IsMailAddressValid(identity)) return fail(t.identityInvalid);
        if (Blank(param->Code)) return fail(t.codeEmpty);
    }
    const auto info = SDKAppInfo::Current();
    if (!info || Blank(info->GameId)) return fail(t.gameId);
    if (Blank(info->GameVersion)) return fail(t.gameVersion);
    if (Blank(info->ClientKey)) return fail(t.clientKey);
    Log(t.initSuccess);
    if (callBack) callBack(ResultCode::OK, "Success", std::string());
}

void CodeLoginProxy::Login(SDKLogin::LoginCallBack callBack, bool, const std::string&) {
    const Traits& t = traits_;
    Log(t.loginEnter);
    const auto param = CurrentParam();
    if (!param) {
        if (callBack) callBack(ResultCode::Error, t.loginNoParameter.message, std::string());
        LogError(t.loginNoParameter.line);
        return;
    }
    const std::string identity = IdentityOf(*param, t.mail);
    if (!Blank(mUserId) && !Blank(mToken) && Blank(identity) && Blank(param->Code)) {
        if (callBack) callBack(ResultCode::OK, "", std::string());
        return;
    }
    if (!param->InitSuccess) {
        if (callBack) callBack(ResultCode::Error, t.loginNotInitialised.message, std::string());
        LogError(t.loginNotInitialised.line);
        return;
    }
    // The adapter lives for the process: the answer reaches it through the registry.
    const Platform platform = t.platform;
    auto answer = [platform, callBack, identity](SDKAuth::AuthV3CallbackCode, const std::string& message,
                                                 const Host::Any& data) {
        auto* self = dynamic_cast<CodeLoginProxy*>(Login::Proxy::P(platform));
        if (!self) return;
        self->AnswerCodeCheck(callBack, identity, message, data);
    };
    if (t.mail)
        SDKAuthImplement::VerifyMailboxCode(identity, param->Code, std::move(answer));
    else
        SDKAuthImplement::VerifyPhoneCode(identity, param->Code, std::move(answer));
}

void CodeLoginProxy::AnswerCodeCheck(const SDKLogin::LoginCallBack& callBack, const std::string& identity,
                                     const std::string& message, const Host::Any& data) {
    const Traits& t = traits_;
    std::string password;
    const std::string body = LoginAnswer::Text(data);
    try {
        if (!Host::TextUtil::IsNullOrWhiteSpace(body)) {
            std::string error;
            const auto reply = ReplyValues::Parse(body, error);
            if (reply && reply->is_object()) password = ReplyValues::Text(*reply, t.passwordMember);
        }
        if (Blank(password)) {
            if (t.mail)
                Log("VerifyMailboxCode failed. msg = " + message + ", data = " + LoginAnswer::ReplyForLog(body));
            else
                Log("Phone Login...error.msg=" + message + " data=" + LoginAnswer::ReplyForLog(body));
            if (callBack) callBack(ResultCode::Error, message, data);
            return;
        }
        if (t.mail)
            Log("VerifyMailboxCode success. mailAddress=" + CredentialText::MaskName(identity));
        else
            Log("Phone Login...succeed");
        SaveCredentials(identity, password);
    } catch (...) {
        // Both adapters answer a failure while reading the reply alike (the e-mail adapter's rule).
        const std::string error = Host::CaughtException::Current().message;
        LogError(std::string(t.mail ? "VerifyMailboxCode" : "VerifyPhoneCode") + " cause exception. e = " + error);
        if (callBack) callBack(ResultCode::Error, error, Host::Any{});
        return;
    }
    if (callBack) callBack(ResultCode::OK, "", data);
}

void CodeLoginProxy::SaveCredentials(const std::string& identity, const std::string& password) {
    if (traits_.mail && (Blank(identity) || Blank(password))) return;
    const std::string credential = CredentialTextOf(password);
    Protected::Set(traits_.identityKey, identity);
    Protected::Set(traits_.passwordKey, credential);
    mUserId = identity;
    mToken = credential;
}

void CodeLoginProxy::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    const Traits& t = traits_;
    const auto param = CurrentParam();
    if (!param) {
        if (callBack) callBack(ResultCode::Error, t.refreshNoParameter, std::string());
        Log(RefreshLine(t, "params not config"));
        return;
    }
    const bool codeAsked =
        t.mail ? !Blank(param->MailAddress.value_or("")) : !Blank(param->Phone) && !Blank(param->Code);
    if (codeAsked) {
        Log(t.refreshCodeSet);
        if (callBack) callBack(ResultCode::Error, t.refreshCodeSet, t.mail ? Host::Any{} : Host::Any(std::string()));
        return;
    }
    LoadKept();
    if (Blank(mUserId) || Blank(mToken)) {
        Log(RefreshLine(t, std::string("failed, msg:") + t.refreshNothingKept));
        if (callBack) callBack(ResultCode::Error, t.refreshNothingKept, std::string());
        return;
    }
    SDKAuthChannelUserInfo info;
    info.UserId = mUserId;
    info.Token = mToken;
    UserInfo = std::move(info);
    Log(t.refreshSuccess);
    if (callBack) callBack(ResultCode::OK, "", std::string());
}

void CodeLoginProxy::Logout(SDKLogin::LoginCallBack callBack) {
    Log(traits_.logout);
    mUserId.clear();
    mToken.clear();
    UserInfo.reset();
    Protected::Set(traits_.identityKey, "");
    Protected::Set(traits_.passwordKey, "");
    if (callBack) callBack(ResultCode::OK, "", Host::Any{});
}

void CodeLoginProxy::GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any&) {
    if (callBack) callBack(ResultCode::OK, "success", UserInfo ? Host::Any(*UserInfo) : Host::Any{});
}

MailboxLoginProxy::MailboxLoginProxy(Login::Platform platform) : CodeLoginProxy(platform, kMail) {}

void MailboxLoginProxy::BootstrapInit() {
    Login::Proxy::RegisterOnce<MailboxLoginProxy>(Platform::Email);
}

bool MailboxLoginProxy::IsMailAddressValid(const std::string& address) {
    if (Host::TextUtil::IsNullOrWhiteSpace(address)) return false;
    try {
        static const Host::Regex pattern(R"(^\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)");
        return pattern.IsMatch(address);
    } catch (...) {
        LogError("the mail address verify cause exception, e = " + Host::CaughtException::Current().message);
        return false;
    }
}

void MailboxLoginProxy::SaveMailboxInfo(const std::string& address, const std::string& password) {
    SaveCredentials(address, password);
}

std::string MailboxLoginProxy::GetMailboxAddressSaved(const std::string& def) {
    const std::string kept = Protected::Get(PREFS_LAST_Mailbox_Address);
    return kept.empty() ? def : kept;
}

bool MailboxLoginProxy::IsMailboxPasswordSaved() {
    return !Host::TextUtil::IsNullOrWhiteSpace(Protected::Get(PREFS_LAST_Mailbox_PASSWORD));
}

PhoneLoginProxy::PhoneLoginProxy(Login::Platform platform) : CodeLoginProxy(platform, kPhone) {}

void PhoneLoginProxy::BootstrapInit() {
    Login::Proxy::RegisterOnce<PhoneLoginProxy>(Platform::Phone);
}

void PhoneLoginProxy::SavePhoneAndPassWord(const std::string& phone, const std::string& password) {
    SaveCredentials(phone, password);
}

std::string PhoneLoginProxy::GetLastPhoneNumberSaved(const std::string& def) {
    const std::string kept = Protected::Get(PREFS_LAST_Phone_Number);
    return kept.empty() ? def : kept;
}

bool PhoneLoginProxy::CheckPassWordIsSaved() {
    return !Protected::Get(PREFS_LAST_Phone_Password).empty();
}

}  // namespace Vyn
