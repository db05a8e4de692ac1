// The login facade's small account services: verification codes by SMS and e-mail and their
// checks, the lookup of the identities bound to the account, the revocation of its refresh
// tokens and the account's ban state (above the request helper, the key-log uploader and the code
// logins' kept credentials).
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/AppInfo.h"
#include "services/Runtime/Auth/AccountInfo.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/CodeLogin.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/LoginKeyLog.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;
using CredentialText::Log;
using CredentialText::MaskName;
using Utils::UploadLogUtil;
using ParamMap = SDKCore::ParamMap;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string ProductName() {
    try {
        return Host::AppInfo::ProductName();
    } catch (...) {
        return {};
    }
}

std::string LanguageCode() {
    try {
        return Foundation::LocaleLanguageCode();
    } catch (...) {
        return {};
    }
}

// The reply read as a JSON object; none for a blank text, a text that is no JSON or JSON that is
// no object.
std::optional<nlohmann::json> ObjectOf(const std::string& reply) {
    if (Host::TextUtil::IsNullOrWhiteSpace(reply)) return std::nullopt;
    std::string error;
    auto parsed = ReplyValues::Parse(reply, error);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// The form of a code request as the key logs show it: the address masked.
std::string FormForLog(const ParamMap& form) {
    nlohmann::ordered_json shown = nlohmann::ordered_json::object();
    for (const auto& [key, value] : form) {
        const auto* text = Host::As<std::string>(value);
        const std::string plain = text ? *text : std::string();
        shown[key] = key == "email" || key == "phone_number" ? MaskName(plain) : plain;
    }
    return shown.dump();
}

// The answer of a code request (the code rules); `mail` picks the e-mail variant's
// texts, data and key logs.
void AnswerCodeRequest(bool mail, bool success, const std::string& message, const std::string& reply,
                       const ParamMap& form, const SDKAuth::AuthCallBack& callBack) {
    const auto keyLog = [&](const char* format) {
        if (!mail) return;
        LoginKeyLog::Single(
            UploadLogUtil::CN_VYN_LOGIN_GET_MAIL_CODE, "AUTH_UNKNOWN_ERROR",
            Host::Format(format, TrueFalse(success), message, LoginAnswer::ReplyForLog(reply), FormForLog(form)),
            Login::Platform::Email);
    };
    try {
        const auto object = ObjectOf(reply);
        if (!object) {
            Log(Host::Format(
                mail ? "Fail Request Mailbox Verification Code while response dict invalid.message={0} data={1}"
                     : "Fail Request Phone Verification Code while response dict invalid.message={0} data={1}",
                message, LoginAnswer::ReplyForLog(reply)));
            keyLog("While response dict invalid.success={0} message={1} data={2} param={3}");
            callBack(Code::AUTH_UNKNOWN_ERROR, "response dict invalid. message=" + message,
                     mail ? std::string() : reply);
            return;
        }
        if (const auto* flag = ReplyValues::Find(*object, "success"); flag && ReplyValues::ToBool(*flag)) {
            callBack(Code::AUTH_SUCCESS, message, reply);
            return;
        }
        if (!object->contains("error_code")) {
            if (!mail)
                Log("Fail Request Phone Verification Code while not success. data=" + LoginAnswer::ReplyForLog(reply));
            keyLog("While response not succeed.success={0} message={1} data={2} param={3}");
            callBack(Code::AUTH_UNKNOWN_ERROR, message, reply);
            return;
        }
        if (ReplyValues::Text(*object, "error_code") == "5020") {
            callBack(Code::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT,
                     mail ? "get mailbox code exceed limit" : "get phone code exceed limit", reply);
            return;
        }
        callBack(Code::AUTH_UNKNOWN_ERROR, message, reply);
    } catch (...) {
        const std::string error = Host::CaughtException::Current().message;
        keyLog("Request Mailbox Verification Code Cause Exception.success={0} message={1} data={2} param={3}");
        callBack(Code::AUTH_UNKNOWN_ERROR,
                 mail ? "Request Mailbox Verification Code Cause Exception. e=" + error
                      : "response dict invalid. message=" + error,
                 std::string());
    }
}

void SendCodeRequest(bool mail, const char* path, std::shared_ptr<ParamMap> form, SDKAuth::AuthCallBack callBack) {
    const ParamMap sent = *form;
    SDKCore::VYNAccountRequest(
        Names::ServerName::Auth, path, SDKCore::Method::Post, std::move(form),
        [mail, sent, callBack = LoginAnswer::Guarded(std::move(callBack))](
            bool success, const std::optional<std::string>& message, const std::optional<std::string>& content) {
            AnswerCodeRequest(mail, success, message.value_or(""), content.value_or(""), sent, callBack);
        });
}

// A code check: AUTH_SUCCESS when the request went through; the reply's text as data, none
// without a reply.
void SendCodeCheck(const char* path, std::shared_ptr<ParamMap> form, SDKAuth::AuthCallBack callBack) {
    SDKCore::VYNAccountRequest(
        Names::ServerName::Auth, path, SDKCore::Method::Post, std::move(form),
        [callBack = LoginAnswer::Guarded(std::move(callBack))](bool success, const std::optional<std::string>& message,
                                                               const std::optional<std::string>& content) {
            callBack(success ? Code::AUTH_SUCCESS : Code::AUTH_UNKNOWN_ERROR, message.value_or(""),
                     content ? Host::Any(*content) : Host::Any{});
        });
}

std::string AccountId() {
    V3SDKManager* hub = V3SDKManager::Instance();
    return hub ? hub->AccountId() : std::string();
}

// The identities of the reply's "accounts" array; throws when the member is missing or no array.
std::vector<ChannelAccount> AccountsOf(const nlohmann::json& reply) {
    const nlohmann::json& accounts = ReplyValues::Required(reply, "accounts");
    if (!accounts.is_array()) throw std::invalid_argument("the member 'accounts' is not an array");
    std::vector<ChannelAccount> found;
    for (const nlohmann::json& element : accounts) {
        if (!element.is_object()) throw std::invalid_argument("an element of 'accounts' is not an object");
        found.push_back(ChannelAccount::FromReply(element.get<DictObject::Map>()));
    }
    return found;
}

// Both lookups: `full` answers an AccountInfo (FindAccount), else the list (AccountFind).
void FindAccounts(bool full, SDKAuth::AuthCallBack callBack) {
    const SDKAuth::AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    const auto emptyResult = [full]() -> Host::Any {
        if (full) {
            AccountInfo info;
            info.Accounts = std::vector<ChannelAccount>();
            return info;
        }
        return std::vector<ChannelAccount>();
    };
    const std::string accountId = AccountId();
    if (Host::TextUtil::IsNullOrWhiteSpace(accountId)) {
        Log("Fail find account while Missing account id.");
        answer(Code::AUTH_MISSING_PARAMTERS, "Missing account id!", std::string());
        return;
    }
    auto query = std::make_shared<ParamMap>();
    (*query)["account_id"] = accountId;
    SDKCore::VYNAccountRequest(
        Names::ServerName::Auth, "/account/find", SDKCore::Method::Get, std::move(query),
        [full, answer, emptyResult](bool, const std::optional<std::string>& message,
                                    const std::optional<std::string>& content) {
            const std::string msg = message.value_or("");
            const std::string reply = content.value_or("");
            if (!full) Log("AccountFind jsonString = " + LoginAnswer::ReplyForLog(reply));
            try {
                const auto object = ObjectOf(reply);
                if (object) {
                    const std::string errorCode = ReplyValues::Text(*object, "error_code");
                    if (errorCode.size() >= 2) {
                        Log("Fail find account while response error code.errorCode=" + errorCode + " message=" + msg);
                        answer(Code::AUTH_UNKNOWN_ERROR,
                               "Response error code.errorCode=" + errorCode + " message=" + msg, emptyResult());
                        return;
                    }
                }
                if (!full) {
                    if (!object) throw std::invalid_argument("the reply is no JSON object");
                    answer(Code::AUTH_SUCCESS, "Success!", AccountsOf(*object));
                    return;
                }
                AccountInfo info;
                info.Accounts = std::vector<ChannelAccount>();
                if (object && object->contains("accounts"))
                    info = AccountInfo::FromReply(object->get<DictObject::Map>());
                if (!info.Accounts) info.Accounts = std::vector<ChannelAccount>();
                answer(Code::AUTH_SUCCESS, "Success!", info);
            } catch (...) {
                const std::string error = Host::CaughtException::Current().message;
                Log(Host::Format("Exception find account e={0} message={1}", error, msg));
                answer(Code::AUTH_UNKNOWN_ERROR,
                       full ? Host::Format("Exception find account! e={0} message={1} data={2}", error, msg,
                                           LoginAnswer::ReplyForLog(reply))
                            : Host::Format("Exception find account! e={0} message={1}", error, msg),
                       emptyResult());
            }
        });
}

}  // namespace

void SDKAuthImplement::RequestPhoneCode(const std::string& phone, SDKAuth::AuthCallBack callBack) {
    auto form = std::make_shared<ParamMap>();
    (*form)["phone_number"] = phone;
    (*form)["game_name"] = ProductName();
    SendCodeRequest(false, "/sms/verification/code", std::move(form), std::move(callBack));
}

void SDKAuthImplement::GetMailboxCode(const std::string& mailAddress, SDKAuth::AuthCallBack callback) {
    auto form = std::make_shared<ParamMap>();
    (*form)["email"] = mailAddress;
    (*form)["game_name"] = ProductName();
    (*form)["language"] = LanguageCode();
    SendCodeRequest(true, "/email/verification/code", std::move(form), std::move(callback));
}

void SDKAuthImplement::VerifyPhoneCode(const std::string& phone, const std::string& code,
                                       SDKAuth::AuthCallBack callBack) {
    auto form = std::make_shared<ParamMap>();
    (*form)["phone_number"] = phone;
    (*form)["verification_code"] = code;
    SendCodeCheck("/sms/verify/verification/code", std::move(form), std::move(callBack));
}

void SDKAuthImplement::VerifyMailboxCode(const std::string& mailAddress, const std::string& code,
                                         SDKAuth::AuthCallBack callback) {
    auto form = std::make_shared<ParamMap>();
    (*form)["email"] = mailAddress;
    (*form)["verification_code"] = code;
    SendCodeCheck("/email/verify/verification/code", std::move(form), std::move(callback));
}

void SDKAuthImplement::GetAccountEmail() {}

void SDKAuth::RequestPhoneCode(const std::string& phone, AuthCallBack callBack) {
    SDKAuthImplement::RequestPhoneCode(phone, std::move(callBack));
}

void SDKAuth::GetMailboxCode(const std::string& mailAddress, AuthCallBack callback) {
    SDKAuthImplement::GetMailboxCode(mailAddress, std::move(callback));
}

bool SDKAuth::CheckLocalPhoneData() {
    return PhoneLoginProxy::CheckPassWordIsSaved();
}

bool SDKAuth::CheckLocalMailboxData() {
    return MailboxLoginProxy::IsMailboxPasswordSaved();
}

void SDKAuth::PostAccountEmail() {
    SDKAuthImplement::GetAccountEmail();
}

void SDKAuth::AccountFind(AuthCallBack callBack) {
    FindAccounts(false, std::move(callBack));
}

void SDKAuth::FindAccount(AuthCallBack callBack) {
    FindAccounts(true, std::move(callBack));
}

void SDKAuth::RevokeAccountRefreshToken(AuthCallBack callback) {
    SDKCore::VYNAccountRequest(
        Names::ServerName::Auth, "/account/refresh/token/all/revoke", SDKCore::Method::Post, nullptr,
        [callback = LoginAnswer::Guarded(std::move(callback))](bool, const std::optional<std::string>& message,
                                                               const std::optional<std::string>& content) {
            const std::string msg = message.value_or("");
            const std::string reply = content.value_or("");
            try {
                const auto object = ObjectOf(reply);
                if (!object) {
                    callback(Code::AUTH_UNKNOWN_ERROR, "RevokeAccountRefreshToken response data is null", Host::Any{});
                    return;
                }
                if (const auto* flag = ReplyValues::Find(*object, "success"); flag && ReplyValues::ToBool(*flag)) {
                    callback(Code::AUTH_SUCCESS, msg, reply);
                    return;
                }
                if (object->contains("error_code")) {
                    callback(Code::AUTH_UNKNOWN_ERROR, "errorCode:" + ReplyValues::Text(*object, "error_code"), reply);
                    return;
                }
                callback(Code::AUTH_UNKNOWN_ERROR, msg, reply);
            } catch (...) {
                callback(Code::AUTH_UNKNOWN_ERROR, msg, reply);
            }
        });
}

SDKAuth::AccountBannedType SDKAuth::GetCurrentAccountBannedType() {
    const auto record = AuthResultInfo();
    if (!record) return AccountBannedType::AccountBannedTypeNone;
    if (record->forbid_type == "0") return AccountBannedType::AccountBannedTypeTime;
    if (record->forbid_type == "1") return AccountBannedType::AccountBannedTypePermanent;
    return AccountBannedType::AccountBannedTypeNone;
}

std::int64_t SDKAuth::GetCurrentAccountBannedTime() {
    const auto record = AuthResultInfo();
    if (!record || record->forbid_until == 0) return 0;
    switch (GetCurrentAccountBannedType()) {
        case AccountBannedType::AccountBannedTypeTime: return record->forbid_until;
        case AccountBannedType::AccountBannedTypePermanent: return -1;
        default: return 0;
    }
}

}  // namespace Vyn
