/*
 * Keeps one dispatcher per request type, found by the request's full type name, and lets it stand
 * as the MessageMgr listener for the acknowledge type. The first Wait for a type creates and
 * registers the dispatcher; later ones only append their callback. An arriving acknowledge reaches
 * Invoke, which empties the list but leaves the dispatcher registered until UnregisterWait.
 */
#include "core/Runtime/Net/MsgProcessing.h"

#include <google/protobuf/descriptor.h>

#include <stdexcept>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {
struct State {
    explicit State(Host::EngineContext&) {}
    std::unordered_map<std::string, std::shared_ptr<MsgProcessing::MsgDispatcherProxy>> m_RegisteredMessages;
};
Host::EngineLocal<State> g_state;
}  // namespace

void MsgProcessing::MsgDispatcherProxy::Invoke(const Message& ack) {
    // Taken out first: a callback that waits again attaches to a fresh list, called by the next
    // acknowledge only.
    std::vector<MessageMgr::Callback> actions = std::move(dispatchAction);
    // A moved-from vector has an unspecified content, so it is emptied explicitly before callbacks
    // can append to it.
    dispatchAction.clear();
    attached = false;
    for (const auto& action : actions)
        if (action) action(ack);
}

void MsgProcessing::Wait(const Message& request, const std::string& ackFullName, MessageMgr::Callback callback) {
    if (!callback) {
        D::Error("Null message receive callback");
        return;
    }
    State* state = g_state.Get();
    if (!state) return;
    const std::string name = request.GetDescriptor()->full_name();
    auto& dispatcher = state->m_RegisteredMessages[name];
    if (!dispatcher) {
        dispatcher = std::make_shared<MsgDispatcherProxy>();
        dispatcher->listener = &request;
        // The handler holds only a weak reference, so the map entry alone decides how long the
        // dispatcher lives.
        std::weak_ptr<MsgDispatcherProxy> weak = dispatcher;
        MessageMgr::RegisterMsg(dispatcher.get(), ackFullName, [weak](const Message& ack) {
            if (auto proxy = weak.lock()) proxy->Invoke(ack);
        });
    }
    // With AckA recorded by the first Wait, a Wait for AckB throws here, before its callback is
    // appended; those waiting for AckA stay attached.
    if (dispatcher->ackMsgName.empty())
        dispatcher->ackMsgName = ackFullName;
    else if (dispatcher->ackMsgName != ackFullName)
        throw std::logic_error("[MessageMgr] 不允许一个req消息监听多个ack");
    if (dispatcher->listener != &request) {
        dispatcher->listener = &request;
        D::Error("[MessageMgr] req消息请保持唯一，不能重复new");
    }
    dispatcher->attached = true;
    dispatcher->dispatchAction.push_back(std::move(callback));
}

void MsgProcessing::UnregisterWait(const Message& request) {
    State* state = g_state.Get();
    if (!state) return;
    auto found = state->m_RegisteredMessages.find(request.GetDescriptor()->full_name());
    if (found == state->m_RegisteredMessages.end()) return;
    // Moved out of the map so that the dispatcher outlives the erase: its address is the listener
    // key that UnregisterMsg needs.
    auto dispatcher = std::move(found->second);
    state->m_RegisteredMessages.erase(found);
    MessageMgr::UnregisterMsg(dispatcher.get());
}

bool MsgProcessing::IsWaiting(const Message& request) {
    State* state = g_state.Get();
    return state && state->m_RegisteredMessages.count(request.GetDescriptor()->full_name()) != 0;
}

}  // namespace Qor
