// Net::Common::MemoryStreamPool: the process-wide pool of byte streams that encoded frames and
// decoded payloads travel in, oldest idle stream first. It holds only idle memory, no state of a
// run. Any thread: a shared queue under the pool's lock, and in front of it a few idle streams of
// each thread's own, which move to and from the queue a batch at a time; a thread takes its own
// first.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "network/Helper/PerThread.h"
#include "network/Net/Common/PooledMemoryStream.h"

namespace Net::Common {

class StreamLoan;

namespace PoolDetail {

// A thread's own idle streams, in front of the shared queue, oldest first: a thread that takes and
// gives back streams one at a time (a receive loop, a pump) meets the shared queue's lock once for
// a batch of them. They move between the two a batch at a time. A thread's share holds a pump
// pass's worth (50 messages), so that a thread that both receives and pumps keeps to its own.
// Here, so that a take and a give-back from the thread's own are made where they are called.
struct LocalStreams {
    static constexpr std::size_t Size = 64;
    static constexpr std::size_t Batch = Size / 2;
    std::array<std::shared_ptr<PooledMemoryStream>, Size> ring;
    std::size_t head = 0;
    std::size_t count = 0;

    // At the thread's exit, what it kept goes back to the shared queue.
    ~LocalStreams();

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
    void Spill(std::size_t n);
    // Up to a batch of the shared queue's oldest, under its lock.
    void Fill();
};

// The calling thread's share; none once the thread's exit destroyed it (a stream given back by
// another thread-local's destructor then goes straight to the shared queue).
inline LocalStreams* ThisThread() {
    return Helper::PerThread<LocalStreams>::Get();
}

// Get when the thread's share is empty or gone, and the queuing of a stream already marked idle
// when it is full or gone: out of line, so that the common case stays short.
std::shared_ptr<PooledMemoryStream> GetShared(LocalStreams* local);
void KeepShared(LocalStreams* local, std::shared_ptr<PooledMemoryStream>&& stream);

// Queues a stream already marked idle: among the thread's own, or in the shared queue.
inline void Keep(std::shared_ptr<PooledMemoryStream>&& stream) {
    LocalStreams* local = ThisThread();
    if (!local || local->count == LocalStreams::Size) [[unlikely]]
        return KeepShared(local, std::move(stream));
    local->Push(std::move(stream));
}

// This thread's innermost loan (StreamLoan): its stream, and whether a Release gave it back.
struct LoanSlot {
    const PooledMemoryStream* lent;
    bool back;
};
inline thread_local LoanSlot t_loan{nullptr, false};

}  // namespace PoolDetail

class MemoryStreamPool {
public:
    // The oldest idle stream, or a new one when none is idle; the caller owns it until Release.
    static std::shared_ptr<PooledMemoryStream> Get() {
        PoolDetail::LocalStreams* local = PoolDetail::ThisThread();
        if (!local || local->count == 0) [[unlikely]]
            return PoolDetail::GetShared(local);
        std::shared_ptr<PooledMemoryStream> stream = local->Pop();
        stream->SetIdle(false);
        return stream;
    }
    // Empties the stream (position and length 0, capacity kept) and queues it; a stream already
    // idle, or none, is ignored.
    static void Release(const std::shared_ptr<PooledMemoryStream>& stream) {
        // The idle mark is taken atomically: a second release, on this thread or another, finds it set.
        if (!stream || !stream->SetIdle(true)) return;
        if (PoolDetail::t_loan.lent == stream.get()) {
            // Lent on this thread: the loan gives its holder's reference to the pool as it ends.
            PoolDetail::t_loan.back = true;
            return;
        }
        PoolDetail::Keep(std::shared_ptr<PooledMemoryStream>(stream));
    }
    // Streams lying idle in the shared queue and among the calling thread's own.
    static std::size_t IdleCount();
};

// Lends a stream its holder keeps to calls that may give it back (a receive hook), for its scope:
// a Release of that stream on this thread within the scope marks it idle, and the holder's own
// reference goes to the pool as the scope ends, so that no second reference is taken for the pool.
// The stream joins the pool at the scope's end; `held` is empty after it then. Loans nest.
class StreamLoan {
public:
    explicit StreamLoan(std::shared_ptr<PooledMemoryStream>& held) : held_(held), outer_(PoolDetail::t_loan) {
        PoolDetail::t_loan = PoolDetail::LoanSlot{held.get(), false};
    }
    ~StreamLoan() {
        const bool back = PoolDetail::t_loan.back;
        PoolDetail::t_loan = outer_;
        if (back) PoolDetail::Keep(std::move(held_));
    }
    StreamLoan(const StreamLoan&) = delete;
    StreamLoan& operator=(const StreamLoan&) = delete;

private:
    std::shared_ptr<PooledMemoryStream>& held_;
    // The enclosing loan's, restored as this one ends.
    const PoolDetail::LoanSlot outer_;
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
