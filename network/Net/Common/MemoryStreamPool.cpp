#include "network/Net/Common/MemoryStreamPool.h"

#include <mutex>
#include <vector>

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

}  // namespace

namespace PoolDetail {

LocalStreams::~LocalStreams() {
    Spill(Size);
}

void LocalStreams::Spill(std::size_t n) {
    std::lock_guard lock(s_LockHelper);
    PoolQueue& queue = poolQueue();
    for (std::size_t i = 0; i < n && count > 0; ++i) queue.Push(Pop());
}

void LocalStreams::Fill() {
    std::lock_guard lock(s_LockHelper);
    PoolQueue& queue = poolQueue();
    for (std::size_t i = 0; i < Batch && queue.count > 0; ++i) Push(queue.Pop());
}

std::shared_ptr<PooledMemoryStream> GetShared(LocalStreams* local) {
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

void KeepShared(LocalStreams* local, std::shared_ptr<PooledMemoryStream>&& stream) {
    if (!local) {
        std::lock_guard lock(s_LockHelper);
        poolQueue().Push(std::move(stream));
        return;
    }
    local->Spill(LocalStreams::Batch);
    local->Push(std::move(stream));
}

}  // namespace PoolDetail

std::size_t MemoryStreamPool::IdleCount() {
    const PoolDetail::LocalStreams* local = PoolDetail::ThisThread();
    std::lock_guard lock(s_LockHelper);
    return poolQueue().count + (local ? local->count : 0);
}

}  // namespace Net::Common
