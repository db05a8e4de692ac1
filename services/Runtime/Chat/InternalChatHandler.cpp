/*
 * Passes chat callbacks on to the app's handler and spreads some of them further. Forward looks up
 * the app's handler afresh for each callback and calls it synchronously, so a handler set later
 * takes effect from the next callback. Connection and room callbacks then go through Fire as hub
 * events, and the two login results also go through Upload. The other callbacks end at the app's
 * handler and are dropped when there is none.
 */
#include "services/Runtime/Chat/InternalChatHandler.h"

#include "host/base/Any.h"
#include "host/base/Format.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Chat {

namespace {

using Args = V3SDKManager::EventArgs;

// Without a log utility the line is dropped, so callbacks work whether or not logging is
// available.
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// Without a hub the event is lost; it is not kept for a hub made later.
void Fire(const char* name, Args args) {
    if (V3SDKManager* hub = V3SDKManager::Instance()) hub->FireEvent(std::string(name), std::move(args));
}

// The two empty arguments mean that only the action and the message text carry information.
void Upload(const char* action, const std::string& message) {
    if (auto uploader = Utils::UploadLogUtil::Instance()) uploader->UploadApiInvoke(action, message, {}, {});
}

// The order is room id, success, error text. The three room events share it and listeners receive
// the values by position, so a change here changes what all of them read.
Args RoomArgs(const std::string& roomID, bool success, const std::string& errorMsg) {
    return {Host::Any(roomID), Host::Any(success), Host::Any(errorMsg)};
}

// Calls the app's handler when there is one.
template <typename Call>
void Forward(Call&& call) {
    // The local shared_ptr keeps the app's handler alive for the whole call, even if the handler
    // replaces itself through SetExternalChatHandler while it runs. The call finishes before
    // Forward returns, which is why the lambdas may capture by reference.
    if (auto app = GlobalValues::externalChatHandler()) call(*app);
}

}  // namespace

InternalChatHandler& InternalChatHandler::I() {
    // Process-wide: it holds nothing and forwards to the running host's handlers.
    static InternalChatHandler instance;
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe.
    return instance;
}

// The app hears the result before the event is raised and the key log goes out. If the app's
// handler throws, both of those later steps are skipped. The event carries success first, then the
// message.
void InternalChatHandler::OnLogin(bool success, const std::string& message) {
    Log(Host::Format("On vyn chat login.success={0} message={1}", success, message));
    Forward([&](IChatClientHandler& app) { app.OnLogin(success, message); });
    Fire(ChatHandlerOnLogin, {Host::Any(success), Host::Any(message)});
    Upload(Utils::UploadLogUtil::CN_CHAT_API_LOGIN,
           Host::Format("On vyn chat login.success=${0} message={1}", success, message));
}

// Takes the same steps as OnLogin under its own event name and upload action, so listeners can
// tell a restored connection from a first login.
void InternalChatHandler::OnReLogin(bool success, const std::string& message) {
    Log(Host::Format("On vyn chat reLogin.success={0} message={1}", success, message));
    Forward([&](IChatClientHandler& app) { app.OnReLogin(success, message); });
    Fire(ChatHandlerOnReLogin, {Host::Any(success), Host::Any(message)});
    Upload(Utils::UploadLogUtil::CN_CHAT_API_RELOGIN,
           Host::Format("On vyn chat reLogin.success=${0} message={1}", success, message));
}

// The event has no arguments, and nothing is uploaded for a disconnection.
void InternalChatHandler::OnDisconnect() {
    Log("On vyn chat disconnected.");
    Forward([](IChatClientHandler& app) { app.OnDisconnect(); });
    Fire(ChatHandlerOnDisconnect, {});
}

// Room results are neither logged nor uploaded here: a failure is visible only to the app's
// handler and to listeners of the event.
void InternalChatHandler::OnEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) {
    Forward([&](IChatClientHandler& app) { app.OnEnterMucRoom(roomID, success, errorMsg); });
    Fire(ChatHandlerOnEnterMucRoom, RoomArgs(roomID, success, errorMsg));
}

// Entering again has its own event, so a listener that wants every room entry must register for
// this one and for ChatHandlerOnEnterMucRoom.
void InternalChatHandler::OnReEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) {
    Forward([&](IChatClientHandler& app) { app.OnReEnterMucRoom(roomID, success, errorMsg); });
    Fire(ChatHandlerOnReEnterMucRoom, RoomArgs(roomID, success, errorMsg));
}

// Raised for failed attempts too, so a listener must check the second argument before it treats
// the room as left.
void InternalChatHandler::OnLeaveMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) {
    Forward([&](IChatClientHandler& app) { app.OnLeaveMucRoom(roomID, success, errorMsg); });
    Fire(ChatHandlerOnLeaveMucRoom, RoomArgs(roomID, success, errorMsg));
}

// ---- Forwarded only ----

void InternalChatHandler::OnSendMessageFailed(const ChatMessage& message, const std::string& errorMsg) {
    Forward([&](IChatClientHandler& app) { app.OnSendMessageFailed(message, errorMsg); });
}
void InternalChatHandler::OnSendMessageComplete(const ChatMessage& message) {
    Forward([&](IChatClientHandler& app) { app.OnSendMessageComplete(message); });
}
// No hub event is raised for messages, so a service that listens only to the hub does not see
// them.
void InternalChatHandler::OnReceiveMessage(const ChatMessage& message) {
    Forward([&](IChatClientHandler& app) { app.OnReceiveMessage(message); });
}
void InternalChatHandler::OnGetMucRoomMember(const std::string& roomID,
                                             const std::vector<MucRoomMemberInfo>& memberInfo, bool success,
                                             const std::string& errorMsg) {
    Forward([&](IChatClientHandler& app) { app.OnGetMucRoomMember(roomID, memberInfo, success, errorMsg); });
}
// The list is passed by reference and not copied here, so an app's handler that needs the messages
// after the call must copy them.
void InternalChatHandler::OnHistoryMessage(const std::string& with, const std::vector<ChatMessage>& messageList,
                                           bool success, const std::string& errorMsg) {
    Forward([&](IChatClientHandler& app) { app.OnHistoryMessage(with, messageList, success, errorMsg); });
}
void InternalChatHandler::OnReferenceMessage(const std::string& with, const std::vector<ChatMessage>& messageList,
                                             bool success, const std::string& errorMsg) {
    Forward([&](IChatClientHandler& app) { app.OnReferenceMessage(with, messageList, success, errorMsg); });
}
void InternalChatHandler::OnStickyAnnouncementMessage(const std::string& with,
                                                      const std::vector<StickyAnnounceMsg>& messageList, bool success,
                                                      const std::string& errorMsg) {
    Forward([&](IChatClientHandler& app) { app.OnStickyAnnouncementMessage(with, messageList, success, errorMsg); });
}
void InternalChatHandler::OnSessionUpdate(const std::vector<std::string>& sessionIDs) {
    Forward([&](IChatClientHandler& app) { app.OnSessionUpdate(sessionIDs); });
}
void InternalChatHandler::OnSessionListUpdate() {
    Forward([](IChatClientHandler& app) { app.OnSessionListUpdate(); });
}
void InternalChatHandler::OnSessionListInit(bool success, const std::string& message) {
    Forward([&](IChatClientHandler& app) { app.OnSessionListInit(success, message); });
}
// The error pointer goes through untested, so the app's handler must accept null.
void InternalChatHandler::OnSendMessageFailedWithError(const ChatMessage& message, const ChatError* error) {
    Forward([&](IChatClientHandler& app) { app.OnSendMessageFailedWithError(message, error); });
}
void InternalChatHandler::OnSendMessageFailedWithMute(const ChatMessage& message, const std::string& errorMessage,
                                                      const ChatError* error) {
    Forward([&](IChatClientHandler& app) { app.OnSendMessageFailedWithMute(message, errorMessage, error); });
}
// The two flags stand side by side with the same type, so swapping them would still compile; keep
// the interface's order.
void InternalChatHandler::OnActiveBlackList(bool hasBlackList, bool activedBlackList, const std::string& message) {
    Forward([&](IChatClientHandler& app) { app.OnActiveBlackList(hasBlackList, activedBlackList, message); });
}
// The leading flag says whether a list exists, whereas in OnSetBlackListCallBack the flag in that
// place is the success of the change.
void InternalChatHandler::OnGetBlackListCallBack(bool hasBlackList, const std::vector<std::string>& characterList,
                                                 const std::string& message) {
    Forward([&](IChatClientHandler& app) { app.OnGetBlackListCallBack(hasBlackList, characterList, message); });
}
void InternalChatHandler::OnSetBlackListCallBack(bool success, const std::vector<std::string>& characterList,
                                                 const std::string& message) {
    Forward([&](IChatClientHandler& app) { app.OnSetBlackListCallBack(success, characterList, message); });
}
// `success` tells whether the query worked and `isOn` is the switch state, so a false `isOn` alone
// does not mean failure.
void InternalChatHandler::OnGetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) {
    Forward([&](IChatClientHandler& app) { app.OnGetStrangerSwitchCallBack(success, isOn, message); });
}
void InternalChatHandler::OnSetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) {
    Forward([&](IChatClientHandler& app) { app.OnSetStrangerSwitchCallBack(success, isOn, message); });
}

}  // namespace Vyn::Chat
