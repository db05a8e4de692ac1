/*
 * Checks the pools that recycle streams, receive buffers and socket event states, along with the
 * pooled stream itself. The pools are static and shared by the whole process, so the tests either
 * drain the idle streams first and hand them back at the end, or measure counts against a starting
 * value. Objects go out through Get, Pop or Alloc and return through Release, Push or Free, and
 * the tests follow their identity, their content and how often they are queued.
 */
#include <gtest/gtest.h>

#include <thread>

#include "network/Net/Common/BufferManager.h"
#include "network/Net/Common/MemoryStreamPool.h"
#include "network/Net/Common/SocketAsyncEventArgsPool.h"

namespace {

using namespace Net::Common;

TEST(MemoryStreamPoolTest, StreamsComeBackOldestFirstEmptiedWithTheirCapacity) {
    // The pool is the process's: take out what earlier users left idle.
    std::vector<std::shared_ptr<PooledMemoryStream>> earlier;
    while (MemoryStreamPool::IdleCount() > 0) earlier.push_back(MemoryStreamPool::Get());

    auto a = MemoryStreamPool::Get();
    auto b = MemoryStreamPool::Get();
    EXPECT_FALSE(a->IsIdle());
    a->Write(Host::Bytes(1000, 7));
    b->WriteByte(1);
    // Taken before the release, to show later that emptying the stream does not shrink its buffer.
    const std::size_t capacity = a->Capacity();

    MemoryStreamPool::Release(a);
    // A second release of an idle stream must not queue it again, or two later callers would get
    // the same stream. Null is ignored. The count of 1 below covers all three calls.
    MemoryStreamPool::Release(a);
    MemoryStreamPool::Release(nullptr);
    EXPECT_EQ(MemoryStreamPool::IdleCount(), 1u);
    EXPECT_TRUE(a->IsIdle());
    MemoryStreamPool::Release(b);

    auto first = MemoryStreamPool::Get();
    auto second = MemoryStreamPool::Get();
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_EQ(first->Length(), 0u);
    EXPECT_EQ(first->Position(), 0u);
    EXPECT_EQ(first->Capacity(), capacity);
    EXPECT_FALSE(first->IsIdle());

    for (auto& s : earlier) MemoryStreamPool::Release(s);
    MemoryStreamPool::Release(first);
    MemoryStreamPool::Release(second);
}

TEST(MemoryStreamPoolTest, ALentStreamGivenBackJoinsThePoolOnceAsItsLoanEnds) {
    std::vector<std::shared_ptr<PooledMemoryStream>> earlier;
    while (MemoryStreamPool::IdleCount() > 0) earlier.push_back(MemoryStreamPool::Get());

    auto held = MemoryStreamPool::Get();
    auto other = MemoryStreamPool::Get();
    // The loan's end sets held to null, so the stream's identity is kept as a raw pointer.
    PooledMemoryStream* const lent = held.get();
    {
        const StreamLoan loan(held);
        held->WriteByte(1);
        const std::shared_ptr<PooledMemoryStream>& seen = held;  // as a hook sees it
        // Release takes the pointer through a const reference here and cannot clear it. It empties
        // the stream and marks it idle, and the queueing waits for the end of the loan.
        MemoryStreamPool::Release(seen);
        MemoryStreamPool::Release(seen);
        EXPECT_TRUE(lent->IsIdle());
        EXPECT_EQ(lent->Length(), 0u);
        {
            // A loan inside it (a hook that pumps again) ends on its own; another stream given
            // back meanwhile goes to the pool at once.
            const StreamLoan inner(other);
            MemoryStreamPool::Release(other);
        }
        EXPECT_EQ(other, nullptr);
        // The one idle stream is other; the stream of the outer loan is not in the pool yet.
        EXPECT_EQ(MemoryStreamPool::IdleCount(), 1u);
    }
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(MemoryStreamPool::IdleCount(), 2u);
    auto first = MemoryStreamPool::Get();
    auto second = MemoryStreamPool::Get();
    EXPECT_NE(first.get(), second.get());
    // Two different streams come out and lent is one of them, so the double release queued it
    // once.
    EXPECT_TRUE(first.get() == lent || second.get() == lent);

    // Kept by its holder when nobody gives it back, or when another thread does (which queues its
    // own reference), and queued once either way.
    { const StreamLoan loan(first); }
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsIdle());
    {
        const StreamLoan loan(first);
        // Joined before the next line, so this thread's release finds the stream already idle and
        // adds nothing.
        std::thread([&first] { MemoryStreamPool::Release(first); }).join();
        MemoryStreamPool::Release(first);
    }
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsIdle());
    EXPECT_EQ(MemoryStreamPool::IdleCount(), 1u);

    // first is already back in the pool at this point, so second is the one still to return.
    for (auto& s : earlier) MemoryStreamPool::Release(s);
    MemoryStreamPool::Release(second);
}

TEST(PooledMemoryStreamTest, WritesReadsAndGaps) {
    PooledMemoryStream s;
    s.Write(Host::Bytes{1, 2, 3});
    // Moving past the end is allowed. The later write fills the gap, here bytes 3 and 4, with
    // zeros.
    s.SetPosition(5);
    s.WriteByte(9);
    EXPECT_EQ(s.ToArray(), (Host::Bytes{1, 2, 3, 0, 0, 9}));
    s.SetPosition(1);
    std::uint8_t out[3] = {};
    // From position 1 this reads 2, 3 and the first gap byte and stops at 4, so the next ReadByte
    // gets the second gap byte.
    EXPECT_EQ(s.Read(out, 3), 3u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(s.ReadByte(), 0);
    // Shortening pulls the position, now 5, back to the new end, where ReadByte answers -1.
    s.SetLength(2);
    EXPECT_EQ(s.Position(), 2u);
    EXPECT_EQ(s.ReadByte(), -1);
    EXPECT_EQ(s.ToArray(), (Host::Bytes{1, 2}));
}

TEST(PooledMemoryStreamTest, ADroppedFrontLeavesTheRestInPlaceAndComesBackInThePool) {
    auto s = MemoryStreamPool::Get();
    s->Write(Host::Bytes{7, 1, 2, 3});
    // Compared by address: dropping the front must move the start of the content, not copy the
    // content down.
    const std::uint8_t* second = s->GetBuffer() + 1;
    s->DropFront(1);
    EXPECT_EQ(s->GetBuffer(), second);
    // The position moves with the content: it was 4 after the write and is 3 with one byte
    // dropped.
    EXPECT_EQ(s->Position(), 3u);
    EXPECT_EQ(s->ToArray(), (Host::Bytes{1, 2, 3}));
    // Growing past the room keeps the content and its new start.
    s->SetPosition(1);
    s->Write(Host::Bytes(1000, 5));
    ASSERT_EQ(s->Length(), 1001u);
    // The room behind the dropped byte, and that byte's.
    const std::size_t whole = s->Capacity() + 1;
    EXPECT_EQ(s->GetBuffer()[0], 1);
    EXPECT_EQ(s->GetBuffer()[1000], 5);
    s->SetPosition(0);
    EXPECT_EQ(s->ReadByte(), 1);
    // Dropping more than the 1001 bytes present empties the stream instead of failing.
    s->DropFront(5000);
    EXPECT_EQ(s->Length(), 0u);
    EXPECT_EQ(s->Position(), 0u);
    // Emptied in the pool, the stream has its whole buffer again.
    MemoryStreamPool::Release(s);
    EXPECT_EQ(s->Capacity(), whole);
    auto again = MemoryStreamPool::Get();
    MemoryStreamPool::Release(again);
}

TEST(BufferManagerTest, OnlyReceiveSizedBuffersGoBack) {
    const std::size_t before = BufferManager::Count();
    // A buffer of another size is not kept, so the count stays as it was.
    BufferManager::Push(Host::Bytes(6000));
    EXPECT_EQ(BufferManager::Count(), before);
    BufferManager::Push(Host::Bytes(BufferManager::BufferSize));
    EXPECT_EQ(BufferManager::Count(), before + 1);

    SocketAsyncEventArgs args;
    // Alloc takes the buffer just pushed, and Free puts it back and leaves args with no buffer at
    // all.
    BufferManager::Alloc(args);
    EXPECT_EQ(BufferManager::Count(), before);
    EXPECT_EQ(args.Buffer().size(), 4096u);
    EXPECT_EQ(args.Offset(), 0);
    EXPECT_EQ(args.Count(), 4096);
    BufferManager::Free(args);
    EXPECT_TRUE(args.Buffer().empty());
    EXPECT_EQ(args.Count(), 0);
    EXPECT_EQ(BufferManager::Count(), before + 1);
    // This Pop also brings the pool back to the count it had at the start.
    EXPECT_EQ(BufferManager::Pop().size(), 4096u);
}

TEST(SocketAsyncEventArgsPoolTest, StatesComeBackCleared) {
    auto args = SocketAsyncEventArgsPool::Get();
    EXPECT_EQ(args->Buffer().size(), 4096u);
    EXPECT_EQ(args->Count(), 4096);
    EXPECT_EQ(args->UserToken(), nullptr);
    int owner = 0;
    args->SetUserToken(&owner);
    args->SetSocketError(Host::SocketError::ConnectionReset);
    // args is null after the move, so the address is kept to recognise the same state when it
    // returns.
    SocketAsyncEventArgs* const kept = args.get();
    SocketAsyncEventArgsPool::Release(std::move(args));

    auto again = SocketAsyncEventArgsPool::Get();
    EXPECT_EQ(again.get(), kept);
    EXPECT_EQ(again->UserToken(), nullptr);
    EXPECT_EQ(again->SocketError(), Host::SocketError::Success);
    EXPECT_EQ(again->Buffer().size(), 4096u);
    // 4000 + 97 is 4097, one more than the buffer holds.
    EXPECT_THROW(again->SetBuffer(4000, 97), std::out_of_range);
    SocketAsyncEventArgsPool::Release(std::move(again));
}

}  // namespace
