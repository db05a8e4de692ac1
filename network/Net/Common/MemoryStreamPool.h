// Net::Common::MemoryStreamPool: the process-wide pool of byte streams that encoded frames and
// decoded payloads travel in, oldest idle stream first. It holds only idle memory, no state of a
// run. Any thread: a shared queue under the pool's lock, and in front of it a few idle streams of
// each thread's own, which move to and from the queue a batch at a time; a thread takes its own
// first.
#pragma once

#include <cstddef>
#include <memory>

#include "network/Net/Common/PooledMemoryStream.h"

namespace Net::Common {

class MemoryStreamPool {
public:
    // The oldest idle stream, or a new one when none is idle; the caller owns it until Release.
    static std::shared_ptr<PooledMemoryStream> Get();
    // Empties the stream (position and length 0, capacity kept) and queues it; a stream already
    // idle, or none, is ignored.
    static void Release(const std::shared_ptr<PooledMemoryStream>& stream);
    // Streams lying idle in the shared queue and among the calling thread's own.
    static std::size_t IdleCount();
};

// Gives a pooled stream back when it goes (a scratch stream of one call).
class PooledStreamScope {
public:
    PooledStreamScope() : stream_(MemoryStreamPool::Get()) {}
    ~PooledStreamScope() { MemoryStreamPool::Release(stream_); }
    PooledStreamScope(const PooledStreamScope&) = delete;
    PooledStreamScope& operator=(const PooledStreamScope&) = delete;
    PooledMemoryStream& operator*() const { return *stream_; }
    PooledMemoryStream* operator->() const { return stream_.get(); }

private:
    std::shared_ptr<PooledMemoryStream> stream_;
};

}  // namespace Net::Common
