#include "network/Net/Common/MemoryStreamPool.h"

#include <array>
#include <mutex>
#include <vector>

#include "network/Helper/PerThread.h"

namespace Net::Common {

namespace {

// A first-in first-out ring that allocates only when it grows, so that steady traffic takes and
// gives back streams without touching the heap. Its size is a power of two, so that a mask wraps
// an index.
struct PoolQueue {
    std::vector<std::shared_ptr<PooledMemoryStream>> ring = std::vector<std::shared_ptr<PooledMemoryStream>>(16);
    std::size_t head = 0;
    std::size_t count = 0;

    void Push(std::shared_ptr<PooledMemoryStream>&& stream) {
        if (count == ring.size()) {
            std::vector<std::shared_ptr<PooledMemoryStream>> grown(ring.size() * 2);
            for (std::size_t i = 0; i < count; ++i) grown[i] = std::move(ring[(head + i) & (ring.size() - 1)]);
            ring = std::move(grown);
            head = 0;
        }
        ring[(head + count) & (ring.size() - 1)] = std::move(stream);
        ++count;
    }

    std::shared_ptr<PooledMemoryStream> Pop() {
        auto stream = std::move(ring[head]);
        head = (head + 1) & (ring.size() - 1);
        --count;
        return stream;
    }
};

std::mutex s_LockHelper;
PoolQueue& poolQueue() {
    static PoolQueue* queue = new PoolQueue();  // outlives every thread that gives a stream back at exit
    return *queue;
}

// A thread's own idle streams, in front of the shared queue, oldest first: a thread that takes and
// gives back streams one at a time (a receive loop, a pump) meets the shared queue's lock once for
// a batch of them. They move between the two a batch at a time. A thread's share holds a pump
// pass's worth (50 messages), so that a thread that both receives and pumps keeps to its own.
struct LocalStreams {
    static constexpr std::size_t Size = 64;
    static constexpr std::size_t Batch = Size / 2;
    std::array<std::shared_ptr<PooledMemoryStream>, Size> ring;
    std::size_t head = 0;
    std::size_t count = 0;

    // At the thread's exit, what it kept goes back to the shared queue.
    ~LocalStreams() { Spill(Size); }

    void Push(std::shared_ptr<PooledMemoryStream>&& stream) {
        ring[(head + count) % Size] = std::move(stream);
        ++count;
    }
    std::shared_ptr<PooledMemoryStream> Pop() {
        auto stream = std::move(ring[head]);
        head = (head + 1) % Size;
        --count;
        return stream;
    }
    // The oldest `n` into the shared queue, under its lock.
    void Spill(std::size_t n) {
        std::lock_guard lock(s_LockHelper);
        PoolQueue& queue = poolQueue();
        for (std::size_t i = 0; i < n && count > 0; ++i) queue.Push(Pop());
    }
    // Up to a batch of the shared queue's oldest, under its lock.
    void Fill() {
        std::lock_guard lock(s_LockHelper);
        PoolQueue& queue = poolQueue();
        for (std::size_t i = 0; i < Batch && queue.count > 0; ++i) Push(queue.Pop());
    }
};

// A stream given back after the thread's share went (by another thread-local's destructor at the
// thread's exit) goes straight to the shared queue.
LocalStreams* ThisThread() {
    return Helper::PerThread<LocalStreams>::Get();
}

// Get when the thread's share is empty or gone (under the shared queue's lock), and Release when
// it is full or gone: out of line, so that the common case stays short.
[[gnu::noinline]] std::shared_ptr<PooledMemoryStream> GetShared(LocalStreams* local) {
    std::shared_ptr<PooledMemoryStream> stream;
    if (local) {
        local->Fill();
        if (local->count > 0) stream = local->Pop();
    } else {
        std::lock_guard lock(s_LockHelper);
        if (poolQueue().count > 0) stream = poolQueue().Pop();
    }
    if (!stream) return std::make_shared<PooledMemoryStream>();
    stream->SetIdle(false);
    return stream;
}

[[gnu::noinline]] void KeepShared(LocalStreams* local, std::shared_ptr<PooledMemoryStream>&& stream) {
    if (!local) {
        std::lock_guard lock(s_LockHelper);
        poolQueue().Push(std::move(stream));
        return;
    }
    local->Spill(LocalStreams::Batch);
    local->Push(std::move(stream));
}

// Queues a stream already marked idle: among the thread's own, or in the shared queue.
inline void Keep(LocalStreams* local, std::shared_ptr<PooledMemoryStream>&& stream) {
    if (!local || local->count == LocalStreams::Size) return KeepShared(local, std::move(stream));
    local->Push(std::move(stream));
}

}  // namespace

std::shared_ptr<PooledMemoryStream> MemoryStreamPool::Get() {
    LocalStreams* local = ThisThread();
    if (!local || local->count == 0) return GetShared(local);
    std::shared_ptr<PooledMemoryStream> stream = local->Pop();
    stream->SetIdle(false);
    return stream;
}

void MemoryStreamPool::Release(const std::shared_ptr<PooledMemoryStream>& stream) {
    // The idle mark is taken atomically: a second release, on this thread or another, finds it set.
    if (!stream || !stream->SetIdle(true)) return;
    if (StreamLoan::t_loan.lent == stream.get()) {
        // Lent on this thread: the loan gives its holder's reference to the pool as it ends.
        StreamLoan::t_loan.back = true;
        return;
    }
    Keep(ThisThread(), std::shared_ptr<PooledMemoryStream>(stream));
}

void MemoryStreamPool::Requeue(std::shared_ptr<PooledMemoryStream>&& stream) {
    Keep(ThisThread(), std::move(stream));
}

std::size_t MemoryStreamPool::IdleCount() {
    const LocalStreams* local = ThisThread();
    std::lock_guard lock(s_LockHelper);
    return poolQueue().count + (local ? local->count : 0);
}

}  // namespace Net::Common
