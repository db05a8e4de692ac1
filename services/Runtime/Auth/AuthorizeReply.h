// Vyn::AuthorizeReply: what the authorizations at the auth service (by the channel's user or by
// the refresh token) do alike with their form and reply: the form as a log shows it, and the
// answer of a stored reply, which on the mainland edition waits for the account's real-name
// information. Main thread.
#pragma once

#include <string>
#include <string_view>

#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Core/SDKCore.h"

namespace Vyn::AuthorizeReply {

// "name=value&..." of every member but `leftOut`, redacted.
std::string FormForLog(const SDKCore::ParamMap& form, std::string_view leftOut);
// Answers (stored, message, content) at once, or on the mainland edition after a successful store
// once the real-name information is fetched and stored: (stored it, "success" or "set real name
// failed.", content), or the fetch's failure (false, its message, its data).
void Answer(bool stored, const std::string& message, const std::string& content,
            const SDKAuth::AuthLoginCallBack& callBack);

}  // namespace Vyn::AuthorizeReply
