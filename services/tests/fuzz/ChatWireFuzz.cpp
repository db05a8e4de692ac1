// A stanza from the chat proxy as the client reads it: the first look at its type and msg_id, then
// the envelope read with the record of that type, and every received message turned into the
// app's chat message. A bad stanza may only throw the wire's own error; whatever reads must write
// again and read back the same. Then the chat engine dispatches it, which must throw nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/testing/FuzzHost.h"
#include "services/Runtime/Chat/UserStructs/ChatMessage.h"
#include "services/Runtime/Chat/UserStructs/WsChatMessage.h"
#include "services/Runtime/Chat/UserStructs/WsChatRecords.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace {

using namespace Vyn::Chat;

template <typename T>
void Read(std::string_view text) {
    std::optional<WsChatMessage<T>> message;
    try {
        message = WsChatMessage<T>::FromJson(text);
    } catch (const ChatWireError&) {
        return;
    }
    if (!message) return;
    // What was read writes again, and that text reads back. A text-valued envelope reads a null
    // member of what it wrote as "", so the written form settles after one more round: from then
    // on it reads and writes the same.
    const auto again = WsChatMessage<T>::FromJson(message->ToJson());
    if (!again) std::abort();
    const std::string written = again->ToJson();
    const auto third = WsChatMessage<T>::FromJson(written);
    if (!third || third->ToJson() != written) std::abort();
    if constexpr (std::is_same_v<T, WsChatMessageContent>) {
        if (message->Result) ChatMessage::CreateChatMessage(*message->Result, "me@chat").ToString();
    }
    if constexpr (std::is_same_v<T, WsGetHistoryMessageResult> || std::is_same_v<T, WsSyncPrivateHistoryResult>) {
        if (message->Result)
            for (const auto& content : message->Result->Messages) {
                const ChatMessage chat = ChatMessage::CreateChatMessage(content, "me@chat");
                const auto entry = SessionInfo::CreateSessionInfo(chat, {});
                SessionInfo::FromJsonObject(Wire::Parse(Wire::Dump(entry.ToJsonObject())));
            }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using Type = WsChatMessageType;
    switch (WsChatMessageBase::GetMessageTypeWithJson(text).first) {
        case Type::Presence:
        case Type::UnPresence: Read<WsPresenceMessageResult>(text); break;
        case Type::GetHistory:
        case Type::GetReply: Read<WsGetHistoryMessageResult>(text); break;
        case Type::Chat: Read<WsChatMessageContent>(text); break;
        case Type::Notify: Read<WsNotifyResult>(text); break;
        case Type::PrivateSession: Read<WsGetPrivateSessionResult>(text); break;
        case Type::GetBlackList: Read<WsAddBlackListMessage>(text); break;
        case Type::StickyAnnouncement:
        case Type::StickyAnnouncementChanged: Read<WsStickyAnnouncementResult>(text); break;
        case Type::GetStrangerSwitch: Read<WsStrangerSwitchResult>(text); break;
        case Type::SyncPrivateHistory: Read<WsSyncPrivateHistoryResult>(text); break;
        case Type::Login: Read<WsChatLoginResult>(text); break;
        default: Read<std::string>(text); break;
    }
    Host::Testing::FuzzHost::Get();
    try {
        if (WsChatManager* manager = WsChatManager::Instance()) manager->OnReceiveStanza(std::string(text));
        // What the dispatch queued (a login's steps) runs too.
        Vyn::VynThreadMgr::FixedUpdate();
    } catch (...) {
        std::abort();
    }
    return 0;
}
