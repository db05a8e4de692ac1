/*
 * Turns the mail service's JSON into plain records and edits a mail's four status bits. FromBrief
 * goes down from the top object to "base" and then "head"; a level that is missing or no object is
 * read as an empty one, so no step needs its own check. The two list readers return an empty
 * result when their input has the wrong shape. Nothing is kept between calls except one constant
 * empty object.
 */
#include "services/Runtime/Mail/MailData.h"

#include <cmath>
#include <limits>

#include "services/Runtime/Mail/Tool/MailTool.h"

namespace Vyn {

namespace {
using nlohmann::json;
using Tool::MailTool;

constexpr std::int32_t kFourBits = 0xF;

const json& ObjectOrEmpty(const json* value) {
    // Static, so the returned reference stays valid after the call.
    static const json empty = json::object();
    return value && value->is_object() ? *value : empty;
}
const json* Member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
}  // namespace

void MailData::MailBase::SetFlag(std::int32_t flag) {
    const std::int32_t bits = flag & kFourBits;
    if (bits == 0) return;
    // With Flags 0x11 and `flag` 2 the result is 3: bit 4 is dropped.
    Flags = (Flags | bits) & kFourBits;
}

void MailData::MailBase::SetBit(MailFlag bit, bool value) {
    const auto mask = static_cast<std::int32_t>(bit);
    // Clearing trims the higher bits too: 0x13 without IsRead becomes 2.
    Flags = value ? ((Flags | mask) & kFourBits) : (Flags & kFourBits & ~mask);
}

std::int64_t MailData::MailBase::GetCreateTimeLong() const {
    if (!std::isfinite(CreateTime)) return 0;
    const double cut = std::trunc(CreateTime);
    // The limit is 2^63, the first double too large for int64; casting it would be undefined.
    // -2^63 itself still fits. -1.7 gives -1.
    if (cut >= 9.2233720368547758e18 || cut < -9.2233720368547758e18) return 0;
    return static_cast<std::int64_t>(cut);
}

MailData MailData::FromBrief(const json& brief) {
    const json& top = ObjectOrEmpty(&brief);
    MailData mail;
    mail.Brief = MailTool::MemberText(top, "brief");
    mail.HasAttachment = MailTool::ParseInt32(MailTool::MemberText(top, "has_attachment"));
    mail.MailContentId = MailTool::ParseInt64(MailTool::MemberText(top, "mail_content_id"));
    mail.Body = MailTool::MemberText(top, "body");
    const json& base = ObjectOrEmpty(Member(top, "base"));
    MailBase b;
    b.MailId = MailTool::ParseInt64(MailTool::MemberText(base, "nmid"));
    b.Flags = MailTool::ParseInt32(MailTool::MemberText(base, "flags"));
    b.Type = MailTool::ParseInt32(MailTool::MemberText(base, "type"));
    b.BoxId = MailTool::ParseInt32(MailTool::MemberText(base, "box_id"));
    b.GroupId = MailTool::MemberText(base, "group_id");
    b.RelationId = MailTool::ParseInt64(MailTool::MemberText(base, "relation_id"));
    b.CreateTime = MailTool::ParseDouble(MailTool::MemberText(base, "create_time"));
    b.ExpireAfter = MailTool::ParseInt64(MailTool::MemberText(base, "expire_after"));
    const json& head = ObjectOrEmpty(Member(base, "head"));
    b.Head.From = MailTool::MemberText(head, "from");
    b.Head.Subject = MailTool::MemberText(head, "subject");
    b.Head.To = MailTool::MemberText(head, "to");
    mail.Base = std::move(b);
    return mail;
}

MailGroupList MailGroupList::FromReply(const json* reply) {
    MailGroupList groups;
    if (!reply || !reply->is_object()) return groups;
    const json* list = Member(*reply, "mail_group_list");
    if (!list || !list->is_array()) return groups;
    for (const json& room : *list) groups.List.push_back(MailTool::ValueText(&room));
    return groups;
}

std::vector<MailStatusChangeNotification> ReadMailStatusList(const json& list) {
    std::vector<MailStatusChangeNotification> out;
    if (!list.is_array()) return out;
    for (const json& item : list) {
        if (!item.is_object()) {
            // Keeps one record per element, in the list's order.
            out.push_back({-1, 0});
            continue;
        }
        out.push_back({MailTool::ParseInt64(MailTool::MemberText(item, "nmid")),
                       MailTool::ParseInt32(MailTool::MemberText(item, "flags"))});
    }
    return out;
}

}  // namespace Vyn
