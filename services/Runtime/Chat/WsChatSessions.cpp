// The chat engine's session list: the list of one chat user's conversations, what messages, rooms
// and the server's private sessions do to it, and its file. Every change of an entry while the
// cache is on appends the entry's line, so the file holds it even when no later login compacts it.
// A login's read-back works on its own map and path and then merges into the list of that login,
// never into a later user's.
#include <exception>
#include <filesystem>
#include <system_error>

#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/base/Guid.h"
#include "host/base/Text.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Chat {

namespace {

// Chat lines show no message text.
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(Network::Http::RedactChatText(line));
}

void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(Network::Http::RedactChatText(line));
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

std::string NewMsgId() {
    return Host::Guid::NewGuid().ToString('D');
}

}  // namespace

MsgType WsChatManager::ConvertSessionType(const std::string& sessionId) {
    if (Host::TextUtil::IsNullOrWhiteSpace(sessionId)) return MsgType::Error;
    if (sessionId.find("@muc") != std::string::npos) return MsgType::PeerToGroup;
    return MsgType::PeerToPeer;
}

std::string WsChatManager::GetBareID(const std::string& jid) {
    return jid.substr(0, jid.find('/'));
}

std::string WsChatManager::SerializeSessionInfo(const std::string& sessionId, const std::optional<SessionInfo>& info,
                                                bool isDelete) {
    return SessionListFile::SerializeSessionInfo(sessionId, info, isDelete);
}

void WsChatManager::InitSessionList(const std::string& userName) {
    Log(std::string("chat=>InitSessionList.") + BoolText(sessionCacheEnable));
    sessionFilePath = SessionListFile::FilePath(savePath, userName);
    sessionList = std::make_shared<SessionMap>();
    sessionListUser = userName;
    if (!sessionCacheEnable || VynSwitch::GetSwitch(VynSwitch::Key_ChatSessionDisableRead, false)) {
        Log("chat=>InitSessionList sessionCacheEnable is false or sessionFilePath is empty, return");
        return;
    }
    std::error_code error;
    if (!sessionFilePath.empty() && std::filesystem::is_regular_file(sessionFilePath, error)) {
        // The read-back's own map and path: the list it merges into is this login's.
        sessionFileWork.Run([alive = Lifeline(), live = sessionList, path = sessionFilePath] {
            SessionMap own;
            SessionListFile::UpdateSession(path, own);
            try {
                std::unique_lock lock(SessionListFile::Lock());
                live->Merge(own.Snapshot());
                SessionListFile::Rewrite(path, live->Snapshot());
                Later(alive, [](WsChatManager& manager) { manager.UploadLocalPrivateSessions(); });
            } catch (const std::exception& e) {
                const std::string text = std::string("write back session list fail! exception:") + e.what();
                LogError(text);
                Later(alive, [text](WsChatManager& manager) {
                    manager.Report([text](IChatClientHandler& handler) { handler.OnSessionListInit(false, text); });
                });
            }
        });
    }
    Log("chat<=InitSessionList." + sessionFilePath);
}

void WsChatManager::SessionChanged(const std::string& sessionId, const SessionInfo& info) {
    if (sessionCacheEnable) SyncListToFile(SerializeSessionInfo(sessionId, info, false));
}

void WsChatManager::SyncListToFile(std::string line) {
    sessionFileWork.Append([folder = savePath, path = sessionFilePath, line = std::move(line)] {
        SessionListFile::SyncListToFile(folder, path, line);
    });
}

void WsChatManager::UpdateSessionList(const ChatMessage& message) {
    Log(Host::Format("UpdateSessionList...message:{0}", message.ToString()));
    if (!sessionList) return;
    const std::string from = message.from.value_or(std::string());
    // Both sides bare: a login jid may carry a resource that the sender of our own messages shares.
    const bool mine = GetBareID(from) == GetBareID(_currentLoginJid);
    const std::string sessionId = GetBareID(mine ? message.to.value_or(std::string()) : from);
    const std::optional<SessionInfo> stored = sessionList->Get(sessionId);
    if (!stored) {
        const SessionInfo info = SessionInfo::CreateSessionInfo(message, std::nullopt);
        sessionList->Set(sessionId, info);
        SessionChanged(sessionId, info);
        Report([](IChatClientHandler& handler) { handler.OnSessionListUpdate(); });
        return;
    }
    if (stored->hasLatestMessage && stored->latestMessage.timeStamp >= message.timeStamp) return;
    SessionInfo info = *stored;
    info.latestMessage = message;
    info.hasLatestMessage = true;
    sessionList->Set(sessionId, info);
    SessionChanged(sessionId, info);
    Report([sessionId](IChatClientHandler& handler) { handler.OnSessionUpdate({sessionId}); });
}

void WsChatManager::UpdateSessionList(const std::string& roomId) {
    Log("chat=>UpdateSessionList");
    if (Host::TextUtil::IsNullOrWhiteSpace(roomId)) {
        Log("chat=>UpdateSessionList...channelID is null, return");
        return;
    }
    if (sessionList) {
        const SessionInfo info = SessionInfo::CreateSessionInfo(std::nullopt);
        if (sessionList->TryAdd(roomId, info)) {
            SessionChanged(roomId, info);
            Report([](IChatClientHandler& handler) { handler.OnSessionListUpdate(); });
        }
    }
    Log("chat<=UpdateSessionList");
}

void WsChatManager::GetPrivateSessionListFromServer() {
    Log("chat=>GetPrivateSessionListFromServer");
    const std::string msgId = NewMsgId();
    StanzaCallback onReply = [this](const std::string& stanza) {
        const auto reply = WsChatMessage<WsGetPrivateSessionResult>::FromJson(stanza);
        if (!reply) {
            Log("chat=>GetPrivateSessionListFromServer args is empty");
        } else if (reply->Result && sessionList) {
            for (const std::string& id : reply->Result->SessionList) {
                const SessionInfo info = SessionInfo::CreateSessionInfo(std::nullopt);
                if (sessionList->TryAdd(id, info)) SessionChanged(id, info);
            }
        }
        Later([](WsChatManager& manager) {
            manager.SessionListQueryLastMessage();
            manager.Report([](IChatClientHandler& handler) { handler.OnSessionListInit(true, "初始化成功"); });
        });
    };
    Request(WsChatMessageType::PrivateSession, msgId, WsGetPrivateSessionMessage{}, WsChatMessageType::PrivateSession,
            std::move(onReply));
}

std::vector<std::string> WsChatManager::SessionListQueryLastMessage() {
    std::vector<std::string> changed;
    if (!sessionList) return changed;
    try {
        const Host::DateTime now = Host::DateTime::UtcNow();
        for (const auto& [id, info] : sessionList->Snapshot()) {
            if (ConvertSessionType(id) != MsgType::PeerToPeer) continue;
            const auto rows = GetPrivateMessage(id, now, true, 1);
            if (rows.empty()) continue;
            const ChatMessage newest = ChatMessage::CreateChatMessage(rows.front());
            const std::string dbid = newest.dbid.value_or(std::string());
            if (dbid.empty() || dbid == info.latestMessage.dbid.value_or(std::string())) continue;
            SessionInfo refreshed = info;
            refreshed.latestMessage = newest;
            refreshed.hasLatestMessage = true;
            sessionList->Set(id, refreshed);
            SessionChanged(id, refreshed);
            changed.push_back(id);
        }
    } catch (const std::exception& e) {
        Log(Host::Format("SessionListQueryLastMessage Exception: {0}", std::string(e.what())));
    }
    return changed;
}

void WsChatManager::UploadLocalPrivateSessions() {
    if (mSessionListUploaded) return;
    mSessionListUploaded = true;
    Log("chat=>UploadLocalPrivateSessions...");
    const std::int64_t count = sessionList ? static_cast<std::int64_t>(sessionList->Count()) : -1;
    Log(Host::Format("Upload local private sessions.sessionCacheEnable = {0} count={1}", sessionCacheEnable, count));
    if (count > 0) {
        WsChatMessage<WsSyncPrivateSessionMessage> request;
        request.Type = WsChatMessageType::SyncPrivateSession;
        request.MessageId = NewMsgId();
        request.Content = WsSyncPrivateSessionMessage{};
        for (const auto& [id, info] : sessionList->Snapshot()) {
            if (Host::TextUtil::IsNullOrWhiteSpace(id)) continue;
            if (info.latestMessage.messageType == MsgType::PeerToPeer || ConvertSessionType(id) == MsgType::PeerToPeer)
                request.Content->SessionList.push_back(id);
        }
        SendMessage(request);
    }
    Log("chat<=UploadLocalPrivateSessions...");
}

void WsChatManager::DeleteSessionListFormServer(const std::vector<std::string>& sessionIds) {
    bool anyPrivate = false;
    for (const std::string& id : sessionIds) anyPrivate = anyPrivate || ConvertSessionType(id) == MsgType::PeerToPeer;
    if (!anyPrivate) {
        Log("chat=>DeleteSessionListFormServer.PeerToPeer sessionIds is empty.");
        return;
    }
    Log("chat=>DeleteSessionListFormServer. " + Host::TextUtil::Join(",", sessionIds));
    Request(WsChatMessageType::DeletePrivateSession, NewMsgId(), WsDeletePrivateSessionMessage{sessionIds},
            WsChatMessageType::DeletePrivateSession, DeleteSessionListReply());
}

std::vector<ChatMessageDataBaseModel> WsChatManager::GetPrivateMessage(const std::string& userId,
                                                                       Host::DateTime timeStamp, bool isBefore,
                                                                       std::optional<std::size_t> limit) {
    RealmQuery query;
    (isBefore ? query.atOrBefore : query.atOrAfter) = timeStamp.Ticks();
    query.peer = userId;
    query.newestFirst = true;
    query.limit = limit;
    return RealmManager::GetAll(query);
}

}  // namespace Vyn::Chat
