#include "services/Runtime/Auth/AuthorizeReply.h"

#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/SDKAppInfo.h"
#include "services/Runtime/Core/V3SDKManager.h"

namespace Vyn::AuthorizeReply {

std::string FormForLog(const SDKCore::ParamMap& form, std::string_view leftOut) {
    std::string text;
    for (const auto& [key, value] : form) {
        if (key == leftOut) continue;
        const auto* member = Host::As<std::string>(value);
        text += (text.empty() ? "" : "&") + key + "=" + (member ? *member : std::string());
    }
    return CredentialText::Redact(text);
}

void Answer(bool stored, const std::string& message, const std::string& content,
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

}  // namespace Vyn::AuthorizeReply
