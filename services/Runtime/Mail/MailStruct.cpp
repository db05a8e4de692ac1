#include "services/Runtime/Mail/MailStruct.h"

#include <nlohmann/json.hpp>

namespace Vyn {

namespace {
using Json = nlohmann::ordered_json;

Json Text(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json User(const MailUserInfo& user) {
    return Json{{"id", Text(user.userID)},         {"type", user.userType},
                {"gameid", Text(user.gameID)},     {"to", Text(user.toUserName)},
                {"biuserid", Text(user.BIUserID)}, {"notify_address", Text(user.NotifyAddress)}};
}
}  // namespace

std::string MailStruct::ToPayload() const {
    Json receivers = Json::array();
    for (const auto& user : receivrInfoList) receivers.push_back(User(user));
    const MailBase& b = mailInfo.Base;
    Json base = {
        {"head", {{"from", Text(b.Header.From)}, {"to", Text(b.Header.To)}, {"subject", Text(b.Header.Subject)}}},
        {"mid", b.Mid},
        {"flags", b.Flags},
        {"type", b.Type},
        {"box_id", b.BoxID},
        {"group_id", Text(b.GroupID)},
        {"relation_id", b.Relation},
        {"create_time", b.CreateTime}};
    Json mail = {{"base", std::move(base)},
                 {"brief", Text(mailInfo.Title)},
                 {"body", Text(mailInfo.Body)},
                 {"attr", Text(mailInfo.Attachments)},
                 {"extdata", Text(mailInfo.ExtensionData)},
                 {"expire", mailInfo.Expire},
                 {"nlp_message", Text(mailInfo.NlpMessage)}};
    Json payload = {{"receivers", std::move(receivers)}, {"mail", std::move(mail)}, {"sender", User(senderInfo)}};
    return payload.dump();
}

}  // namespace Vyn
