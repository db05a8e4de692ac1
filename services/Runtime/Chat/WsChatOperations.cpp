// The chat engine's operations for the app: sending a message, rooms, history from the server or
// the local database, replies, announcements, the stranger switch, the black list and the session
// list. Each request registers its reply callback under its msg_id before it is sent.
#include <exception>

#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/base/Guid.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Chat/Core/Id.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Chat {

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string NewMsgId() {
    return Host::Guid::NewGuid().ToString('D');
}

constexpr const char* kNotLoggedIn = "聊天客没有登录";

}  // namespace

std::string WsChatManager::SendMessage(const std::string& to, MsgType messageType,
                                       const std::optional<PayloadValue>& payloadValue,
                                       const std::optional<std::string>& meta,
                                       const std::optional<ChatMessage>& referMsg, const std::string& msgSubType) {
    Log("WsChatManager SendMessage=>");
    const std::string msgId = NewMsgId();
    if (!payloadValue) return msgId;
    const std::optional<Payload> payload = PayloadHelper::CreatePayload(payloadValue, meta);
    std::optional<std::string> threadId;
    if (referMsg) {
        const std::string tid = referMsg->tid.value_or(std::string());
        threadId = Host::TextUtil::IsNullOrWhiteSpace(tid) || tid == "0" ? referMsg->dbid.value_or(std::string()) : tid;
    }
    const ChatMessage local =
        CreateChatMessage(msgId, _currentLoginJid, to, payload, messageType, Host::DateTime::UtcNow().Ticks(),
                          std::nullopt, threadId, referMsg ? referMsg->payload : std::nullopt, std::nullopt);
    WsChatMessageContent content;
    try {
        content.Tid = threadId ? DecimalInt64(*threadId) : 0;
    } catch (const std::exception& e) {
        // A referred message without a numeric thread id (a copy never acknowledged) can't be answered.
        const std::string error = e.what();
        Log("WsChatManager SendMessage error:" + error);
        Report([local, error](IChatClientHandler& handler) { handler.OnSendMessageFailed(local, error); });
        return {};
    }
    content.ChatType = messageType;
    content.BundleId = Utils::CommonUtil::GetBundleId();
    content.ReceiveJid = to;
    content.MessageSubType = msgSubType;
    content.SenderJid = _currentLoginJid;
    content.Dbid = 0;
    content.Body = payload ? payload->ToJson() : std::string("null");
    if (referMsg)
        content.ReferMessage = referMsg->payload ? referMsg->payload->ToJson() : std::string("null");
    else
        content.ReferMessage = std::string();
    content.ReferCharacterId = GetCharacterId(referMsg);
    Log("UpdateSessionList...SendMessage invoked");
    UpdateSessionList(local);
    Request(WsChatMessageType::Chat, msgId, std::move(content), WsChatMessageType::ChatAck, SendMessageReply(local),
            [local](const std::string& error) {
                Log("WsChatManager send message callback failed. " + error);
                GlobalValues::chatClientHandler().OnSendMessageFailed(local, error);
            });
    return msgId;
}

ChatMessage WsChatManager::CreateChatMessage(const std::optional<std::string>& messageID,
                                             const std::optional<std::string>& from,
                                             const std::optional<std::string>& to, std::optional<Payload> payload,
                                             MsgType messageType, std::int64_t timeStamp,
                                             std::optional<std::string> historyId, std::optional<std::string> tid,
                                             std::optional<Payload> referPayload,
                                             std::optional<std::string> messageSubType) {
    ChatMessage message;
    message.id = messageID && !messageID->empty() ? *messageID : Id::GenerateShortGuid();
    message.from = from;
    message.to = to;
    message.tid = std::move(tid);
    message.payload = std::move(payload);
    message.referPayload = std::move(referPayload);
    message.messageType = messageType;
    message.timeStamp = timeStamp;
    message.historyId = std::move(historyId);
    message.messageSubType = std::move(messageSubType);
    message.dbid = std::string();
    return message;
}

void WsChatManager::EnterMucRoom(const std::string& roomID, const std::string& password, bool autoReEnter) {
    const std::string msgId = NewMsgId();
    if (!autoReEnter && !roomPasswords.count(roomID)) roomPasswords.emplace(roomID, password);
    Request(WsChatMessageType::Presence, msgId, WsPresenceMessage{roomID}, WsChatMessageType::Presence,
            EnterMucRoomReply(autoReEnter));
}

void WsChatManager::LeaveMucRoom(const std::string& roomID) {
    Request(WsChatMessageType::UnPresence, NewMsgId(), WsPresenceMessage{roomID}, WsChatMessageType::UnPresence,
            LeaveMucRoomReply());
}

void WsChatManager::EnterRoom(const std::string& roomId, const std::string& password) {
    Log("WsChatManager enter roomId:" + roomId);
    if (!IsOnline()) {
        Log(kNotLoggedIn);
        return;
    }
    Log("WsChatManager...EnterRoom:" + roomId);
    EnterMucRoom(roomId, password, false);
}

void WsChatManager::LeaveRoom(const std::string& roomId) {
    Log("WsChatManager leave roomId:" + roomId);
    if (!IsOnline()) {
        Log(kNotLoggedIn);
        return;
    }
    if (sessionList && sessionList->Contains(roomId)) {
        mLeaveRoomList.push_back(roomId);
        DeleteSession(std::vector<std::string>{roomId});
    }
    Log("WsChatManager...LeaveRoom:" + roomId);
    Later([roomId](WsChatManager& manager) { manager.LeaveMucRoom(roomId); });
}

void WsChatManager::GetHistoryMessage(const std::string& with, Host::DateTime timeStamp, bool afterTimeStamp,
                                      int count) {
    Log("GetHistoryMessage start");
    if (ConvertSessionType(with) == MsgType::PeerToPeer && _IsSyncPrivateHistoryOver) {
        Log("GetHistoryMessage from local db.");
        GetPrivateChatHistoryFormDB(
            with, timeStamp, count,
            [this, with](std::vector<ChatMessage> list) {
                Report([with, list = std::move(list)](IChatClientHandler& handler) {
                    handler.OnHistoryMessage(with, list, true, "");
                });
            },
            !afterTimeStamp);
        return;
    }
    WsGetHistoryMessage content{with, VynGameTime::TicksToUtcTimestampMilliseconds(timeStamp),
                                afterTimeStamp ? "after" : "before", count};
    Request(WsChatMessageType::GetHistory, NewMsgId(), std::move(content), WsChatMessageType::GetHistory,
            GetHistoryMessageReply(with));
    Log("GetHistoryMessage end");
}

void WsChatManager::GetReferenceMessage(const std::string& /*ownId*/, const std::string& with, const std::string& dbid,
                                        int offset, int count) {
    Log("GetReferenceMessage start");
    Request(WsChatMessageType::GetReply, NewMsgId(), WsGetReplyHistoryMessage{with, dbid, offset, count},
            WsChatMessageType::GetReply, GetReferenceMessageReply(with));
    Log("GetReferenceMessage end");
}

void WsChatManager::GetStickyAnnouncementMessage(const std::string& with) {
    Log("GetStickyAnnouncementMessage start. with = " + with);
    Request(WsChatMessageType::StickyAnnouncement, NewMsgId(), WsStickyAnnouncementMessage{with},
            WsChatMessageType::StickyAnnouncement, GetStickyAnnouncementReply(with));
    Log("GetStickyAnnouncementMessage end");
}

void WsChatManager::GetStrangerSwitch() {
    Log("GetStrangerSwitch start");
    Request(WsChatMessageType::GetStrangerSwitch, NewMsgId(), WsStrangerSwitchMessage{},
            WsChatMessageType::GetStrangerSwitch, GetStrangerSwitchReply());
    Log("GetStrangerSwitch end");
}

void WsChatManager::SetStrangerSwitch(bool isOn) {
    Log("SetStrangerSwitch start");
    WsStrangerSwitchMessage content;
    content.Value = isOn;
    Request(WsChatMessageType::SetStrangerSwitch, NewMsgId(), content, WsChatMessageType::SetStrangerSwitch,
            SetStrangerSwitchReply(isOn));
    Log("SetStrangerSwitch end");
}

void WsChatManager::GetBlackList() {
    Request(WsChatMessageType::GetBlackList, NewMsgId(), std::string(), WsChatMessageType::GetBlackList,
            GetBlackListReply());
}

void WsChatManager::AddBlacklist(const std::string& clientID, const std::vector<std::string>& characterIDList) {
    WsAddBlackListMessage content;
    for (const std::string& character : characterIDList)
        content.BlackList.push_back(CreatFullChatUserId(clientID, character));
    Request(WsChatMessageType::AddBlackList, NewMsgId(), std::move(content), WsChatMessageType::AddBlackList,
            AddBlacklistReply(characterIDList));
}

std::unordered_map<std::string, SessionInfo> WsChatManager::GetSessionList() {
    const SessionMap::Entries entries = sessionList ? sessionList->Snapshot() : SessionMap::Entries{};
    Log(Host::Format("chat=>GetSessionList sessionList:{0}", static_cast<std::int64_t>(entries.size())));
    return std::unordered_map<std::string, SessionInfo>(entries.begin(), entries.end());
}

std::optional<std::unordered_map<std::string, SessionInfo>> WsChatManager::GetSessionList(MsgType msgType) {
    Log(Host::Format("chat=>GetSessionList msgType:{0}", msgType));
    try {
        std::unordered_map<std::string, SessionInfo> picked;
        if (sessionList)
            for (auto& [id, info] : sessionList->Snapshot())
                if (info.latestMessage.messageType == msgType || ConvertSessionType(id) == msgType)
                    picked.emplace(id, std::move(info));
        Log(Host::Format("chat<=GetSessionList count:{0}", static_cast<std::int64_t>(picked.size())));
        return picked;
    } catch (const std::exception& e) {
        Log(Host::Format("chat<=GetSessionList ex:{0}", std::string(e.what())));
        return std::nullopt;
    }
}

void WsChatManager::DeleteSession(const std::optional<std::vector<std::string>>& sessionIds) {
    if (!sessionIds) return;
    DeleteSessionListFormServer(*sessionIds);
    bool removed = false;
    for (const std::string& id : *sessionIds) {
        if (Host::TextUtil::IsNullOrWhiteSpace(id) || !sessionList || !sessionList->Remove(id)) continue;
        removed = true;
        if (sessionCacheEnable) SyncListToFile(SerializeSessionInfo(id, std::nullopt, true));
    }
    if (removed) Report([](IChatClientHandler& handler) { handler.OnSessionListUpdate(); });
}

}  // namespace Vyn::Chat
