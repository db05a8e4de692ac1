// Vyn::Chat::Payload and its value records: what a chat message, a notification and an announcement
// carry, as JSON text inside the chat records. Keys are the field names; enumerations go as numbers,
// absent values as null, and every field is written. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "services/Runtime/Chat/UserStructs/ChatWireJson.h"

namespace Vyn {

// LostMail's fields are deprecated in favour of its getters; the record itself uses them unwarned.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

// A mail that went missing or arrived, as the mail notifications name it ({"nmid", "box_id"}).
// -1 until set: a notification entry without a member keeps it.
struct LostMail {
    [[deprecated(" GetMailId ")]] std::int64_t nmid = -1;
    [[deprecated(" GetBoxId ")]] std::int64_t box_id = -1;

    std::int64_t GetMailId() const { return nmid; }
    std::int64_t GetBoxId() const { return box_id; }
};

#pragma GCC diagnostic pop

// A mail whose flags changed ({"nmid", "flags"}); the id is -1 until set.
struct MailStatusChangeNotification {
    std::int64_t nmid = -1;
    std::int32_t flags = 0;

    std::int64_t GetMailId() const { return nmid; }
    std::int32_t GetFlags() const { return flags; }
};

}  // namespace Vyn

namespace Vyn::Chat {

enum class PayloadType : std::int32_t {
    TextType = 0,
    ImageType = 1,
    AudioType = 2,
    VideoType = 3,
    UserdefinedType = 4,
    MailType = 5,
    ChatType = 6,
};
HOST_ENUM_NAMES(PayloadType, TextType, ImageType, AudioType, VideoType, UserdefinedType, MailType, ChatType);

// Declared for apps; the client does not use it.
enum class MsgBodyType : std::int32_t { Invalid = -1, Text = 0, Audio = 1, Picture = 2, Video = 3 };
HOST_ENUM_NAMES(MsgBodyType, Invalid, Text, Audio, Picture, Video);

struct PayloadValueBase {
    std::optional<std::string> payloadTypeInString;
    PayloadType payloadTypeInEnum = PayloadType::TextType;
};

struct TextPayloadVal : PayloadValueBase {
    std::optional<std::string> content;
    std::optional<std::string> sourceLanguage;
    std::optional<TextMap> contentTranslated;
};

struct ImagePayloadVal : PayloadValueBase {
    std::optional<std::string> mediaUrl;
    std::optional<std::string> title;
    std::optional<TextMap> titleTranslated;
};

struct AudioPayloadVal : PayloadValueBase {
    std::optional<std::string> mediaUrl;
    std::optional<TextMap> mediaUrlTranslated;
    std::optional<std::string> content;
    std::optional<TextMap> contentTranslated;
};

struct VideoPayloadVal : PayloadValueBase {
    std::optional<std::string> mediaUrl;
};

struct NeedFilterContent {
    std::optional<std::string> content;
    std::optional<TextMap> contentTranslated;
};

struct UserDefinedPayloadVal : PayloadValueBase {
    std::optional<std::string> data;
    std::optional<NeedFilterContent> needFilterContent;
};

// The mail notifications' texts of message_type.
struct MailAnnounceMessageType {
    static constexpr const char* MESSAGE_TYPE_MAIL_GROUP_MEMBER_ADD = "MailGroupMemberAdd";
    static constexpr const char* MESSAGE_TYPE_MAIL_GROUP_MEMBER_LEAVE = "MailGroupMemberLeave";
    static constexpr const char* MESSAGE_TYPE_MAIL_NEW_MAIL_TO_USER = "NewMailToUser";
    static constexpr const char* MESSAGE_TYPE_MAIL_NEW_MAIL_TO_GROUP = "NewMailToGroup";
    static constexpr const char* MESSAGE_TYPE_MAIL_STATUS_CHANGE = "MailStatusChange";
};

// The chat notifications' texts of notify_type.
struct ChatNotifyType {
    static constexpr const char* NOTIFY_TYPE_CHAT_ATTEND_MUC = "attend_muc";
    static constexpr const char* NOTIFY_TYPE_CHAT_LEAVE_MUC = "leave_muc";
};

// Received only (kind MailType).
struct MailAnnouncePayloadValue : PayloadValueBase {
    std::optional<std::string> message_type;
    std::optional<std::string> message_id;
    std::optional<std::string> game_id;
    std::optional<std::string> present_mail_group_jid;
    std::optional<std::string> leave_mail_group_jid;
    std::optional<std::string> need_copy_mail_group_region_id;
    std::int32_t need_copy_mail_group_type = 0;
    std::int64_t need_copy_mail_group_id = 0;
    std::optional<std::vector<LostMail>> lost_mails;
    std::optional<std::vector<LostMail>> new_mails;
    std::optional<std::vector<MailStatusChangeNotification>> status_change_mails;
};

// Received only (kind ChatType).
struct NotifyClientInformation : PayloadValueBase {
    std::optional<std::string> notify_type;
    std::optional<std::string> muc_room_id;
};

struct Payload {
    std::optional<std::string> payloadTypeInString;
    PayloadType payloadTypeInEnum = PayloadType::TextType;
    // Chosen by the app.
    std::optional<std::string> meta;
    // At most one of these is set, by kind.
    std::optional<TextPayloadVal> textPayloadValue;
    std::optional<ImagePayloadVal> imagePayloadValue;
    std::optional<AudioPayloadVal> audioPayloadValue;
    std::optional<VideoPayloadVal> videoPayloadValue;
    std::optional<UserDefinedPayloadVal> userDefinedPayloadValue;
    std::optional<MailAnnouncePayloadValue> mailAnnouncePayloadValue;
    std::optional<NotifyClientInformation> notifyClientInfo;
    std::optional<std::string> source = std::string("player");

    Wire::OrderedJson ToJsonObject() const;
    // `json` must be an object; throws ChatWireError on members of the wrong kind.
    static Payload FromJsonObject(const Wire::Json& json);
    // The compact JSON text.
    std::string ToJson() const;
    // The payload of a JSON text; none for the literal null or the empty text; throws ChatWireError
    // for anything that is not a payload object.
    static std::optional<Payload> FromJson(std::string_view text);
};

}  // namespace Vyn::Chat
