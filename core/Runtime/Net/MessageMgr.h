// Qor::MessageMgr: the message layer over the game-server connection: protocol-buffer messages go
// out as a 4-byte little-endian id and their body; received ones are parsed by the "MessageMgr"
// receive hook and handed to the handlers of their type, or cached (300 at most, 60 s) until a
// handler for their type registers. Main thread, but for Send and the parsing helpers (any thread).
#pragma once

#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "core/Runtime/Net/MsgRegistry.h"
#include "host/base/Event.h"
#include "network/Net/Common/PooledMemoryStream.h"

namespace Qor {

class MessageMgr {
public:
    using Message = google::protobuf::Message;
    // Received messages are owned by the layer: by the dispatch, or by the cache until a handler
    // comes; small ones go back to the registry's spares after.
    using MsgPtr = MsgRegistry::MsgPtr;
    // Received bodies up to this size leave their message for reuse.
    static constexpr std::size_t RecycleBodySize = 4096;
    using Callback = std::function<void(const Message&)>;
    using Filter = std::function<bool(const Message&)>;

    static constexpr int MsgIDSize = 4;
    static constexpr int MsgMaxCacheCount = 300;
    static constexpr int DefaultMsgMaxCacheTime = 60;

    // Encodes and sends; on no connection GameServer raises MessageSendFailed. An unregistered
    // type throws std::out_of_range to the caller and nothing is sent.
    static const Message& Send(const Message& message);
    // The id (little-endian) and the body at the stream's position.
    static void MsgToStream(const Message& message, Net::Common::PooledMemoryStream& stream);
    // Parses received message bytes; the stream goes back to the pool in every case. None, after
    // the error line, for a message shorter than its id, an unregistered id or a body that does
    // not parse whole.
    static MsgPtr StreamToMsg(const std::shared_ptr<Net::Common::PooledMemoryStream>& stream);
    // A body without id, parsed into a new message of `prototype`'s type; errors as StreamToMsg.
    static MsgPtr BytesToMsgByType(const Message& prototype, std::span<const std::uint8_t> bytes);

    // One handler per listener and type: a second registration of the listener replaces its first,
    // at the end of the list. Starts a cache pass at the end of the frame unless one is pending.
    // The callback is anything callable with a T (a std::function of none counts as none); it is
    // kept as it is given, so that a dispatch calls it without a second indirection.
    template <typename T, typename F, typename = std::enable_if_t<std::is_invocable_v<std::decay_t<F>&, const T&>>>
    static void RegisterMsg(const void* listener, F&& callback) {
        using Fn = std::decay_t<F>;
        Callback typed;
        bool given = true;
        if constexpr (std::is_constructible_v<bool, const Fn&>) given = static_cast<bool>(callback);
        if (given)
            typed = [callback = Fn(std::forward<F>(callback))](const Message& message) mutable {
                // An exact type test (the registry makes generated messages), cheaper than a cast.
                if (typeid(message) == typeid(T)) callback(static_cast<const T&>(message));
            };
        RegisterMsg(listener, T::descriptor()->full_name(), std::move(typed));
    }
    static void RegisterMsg(const void* listener, const std::string& fullName, Callback callback);
    static void UnregisterMsg(const void* listener);
    static void UnregisterMsg(const std::string& fullName, const void* listener);

    static void HandleMessage(MsgPtr message);
    // The receive hook registered as "MessageMgr".
    static void OnNetMsg(const std::shared_ptr<Net::Common::PooledMemoryStream>& stream);
    static void CacheMsg(MsgPtr message);
    // Schedules one cache pass at the next end of frame.
    static void DispatchCachedMsg();
    // Removes every handler (the lists stay, empty); the cache stays.
    static void Restart();
    static void ClearMsgCaChe();
    static int CachedCount();
    // The full name of the cached message at `index`, or empty.
    static std::string CachedName(int index);

    static std::string GetMsgName(const Message& message, bool fullName = true);
    template <typename T>
    static std::string GetMsgName() {
        return T::descriptor()->full_name();
    }
    // "<color=colour>" + title + the message as text + "</color>", unless the filter rejects it.
    static void LogMessage(std::string_view title, const Message& message, std::string_view colour);

    static bool EnableMessageLog();
    static void SetEnableMessageLog(bool enable);
    static void SetLogMessageFilter(Filter filter);
    // Seconds a cached message is kept; 60 unless set.
    static int MsgMaxCacheTime();
    static void SetMsgMaxCacheTime(int seconds);
    // After every send, with the seconds the send call took (real-time clock). Process-wide.
    static Host::Event<float>& MessageSent();

    // Makes the state now (the receive hook and the disconnect subscription); every other call
    // does it on first use too.
    static void Init();
};

}  // namespace Qor
