/*
 * Checks a bounded key-value cache: which key falls out when it is full, what a capacity below one
 * gives, and how it behaves under several threads. Set and a successful TryGet make a key the most
 * recent, and adding a key to a full cache drops the least recent one. ForEach holds the lock
 * while its action runs, so other threads wait, while the same thread may read or overwrite but
 * not add a key or clear.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Runtime/Utils/LRUCache.h"

namespace {

using Cache = Qor::LRUCache<std::string, int>;

// Collects into a std::map, so a comparison sees which keys and values are held but not their
// order of use.
std::map<std::string, int> Contents(Cache& cache) {
    std::map<std::string, int> out;
    cache.ForEach([&](const std::string& key, const int& value) { out.emplace(key, value); });
    return out;
}

TEST(LRUCacheTest, EvictsTheLeastRecentlyUsedKey) {
    struct Case {
        const char* name;
        int capacity;
        std::vector<std::string> steps;  // "s:A" sets A to its step number, "g:A" reads A
        std::map<std::string, int> left;
    };
    // In the first case the read at step 2 makes A newer than B, so setting C at step 3 pushes out
    // B and leaves A with 0 and C with 3. Reads use up a step number too.
    const Case cases[] = {
        {"a read keeps A", 2, {"s:A", "s:B", "g:A", "s:C"}, {{"A", 0}, {"C", 3}}},
        {"setting a present key evicts nothing and refreshes it",
         2,
         {"s:A", "s:B", "s:A", "s:C"},
         {{"A", 2}, {"C", 3}}},
        {"a missed read changes nothing", 2, {"s:A", "s:B", "g:Z", "s:C"}, {{"B", 1}, {"C", 3}}},
        {"capacity 1 keeps the last key", 1, {"s:A", "s:B", "s:C"}, {{"C", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cache cache(c.capacity);
        int step = 0;
        for (const std::string& s : c.steps) {
            int value = -1;
            if (s[0] == 's')
                cache.Set(s.substr(2), step);
            else
                cache.TryGet(s.substr(2), value);
            ++step;
        }
        EXPECT_EQ(Contents(cache), c.left);
    }
    int value = 7;
    Cache cache(2);
    EXPECT_FALSE(cache.TryGet("A", value));
    // A miss overwrites the caller's variable with the default value, so the 7 does not survive.
    EXPECT_EQ(value, 0);
}

TEST(LRUCacheTest, CapacityBelowOneGivesTheDefault) {
    const auto heldOf255 = [](Cache& cache) {
        // Sets 256 keys, one more than the default holds. The size and the absence of key 0, the
        // oldest, together pin the capacity at exactly 255.
        for (int i = 0; i <= 255; ++i) cache.Set(std::to_string(i), i);
        const auto left = Contents(cache);
        return left.size() == 255u && !left.contains("0");
    };
    Cache byDefault;
    EXPECT_TRUE(heldOf255(byDefault));
    for (const int capacity : {0, -5}) {
        SCOPED_TRACE(capacity);
        Cache cache(capacity);
        EXPECT_TRUE(heldOf255(cache));
    }
}

TEST(LRUCacheTest, ForEachRunsUnderTheLockAndRefusesChangesToTheKeys) {
    Cache cache(4);
    cache.Set("A", 1);
    cache.Set("B", 2);
    EXPECT_THROW(cache.ForEach(nullptr), std::invalid_argument);

    // The action may read and overwrite from the same thread.
    int reads = 0;
    cache.ForEach([&](const std::string& key, const int&) {
        int v = 0;
        reads += cache.TryGet(key, v) ? 1 : 0;
        cache.Set(key, v * 10);
    });
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(Contents(cache), (std::map<std::string, int>{{"A", 10}, {"B", 20}}));

    // Two keys in a cache of four leave room for another, so it is the new key during a walk that
    // is refused and not a lack of space.
    EXPECT_THROW(cache.ForEach([&](const auto&, const auto&) { cache.Set("new", 0); }), std::logic_error);
    EXPECT_THROW(cache.ForEach([&](const auto&, const auto&) { cache.Clear(); }), std::logic_error);
    // The throw does not undo the Clear: the cache is empty afterwards.
    EXPECT_TRUE(Contents(cache).empty());

    // Another thread waits until the walk is over.
    std::vector<std::string> order;
    std::thread other;
    // The cache must hold exactly one key here. A second run of the action would assign to a
    // std::thread that is still joinable, which ends the process.
    cache.Set("A", 1);
    cache.ForEach([&](const auto&, const auto&) {
        other = std::thread([&] {
            cache.Set("late", 1);
            order.push_back("set");
        });
        std::this_thread::yield();
        order.push_back("walk");
    });
    other.join();
    EXPECT_EQ(order, (std::vector<std::string>{"walk", "set"}));
}

TEST(LRUCacheTest, FourThreadsShareOneCache) {
    Qor::LRUCache<int, int> cache(64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 20000; ++i) {
                // 7 and 200 share no factor, so every thread passes through all 200 keys, each
                // from its own starting point.
                const int key = (i * 7 + t) % 200;
                int v = 0;
                if (cache.TryGet(key, v)) {
                    EXPECT_EQ(v % 200, key);
                }
                // The value gives its key back modulo 200 whichever thread wrote it, so a mixed-up
                // entry shows without knowing the writer.
                cache.Set(key, key + 200 * t);
                if (i % 1000 == 0) cache.ForEach([](const int&, const int&) {});
            }
        });
    }
    for (auto& th : threads) th.join();
    int count = 0;
    cache.ForEach([&](const int& key, const int& value) {
        ++count;
        EXPECT_EQ(value % 200, key);
    });
    // With 200 keys competing for 64 places, the cache has to end exactly full.
    EXPECT_EQ(count, 64);
}

}  // namespace
