// Qor::NetMsgMgr: carries received messages from the network threads to the main thread: one
// locked queue that the connector appends to, and a bounded pump pass per fixed step that hands
// each message to every receive hook. AddMsg and the settings: any thread; the rest: the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "network/Net/Common/PooledMemoryStream.h"

namespace Qor {

class NetMsgMgr {
public:
    using Stream = std::shared_ptr<Net::Common::PooledMemoryStream>;
    // Owns the stream from the call on; the "MessageMgr" hook gives it back to the pool.
    using RecvHook = std::function<void(const Stream& stream)>;
    // A millisecond count that wraps at 2^32.
    using TickSource = std::function<std::uint32_t()>;

    static constexpr int MAX_INVOKE_COUNT = 50;
    static constexpr int MAX_INVOKE_TICK = 25;
    static constexpr std::size_t DefaultMaxQueueCount = 10000;

    static void Init() {}

    // Appends under the queue lock, then dumps the message while DebugMsg is set. A queue holding
    // MaxQueueCount messages already refuses it: an error line, the stream back to the pool and false.
    static bool AddMsg(Stream&& stream);
    static bool AddMsg(const Stream& stream);
    // One pump pass: at most 50 messages, none taken once 25 ms have passed since the first. The
    // clock is read before every take once the pass has taken any time, and every few takes while
    // it has not moved: hooks that turn slow get at most two messages past the budget.
    static void FixedUpdate();
    // Stores the hook under the name, replacing one of the same name in its place.
    static void AddListener(const std::string& name, RecvHook hook);
    static void RemoveListener(const std::string& name);
    // Every hook in the order they were added; a throwing hook is logged and the rest still run.
    static void InvokeRecvHook(const Stream& stream);

    static bool DebugMsg();
    static void SetDebugMsg(bool debug);
    static std::size_t MaxQueueCount();
    static void SetMaxQueueCount(std::size_t count);
    // The pump's clock for the running host; none restores the system's tick count.
    static void SetTickSource(TickSource tick);
    static std::size_t QueuedCount();
    // Gives every queued stream back to the pool.
    static void Clear();
};

}  // namespace Qor
