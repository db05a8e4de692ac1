#include "services/Runtime/Chat/UserStructs/Payload.h"

namespace Vyn::Chat {

namespace {

using Wire::Json;
using Wire::OrderedJson;
using Wire::Value;

// Each value record's own members come first, then the two of the base.
void WriteBase(OrderedJson& out, const PayloadValueBase& base) {
    out["payloadTypeInString"] = Value(base.payloadTypeInString);
    out["payloadTypeInEnum"] = static_cast<std::int32_t>(base.payloadTypeInEnum);
}
void ReadBase(const Json& json, PayloadValueBase& base) {
    base.payloadTypeInString = Wire::OptText(json, "payloadTypeInString");
    base.payloadTypeInEnum = static_cast<PayloadType>(Wire::Int32(json, "payloadTypeInEnum"));
}

OrderedJson Write(const TextPayloadVal& v) {
    OrderedJson out = {{"content", Value(v.content)},
                       {"sourceLanguage", Value(v.sourceLanguage)},
                       {"contentTranslated", Value(v.contentTranslated)}};
    WriteBase(out, v);
    return out;
}
void Read(const Json& json, TextPayloadVal& v) {
    v.content = Wire::OptText(json, "content");
    v.sourceLanguage = Wire::OptText(json, "sourceLanguage");
    v.contentTranslated = Wire::OptTextMap(json, "contentTranslated");
    ReadBase(json, v);
}

OrderedJson Write(const ImagePayloadVal& v) {
    OrderedJson out = {
        {"mediaUrl", Value(v.mediaUrl)}, {"title", Value(v.title)}, {"titleTranslated", Value(v.titleTranslated)}};
    WriteBase(out, v);
    return out;
}
void Read(const Json& json, ImagePayloadVal& v) {
    v.mediaUrl = Wire::OptText(json, "mediaUrl");
    v.title = Wire::OptText(json, "title");
    v.titleTranslated = Wire::OptTextMap(json, "titleTranslated");
    ReadBase(json, v);
}

OrderedJson Write(const AudioPayloadVal& v) {
    OrderedJson out = {{"mediaUrl", Value(v.mediaUrl)},
                       {"mediaUrlTranslated", Value(v.mediaUrlTranslated)},
                       {"content", Value(v.content)},
                       {"contentTranslated", Value(v.contentTranslated)}};
    WriteBase(out, v);
    return out;
}
void Read(const Json& json, AudioPayloadVal& v) {
    v.mediaUrl = Wire::OptText(json, "mediaUrl");
    v.mediaUrlTranslated = Wire::OptTextMap(json, "mediaUrlTranslated");
    v.content = Wire::OptText(json, "content");
    v.contentTranslated = Wire::OptTextMap(json, "contentTranslated");
    ReadBase(json, v);
}

OrderedJson Write(const VideoPayloadVal& v) {
    OrderedJson out = {{"mediaUrl", Value(v.mediaUrl)}};
    WriteBase(out, v);
    return out;
}
void Read(const Json& json, VideoPayloadVal& v) {
    v.mediaUrl = Wire::OptText(json, "mediaUrl");
    ReadBase(json, v);
}

OrderedJson Write(const NeedFilterContent& v) {
    return {{"content", Value(v.content)}, {"contentTranslated", Value(v.contentTranslated)}};
}
void Read(const Json& json, NeedFilterContent& v) {
    v.content = Wire::OptText(json, "content");
    v.contentTranslated = Wire::OptTextMap(json, "contentTranslated");
}

OrderedJson Write(const UserDefinedPayloadVal& v) {
    OrderedJson out = {{"data", Value(v.data)},
                       {"needFilterContent", v.needFilterContent ? Write(*v.needFilterContent) : OrderedJson()}};
    WriteBase(out, v);
    return out;
}
void Read(const Json& json, UserDefinedPayloadVal& v) {
    v.data = Wire::OptText(json, "data");
    if (const Json* inner = Wire::OptObject(json, "needFilterContent")) Read(*inner, v.needFilterContent.emplace());
    ReadBase(json, v);
}

template <typename T, typename ReadItem>
std::optional<std::vector<T>> ReadList(const Json& json, const char* key, ReadItem readItem) {
    const Json* list = Wire::OptArray(json, key);
    if (!list) return std::nullopt;
    std::vector<T> items;
    items.reserve(list->size());
    for (const Json& item : *list) {
        if (!item.is_object()) throw ChatWireError(std::string("\"") + key + "\" is not a list of objects");
        items.push_back(readItem(item));
    }
    return items;
}
template <typename T, typename WriteItem>
OrderedJson WriteList(const std::optional<std::vector<T>>& items, WriteItem writeItem) {
    if (!items) return OrderedJson();
    OrderedJson list = OrderedJson::array();
    for (const T& item : *items) list.push_back(writeItem(item));
    return list;
}

OrderedJson WriteLost(const LostMail& mail) {
    return {{"nmid", mail.GetMailId()}, {"box_id", mail.GetBoxId()}};
}
// Absent members and null keep the record's defaults.
LostMail ReadLost(const Json& json) {
    const LostMail unset;
    return {Wire::Int64(json, "nmid", unset.GetMailId()), Wire::Int64(json, "box_id", unset.GetBoxId())};
}
OrderedJson WriteStatus(const MailStatusChangeNotification& mail) {
    return {{"nmid", mail.GetMailId()}, {"flags", mail.GetFlags()}};
}
MailStatusChangeNotification ReadStatus(const Json& json) {
    const MailStatusChangeNotification unset;
    return {Wire::Int64(json, "nmid", unset.GetMailId()), Wire::Int32(json, "flags", unset.GetFlags())};
}

OrderedJson Write(const MailAnnouncePayloadValue& v) {
    OrderedJson out = {{"message_type", Value(v.message_type)},
                       {"message_id", Value(v.message_id)},
                       {"game_id", Value(v.game_id)},
                       {"present_mail_group_jid", Value(v.present_mail_group_jid)},
                       {"leave_mail_group_jid", Value(v.leave_mail_group_jid)},
                       {"need_copy_mail_group_region_id", Value(v.need_copy_mail_group_region_id)},
                       {"need_copy_mail_group_type", v.need_copy_mail_group_type},
                       {"need_copy_mail_group_id", v.need_copy_mail_group_id},
                       {"lost_mails", WriteList(v.lost_mails, WriteLost)},
                       {"new_mails", WriteList(v.new_mails, WriteLost)},
                       {"status_change_mails", WriteList(v.status_change_mails, WriteStatus)}};
    WriteBase(out, v);
    return out;
}
void Read(const Json& json, MailAnnouncePayloadValue& v) {
    v.message_type = Wire::OptText(json, "message_type");
    v.message_id = Wire::OptText(json, "message_id");
    v.game_id = Wire::OptText(json, "game_id");
    v.present_mail_group_jid = Wire::OptText(json, "present_mail_group_jid");
    v.leave_mail_group_jid = Wire::OptText(json, "leave_mail_group_jid");
    v.need_copy_mail_group_region_id = Wire::OptText(json, "need_copy_mail_group_region_id");
    v.need_copy_mail_group_type = Wire::Int32(json, "need_copy_mail_group_type");
    v.need_copy_mail_group_id = Wire::Int64(json, "need_copy_mail_group_id");
    v.lost_mails = ReadList<LostMail>(json, "lost_mails", ReadLost);
    v.new_mails = ReadList<LostMail>(json, "new_mails", ReadLost);
    v.status_change_mails = ReadList<MailStatusChangeNotification>(json, "status_change_mails", ReadStatus);
    ReadBase(json, v);
}

OrderedJson Write(const NotifyClientInformation& v) {
    OrderedJson out = {{"notify_type", Value(v.notify_type)}, {"muc_room_id", Value(v.muc_room_id)}};
    WriteBase(out, v);
    return out;
}
void Read(const Json& json, NotifyClientInformation& v) {
    v.notify_type = Wire::OptText(json, "notify_type");
    v.muc_room_id = Wire::OptText(json, "muc_room_id");
    ReadBase(json, v);
}

template <typename T>
OrderedJson WriteOpt(const std::optional<T>& value) {
    return value ? Write(*value) : OrderedJson();
}
template <typename T>
void ReadOpt(const Json& json, const char* key, std::optional<T>& value) {
    value.reset();
    if (const Json* inner = Wire::OptObject(json, key)) Read(*inner, value.emplace());
}

}  // namespace

Wire::OrderedJson Payload::ToJsonObject() const {
    return {{"payloadTypeInString", Value(payloadTypeInString)},
            {"payloadTypeInEnum", static_cast<std::int32_t>(payloadTypeInEnum)},
            {"meta", Value(meta)},
            {"textPayloadValue", WriteOpt(textPayloadValue)},
            {"imagePayloadValue", WriteOpt(imagePayloadValue)},
            {"audioPayloadValue", WriteOpt(audioPayloadValue)},
            {"videoPayloadValue", WriteOpt(videoPayloadValue)},
            {"userDefinedPayloadValue", WriteOpt(userDefinedPayloadValue)},
            {"mailAnnouncePayloadValue", WriteOpt(mailAnnouncePayloadValue)},
            {"notifyClientInfo", WriteOpt(notifyClientInfo)},
            {"source", Value(source)}};
}

Payload Payload::FromJsonObject(const Wire::Json& json) {
    Payload payload;
    payload.payloadTypeInString = Wire::OptText(json, "payloadTypeInString");
    payload.payloadTypeInEnum = static_cast<PayloadType>(Wire::Int32(json, "payloadTypeInEnum"));
    payload.meta = Wire::OptText(json, "meta");
    ReadOpt(json, "textPayloadValue", payload.textPayloadValue);
    ReadOpt(json, "imagePayloadValue", payload.imagePayloadValue);
    ReadOpt(json, "audioPayloadValue", payload.audioPayloadValue);
    ReadOpt(json, "videoPayloadValue", payload.videoPayloadValue);
    ReadOpt(json, "userDefinedPayloadValue", payload.userDefinedPayloadValue);
    ReadOpt(json, "mailAnnouncePayloadValue", payload.mailAnnouncePayloadValue);
    ReadOpt(json, "notifyClientInfo", payload.notifyClientInfo);
    // An absent "source" keeps the constructed "player"; an explicit null clears it.
    if (const Json* source = Wire::Find(json, "source")) {
        if (source->is_null())
            payload.source.reset();
        else
            payload.source = Wire::OptText(json, "source");
    }
    return payload;
}

std::string Payload::ToJson() const {
    return Wire::Dump(ToJsonObject());
}

std::optional<Payload> Payload::FromJson(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const Json json = Wire::ParseObject(text, "a payload", true);
    if (json.is_null()) return std::nullopt;
    return FromJsonObject(json);
}

}  // namespace Vyn::Chat
