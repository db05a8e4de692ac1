#include "core/Runtime/Net/NetMsgMgr.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "common/Runtime/Collection/InsertionOrderedMap.h"
#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Net/RetiredCallbacks.h"
#include "core/Runtime/Utils/NetUtils.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "network/Net/Common/MemoryStreamPool.h"

namespace Qor {

using Net::Common::MemoryStreamPool;

namespace {

// The queue is reached from the receive threads, so it is not per-engine state: the engine's
// state empties it when the engine goes.
// Held for a few pointer moves at a time and never across a call out (the ring grows under it,
// rarely), so a waiter spins a little and then yields instead of sleeping in the kernel: a
// message costs one atomic exchange on each side.
class QueueLock {
public:
    void lock() {
        if (m_Held.exchange(true, std::memory_order_acquire)) [[unlikely]]
            Wait();
    }
    void unlock() { m_Held.store(false, std::memory_order_release); }

private:
    [[gnu::noinline]] void Wait() {
        int spins = 0;
        do {
            while (m_Held.load(std::memory_order_relaxed))
                if (++spins > 64) std::this_thread::yield();
        } while (m_Held.exchange(true, std::memory_order_acquire));
    }

    std::atomic<bool> m_Held{false};
};

// Oldest first; a ring whose size is a power of two, made on the first push and grown by
// doubling, so that steady traffic touches no heap. Two rings trade contents with Swap.
class StreamRing {
public:
    std::size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    void push_back(NetMsgMgr::Stream&& stream) {
        if (m_Count == m_Capacity) [[unlikely]]
            Grow();
        m_Ring[(m_Head + m_Count) & (m_Capacity - 1)] = std::move(stream);
        ++m_Count;
    }
    void push_front(NetMsgMgr::Stream&& stream) {
        if (m_Count == m_Capacity) [[unlikely]]
            Grow();
        m_Head = (m_Head + m_Capacity - 1) & (m_Capacity - 1);
        m_Ring[m_Head] = std::move(stream);
        ++m_Count;
    }
    // The oldest, left in its place until drop_front.
    NetMsgMgr::Stream& front() { return m_Ring[m_Head]; }
    void drop_front() {
        m_Ring[m_Head].reset();
        m_Head = (m_Head + 1) & (m_Capacity - 1);
        --m_Count;
    }
    NetMsgMgr::Stream pop_front() {
        NetMsgMgr::Stream stream = std::move(m_Ring[m_Head]);
        m_Head = (m_Head + 1) & (m_Capacity - 1);
        --m_Count;
        return stream;
    }
    NetMsgMgr::Stream pop_back() {
        --m_Count;
        return std::move(m_Ring[(m_Head + m_Count) & (m_Capacity - 1)]);
    }
    void Swap(StreamRing& other) noexcept {
        m_Ring.swap(other.m_Ring);
        std::swap(m_Capacity, other.m_Capacity);
        std::swap(m_Head, other.m_Head);
        std::swap(m_Count, other.m_Count);
    }

private:
    [[gnu::noinline]] void Grow() {
        const std::size_t capacity = std::max<std::size_t>(64, m_Capacity * 2);
        auto grown = std::make_unique<NetMsgMgr::Stream[]>(capacity);
        for (std::size_t i = 0; i < m_Count; ++i) grown[i] = std::move(m_Ring[(m_Head + i) & (m_Capacity - 1)]);
        m_Ring = std::move(grown);
        m_Capacity = capacity;
        m_Head = 0;
    }

    std::unique_ptr<NetMsgMgr::Stream[]> m_Ring;
    std::size_t m_Capacity = 0;
    std::size_t m_Head = 0;
    std::size_t m_Count = 0;
};

QueueLock g_queueLock;
StreamRing g_queue;
std::atomic<bool> g_debugMsg{false};
std::atomic<std::size_t> g_maxQueueCount{NetMsgMgr::DefaultMaxQueueCount};

// The coarse monotonic clock: a few milliseconds of resolution are plenty for a 25 ms budget.
std::uint32_t SystemTick() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

struct State {
    explicit State(Host::EngineContext&) {}
    ~State() { NetMsgMgr::Clear(); }
    // On the heap, so that a hook running in a pass stays where it is while the hooks change (a
    // hook may add, replace or remove hooks).
    InsertionOrderedMap<std::string, std::unique_ptr<const NetMsgMgr::RecvHook>> hooks;
    NetMsgMgr::TickSource tick;
    // Room for a pump pass's messages, taken from the queue at once.
    StreamRing batch;
    // The hooks replaced or removed while hooks are called (a hook may pump again), kept until the
    // outermost run of calls ends: one of them may be running.
    RetiredCallbacks<NetMsgMgr::RecvHook> retired;
};
Host::EngineLocal<State> g_state;

// Takes between two readings of the clock at most, while it reads the pass's start.
constexpr int MaxReadingSpacing = 3;

[[gnu::noinline, gnu::cold]] void DumpMsg(const Net::Common::PooledMemoryStream& stream) {
    D* d = D::I();
    if (!d) return;
    std::uint32_t id = 0;
    const auto data = stream.Data();
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i) id |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    const Host::Bytes bytes(data.begin(), data.end());
    const std::string text = Host::Format("\nMsgID = {0}\nBuff = \n{1}", id,
                                          NetUtils::ByteArray2String(&bytes, static_cast<int>(bytes.size()), 16));
    DExtensions::Log(*d, Host::Format("---------- Receive new msg ----------\n{0}\n", text), "AddMsg");
}

// Inside a run of the state's retired hooks.
[[gnu::always_inline]] inline void InvokeHooks(State& state, const NetMsgMgr::Stream& stream) {
    if (state.hooks.empty()) {
        // No hook takes it: it goes back to the pool here.
        MemoryStreamPool::Release(stream);
        return;
    }
    // By index, and without a copy of the hook: a hook may add or remove hooks, and one that goes
    // while it runs is kept until the run ends.
    for (std::size_t i = 0; i < state.hooks.size(); ++i) {
        const NetMsgMgr::RecvHook* hook = (state.hooks.begin() + static_cast<std::ptrdiff_t>(i))->second.get();
        if (!hook || !*hook) continue;
        try {
            (*hook)(stream);
        } catch (const std::exception& e) {
            const std::string name =
                i < state.hooks.size() ? (state.hooks.begin() + static_cast<std::ptrdiff_t>(i))->first : "";
            Host::Log::Error(Host::Format("[NetMgsMgr] Msg 回调异常，hook = {0}\n, error = {1}", name, e.what()));
        }
    }
}

// A message the full queue refuses: the error line, and the stream back to the pool.
[[gnu::noinline, gnu::cold]] bool RefuseMsg(NetMsgMgr::Stream&& stream, std::size_t queued) {
    D::Error(Host::Format("[NetMsgMgr] received-message queue full at {0} messages", queued));
    MemoryStreamPool::Release(stream);
    return false;
}

}  // namespace

bool NetMsgMgr::AddMsg(Stream&& stream) {
    if (!stream) return false;
    // Dumped before the enqueue: once queued, the stream is the main thread's.
    if (g_debugMsg.load()) [[unlikely]]
        DumpMsg(*stream);
    std::size_t queued = 0;
    {
        std::lock_guard lock(g_queueLock);
        queued = g_queue.size();
        if (queued < g_maxQueueCount.load()) {
            g_queue.push_back(std::move(stream));
            return true;
        }
    }
    return RefuseMsg(std::move(stream), queued);
}

bool NetMsgMgr::AddMsg(const Stream& stream) {
    return AddMsg(Stream(stream));
}

void NetMsgMgr::FixedUpdate() {
    State* state = g_state.Get();
    if (!state) return;
    // The running host's clock, kept for the pass; without one the coarse clock is read directly.
    const TickSource custom = state->tick;
    const auto tick = [&custom] { return custom ? custom() : SystemTick(); };
    const std::uint32_t start = tick();
    // The pass's messages leave the queue under one lock (the whole queue, ring and all, when it
    // holds no more than a pass takes); those the time budget leaves untouched go back to its
    // front, ahead of anything that arrived meanwhile. The batch's room is the state's, lent for
    // the pass (a hook that pumps again gets room of its own).
    StreamRing batch;
    batch.Swap(state->batch);
    {
        std::lock_guard lock(g_queueLock);
        if (g_queue.size() <= static_cast<std::size_t>(MAX_INVOKE_COUNT))
            batch.Swap(g_queue);
        else
            for (int i = 0; i < MAX_INVOKE_COUNT; ++i) batch.push_back(g_queue.pop_front());
    }
    {
        const RetiredCallbacks<RecvHook>::CallRun run(state->retired);
        // The clock is read before the first take, and before every take once the pass has
        // taken any time. While it still reads the pass's start, readings are spaced out (before
        // the second take, the fourth, then every third): a pass of quick messages reads it a third
        // as often, and one whose hooks turn slow takes at most two messages past its budget.
        int untilReading = 0;
        int spacing = 1;
        while (!batch.empty()) {
            if (untilReading == 0) {
                const auto spent = static_cast<std::uint32_t>(tick() - start);
                if (spent > static_cast<std::uint32_t>(MAX_INVOKE_TICK)) break;
                untilReading = spent == 0 ? spacing : 1;
                spacing = spent == 0 ? std::min(spacing + 1, MaxReadingSpacing) : 1;
            }
            --untilReading;
            // Taken in its place: the hook that gives the stream back hands the pool this
            // reference. A hook that pumps again fills a batch of its own.
            Stream& stream = batch.front();
            {
                const Net::Common::StreamLoan loan(stream);
                InvokeHooks(*state, stream);
            }
            batch.drop_front();
        }
    }
    if (!batch.empty()) {
        std::lock_guard lock(g_queueLock);
        while (!batch.empty()) g_queue.push_front(batch.pop_back());
    }
    batch.Swap(state->batch);
}

void NetMsgMgr::AddListener(const std::string& name, RecvHook hook) {
    State* state = g_state.Get();
    if (!state) return;
    auto made = std::make_unique<const RecvHook>(std::move(hook));
    if (auto* present = state->hooks.Find(name)) {
        state->retired.Retire(std::exchange(*present, std::move(made)));
        return;
    }
    state->hooks.Add(name, std::move(made));
}

void NetMsgMgr::RemoveListener(const std::string& name) {
    State* state = g_state.Get();
    if (!state) return;
    if (auto* present = state->hooks.Find(name)) {
        state->retired.Retire(std::move(*present));
        state->hooks.Remove(name);
    }
}

void NetMsgMgr::InvokeRecvHook(const Stream& stream) {
    if (State* state = g_state.Get()) {
        const RetiredCallbacks<RecvHook>::CallRun run(state->retired);
        InvokeHooks(*state, stream);
    } else
        MemoryStreamPool::Release(stream);
}

bool NetMsgMgr::DebugMsg() {
    return g_debugMsg.load();
}

void NetMsgMgr::SetDebugMsg(bool debug) {
    g_debugMsg = debug;
}

std::size_t NetMsgMgr::MaxQueueCount() {
    return g_maxQueueCount.load();
}

void NetMsgMgr::SetMaxQueueCount(std::size_t count) {
    g_maxQueueCount = count;
}

void NetMsgMgr::SetTickSource(TickSource tick) {
    if (State* state = g_state.Get()) state->tick = std::move(tick);
}

std::size_t NetMsgMgr::QueuedCount() {
    std::lock_guard lock(g_queueLock);
    return g_queue.size();
}

void NetMsgMgr::Clear() {
    StreamRing drop;
    {
        std::lock_guard lock(g_queueLock);
        drop.Swap(g_queue);
    }
    while (drop.size() > 0) MemoryStreamPool::Release(drop.pop_front());
}

}  // namespace Qor
