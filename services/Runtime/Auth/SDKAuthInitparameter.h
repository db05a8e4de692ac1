// Vyn::SDKAuthInitparameter: the init parameter of one channel login, which the login facade keeps
// per channel and the channel adapters read. Its text form, the only one that reaches a log, leaves
// out the password and the code. A plain record; main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "host/base/Any.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn {

struct SDKAuthInitparameter {
    SDKAuthInitparameter(std::optional<std::string> udid = std::nullopt) : Udid(std::move(udid)) {}

    // The device udid: the "udid" of authorization forms and request headers.
    std::optional<std::string> Udid;
    Login::Platform Platform = Login::Platform::Default;
    // The client information handed to the character query.
    std::optional<std::map<std::string, Host::Any>> ClientInfo;
    std::optional<std::string> Account;
    // The guest password; never logged.
    std::optional<std::string> Password;
    std::optional<std::string> AppId;
    std::optional<std::string> AppKey;
    std::optional<std::string> IsoCountryCode;
    std::optional<std::string> Permissions;
    bool InitSuccess = false;
    std::string Phone;
    // The verification code; never logged.
    std::string Code;
    std::optional<std::string> MailAddress;
    std::string BoundSns;
    std::string RedirectURL;
    std::string UniversalLink;
    bool RevokeOldRefreshTokens = false;
    std::optional<std::map<std::string, std::string>> Extras;
    std::optional<std::map<std::string, Host::Any>> Args;

    // "Platform: {0}, ClientInfo: {1}, Account: {2}, Password: , Udid: ..." with the places of the
    // password and the code left empty and the app key (a client secret for some channels) as "***".
    std::string ToString() const;
};

}  // namespace Vyn
