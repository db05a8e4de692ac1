// Vyn::Chat::ChatClient: the app's chat client: making it, logging the chosen character in to the
// chat proxy (its password is the character's token), connecting again, disconnecting, quitting
// and whether it is online; sending messages and building their payloads, rooms, history, replies,
// announcements, the stranger switch, the black list and the session list. Most operations first
// ask whether the server opened chat, and report a refusal to the handler at once. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/base/DateTime.h"
#include "host/routine/Task.h"
#include "services/Runtime/Chat/ChatSession.h"
#include "services/Runtime/Chat/IChatClientHandler.h"
#include "services/Runtime/Chat/PayloadHelper.h"
#include "services/Runtime/Core/Reply.h"

namespace Vyn::Chat {

class ChatClient {
public:
    static constexpr const char* kChatClosed = "sdk chat service isn't opened";

    // `enableChatInternalLog` and `longterm` have no effect; `heartbeat` is in seconds.
    ChatClient(std::shared_ptr<IChatClientHandler> handler, std::string savePath, bool enableChatInternalLog,
               bool autoReconnect, int heartbeat, int longterm);

    // Refuses without chat, a chat endpoint with a host and a decimal port, the game id, the
    // character id or the character's token, in that order; otherwise logs in.
    void Login(int loginTime);
    void ReConnect();
    void Disconnect();
    bool IsOnline() const;
    void SetSessionCacheEnable(bool enable);
    // Disconnects and stops the reconnection, the heartbeat and the network check.
    void QuitChat();
    // ---- Messages and payloads ----

    // The msg_id, or "" when chat is closed (reported as OnSendMessageFailed).
    std::string SendMessage(const std::string& to, MsgType messageType, const std::optional<PayloadValue>& payloadValue,
                            const std::optional<std::string>& meta = std::nullopt,
                            const std::optional<ChatMessage>& referMsg = std::nullopt,
                            const std::string& msgSubType = "");
    static ChatMessage CreateChatMessage(const std::optional<std::string>& messageID,
                                         const std::optional<std::string>& from, const std::optional<std::string>& to,
                                         std::optional<Payload> payload, MsgType messageType, std::int64_t timeStamp,
                                         std::optional<std::string> historyId, std::optional<std::string> tid,
                                         std::optional<Payload> referPayload);
    static std::optional<Payload> CreatePayload(const std::optional<PayloadValue>& payloadValue,
                                                std::optional<std::string> meta);
    static TextPayloadVal CreateTextPayloadValue(std::optional<std::string> content,
                                                 std::optional<TextMap> contentTranslated);
    static TextPayloadVal CreateTextPayloadValue(std::optional<std::string> content,
                                                 std::optional<std::string> sourceLanguage,
                                                 std::optional<TextMap> contentTranslated);
    static ImagePayloadVal CreateImagePayloadValue(std::optional<std::string> mediaUrl,
                                                   std::optional<std::string> title,
                                                   std::optional<TextMap> titleTranslated);
    static AudioPayloadVal CreateAudioPayloadValue(std::optional<std::string> mediaUrl,
                                                   std::optional<TextMap> mediaUrlTranslated,
                                                   std::optional<std::string> content,
                                                   std::optional<TextMap> contentTranslated);
    static VideoPayloadVal CreateVideoPayloadValue(std::optional<std::string> mediaUrl);
    static UserDefinedPayloadVal CreateUserDefinedPayloadValue(std::optional<std::string> data,
                                                               std::optional<NeedFilterContent> needFilterContent);

    // ---- Rooms, history and switches ----

    void EnterMucRoom(const std::string& roomID, const std::string& password);
    void LeaveMucRoom(const std::string& roomID);
    static void EnterRoom(const std::string& roomId, const std::string& password);
    static void LeaveRoom(const std::string& roomId);
    void GetHistoryMessageByTimeStamp(const std::string& with, Host::DateTime timeStamp, bool afterTimeStamp,
                                      int count);
    // `ownId` is not used.
    void GetReferenceMessage(const std::string& ownId, const std::string& with, const std::string& dbid, int offset,
                             int count);
    void GetStickyAnnouncementMessage(const std::string& with);
    // These two ask the server whether chat is open or not.
    void GetStrangerSwitch();
    void SetStrangerSwitch(bool isOn);
    void GetBlackList();
    void SetBlackList(const std::string& clientID, const std::vector<std::string>& characterIDList);

    // ---- Sessions ----

    std::unordered_map<std::string, SessionInfo> GetSessionList();
    std::optional<std::unordered_map<std::string, SessionInfo>> GetPrivateSessionList();
    std::optional<std::unordered_map<std::string, SessionInfo>> GetGroupSessionList();
    void DeleteSession(const std::optional<std::vector<std::string>>& sessionIDs);

    // ---- Not offered by this transport: each completes at once with 2001 ----

    static constexpr const char* kNotSupported = "websocket chat not support this method";
    Host::Task<Reply<std::vector<std::string>>> GetBlackedUsersAsync();
    Host::Task<Reply<std::vector<std::string>>> AddBlackUsersAsync(const std::vector<std::string>& users);
    Host::Task<Reply<std::vector<std::string>>> DeleteBlackUsersAsync(const std::vector<std::string>& users);
    Host::Task<Reply<std::string>> CleanBlackUsersAsync();
    Host::Task<Reply<std::vector<std::string>>> GetFriendsAsync();
    Host::Task<Reply<std::vector<std::string>>> AddFriendsAsync(const std::vector<std::string>& users);
    Host::Task<Reply<std::vector<std::string>>> DeleteFriendsAsync(const std::vector<std::string>& users);
    Host::Task<Reply<std::string>> CleanFriendsAsync();
    Host::Task<Reply<std::vector<ChatSession>>> GetSessionsListAsync();
    Host::Task<Reply<std::vector<std::string>>> DeleteSessionAsync(const std::vector<std::string>& users);

    // Entry points the app may call; they do nothing.
    void Update() {}
    void OnApplicationPause(bool /*hasFocus*/) {}

private:
    static bool ChatOpened();
};

}  // namespace Vyn::Chat
