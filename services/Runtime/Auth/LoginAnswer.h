// Vyn::LoginAnswer: how the login facade answers its callers: a callback that throws is caught and
// logged (the road goes on), and the data of an answer read back as a text. Main thread.
#pragma once

#include <string>
#include <utility>

#include "host/base/Any.h"
#include "host/base/CaughtException.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"

namespace Vyn::LoginAnswer {

// The caller's callback (none: nothing is answered) with its exceptions caught and logged.
inline SDKAuth::AuthCallBack Guarded(SDKAuth::AuthCallBack callBack) {
    return [callBack = std::move(callBack)](SDKAuth::AuthV3CallbackCode code, const std::string& message,
                                            Host::Any data) {
        if (!callBack) return;
        try {
            callBack(code, message, std::move(data));
        } catch (...) {
            CredentialText::LogError("Exception in a login callback.e=" + Host::CaughtException::Current().message);
        }
    };
}

// Runs a caller's interface call with its exceptions caught and logged.
template <typename Call>
void Safely(Call&& call) {
    try {
        call();
    } catch (...) {
        CredentialText::LogError("Exception in a login callback.e=" + Host::CaughtException::Current().message);
    }
}

// An auth service reply as a log shows it: credentials as "***", the account's name and mail
// address masked; a text that is no JSON object only redacted.
inline std::string ReplyForLog(const std::string& reply) {
    std::string error;
    auto parsed = ReplyValues::Parse(reply, error);
    if (!parsed || !parsed->is_object()) return CredentialText::Redact(reply);
    for (auto& [key, value] : parsed->items()) {
        if (CredentialText::IsCredentialName(key))
            value = "***";
        else if ((key == "account_name" || key == "account_email") && value.is_string())
            value = CredentialText::MaskName(value.get<std::string>());
    }
    return parsed->dump();
}

// The text an answer's data holds; "" for none or another kind.
inline std::string Text(const Host::Any& data) {
    const auto* text = Host::As<std::string>(data);
    return text ? *text : std::string();
}

}  // namespace Vyn::LoginAnswer
