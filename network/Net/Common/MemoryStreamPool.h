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

private:
    friend class StreamLoan;
    // Queues a stream already marked idle.
    static void Requeue(std::shared_ptr<PooledMemoryStream>&& stream);
};

// Lends a stream its holder keeps to calls that may give it back (a receive hook), for its scope:
// a Release of that stream on this thread within the scope marks it idle, and the holder's own
// reference goes to the pool as the scope ends, so that no second reference is taken for the pool.
// The stream joins the pool at the scope's end; `held` is empty after it then. Loans nest.
class StreamLoan {
public:
    explicit StreamLoan(std::shared_ptr<PooledMemoryStream>& held) : held_(held), outer_(t_loan) {
        t_loan = Slot{held.get(), false};
    }
    ~StreamLoan() {
        const bool back = t_loan.back;
        t_loan = outer_;
        if (back) MemoryStreamPool::Requeue(std::move(held_));
    }
    StreamLoan(const StreamLoan&) = delete;
    StreamLoan& operator=(const StreamLoan&) = delete;

private:
    friend class MemoryStreamPool;
    // This thread's innermost loan: its stream, and whether a Release gave it back.
    struct Slot {
        const PooledMemoryStream* lent;
        bool back;
    };
    static inline thread_local Slot t_loan{nullptr, false};

    std::shared_ptr<PooledMemoryStream>& held_;
    // The enclosing loan's, restored as this one ends.
    const Slot outer_;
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
