/*
 * Joins an authorization form into one redacted line for the log.
 */
#include "services/Runtime/Auth/AuthorizeReply.h"

#include "services/Runtime/Auth/CredentialText.h"

namespace Vyn::AuthorizeReply {

std::string FormForLog(const SDKCore::ParamMap& form, std::string_view leftOut) {
    std::string text;
    for (const auto& [key, value] : form) {
        if (key == leftOut) continue;
        // A member that is not a text keeps its name but shows an empty value, as "name=".
        const auto* member = Host::As<std::string>(value);
        text += (text.empty() ? "" : "&") + key + "=" + (member ? *member : std::string());
    }
    return CredentialText::Redact(text);
}

}  // namespace Vyn::AuthorizeReply
