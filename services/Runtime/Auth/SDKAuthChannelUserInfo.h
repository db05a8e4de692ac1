// Vyn::SDKAuthChannelUserInfo: a channel's user profile, handed back by a channel adapter after a
// login and kept by the login history. Token, IdToken, ServerAuthCode and RefreshToken are
// credentials: no log line shows them. A plain record; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vyn {

struct SDKAuthChannelUserInfo {
    // A Login::Platform value.
    std::int32_t LoginType = 0;
    // UTC Unix seconds of the login.
    std::int64_t LoginTimeStamp = 0;
    std::optional<std::string> Token;
    std::optional<std::string> UserId;
    std::optional<std::string> IdToken;
    std::optional<std::string> ServerAuthCode;
    std::optional<std::string> ExpiresTime;
    std::optional<std::string> RefreshToken;
    std::optional<std::string> AppLinkUrl;
    std::optional<std::string> Email;
    std::optional<std::string> UserName;
    std::optional<std::string> FirstName;
    std::optional<std::string> LastName;
    std::optional<std::string> NickName;
    std::optional<std::string> AvatarURL;
    std::optional<std::string> UserSex;
    std::optional<std::string> UserProfile;
    // The channel's raw profile text.
    std::optional<std::string> JsonString;
};

}  // namespace Vyn
