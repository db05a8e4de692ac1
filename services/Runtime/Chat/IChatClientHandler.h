// Vyn::Chat::IChatClientHandler: how the app hears from chat, 23 callbacks in slot order. The chat
// code calls the handler in GlobalValues::chatClientHandler, which stands in front of the app's.
// Inbound traffic and timers call it on the main thread; the chat client's immediate error answers
// on the caller's thread.
#pragma once

#include <string>
#include <vector>

#include "services/Runtime/Chat/UserStructs/ChatMessage.h"

namespace Vyn::Chat {

// A room member as the member query would name one (nothing in this client asks for them).
struct MucRoomMemberInfo {};

// The error record of the send-failure callbacks: nothing constructs one, they always get null.
struct ChatError {};

class IChatClientHandler {
public:
    virtual ~IChatClientHandler() = default;

    virtual void OnLogin(bool success, const std::string& message) = 0;
    virtual void OnReLogin(bool success, const std::string& message) = 0;
    virtual void OnDisconnect() = 0;
    virtual void OnSendMessageFailed(const ChatMessage& message, const std::string& errorMsg) = 0;
    virtual void OnSendMessageComplete(const ChatMessage& message) = 0;
    virtual void OnReceiveMessage(const ChatMessage& message) = 0;
    virtual void OnEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) = 0;
    virtual void OnReEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) = 0;
    virtual void OnLeaveMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) = 0;
    virtual void OnGetMucRoomMember(const std::string& roomID, const std::vector<MucRoomMemberInfo>& memberInfo,
                                    bool success, const std::string& errorMsg) = 0;
    virtual void OnHistoryMessage(const std::string& with, const std::vector<ChatMessage>& messageList, bool success,
                                  const std::string& errorMsg) = 0;
    virtual void OnReferenceMessage(const std::string& with, const std::vector<ChatMessage>& messageList, bool success,
                                    const std::string& errorMsg) = 0;
    virtual void OnStickyAnnouncementMessage(const std::string& with, const std::vector<StickyAnnounceMsg>& messageList,
                                             bool success, const std::string& errorMsg) = 0;
    virtual void OnSessionUpdate(const std::vector<std::string>& sessionIDs) = 0;
    virtual void OnSessionListUpdate() = 0;
    virtual void OnSessionListInit(bool success, const std::string& message) = 0;
    virtual void OnSendMessageFailedWithError(const ChatMessage& message, const ChatError* error) = 0;
    virtual void OnSendMessageFailedWithMute(const ChatMessage& message, const std::string& errorMessage,
                                             const ChatError* error) = 0;
    virtual void OnActiveBlackList(bool hasBlackList, bool activedBlackList, const std::string& message) = 0;
    virtual void OnGetBlackListCallBack(bool hasBlackList, const std::vector<std::string>& characterList,
                                        const std::string& message) = 0;
    virtual void OnSetBlackListCallBack(bool success, const std::vector<std::string>& characterList,
                                        const std::string& message) = 0;
    virtual void OnGetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) = 0;
    virtual void OnSetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) = 0;
};

}  // namespace Vyn::Chat
