/*
 * Forms the game's entry to chat and does little work of its own: calls pass through to the
 * WsChatManager singleton, and payload building goes to PayloadHelper. Methods that need the
 * service ask ChatOpened first and, when it is closed, report the refusal through the matching
 * method of the shared handler. Login is the one that collects data, taking server, app, character
 * and token from global state before it hands them over. A missing manager makes a call do nothing
 * or return an empty value, with no report. The friend, black-user and session methods that return
 * a Task finish at once with a failed reply.
 */
#include "services/Runtime/Chat/ChatClient.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "host/routine/TaskCompletionSource.h"
#include "services/Runtime/Chat/Core/ConnectionMgr.h"
#include "services/Runtime/Chat/Core/HeartBeat.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn::Chat {

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// The text of a member as the discovery entry holds it: a text as itself, a number in digits.
std::optional<std::string> MemberText(const nlohmann::ordered_json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return std::string();
}

// A decimal 32-bit integer, with an optional sign and nothing else.
std::optional<int> DecimalInt32(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a leading minus but no plus, so the plus is stepped over by hand.
    if (begin != end && *begin == '+') ++begin;
    std::int32_t value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    // "+443" gives 443. "443 " stops before the blank and fails on `at != end`, "2147483648" fails
    // as out of range, and an empty text or a lone "+" has no digits left.
    if (begin == end || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

// Reads the status afresh on each call, so the answer can change during a run. A missing hub
// counts as closed, and each refusal logs a warning, also when the caller reports it to the
// handler.
bool ChatClient::ChatOpened() {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (hub && hub->ServiceStatus().ChatServiceOpened) return true;
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogWarning(kChatClosed);
    return false;
}

ChatClient::ChatClient(std::shared_ptr<IChatClientHandler> handler, std::string savePath,
                       bool /*enableChatInternalLog*/, bool autoReconnect, int heartbeat, int longterm) {
    // With the service closed Init is not called and the handler passed in is dropped; nothing
    // here repeats the Init if the service opens later.
    if (!ChatOpened()) return;
    if (WsChatManager* manager = WsChatManager::Instance())
        manager->Init(std::move(handler), std::move(savePath), heartbeat, longterm, autoReconnect);
}

void ChatClient::Login(int loginTime) {
    // A refusal calls the handler directly, before Login returns. The checks run in a fixed order
    // and the first that fails gives the reason, so one attempt reports one missing item even when
    // several are missing.
    const auto refuse = [](const char* why) { GlobalValues::chatClientHandler().OnLogin(false, why); };
    if (!ChatOpened()) return refuse(kChatClosed);
    const auto endpoint = Names::SharedInstance().GetChatServer();
    const auto host = endpoint ? MemberText(*endpoint, "host") : std::nullopt;
    const auto portText = endpoint ? MemberText(*endpoint, "https_port") : std::nullopt;
    const auto port = portText ? DecimalInt32(*portText) : std::nullopt;
    // The host only has to be present here, whatever its type, while the port must also parse. A
    // port of true becomes "", does not parse, and ends as "serverurl error".
    if (!host || !port) return refuse("serverurl error");
    const auto app = SDKAppInfo::Current();
    if (!app || app->GameId.empty()) return refuse("gameid error");
    V3SDKManager* hub = V3SDKManager::Instance();
    // A missing hub yields an empty id and so shares the refusal of a character that is not set;
    // the token below treats missing slots the same way.
    const std::string characterId = hub ? hub->CharacterInfo().CharacterId : std::string();
    if (characterId.empty()) return refuse("characterId error");
    const auto slots = Utils::GlobalUtil::Slots();
    const std::string password = slots ? slots->sCharacterJwtToken.Get() : std::string();
    if (password.empty()) return refuse("password error");
    Log("websocket login");
    // Only a host held as text is handed on. A numeric one passed the presence test as digits but
    // goes to the manager as "". at() cannot throw for a missing key, as MemberText has already
    // found "host".
    const bool hostIsText = endpoint->at("host").is_string();
    // The app id joins game id and version with a colon, so "1001" and "1.2.0" become
    // "1001:1.2.0". The character id serves as the user and the character's JWT as the password.
    if (WsChatManager* manager = WsChatManager::Instance())
        manager->Login(app->GameId + ":" + app->GameVersion, characterId, password, hostIsText ? *host : std::string(),
                       *port, loginTime);
}

void ChatClient::ReConnect() {
    if (!ChatOpened()) {
        // Reported through OnReLogin, not OnLogin, so the game can tell a refused reconnect from a
        // refused login.
        GlobalValues::chatClientHandler().OnReLogin(false, kChatClosed);
        return;
    }
    if (WsChatManager* manager = WsChatManager::Instance())
        manager->Connect(ConnectionMgr::ReconnectType::None, true, true);
}

// Not gated by ChatOpened, so a connection can still be closed, and QuitChat still works, after
// the service status has turned to closed.
void ChatClient::Disconnect() {
    if (WsChatManager* manager = WsChatManager::Instance()) manager->Disconnect();
}

bool ChatClient::IsOnline() const {
    const ConnectionMgr* connection = ConnectionMgr::Instance();
    // A momentary reading of the connection's flag; without a connection object the client counts
    // as offline.
    return connection && connection->IsOnline;
}

void ChatClient::SetSessionCacheEnable(bool enable) {
    if (WsChatManager* manager = WsChatManager::Instance()) manager->sessionCacheEnable = enable;
}

void ChatClient::QuitChat() {
    // Closing the connection is only the first step: reconnecting, network checks and the
    // heartbeat belong to other objects and are stopped one by one below.
    Disconnect();
    if (ConnectionMgr* connection = ConnectionMgr::Instance()) {
        connection->StopReconnect();
        // A quit client watches the network no longer, so a change cannot log it in again.
        connection->StopNetCheck();
        connection->StopNetDoubleCheck();
    }
    // Tested apart from the connection, so the heartbeat is stopped even when there is no
    // ConnectionMgr.
    if (HeartBeat* beat = HeartBeat::Instance()) {
        beat->SetChatActive(false);
        beat->StopHeartBeat();
    }
}

}  // namespace Vyn::Chat

namespace Vyn::Chat {

namespace {

// Fetches the handler on each call instead of keeping a reference, so a refusal goes to whichever
// handler is set at that moment.
IChatClientHandler& Handler() {
    return GlobalValues::chatClientHandler();
}

// The result is set before the task is handed out, so the caller receives one that is already
// complete. Failure is carried in the Reply and not thrown; a caller has to check the reply. T
// only selects the type of the reply's data.
template <typename T>
Host::Task<Reply<T>> NotSupported() {
    Host::TaskCompletionSource<Reply<T>> done;
    done.TrySetResult(Reply<T>(false, Codes::CODE_FAIL, std::string(ChatClient::kNotSupported)));
    return done.Task();
}

}  // namespace

// ---- Messages and payloads ----

std::string ChatClient::SendMessage(const std::string& to, MsgType messageType,
                                    const std::optional<PayloadValue>& payloadValue,
                                    const std::optional<std::string>& meta, const std::optional<ChatMessage>& referMsg,
                                    const std::string& msgSubType) {
    // An empty id comes back both for a closed service and for a missing manager, but only the
    // closed service is reported. The failed message is a blank one, since none has been built
    // yet, so the handler cannot match it to this call by its content.
    if (!ChatOpened()) {
        Handler().OnSendMessageFailed(ChatMessage{}, kChatClosed);
        return {};
    }
    WsChatManager* manager = WsChatManager::Instance();
    return manager ? manager->SendMessage(to, messageType, payloadValue, meta, referMsg, msgSubType) : std::string();
}

ChatMessage ChatClient::CreateChatMessage(const std::optional<std::string>& messageID,
                                          const std::optional<std::string>& from, const std::optional<std::string>& to,
                                          std::optional<Payload> payload, MsgType messageType, std::int64_t timeStamp,
                                          std::optional<std::string> historyId, std::optional<std::string> tid,
                                          std::optional<Payload> referPayload) {
    // Builds the message without sending it and without asking whether chat is open. The manager's
    // function has one more parameter, which this method does not offer and fills with none.
    return WsChatManager::CreateChatMessage(messageID, from, to, std::move(payload), messageType, timeStamp,
                                            std::move(historyId), std::move(tid), std::move(referPayload),
                                            std::nullopt);
}

std::optional<Payload> ChatClient::CreatePayload(const std::optional<PayloadValue>& payloadValue,
                                                 std::optional<std::string> meta) {
    return PayloadHelper::CreatePayload(payloadValue, std::move(meta));
}

// Here the translations come second; in the three-parameter overload below, the source language
// takes that place and the translations move to third.
TextPayloadVal ChatClient::CreateTextPayloadValue(std::optional<std::string> content,
                                                  std::optional<TextMap> contentTranslated) {
    return PayloadHelper::CreateTextPayloadValue(std::move(content), std::move(contentTranslated));
}

TextPayloadVal ChatClient::CreateTextPayloadValue(std::optional<std::string> content,
                                                  std::optional<std::string> sourceLanguage,
                                                  std::optional<TextMap> contentTranslated) {
    return PayloadHelper::CreateTextPayloadValue(std::move(content), std::move(sourceLanguage),
                                                 std::move(contentTranslated));
}

ImagePayloadVal ChatClient::CreateImagePayloadValue(std::optional<std::string> mediaUrl,
                                                    std::optional<std::string> title,
                                                    std::optional<TextMap> titleTranslated) {
    return PayloadHelper::CreateImagePayloadValue(std::move(mediaUrl), std::move(title), std::move(titleTranslated));
}

AudioPayloadVal ChatClient::CreateAudioPayloadValue(std::optional<std::string> mediaUrl,
                                                    std::optional<TextMap> mediaUrlTranslated,
                                                    std::optional<std::string> content,
                                                    std::optional<TextMap> contentTranslated) {
    // The arguments form two pairs, the media address with its translations and the content with
    // its translations. Both pairs have the same types, so exchanging them would compile without
    // complaint.
    return PayloadHelper::CreateAudioPayloadValue(std::move(mediaUrl), std::move(mediaUrlTranslated),
                                                  std::move(content), std::move(contentTranslated));
}

VideoPayloadVal ChatClient::CreateVideoPayloadValue(std::optional<std::string> mediaUrl) {
    return PayloadHelper::CreateVideoPayloadValue(std::move(mediaUrl));
}

UserDefinedPayloadVal ChatClient::CreateUserDefinedPayloadValue(std::optional<std::string> data,
                                                                std::optional<NeedFilterContent> needFilterContent) {
    return PayloadHelper::CreateUserDefinedPayloadValue(std::move(data), std::move(needFilterContent));
}

// ---- Rooms, history and switches ----

void ChatClient::EnterMucRoom(const std::string& roomID, const std::string& password) {
    // The room id is echoed in the refusal, which lets the game match the answer to its request
    // when several rooms are being entered.
    if (!ChatOpened()) return Handler().OnEnterMucRoom(roomID, false, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance()) manager->EnterMucRoom(roomID, password, false);
}

void ChatClient::LeaveMucRoom(const std::string& roomID) {
    if (!ChatOpened()) return Handler().OnLeaveMucRoom(roomID, false, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance()) manager->LeaveMucRoom(roomID);
}

void ChatClient::EnterRoom(const std::string& roomId, const std::string& password) {
    // Refusals of EnterRoom and EnterMucRoom reach the same handler method, and likewise for the
    // two ways of leaving, so the handler cannot tell from the call which kind was asked for.
    if (!ChatOpened()) return Handler().OnEnterMucRoom(roomId, false, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance()) manager->EnterRoom(roomId, password);
}

void ChatClient::LeaveRoom(const std::string& roomId) {
    if (!ChatOpened()) return Handler().OnLeaveMucRoom(roomId, false, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance()) manager->LeaveRoom(roomId);
}

void ChatClient::GetHistoryMessageByTimeStamp(const std::string& with, Host::DateTime timeStamp, bool afterTimeStamp,
                                              int count) {
    // The refusal carries an empty history and false; the flag, not the empty list, marks the
    // failure.
    if (!ChatOpened()) return Handler().OnHistoryMessage(with, {}, false, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance())
        manager->GetHistoryMessage(with, timeStamp, afterTimeStamp, count);
}

void ChatClient::GetReferenceMessage(const std::string& ownId, const std::string& with, const std::string& dbid,
                                     int offset, int count) {
    // Only `with` is echoed. Neither `ownId` nor `dbid` is returned, so two refused requests for
    // the same partner look alike to the handler.
    if (!ChatOpened()) return Handler().OnReferenceMessage(with, {}, false, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance())
        manager->GetReferenceMessage(ownId, with, dbid, offset, count);
}

void ChatClient::GetStickyAnnouncementMessage(const std::string& with) {
    if (!ChatOpened()) return Handler().OnStickyAnnouncementMessage(with, {}, false, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance()) manager->GetStickyAnnouncementMessage(with);
}

// The stranger switch, unlike the black list below, is passed on without the ChatOpened test, so a
// closed service is not reported from here.
void ChatClient::GetStrangerSwitch() {
    if (WsChatManager* manager = WsChatManager::Instance()) manager->GetStrangerSwitch();
}

void ChatClient::SetStrangerSwitch(bool isOn) {
    if (WsChatManager* manager = WsChatManager::Instance()) manager->SetStrangerSwitch(isOn);
}

void ChatClient::GetBlackList() {
    if (!ChatOpened()) return Handler().OnGetBlackListCallBack(false, {}, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance()) manager->GetBlackList();
}

void ChatClient::SetBlackList(const std::string& clientID, const std::vector<std::string>& characterIDList) {
    // The list in the refusal is empty and does not repeat the ids that were asked for; a caller
    // that wants to retry must keep them itself.
    if (!ChatOpened()) return Handler().OnSetBlackListCallBack(false, {}, kChatClosed);
    if (WsChatManager* manager = WsChatManager::Instance()) manager->AddBlacklist(clientID, characterIDList);
}

// ---- Sessions ----

std::unordered_map<std::string, SessionInfo> ChatClient::GetSessionList() {
    WsChatManager* manager = WsChatManager::Instance();
    return manager ? manager->GetSessionList() : std::unordered_map<std::string, SessionInfo>{};
}

std::optional<std::unordered_map<std::string, SessionInfo>> ChatClient::GetPrivateSessionList() {
    WsChatManager* manager = WsChatManager::Instance();
    // The manager's filtered answer is itself optional, so none does not prove that the manager is
    // missing.
    return manager ? manager->GetSessionList(MsgType::PeerToPeer) : std::nullopt;
}

std::optional<std::unordered_map<std::string, SessionInfo>> ChatClient::GetGroupSessionList() {
    WsChatManager* manager = WsChatManager::Instance();
    return manager ? manager->GetSessionList(MsgType::PeerToGroup) : std::nullopt;
}

// A list that is none and an empty list are handed on as they are, so what each of them deletes is
// up to the manager.
void ChatClient::DeleteSession(const std::optional<std::vector<std::string>>& sessionIDs) {
    if (WsChatManager* manager = WsChatManager::Instance()) manager->DeleteSession(sessionIDs);
}

// ---- Not offered by this transport ----

Host::Task<Reply<std::vector<std::string>>> ChatClient::GetBlackedUsersAsync() {
    // Neither this nor the methods below ask ChatOpened: the reply is the same failure whether the
    // service is open or closed, and any ids passed in are ignored.
    return NotSupported<std::vector<std::string>>();
}
Host::Task<Reply<std::vector<std::string>>> ChatClient::AddBlackUsersAsync(const std::vector<std::string>&) {
    return NotSupported<std::vector<std::string>>();
}
Host::Task<Reply<std::vector<std::string>>> ChatClient::DeleteBlackUsersAsync(const std::vector<std::string>&) {
    return NotSupported<std::vector<std::string>>();
}
Host::Task<Reply<std::string>> ChatClient::CleanBlackUsersAsync() {
    return NotSupported<std::string>();
}
Host::Task<Reply<std::vector<std::string>>> ChatClient::GetFriendsAsync() {
    return NotSupported<std::vector<std::string>>();
}
Host::Task<Reply<std::vector<std::string>>> ChatClient::AddFriendsAsync(const std::vector<std::string>&) {
    return NotSupported<std::vector<std::string>>();
}
Host::Task<Reply<std::vector<std::string>>> ChatClient::DeleteFriendsAsync(const std::vector<std::string>&) {
    return NotSupported<std::vector<std::string>>();
}
Host::Task<Reply<std::string>> ChatClient::CleanFriendsAsync() {
    return NotSupported<std::string>();
}
Host::Task<Reply<std::vector<ChatSession>>> ChatClient::GetSessionsListAsync() {
    // Sessions are available through the synchronous GetSessionList and its two filtered forms
    // instead.
    return NotSupported<std::vector<ChatSession>>();
}
Host::Task<Reply<std::vector<std::string>>> ChatClient::DeleteSessionAsync(const std::vector<std::string>&) {
    // DeleteSession is the form that reaches the manager; it returns nothing, while this one only
    // returns the failed reply and deletes nothing.
    return NotSupported<std::vector<std::string>>();
}

}  // namespace Vyn::Chat
