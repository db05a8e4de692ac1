// The inbound side of the chat engine: the dispatch of one stanza by its type, the handlers of the
// pushed types, and the reply callbacks of the requests.
#include <exception>
#include <stdexcept>
#include <vector>

#include "host/base/Any.h"
#include "host/base/Format.h"
#include "host/base/Guid.h"
#include "host/base/Text.h"
#include "host/loop/Time.h"
#include "services/Runtime/Chat/Core/HeartBeat.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Chat {

namespace {

using Type = WsChatMessageType;

// Chat lines show no message text.
void Log(const std::string& line) {
    // Without a LogUtil instance the line is dropped. Callers here pass whole stanzas, so the
    // redaction must stay on this one path to the log.
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(Network::Http::RedactChatText(line));
}

// Asked for on each call and not kept here, so no reference to a handler is held between two
// stanzas.
IChatClientHandler& Handler() {
    return GlobalValues::chatClientHandler();
}

void Fire(V3SDKManager::V3EventType type, V3SDKManager::EventArgs args) {
    // Without a hub the event is dropped; it is not queued for later.
    if (V3SDKManager* hub = V3SDKManager::Instance()) hub->FireEvent(type, std::move(args));
}

// Keeps the order of the page, on which OnGetHistoryMessageOver relies when it takes the last
// message.
std::vector<ChatMessage> Convert(const std::vector<WsChatMessageContent>& contents, const std::string& jid) {
    std::vector<ChatMessage> messages;
    messages.reserve(contents.size());
    for (const auto& content : contents) messages.push_back(ChatMessage::CreateChatMessage(content, jid));
    return messages;
}

// The page of a history or reference reply; its absence is an error of the reply.
const WsGetHistoryMessageResult& HistoryPage(const std::optional<WsChatMessage<WsGetHistoryMessageResult>>& reply) {
    // For a reply callback this throw ends in the catch of InvokeStanzaCallbacks: the failure is
    // logged and the chat handler is not called.
    if (!reply || !reply->Result) throw ChatWireError("the history reply has no result");
    return *reply->Result;
}

std::string ErrorText(const std::optional<std::string>& message) {
    return message.value_or("unknown error.");
}

}  // namespace

// ---- Dispatch ----

void WsChatManager::OnReceiveStanza(const std::string& stanza) {
    // Reads just the type and the id, and does not throw, so it can stand outside the try. The
    // handlers parse the stanza again with the record type that fits.
    const auto [type, msgId] = WsChatMessageBase::GetMessageTypeWithJson(stanza);
    try {
        switch (type) {
            case Type::Chat: OnReceiveNewMessage(stanza); break;
            case Type::Ping: OnReceivePing(stanza); break;
            case Type::Notify: OnReceiveNotify(stanza); break;
            case Type::StickyAnnouncementChanged: OnReceiveAnnouncementChanged(stanza); break;
            // The type alone is the order to delete; nothing is read from the stanza's body.
            case Type::NotifyDeleteLocalPrivateChat: DeleteDatabaseFile(); break;
            // Login and UnKnown return at once, so neither the time stamp nor a reply callback
            // follows them. The other types go on below, including those without a case, such as
            // ChatAck, whose work is done by the registered callback.
            case Type::Login: OnReceiveLoginResult(stanza); return;
            case Type::UnKnown: Log("=>WsChatManager OnReceiveStanza UnKnown type,message : " + stanza); return;
            default: break;
        }
    } catch (const std::exception& e) {
        // What a handler did not catch ends this stanza's dispatch, here rather than in the pump.
        Log(std::string("=>WsChatManager OnReceiveStanza Exception:") + e.what() + ",message : " + stanza);
        return;
    }
    // Reached when no exception left the handler. OnReceiveNewMessage, OnReceivePing and
    // OnReceiveAnnouncementChanged catch their own failures, so a bad stanza of those types still
    // counts as received, while a throw from OnReceiveNotify skips the stamp. The time is set
    // before the callbacks, which therefore already see the new value.
    if (HeartBeat* beat = HeartBeat::Instance()) beat->mReceiveStanzaUtcTime = Host::Time::RealtimeMilliseconds();
    InvokeStanzaCallbacks(stanza, msgId, type);
}

void WsChatManager::RegisterStanzaCallback(const std::string& msgId, WsChatMessageType expected,
                                           StanzaCallback callback) {
    // The whole entry is replaced: registering an id twice drops the first callback together with
    // its lost handler. The new entry starts without a lost handler, so one has to be set after
    // this call.
    newStanzaCallbacks[msgId] = Entry{expected, std::move(callback)};
}

void WsChatManager::InvokeStanzaCallbacks(const std::string& stanza, const std::string& msgId, WsChatMessageType type) {
    if (msgId.empty()) {
        Log("=>WsChatManager InvokeStanzaCallbacks...id is null or empty");
        return;
    }
    const auto it = newStanzaCallbacks.find(msgId);
    // A stanza of another type reusing a request's msg_id is no reply to it.
    if (it == newStanzaCallbacks.end() || it->second.expected != type || !it->second.callback) return;
    // The callback runs from a copy, because it may register further requests or otherwise change
    // the map while it runs. For the same reason lost is cleared first and the iterator is not
    // touched after the call. The entry itself stays in the map, so another stanza with the same
    // id and type runs the callback again.
    const StanzaCallback callback = it->second.callback;
    it->second.lost = nullptr;  // answered: a later loss of the connection does not fail it
    try {
        callback(stanza);
    } catch (const std::exception& e) {
        Log(std::string("=>WsChatManager InvokeStanzaCallbacks...Exception:") + e.what() + ",message : " + stanza);
    }
}

// ---- Pushed stanzas ----

void WsChatManager::OnReceiveNewMessage(const std::string& stanza) {
    // Handles a delivered chat message in three steps: store it if it is private, update the
    // session list, then tell the handler. Exceptions end in the log here, so OnReceiveStanza goes
    // on to the time stamp and the callbacks.
    Log("WsChatManager OnReceiveNewMessage");
    try {
        const auto envelope = WsChatMessage<WsChatMessageContent>::FromJson(stanza);
        if (!envelope || !envelope->Result) {
            Log("OnReceiveNewMessage message is null");
            return;
        }
        if (!envelope->Success) {
            // The push names no message of ours, so the handler gets an empty ChatMessage with the
            // error text. A failure with any other code ends here without a call to the handler.
            if (envelope->ErrorCode == 405)
                Handler().OnSendMessageFailedWithMute(ChatMessage{}, envelope->ErrorMsg.value_or(std::string()),
                                                      nullptr);
            return;
        }
        const WsChatMessageContent& content = *envelope->Result;
        const ChatMessage message = ChatMessage::CreateChatMessage(content, _currentLoginJid);
        // Only private messages get a database row. Group messages, and those whose type read as
        // Invalid, go straight to the session list and the handler.
        if (message.messageType == MsgType::PeerToPeer) {
            ChatMessageDataBaseModel row = CreateHistoryRow(content);
            // While the sync of the private history is not over, the row only waits in
            // _NeedSavePrivateHistory. DeleteDatabaseFile clears the flag, which brings the
            // waiting back.
            if (_IsSyncPrivateHistoryOver)
                AddPrivateChatToDB({row}, nullptr);
            else
                _NeedSavePrivateHistory.push_back(std::move(row));
        }
        // The session list comes before the handler, so a handler that looks at it finds this
        // message counted in. If the handler throws, the row and the list keep their changes.
        UpdateSessionList(message);
        Handler().OnReceiveMessage(message);
    } catch (const std::exception& e) {
        Log(Host::Format("WsChatManager OnReceiveNewMessage message exception {0}", std::string(e.what())));
    }
}

void WsChatManager::OnReceivePing(const std::string& stanza) {
    if (stanza.empty()) {
        Log("WsChatManager OnReceivePing...ping is null");
        return;
    }
    try {
        // Read with plain text as the inner type, since only the msg_id matters here and a record
        // would put demands on the content.
        const auto envelope = WsChatMessage<std::string>::FromJson(stanza);
        const std::string id = envelope ? envelope->MessageId.value_or(std::string()) : std::string();
        HeartBeat* beat = HeartBeat::Instance();
        // Only an id that the heartbeat has marked as fired is removed; a blank or unknown id
        // changes nothing.
        if (beat && !Host::TextUtil::IsNullOrWhiteSpace(id) && beat->IsFired(id)) beat->RemoveHeartBeatFiredId(id);
    } catch (const std::exception& e) {
        Log(std::string("WsChatManager OnReceivePing...Exception:") + e.what());
    }
}

void WsChatManager::OnReceiveNotify(const std::string& stanza) {
    Log("WsChatManager OnReceiveNotify");
    // There is no try in this method: a stanza that cannot be parsed throws up to OnReceiveStanza,
    // which logs it and ends its dispatch.
    const auto envelope = WsChatMessage<WsNotifyResult>::FromJson(stanza);
    if (!envelope || !envelope->Result || !envelope->Result->Content) {
        Log("WsChatManager OnReceiveNotify message is null,json is " + stanza);
        return;
    }
    const Payload& payload = *envelope->Result->Content;
    using Event = V3SDKManager::V3EventType;
    // Chat payloads go out under a string event name, which the Fire helper does not take, hence
    // the direct call to the hub.
    if (payload.payloadTypeInEnum == PayloadType::ChatType) {
        if (V3SDKManager* hub = V3SDKManager::Instance())
            hub->FireEvent(std::string(kChatUINotification), {Host::Any(payload)});
        return;
    }
    // Payloads that are neither chat nor mail, and mail without its value, are passed over without
    // a log line.
    if (payload.payloadTypeInEnum != PayloadType::MailType || !payload.mailAnnouncePayloadValue) return;
    const MailAnnouncePayloadValue& mail = *payload.mailAnnouncePayloadValue;
    // A missing message_type becomes "" for the comparisons below. A kind that matches none of
    // them fires no event. Four of the five events carry the whole payload; only the group mail
    // sends an array instead.
    const std::string kind = mail.message_type.value_or(std::string());
    if (kind == MailAnnounceMessageType::MESSAGE_TYPE_MAIL_NEW_MAIL_TO_USER) {
        Fire(Event::RefreshMail, {Host::Any(payload)});
    } else if (kind == MailAnnounceMessageType::MESSAGE_TYPE_MAIL_NEW_MAIL_TO_GROUP) {
        // One array of the group id and type, the shape the mail client reads.
        Fire(Event::NewMailToGroup,
             {Host::Any(std::vector<std::int64_t>{mail.need_copy_mail_group_id, mail.need_copy_mail_group_type})});
    } else if (kind == MailAnnounceMessageType::MESSAGE_TYPE_MAIL_GROUP_MEMBER_LEAVE) {
        Fire(Event::GroupMemberLeave, {Host::Any(payload)});
    } else if (kind == MailAnnounceMessageType::MESSAGE_TYPE_MAIL_GROUP_MEMBER_ADD) {
        Fire(Event::GroupMemberAdd, {Host::Any(payload)});
    } else if (kind == MailAnnounceMessageType::MESSAGE_TYPE_MAIL_STATUS_CHANGE) {
        Fire(Event::MailStatusChange, {Host::Any(payload)});
    }
}

void WsChatManager::OnReceiveAnnouncementChanged(const std::string& stanza) {
    Log("WsChatManager OnReceiveAnnouncementChanged");
    try {
        const auto envelope = WsChatMessage<WsStickyAnnouncementResult>::FromJson(stanza);
        if (!envelope || !envelope->Result) {
            Log("WsChatManager OnReceiveAnnouncementChanged message is null,json is " + stanza);
            return;
        }
        const WsStickyAnnouncementResult& result = *envelope->Result;
        // The handler hears only of an announcement that exists and has text. With "exist" false,
        // no content or an empty body the stanza ends in a log line, and the body can be
        // dereferenced below without another check.
        if (!result.Exist || !result.Content || result.Content->Body.value_or(std::string()).empty()) {
            Log("WsChatManager OnReceiveAnnouncementChanged but not notify,json is " + stanza);
            return;
        }
        // The handler takes a list, so the single announcement is wrapped in one of size 1.
        std::vector<StickyAnnounceMsg> list(1);
        list[0].From = result.RoomId;
        list[0].To = _currentLoginJid;
        // The last layer of nested JSON is opened here. If parsing throws, the catch below logs it
        // and the handler is not called with a half-filled entry.
        list[0].AnnounceInfo = Payload::FromJson(*result.Content->Body);
        Handler().OnStickyAnnouncementMessage(result.RoomId, list, true, "");
    } catch (const std::exception& e) {
        Log(Host::Format("WsChatManager OnReceiveAnnouncementChanged Exception {0}", std::string(e.what())));
    }
}

void WsChatManager::DeleteDatabaseFile() {
    // The deletion comes before the acknowledgement: if it throws, OnReceiveStanza logs the
    // failure and no ack is sent.
    RealmManager::DeleteRealmInstance();
    // From here on new private messages are queued instead of written, until the flag is set
    // again.
    _IsSyncPrivateHistoryOver = false;
    WsChatMessage<std::string> ack;
    ack.Type = Type::NotifyDeleteLocalPrivateChatAck;
    // The ack carries a fresh id, not the one of the stanza that ordered the deletion.
    ack.MessageId = Host::Guid::NewGuid().ToString('D');
    // An empty text is not the same as none: it is written as "content":"", whereas an unset
    // Content would be written as null.
    ack.Content = std::string();
    SendMessage(ack);
}

void WsChatManager::OnGetHistoryMessageOver(const std::optional<WsChatMessage<WsGetHistoryMessageResult>>& reply,
                                            const std::string& with) {
    Log("WsChatManager OnGetHistoryMessageOver");
    const std::vector<ChatMessage> messages = Convert(HistoryPage(reply).Messages, _currentLoginJid);
    // Takes the last message in the order the reply gave. An empty page leaves the session list
    // alone, but the handler is still told, with an empty list, so that its request ends.
    if (!messages.empty()) UpdateSessionList(messages.back());
    Handler().OnHistoryMessage(with, messages, true, "");
}

void WsChatManager::OnGetReferenceMessageOver(const std::optional<WsChatMessage<WsGetHistoryMessageResult>>& reply,
                                              const std::string& with) {
    Log("WsChatManager OnGetReferenceMessageOver");
    // Unlike the history page, referenced messages do not touch the session list.
    Handler().OnReferenceMessage(with, Convert(HistoryPage(reply).Messages, _currentLoginJid), true, "");
}

// ---- Reply callbacks ----

WsChatManager::StanzaCallback WsChatManager::SendMessageReply(ChatMessage sent) {
    // The sent message is kept in the callback, because the ack is read as plain text and the
    // handler needs the original to tell which send succeeded or failed.
    return [sent = std::move(sent)](const std::string& stanza) {
        const auto reply = WsChatMessage<std::string>::FromJson(stanza);
        if (!reply) {
            Log("WsChatManager send message callback result is null.");
            return;
        }
        if (reply->Type != Type::ChatAck) return;
        if (reply->Success) {
            Log("WsChatManager send message callback success. " + reply->Result.value_or(std::string()));
            Handler().OnSendMessageComplete(sent);
            return;
        }
        const std::string error = reply->ErrorMsg.value_or(std::string());
        Log("WsChatManager send message callback failed. " + error);
        Handler().OnSendMessageFailed(sent, error);
    };
}

WsChatManager::StanzaCallback WsChatManager::EnterMucRoomReply(bool autoReEnter) {
    // Captures this for the leave list and the session list, so the manager has to outlive the
    // registered callback. The callback made by LeaveMucRoomReply uses neither and captures
    // nothing.
    return [this, autoReEnter](const std::string& stanza) {
        const auto reply = WsChatMessage<WsPresenceMessageResult>::FromJson(stanza);
        if (!reply) {
            Log("WsChatManager EnterMucRoom error,result is null");
            return;
        }
        // The room comes from the reply, not from the request. Without a result it is "", which
        // ends the callback with a log line.
        const std::string room = reply->Result ? reply->Result->MucJid : std::string();
        if (room.empty()) {
            Log("WsChatManager EnterMucRoom error,roomId is null or empty");
            return;
        }
        // Removes every entry equal to the room, so duplicates go at once and a room that is not
        // listed is no error.
        std::erase(mLeaveRoomList, room);
        UpdateSessionList(room);
        const std::string error = reply->ErrorMsg.value_or(std::string());
        // Both calls carry the same values; the flag only tells the handler whether the client
        // re-entered by itself.
        if (autoReEnter)
            Handler().OnReEnterMucRoom(room, reply->Success, error);
        else
            Handler().OnEnterMucRoom(room, reply->Success, error);
    };
}

WsChatManager::StanzaCallback WsChatManager::LeaveMucRoomReply() {
    return [](const std::string& stanza) {
        const auto reply = WsChatMessage<WsPresenceMessageResult>::FromJson(stanza);
        if (!reply) {
            Log("WsChatManager LeaveMucRoom error,result is null");
            return;
        }
        const std::string room = reply->Result ? reply->Result->MucJid : std::string();
        if (room.empty()) {
            Log("WsChatManager LeaveMucRoom error,roomId is null or empty");
            return;
        }
        // The error text is a fixed "" here, so a refused leave shows only in the flag.
        Handler().OnLeaveMucRoom(room, reply->Success, "");
    };
}

WsChatManager::StanzaCallback WsChatManager::GetHistoryMessageReply(std::string with) {
    // The conversation is remembered from the request and passed to the handler as it was asked
    // for; the jid inside the reply is not used.
    return [this, with = std::move(with)](const std::string& stanza) {
        OnGetHistoryMessageOver(WsChatMessage<WsGetHistoryMessageResult>::FromJson(stanza), with);
    };
}

WsChatManager::StanzaCallback WsChatManager::GetReferenceMessageReply(std::string with) {
    return [this, with = std::move(with)](const std::string& stanza) {
        OnGetReferenceMessageOver(WsChatMessage<WsGetHistoryMessageResult>::FromJson(stanza), with);
    };
}

WsChatManager::StanzaCallback WsChatManager::GetStickyAnnouncementReply(std::string room) {
    return [this, room = std::move(room)](const std::string& stanza) {
        const auto reply = WsChatMessage<WsStickyAnnouncementResult>::FromJson(stanza);
        // A failed or absent reply ends silently: the handler is called only when there is an
        // announcement to show.
        if (!reply || !reply->Success) return;
        Log("OnGetStickyAnnouncement Result Success.");
        const auto& result = reply->Result;
        if (!result || !result->Exist || !result->Content || result->Content->Body.value_or(std::string()).empty())
            return;
        std::vector<StickyAnnounceMsg> list(1);
        // Uses the room of the request, whereas OnReceiveAnnouncementChanged has no request and
        // takes the room from the record.
        list[0].From = room;
        list[0].To = _currentLoginJid;
        list[0].AnnounceInfo = Payload::FromJson(*result->Content->Body);
        Handler().OnStickyAnnouncementMessage(room, list, true, "");
    };
}

WsChatManager::StanzaCallback WsChatManager::GetStrangerSwitchReply() {
    // Each parsed reply leads to exactly one handler call. A success without a result reports the
    // switch as off, the same as a result that says false.
    return [](const std::string& stanza) {
        const auto reply = WsChatMessage<WsStrangerSwitchResult>::FromJson(stanza);
        if (!reply)
            Handler().OnGetStrangerSwitchCallBack(false, false, "unknown error.");
        else if (reply->Success)
            Handler().OnGetStrangerSwitchCallBack(true, reply->Result && reply->Result->StrangerSwitch, "");
        else
            Handler().OnGetStrangerSwitchCallBack(false, false, ErrorText(reply->ErrorMsg));
    };
}

WsChatManager::StanzaCallback WsChatManager::SetStrangerSwitchReply(bool value) {
    // The reply does not bring the value back, so the requested one is captured. On failure the
    // handler gets it too, with false in front, and can tell which change was refused.
    return [value](const std::string& stanza) {
        const auto reply = WsChatMessage<std::string>::FromJson(stanza);
        if (!reply)
            Handler().OnSetStrangerSwitchCallBack(false, value, "unknown error.");
        else if (reply->Success)
            Handler().OnSetStrangerSwitchCallBack(true, value, "");
        else
            Handler().OnSetStrangerSwitchCallBack(false, value, ErrorText(reply->ErrorMsg));
    };
}

WsChatManager::StanzaCallback WsChatManager::GetBlackListReply() {
    return [](const std::string& stanza) {
        const auto reply = WsChatMessage<WsAddBlackListMessage>::FromJson(stanza);
        // A reply without a record counts as a failure, while a record with an empty list is a
        // success with no characters.
        if (!reply || !reply->Success || !reply->Result) {
            Handler().OnGetBlackListCallBack(false, {}, "");
            return;
        }
        std::vector<std::string> characters;
        for (const std::string& entry : reply->Result->BlackList) {
            // Cuts the entry at the first '@' and takes the third of three parts split at '|':
            // "1|2|77@chat" gives "77". Without an '@' find returns npos and substr keeps the
            // whole text. "1|77@chat" has two parts and is left out without failing the rest.
            const std::string user = entry.substr(0, entry.find('@'));
            const auto parts = Host::TextUtil::Split(user, "|");
            if (parts.size() == 3) characters.push_back(parts[2]);
        }
        Handler().OnGetBlackListCallBack(true, characters, "");
    };
}

WsChatManager::StanzaCallback WsChatManager::AddBlacklistReply(std::vector<std::string> characterIds) {
    // The ids are kept from the request, since the reply is read as plain text. They are handed on
    // only on success; a failure passes an empty list.
    return [characterIds = std::move(characterIds)](const std::string& stanza) {
        const auto reply = WsChatMessage<std::string>::FromJson(stanza);
        if (reply && reply->Success)
            Handler().OnSetBlackListCallBack(true, characterIds, "设置黑名单成功");
        else
            Handler().OnSetBlackListCallBack(false, {}, "设置黑名单失败");
    };
}

WsChatManager::StanzaCallback WsChatManager::DeleteSessionListReply() {
    return [](const std::string& stanza) {
        const auto reply = WsChatMessage<std::string>::FromJson(stanza);
        // The outcome is only logged. The check of reply comes first, so an absent reply prints as
        // false and is not dereferenced.
        Log(Host::Format("chat=>DeleteSessionListFormServer isSuccess: {0}", reply && reply->Success));
    };
}

}  // namespace Vyn::Chat
