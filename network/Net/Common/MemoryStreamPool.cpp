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

    void Push(std::shared_ptr<PooledMemoryStream> stream) {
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

std::shared_ptr<PooledMemoryStream> MemoryStreamPool::Get() {
    {
        std::lock_guard lock(s_LockHelper);
        if (poolQueue().count > 0) {
            auto stream = poolQueue().Pop();
            stream->SetIdle(false);
            return stream;
        }
    }
    return std::make_shared<PooledMemoryStream>();
}

void MemoryStreamPool::Release(const std::shared_ptr<PooledMemoryStream>& stream) {
    if (!stream) return;
    std::lock_guard lock(s_LockHelper);
    if (stream->IsIdle()) return;
    stream->SetIdle(true);
    poolQueue().Push(stream);
}

std::size_t MemoryStreamPool::IdleCount() {
    std::lock_guard lock(s_LockHelper);
    return poolQueue().count;
}

}  // namespace Net::Common
