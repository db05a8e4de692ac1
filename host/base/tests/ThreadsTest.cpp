/*
 * Exercises the thread wrapper, the blocking queue and the thread pool with real threads. Results
 * written by a body are read after a join or through atomics, so the checks do not depend on
 * scheduling. Stopping is cooperative throughout: a body watches its stop token, and a queue or
 * pool call takes a cancellation token.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <set>
#include <thread>

#include "host/base/BlockingQueue.h"
#include "host/base/ThreadPool.h"
#include "host/base/Threads.h"

namespace {

using namespace Host;

TEST(ThreadsTest, IdsArePositiveUniqueAndKnownBeforeStart) {
    Thread t("Worker");
    const int known = t.Id();
    std::atomic<int> inside{0};
    std::string name;
    t.Start([&](std::stop_token) {
        inside = Threads::CurrentId();
        name = Threads::CurrentName();
    });
    // The join orders the body's write to the plain string `name` before the read below.
    t.Join();
    EXPECT_GT(known, 0);
    EXPECT_EQ(inside.load(), known);
    EXPECT_EQ(name, "Worker");
    EXPECT_NE(Threads::CurrentId(), known);
    EXPECT_FALSE(t.IsAlive());
}

// A body that joins its own thread at once (a connection closed by its receive loop) reads the
// handle Start is storing: it must wait for it. scripts/tsan reports the race when it does not.
TEST(ThreadsTest, ABodyJoiningItsOwnThreadAtOnceSeesTheStoredHandle) {
    for (int i = 0; i < 20; ++i) {
        Thread t("Self");
        std::atomic<bool> returned{false};
        t.Start([&](std::stop_token) {
            // Joining from inside must return instead of waiting for itself, or `returned` would
            // never be set.
            t.Join();
            returned = true;
        });
        t.Join();
        EXPECT_TRUE(returned.load());
    }
}

TEST(ThreadsTest, CooperativeStop) {
    Thread t("Loop");
    std::atomic<int> spins{0};
    t.Start([&](std::stop_token st) {
        while (!st.stop_requested()) {
            ++spins;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    while (spins == 0) std::this_thread::yield();
    // A nonzero count proves the body has entered its loop, which it leaves only on a stop
    // request, so it must still be alive here.
    EXPECT_TRUE(t.IsAlive());
    t.RequestStop();
    t.Join();
    EXPECT_FALSE(t.IsAlive());
}

TEST(ThreadsTest, BlockingQueueCompletionAndCancellation) {
    BlockingQueue<int> q;
    q.Add(1);
    q.Add(2);
    // Completion refuses new items but keeps those already queued, so both are still taken, in
    // order, before the empty answer.
    q.CompleteAdding();
    EXPECT_FALSE(q.Add(3));
    EXPECT_EQ(q.Take(), 1);
    EXPECT_EQ(q.Take(), 2);
    EXPECT_EQ(q.Take(), std::nullopt);  // completed and drained

    BlockingQueue<int> waiting;
    CancellationSource cts;
    // The delay makes it likely that Take is already blocked when the cancel comes. Nothing is
    // added or completed here, so only the cancel can end the wait.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cts.Cancel();
    });
    EXPECT_EQ(waiting.Take(cts.Token()), std::nullopt);
    canceller.join();
}

TEST(ThreadsTest, BlockingQueueTakeAllMovesTheBacklogInOrder) {
    BlockingQueue<int> q;
    std::deque<int> into{0};
    q.Add(1);
    q.Add(2);
    ASSERT_TRUE(q.TakeAll(into));
    EXPECT_EQ(into, (std::deque<int>{0, 1, 2}));  // after what `into` held
    EXPECT_EQ(q.Count(), 0u);
    std::deque<int> empty;
    q.Add(3);
    q.CompleteAdding();
    ASSERT_TRUE(q.TakeAll(empty));
    EXPECT_EQ(empty, (std::deque<int>{3}));
    EXPECT_FALSE(q.TakeAll(empty));  // completed and drained
    // A refused TakeAll leaves its target alone: the 3 from the call before is still the only
    // element.
    EXPECT_EQ(empty.size(), 1u);

    BlockingQueue<int> cancelled;
    cancelled.Add(4);
    CancellationSource cts;
    cts.Cancel();
    std::deque<int> none;
    // Cancellation wins over a waiting item: the call fails and takes nothing.
    EXPECT_FALSE(cancelled.TakeAll(none, cts.Token()));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(cancelled.TryTake(), 4);  // left for whoever drains the queue
}

TEST(ThreadsTest, PoolRunsQueuedWorkAndHonoursCancellation) {
    // Both the set and its mutex are declared outside the pool's scope, so they outlive the
    // workers that use them.
    std::set<int> ids;
    std::mutex m;
    {
        ThreadPool pool(3);
        auto f = pool.Submit([] { return 42; });
        EXPECT_EQ(f.get(), 42);
        CancellationSource cts;
        cts.Cancel();
        // The token is cancelled before the submission, so the future carries the exception
        // instead of 1.
        auto cancelled = pool.Submit([] { return 1; }, cts.Token());
        EXPECT_THROW(cancelled.get(), ThreadPool::OperationCanceled);
        for (int i = 0; i < 50; ++i)
            pool.Post([&] {
                std::lock_guard lock(m);
                ids.insert(Threads::CurrentId());
            });
        pool.Shutdown();  // runs what is queued, then joins
        EXPECT_FALSE(pool.Post([] {}));
    }
    // Fifty tasks share three workers, and one quick worker may run many of them, so only the
    // bounds are certain. Shutdown has joined the workers, so no lock is needed to read the set.
    EXPECT_GE(ids.size(), 1u);
    EXPECT_LE(ids.size(), 3u);
}

}  // namespace
