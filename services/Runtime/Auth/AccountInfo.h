// Vyn::ChannelAccount and Vyn::AccountInfo: the account as the account lookup answers it, with
// the login channels bound to it. AccountInfo carries the player's identity-card number and name:
// it lives in memory only and is never logged. Plain values; one thread at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Utils/DictObject.h"

namespace Vyn {

struct ChannelAccount {
    // The channel whose name matches UserTypeString ignoring letter case; Unknown when none does.
    Login::Platform UserType = Login::Platform::Unknown;
    std::string UserTypeString;
    std::string UserName;
    std::string LastLogin;
    std::string CreateTime;

    // One element of the reply's "accounts" array ("user_type", "user_name", "last_login",
    // "create_time"); a missing member reads as "".
    static ChannelAccount FromReply(const DictObject::Map& element);
};

struct AccountInfo {
    std::optional<std::vector<ChannelAccount>> Accounts;
    std::optional<std::string> IdCard;
    std::optional<std::string> IdName;
    std::optional<std::string> Language;
    std::optional<std::string> Others;
    std::optional<std::string> PhoneNumber;
    std::optional<std::string> Region;

    // The record of a lookup reply: every object of "accounts" (other elements skipped) and the
    // texts of "ext_info" ("idcard", "idname", "language", "others", "phone_num", "region").
    static AccountInfo FromReply(const DictObject::Map& reply);
};

}  // namespace Vyn
