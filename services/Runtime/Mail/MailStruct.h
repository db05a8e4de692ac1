// Vyn::MailStruct and its records: a mail the app composes, and the JSON payload the send request
// carries. Value records; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vyn {

struct MailHeader {
    std::optional<std::string> From;
    std::optional<std::string> To;
    std::optional<std::string> Subject;
};

struct MailBase {
    MailHeader Header;
    std::int32_t Mid = 0;
    std::int32_t Flags = 0;
    std::int32_t Type = 0;
    std::int32_t BoxID = 0;
    std::optional<std::string> GroupID;
    std::int32_t Relation = 0;
    std::int32_t CreateTime = 0;
};

struct MailInfo {
    MailBase Base;
    std::optional<std::string> Title;
    std::optional<std::string> Body;
    std::optional<std::string> Attachments;
    std::optional<std::string> ExtensionData;
    std::int32_t Expire = 0;
    std::optional<std::string> NlpMessage;
};

struct MailUserInfo {
    std::optional<std::string> userID;
    std::int32_t userType = 0;
    std::optional<std::string> gameID;
    // Not sent.
    std::optional<std::string> serverID;
    std::optional<std::string> toUserName;
    std::optional<std::string> BIUserID;
    std::optional<std::string> NotifyAddress;
};

struct MailStruct {
    std::vector<MailUserInfo> receivrInfoList;
    MailInfo mailInfo;
    MailUserInfo senderInfo;

    // The send payload: "receivers", "mail", "sender", keys in this order, unset texts as null.
    std::string ToPayload() const;
};

}  // namespace Vyn
