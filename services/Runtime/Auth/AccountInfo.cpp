/*
 * Turns a parsed lookup reply into plain account records: each object of the accounts array
 * becomes a ChannelAccount, and the personal texts come from the nested ext_info object.
 */
#include "services/Runtime/Auth/AccountInfo.h"

#include "services/Runtime/Core/ListObject.h"
#include "services/Runtime/Utils/CommonUtil.h"

namespace Vyn {

ChannelAccount ChannelAccount::FromReply(const DictObject::Map& element) {
    ChannelAccount account;
    const auto text = [&](const char* key) { return DictObject::GetString(key, "", &element).value_or(""); };
    account.UserTypeString = text("user_type");
    account.UserType = Utils::CommonUtil::GetPlatformFromType(account.UserTypeString);
    account.UserName = text("user_name");
    account.LastLogin = text("last_login");
    account.CreateTime = text("create_time");
    return account;
}

AccountInfo AccountInfo::FromReply(const DictObject::Map& reply) {
    AccountInfo info;
    info.Accounts = ListObject<ChannelAccount>(&reply, "accounts", [](const DictObject::Map* element) {
        return element ? std::optional(ChannelAccount::FromReply(*element)) : std::nullopt;
    });
    // The empty object as default gives the map conversion below an object to work on when
    // ext_info is missing.
    const nlohmann::json ext = DictObject::GetDictionary("ext_info", nlohmann::json::object(), &reply);
    const auto extMap = ext.get<DictObject::Map>();
    // An absent text stays nullopt here, unlike the channel fields above, so a reader can tell it
    // from an empty one.
    const auto text = [&](const char* key) { return DictObject::GetString(key, std::nullopt, &extMap); };
    info.IdCard = text("idcard");
    info.IdName = text("idname");
    info.Language = text("language");
    info.Others = text("others");
    info.PhoneNumber = text("phone_num");
    info.Region = text("region");
    return info;
}

}  // namespace Vyn
