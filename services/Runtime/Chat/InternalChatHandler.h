// Vyn::Chat::InternalChatHandler: the handler in front of the app's. It forwards every callback to
// the app's handler when one is set, and for login, re-login, disconnection and room changes also
// raises a named event of the hub (delivered at the next pump), so other services such as mail can
// react; login results also go out as key logs. An exception of the app's handler reaches the
// caller. Main thread.
#pragma once

#include "services/Runtime/Chat/IChatClientHandler.h"

namespace Vyn::Chat {

class InternalChatHandler final : public IChatClientHandler {
public:
    static constexpr const char* ChatHandlerOnLogin = "ChatHandlerOnLogin";
    static constexpr const char* ChatHandlerOnReLogin = "ChatHandlerOnReLogin";
    static constexpr const char* ChatHandlerOnEnterMucRoom = "ChatHandlerOnEnterMucRoom";
    static constexpr const char* ChatHandlerOnLeaveMucRoom = "ChatHandlerOnLeaveMucRoom";
    static constexpr const char* ChatHandlerOnReEnterMucRoom = "ChatHandlerOnReEnterMucRoom";
    static constexpr const char* ChatHandlerOnDisconnect = "ChatHandlerOnDisconnect";

    // The one instance (stateless: the app's handler lives in GlobalValues).
    static InternalChatHandler& I();

    void OnLogin(bool success, const std::string& message) override;
    void OnReLogin(bool success, const std::string& message) override;
    void OnDisconnect() override;
    void OnSendMessageFailed(const ChatMessage& message, const std::string& errorMsg) override;
    void OnSendMessageComplete(const ChatMessage& message) override;
    void OnReceiveMessage(const ChatMessage& message) override;
    void OnEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override;
    void OnReEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override;
    void OnLeaveMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override;
    void OnGetMucRoomMember(const std::string& roomID, const std::vector<MucRoomMemberInfo>& memberInfo, bool success,
                            const std::string& errorMsg) override;
    void OnHistoryMessage(const std::string& with, const std::vector<ChatMessage>& messageList, bool success,
                          const std::string& errorMsg) override;
    void OnReferenceMessage(const std::string& with, const std::vector<ChatMessage>& messageList, bool success,
                            const std::string& errorMsg) override;
    void OnStickyAnnouncementMessage(const std::string& with, const std::vector<StickyAnnounceMsg>& messageList,
                                     bool success, const std::string& errorMsg) override;
    void OnSessionUpdate(const std::vector<std::string>& sessionIDs) override;
    void OnSessionListUpdate() override;
    void OnSessionListInit(bool success, const std::string& message) override;
    void OnSendMessageFailedWithError(const ChatMessage& message, const ChatError* error) override;
    void OnSendMessageFailedWithMute(const ChatMessage& message, const std::string& errorMessage,
                                     const ChatError* error) override;
    void OnActiveBlackList(bool hasBlackList, bool activedBlackList, const std::string& message) override;
    void OnGetBlackListCallBack(bool hasBlackList, const std::vector<std::string>& characterList,
                                const std::string& message) override;
    void OnSetBlackListCallBack(bool success, const std::vector<std::string>& characterList,
                                const std::string& message) override;
    void OnGetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) override;
    void OnSetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) override;
};

}  // namespace Vyn::Chat
