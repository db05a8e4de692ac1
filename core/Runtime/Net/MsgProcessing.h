// Qor::MsgProcessing: waiting for the acknowledge that answers a request: pairing by message types
// only, through one dispatcher per request type registered with MessageMgr as the handler of the
// acknowledge type; each Wait's callback is called once, by the next acknowledge. Main thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Runtime/Net/MessageMgr.h"
#include "host/routine/Task.h"
#include "host/routine/TaskCompletionSource.h"

namespace Qor {

class MsgProcessing {
public:
    using Message = google::protobuf::Message;

    // One per request type.
    class MsgDispatcherProxy {
    public:
        std::string ackMsgName;
        // The request object of the latest Wait; only compared.
        const Message* listener = nullptr;
        // Waiting for the next acknowledge, in attach order.
        std::vector<MessageMgr::Callback> dispatchAction;
        bool attached = false;

        // Calls what is attached now, once; what those calls attach waits for the next one.
        void Invoke(const Message& ack);
    };

    // Calls `callback` with the next TAck. A second acknowledge type for the request's type throws
    // std::logic_error "[MessageMgr] 不允许一个req消息监听多个ack"; the first type stays.
    template <typename TAck>
    static void Wait(const Message& request, std::function<void(const TAck&)> callback) {
        MessageMgr::Callback typed;
        if (callback)
            typed = [callback = std::move(callback)](const Message& message) {
                if (typeid(message) == typeid(TAck)) callback(static_cast<const TAck&>(message));
            };
        Wait(request, TAck::descriptor()->full_name(), std::move(typed));
    }
    // Completes with (a copy of) the next TAck; the refusal of a second acknowledge type is its error.
    template <typename TAck>
    static Host::Task<std::shared_ptr<const TAck>> Wait(const Message& request) {
        Host::TaskCompletionSource<std::shared_ptr<const TAck>> source;
        try {
            Wait<TAck>(request, std::function<void(const TAck&)>([source](const TAck& ack) mutable {
                           source.TrySetResult(std::make_shared<const TAck>(ack));
                       }));
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
        return source.Task();
    }
    static void Wait(const Message& request, const std::string& ackFullName, MessageMgr::Callback callback);

    // Forgets the request type's dispatcher; callbacks still attached are dropped uncalled.
    static void UnregisterWait(const Message& request);
    // Whether the request type has a dispatcher (also once nothing is attached any more).
    static bool IsWaiting(const Message& request);
};

}  // namespace Qor
