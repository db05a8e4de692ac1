// Vyn::Chat::WsChatManager: the chat engine. It logs a character in to the chat proxy through the
// Android chat library (com.vyn.sdk.chat.ChatManager, reached on the main thread) on Android, and
// through its own WebSocket transport (EditorWebSocket, with the engine's core listener) on every
// other platform kind; it connects again when the monitor asks, sends envelopes, and runs the steps
// of a login success. Every inbound stanza ends in OnReceiveStanza, which runs the handler of its
// type, stamps the heartbeat and runs the reply callback registered under its msg_id, but only for
// a stanza of the type the request expects; nothing it meets is thrown out of it. It keeps the
// session list with its file, the private history in the character's database, and the operations
// the app's client calls. The password is never logged. One per running host; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/base/DateTime.h"
#include "host/base/Lifetime.h"
#include "host/loop/EngineContext.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Chat/Core/ConnectionMgr.h"
#include "services/Runtime/Chat/EditorWebSocket.h"
#include "services/Runtime/Chat/IChatClientHandler.h"
#include "services/Runtime/Chat/PayloadHelper.h"
#include "services/Runtime/Chat/SessionListFile.h"
#include "services/Runtime/Chat/SessionMap.h"
#include "services/Runtime/Chat/UserStructs/ChatMessage.h"
#include "services/Runtime/Chat/UserStructs/WsChatMessage.h"
#include "services/Runtime/Chat/UserStructs/WsChatRecords.h"
#include "services/Runtime/Core/DataBase/ChatMessageDataBaseModel.h"

namespace Vyn::Chat {

class WsChatManager {
public:
    using ReconnectType = ConnectionMgr::ReconnectType;
    // Takes the whole reply stanza.
    using StanzaCallback = std::function<void(const std::string& stanza)>;

    static constexpr const char* kAndroidChatManager = "com.vyn.sdk.chat.ChatManager";
    static constexpr const char* kAndroidListener = "com.vyn.sdk.chat.IChatWebSocketListener";
    static constexpr const char* kChatUINotification = "Vyn.ChatUI.Notification";
    static constexpr const char* kLoginFailed = "连接至聊天服失败!!!";
    static constexpr const char* kReLoginFailed = "重新连接至聊天服失败!!!";

    // The running host's engine, made on first use; null without a host.
    static WsChatManager* Instance();
    explicit WsChatManager(Host::EngineContext& engine);
    ~WsChatManager();
    WsChatManager(const WsChatManager&) = delete;
    WsChatManager& operator=(const WsChatManager&) = delete;

    // ---- Connection and login ----

    // Keeps the app's handler, empties the reply table, sets up the monitor and keeps the folder
    // of the session-list file; `longterm` is unused.
    void Init(std::shared_ptr<IChatClientHandler> handler, std::string savePath, int heartbeat, int longterm,
              bool autoReconnect);
    // Stores the connection settings, empties the reply table and connects with Login.
    void Login(std::string clientID, std::string characterId, std::string password, std::string serverUrl,
               int serverPort, int loginTimeout);
    // Queues DoConnect.
    void Connect(ReconnectType type, bool autoReconnect, bool isSameUserConnect);
    void DoConnect(ReconnectType type, bool autoReconnect, bool isSameUserConnect);
    // Off Android the engine drives its own WebSocket transport.
    static bool UseEditorTransport();
    // Whether the library's socket is logged in (off Android: the transport's socket is open);
    // false when the library can't be had.
    bool IsOnline();
    // Queues the library's disconnect.
    void Disconnect();
    // Queues the library's send of one envelope's JSON text (dropped without the library).
    void SendMessage(const std::string& json);
    template <typename T>
    void SendMessage(const WsChatMessage<T>& message) {
        SendMessage(message.ToJson());
    }
    void OnLoginSuccess(bool autoReconnect, ReconnectType type, bool isSameUser);
    void OnLoginFail(bool autoReconnect, ReconnectType type);
    // A type-21 stanza: a jid logs in (off Android it only names the login the open reported);
    // anything else is a failed login.
    void OnReceiveLoginResult(const std::string& json);
    // "gateway2|" + client id + "|" + character id + "@" + the chat user domain (a setting).
    static std::string CreatFullChatUserId(const std::string& clientID, const std::string& characterID);
    // The "playerID" text of the JSON object in the referred message's payload meta; "" when there
    // is none or it cannot be read.
    static std::string GetCharacterId(const std::optional<ChatMessage>& referred);

    // ---- Inbound dispatch ----

    void OnReceiveStanza(const std::string& stanza);
    void InvokeStanzaCallbacks(const std::string& stanza, const std::string& msgId, WsChatMessageType type);
    void OnReceiveNewMessage(const std::string& stanza);
    void OnReceivePing(const std::string& stanza);
    void OnReceiveNotify(const std::string& stanza);
    void OnReceiveAnnouncementChanged(const std::string& stanza);
    void DeleteDatabaseFile();
    void OnGetHistoryMessageOver(const std::optional<WsChatMessage<WsGetHistoryMessageResult>>& reply,
                                 const std::string& with);
    void OnGetReferenceMessageOver(const std::optional<WsChatMessage<WsGetHistoryMessageResult>>& reply,
                                   const std::string& with);

    // Registers the reply callback of a request sent under `msgId`; it runs for stanzas of
    // `expected` only and stays until the next login.
    void RegisterStanzaCallback(const std::string& msgId, WsChatMessageType expected, StanzaCallback callback);
    bool HasStanzaCallback(const std::string& msgId) const { return newStanzaCallbacks.count(msgId) > 0; }

    // The reply callbacks of the requests, by request.
    StanzaCallback SendMessageReply(ChatMessage sent);
    StanzaCallback EnterMucRoomReply(bool autoReEnter);
    StanzaCallback LeaveMucRoomReply();
    StanzaCallback GetHistoryMessageReply(std::string with);
    StanzaCallback GetReferenceMessageReply(std::string with);
    StanzaCallback GetStickyAnnouncementReply(std::string room);
    StanzaCallback GetStrangerSwitchReply();
    StanzaCallback SetStrangerSwitchReply(bool value);
    StanzaCallback GetBlackListReply();
    StanzaCallback AddBlacklistReply(std::vector<std::string> characterIds);
    StanzaCallback DeleteSessionListReply();
    StanzaCallback SyncPrivateHistoryReply();

    // ---- Session list ----

    // At a login success: a new empty list for the user, and, unless the cache is off, the user's
    // file read back, compacted and its private sessions uploaded, on a worker.
    void InitSessionList(const std::string& userName);
    // A new, sent or last history message: adds the peer's session or refreshes its newest message.
    void UpdateSessionList(const ChatMessage& message);
    // An entered room: adds its session.
    void UpdateSessionList(const std::string& roomId);
    void GetPrivateSessionListFromServer();
    // Takes each private session's newest stored message when it is another; the ids that changed.
    std::vector<std::string> SessionListQueryLastMessage();
    // Tells the server of the deletion when a private id is among them.
    void DeleteSessionListFormServer(const std::vector<std::string>& sessionIds);
    // Appends one line to the current user's file on a worker, after the lines before it.
    void SyncListToFile(std::string line);
    static std::string SerializeSessionInfo(const std::string& sessionId, const std::optional<SessionInfo>& info,
                                            bool isDelete);
    static MsgType ConvertSessionType(const std::string& sessionId);
    // The text before the first "/".
    static std::string GetBareID(const std::string& jid);
    // The stored private rows exchanged with `userId` at or before (or at or after) the time,
    // newest first, at most `limit` of them.
    static std::vector<ChatMessageDataBaseModel> GetPrivateMessage(const std::string& userId, Host::DateTime timeStamp,
                                                                   bool isBefore,
                                                                   std::optional<std::size_t> limit = std::nullopt);
    // Once per run: the private sessions of the list to the server.
    void UploadLocalPrivateSessions();
    // Returns once the session file's work started so far has ended.
    void FlushSessionFile() { sessionFileWork.Wait(); }

    // ---- Operations for the app ----

    // Sends a message with a payload of the value's kind; its local copy enters the session list
    // first. The msg_id; nothing is sent without a value, and "" (with OnSendMessageFailed) when
    // the referred message gives a thread id that is no decimal number.
    std::string SendMessage(const std::string& to, MsgType messageType, const std::optional<PayloadValue>& payloadValue,
                            const std::optional<std::string>& meta, const std::optional<ChatMessage>& referMsg,
                            const std::string& msgSubType);
    // A message record; an id that is none or empty becomes a fresh short id, the dbid is "".
    static ChatMessage CreateChatMessage(const std::optional<std::string>& messageID,
                                         const std::optional<std::string>& from, const std::optional<std::string>& to,
                                         std::optional<Payload> payload, MsgType messageType, std::int64_t timeStamp,
                                         std::optional<std::string> historyId, std::optional<std::string> tid,
                                         std::optional<Payload> referPayload,
                                         std::optional<std::string> messageSubType);
    void EnterMucRoom(const std::string& roomID, const std::string& password, bool autoReEnter);
    void LeaveMucRoom(const std::string& roomID);
    // While online only: enters the room.
    void EnterRoom(const std::string& roomId, const std::string& password);
    // While online only: deletes the room's session, then leaves at the next pump.
    void LeaveRoom(const std::string& roomId);
    // A private peer's history comes from the database once the sync has ended; the rest from the
    // server.
    void GetHistoryMessage(const std::string& with, Host::DateTime timeStamp, bool afterTimeStamp, int count);
    void GetReferenceMessage(const std::string& ownId, const std::string& with, const std::string& dbid, int offset,
                             int count);
    void GetStickyAnnouncementMessage(const std::string& with);
    void GetStrangerSwitch();
    void SetStrangerSwitch(bool isOn);
    void GetBlackList();
    // The full chat user id of each character, in order.
    void AddBlacklist(const std::string& clientID, const std::vector<std::string>& characterIDList);
    // A copy of the list.
    std::unordered_map<std::string, SessionInfo> GetSessionList();
    // The sessions whose latest message or id is of that kind; none when it can't be built.
    std::optional<std::unordered_map<std::string, SessionInfo>> GetSessionList(MsgType msgType);
    // Tells the server, removes the sessions (appending their deletion lines while the cache is on)
    // and reports once.
    void DeleteSession(const std::optional<std::vector<std::string>>& sessionIds);

    // ---- Private history ----

    // Asks for the page after the newest stored row; queued at each login success and after each
    // page that is not the last.
    void SyncChatHistoryFormServer();
    // Stores the rows with adds started together; `done` (may be empty) runs once all ended.
    void AddPrivateChatToDB(std::vector<ChatMessageDataBaseModel> rows, std::function<void()> done);
    // Removes the rows older than three calendar months, queued.
    void DeleteExpiredMessagesAsync();
    static std::vector<ChatMessageDataBaseModel> GetPrivateMessageWithTimeDesc();
    // The newest `count` (at least one) stored messages with `userId` on that side of the time,
    // oldest first; an empty list when they can't be read.
    void GetPrivateChatHistoryFormDB(const std::string& userId, Host::DateTime timeStamp, int count,
                                     const std::function<void(std::vector<ChatMessage>)>& callback, bool isBefore);
    // The history row of a private message record; throws ChatWireError for a time off the calendar.
    static ChatMessageDataBaseModel CreateHistoryRow(const WsChatMessageContent& content);
    // A decimal 64-bit integer, blanks around and a "+" allowed; throws std::invalid_argument.
    static std::int64_t DecimalInt64(const std::string& text);

    // Connection settings.
    std::string _clientID;
    std::string _characterId;
    std::string _serverUrl;
    int _serverPort = 0;
    int _loginTimeout = 0;
    // Login identity.
    std::string _currentLoginJid;
    std::string _userName;
    // The folder of the session-list file.
    std::string savePath;
    std::string sessionFilePath;
    // The user whose session list is in memory (none before the first login), and the list.
    std::optional<std::string> sessionListUser;
    std::shared_ptr<SessionMap> sessionList;
    bool sessionCacheEnable = true;
    bool mSessionListUploaded = false;
    std::vector<std::string> mLeaveRoomList;
    std::map<std::string, std::string> roomPasswords;
    bool _IsSyncPrivateHistoryOver = false;
    int _SyncPrivateHistoryCount = 20;
    std::vector<ChatMessageDataBaseModel> _NeedSavePrivateHistory;

    // The guard of this engine: a step bound to it (Host::Bind) does nothing once it has gone.
    Host::WeakGuard Lifeline() const { return lifetime_.Guard(); }

private:
    struct Entry {
        WsChatMessageType expected;
        StanzaCallback callback;
        // Answers the request as failed when its connection is gone before its reply came.
        std::function<void(const std::string& error)> lost = nullptr;
    };
    // The requests still waiting for their replies are answered as lost (a new login's connection
    // will never bring those replies).
    void FailUnanswered();

    class ChatCoreListener;

    // The library's singleton, fetched once it answers.
    Platform::Android::JavaObject GetAndroidChatManagerInstance();
    void OnQuit();
    void Report(std::function<void(IChatClientHandler&)> call);
    // Runs `step` at the next pump of the main-thread queue while this engine (whose guard is
    // given) lives; any thread.
    void Later(std::function<void(WsChatManager&)> step);
    static void Later(const Host::WeakGuard& alive, std::function<void(WsChatManager&)> step);

    void OnSyncPageStored(bool finished);
    // Registers `reply` under `msgId` for stanzas of `expected`, then sends the request.
    template <typename T>
    void Request(WsChatMessageType type, const std::string& msgId, T content, WsChatMessageType expected,
                 StanzaCallback reply, std::function<void(const std::string& error)> lost = nullptr) {
        RegisterStanzaCallback(msgId, expected, std::move(reply));
        if (lost) newStanzaCallbacks[msgId].lost = std::move(lost);
        WsChatMessage<T> request;
        request.Type = type;
        request.MessageId = msgId;
        request.Content = std::move(content);
        SendMessage(request);
    }
    // Appends this session's entry line while the cache is on.
    void SessionChanged(const std::string& sessionId, const SessionInfo& info);

    std::string _password;
    std::map<std::string, Entry> newStanzaCallbacks;
    Platform::Android::JavaObject android_;
    // What the WebSocket transport reports to.
    std::shared_ptr<EditorWebSocket::IChatCoreListener> coreListener_;
    Host::Lifetime lifetime_;
    // Last, so that it goes first: it waits for the file work before the rest goes.
    SessionFileWork sessionFileWork;
};

}  // namespace Vyn::Chat
