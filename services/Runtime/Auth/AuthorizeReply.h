// Vyn::AuthorizeReply: the form of an authorization at the auth service (by the channel's user or
// by the refresh token) as a log shows it. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn::AuthorizeReply {

// "name=value&..." of every member but `leftOut`, redacted.
std::string FormForLog(const SDKCore::ParamMap& form, std::string_view leftOut);

}  // namespace Vyn::AuthorizeReply
