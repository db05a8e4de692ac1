#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Runtime/Utils/TSDictionary.h"
#include "core/Runtime/Utils/TSQueue.h"

namespace {

using Dictionary = Qor::Utils::TSDictionary<std::string, int>;

TEST(TSDictionaryTest, RemoveAndAddOrUpdate) {
    Dictionary d;
    int value = 9;
    EXPECT_FALSE(d.TryRemove("a", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(d.Count(), 0);

    int calls = 0;
    const auto add = [&](const std::string&, const int& old) {
        ++calls;
        return old + 10;
    };
    EXPECT_EQ(d.AddOrUpdate("a", 1, add), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(d.AddOrUpdate("a", 1, add), 11);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(d.TryGetValue("a", value));
    EXPECT_EQ(value, 11);

    EXPECT_THROW(d.AddOrUpdate("a", 1, [](const std::string&, const int&) -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_TRUE(d.TryGetValue("a", value));
    EXPECT_EQ(value, 11) << "a failed update leaves the value";

    EXPECT_TRUE(d.TryRemove("a", value));
    EXPECT_EQ(value, 11);
    EXPECT_FALSE(d.TryGetValue("a", value));
    EXPECT_EQ(value, 0);
}

TEST(TSQueueTest, FirstInFirstOut) {
    Qor::Utils::TSQueue<std::string> q;
    std::string item = "stale";
    EXPECT_FALSE(q.TryDequeue(item));
    EXPECT_EQ(item, "");
    EXPECT_TRUE(q.IsEmpty());
    for (const char* s : {"a", "b", "c"}) q.Enqueue(s);
    EXPECT_EQ(q.Count(), 3);
    EXPECT_EQ(q.Container().front(), "a");
    EXPECT_TRUE(q.TryDequeue(item));
    EXPECT_EQ(item, "a");
    EXPECT_TRUE(q.TryDequeue(item));
    EXPECT_EQ(item, "b");
    q.Clear();
    EXPECT_TRUE(q.IsEmpty());
}

TEST(TSCollectionTest, BeginLockIsReentrantAndHoldsOthersOff) {
    Dictionary d;
    d.AddOrUpdate("a", 1, nullptr);
    d.BeginLock();
    d.BeginLock();
    int value = 0;
    EXPECT_TRUE(d.TryGetValue("a", value));  // the holder is not blocked by its own lock
    EXPECT_EQ(d.Count(), 1);

    std::atomic<bool> added{false};
    std::thread other([&] {
        d.AddOrUpdate("b", 2, nullptr);
        added = true;
    });
    std::vector<std::string> walked;
    for (const auto& [key, v] : d) walked.push_back(key);
    d.EndLock();
    std::this_thread::yield();
    EXPECT_FALSE(added) << "one EndLock of two takes keeps the lock";
    EXPECT_EQ(walked, (std::vector<std::string>{"a"}));
    d.EndLock();
    other.join();
    EXPECT_TRUE(added);
    EXPECT_EQ(d.Count(), 2);
}

// Four threads: two produce into the queue, two consume and count into the dictionary, walking it
// under BeginLock now and then, as the log peers do.
TEST(TSCollectionTest, FourThreadsShareADictionaryAndAQueue) {
    Qor::Utils::TSQueue<int> queue;
    Qor::Utils::TSDictionary<int, int> counts;
    constexpr int kPerProducer = 20000;
    std::atomic<int> consumed{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < 2; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) queue.Enqueue((p * kPerProducer + i) % 97);
        });
    for (int c = 0; c < 2; ++c)
        threads.emplace_back([&] {
            int item = 0;
            while (consumed.load() < 2 * kPerProducer) {
                if (!queue.TryDequeue(item)) {
                    std::this_thread::yield();
                    continue;
                }
                counts.AddOrUpdate(item, 1, [](const int&, const int& old) { return old + 1; });
                if (consumed.fetch_add(1) % 500 == 0) {
                    counts.BeginLock();
                    int sum = 0;
                    for (const auto& [key, n] : counts) sum += n;
                    EXPECT_GT(sum, 0);
                    counts.EndLock();
                }
            }
        });
    for (auto& t : threads) t.join();

    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(counts.Count(), 97);
    int total = 0;
    int value = 0;
    for (int key = 0; key < 97; ++key) {
        ASSERT_TRUE(counts.TryGetValue(key, value));
        total += value;
    }
    EXPECT_EQ(total, 2 * kPerProducer);
}

}  // namespace
