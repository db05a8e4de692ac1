// Vyn::MailData and the mail id records: a received mail as the mail service sends it and the cache
// keeps it, its four status flags, the per-box summary, the notifications' id records and the room
// ids of the character's mail groups. Plain values; any thread (one at a time).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "services/Runtime/Chat/UserStructs/Payload.h"

namespace Vyn {

class MailData {
public:
    class MailBase {
    public:
        struct MailHead {
            std::string From;
            std::string To;
            std::string Subject;
            bool operator==(const MailHead&) const = default;
        };

        enum class MailFlag : std::int32_t { IsRead = 1, IsStar = 2, IsShared = 4, IsGetAttachment = 8 };

        std::int64_t MailId = 0;
        std::int32_t Flags = 0;
        std::int32_t Type = 0;
        std::int32_t BoxId = 0;
        std::string GroupId;
        std::int64_t RelationId = 0;
        double CreateTime = 0;
        std::int64_t ExpireAfter = 0;
        MailHead Head;

        // Sets each of the four bits that `flag` has; never clears one. Keeps bits 0 to 3 only,
        // unless `flag` has none of them (then nothing changes).
        void SetFlag(std::int32_t flag);
        void SetIsRead(bool value) { SetBit(MailFlag::IsRead, value); }
        void SetIsStar(bool value) { SetBit(MailFlag::IsStar, value); }
        void SetIsShared(bool value) { SetBit(MailFlag::IsShared, value); }
        void SetIsGetAttachment(bool value) { SetBit(MailFlag::IsGetAttachment, value); }
        bool IsRead() const { return MailData::IsRead(Flags); }
        bool IsStar() const { return MailData::IsStar(Flags); }
        bool IsShared() const { return MailData::IsShared(Flags); }
        bool IsGetAttachment() const { return MailData::IsGetAttachment(Flags); }
        // CreateTime cut toward zero.
        std::int64_t GetCreateTimeLong() const;

        bool operator==(const MailBase&) const = default;

    private:
        void SetBit(MailFlag bit, bool value);
    };

    std::string Brief;
    std::int32_t HasAttachment = 0;
    std::int64_t MailContentId = 0;
    std::string Body;
    // Unset until the content is fetched.
    std::optional<std::string> Attachment;
    std::optional<std::string> Extdata;
    // Always set in a mail built from a brief; a mail without one is skipped by the flag updates.
    std::optional<MailBase> Base;

    std::int64_t MailId() const { return Base ? Base->MailId : 0; }
    std::int32_t BoxId() const { return Base ? Base->BoxId : 0; }

    static bool IsRead(std::int32_t flags) { return (flags & 1) != 0; }
    static bool IsStar(std::int32_t flags) { return (flags & 2) != 0; }
    static bool IsShared(std::int32_t flags) { return (flags & 4) != 0; }
    static bool IsGetAttachment(std::int32_t flags) { return (flags & 8) != 0; }

    // A mail from one brief object (an element of "info"); a value that is not an object reads as
    // an empty one. Each value is read as its text, then parsed; text that is no number gives 0.
    static MailData FromBrief(const nlohmann::json& brief);

    bool operator==(const MailData&) const = default;
};
HOST_ENUM_NAMES(MailData::MailBase::MailFlag, IsRead, IsStar, IsShared, IsGetAttachment);

// One non-empty box of the cache.
struct BoxInfo {
    std::int32_t BoxId = 0;
    std::int32_t UnReadNum = 0;
    std::int32_t TotalNum = 0;
    bool operator==(const BoxInfo&) const = default;
};

// The room ids of the character's mail groups.
struct MailGroupList {
    std::vector<std::string> List;
    // From a reply object's "mail_group_list" array (a null element adds ""); empty otherwise.
    static MailGroupList FromReply(const nlohmann::json* reply);
};

// The "mail_status" array of a status reply: an element that is no object gives nmid -1, flags 0.
std::vector<MailStatusChangeNotification> ReadMailStatusList(const nlohmann::json& list);

}  // namespace Vyn
