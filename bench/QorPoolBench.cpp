// The framework's pools and LRU cache against the plain standard forms, side by side in one run:
//   a pooled scratch list of 16 ints   a fresh std::vector that reserves the 16 first, as a careful
//                                      caller who knows the size does (one allocation a use)
//   Qor::LRUCache                      std::unordered_map + std::list behind one std::mutex, on
//                                      one thread and on four, over the same keys
// The peers are fair: each does the same work with the standard containers written the way a
// careful caller would. No figure is set for these yet: they are read side by side, ours against
// its peer.
#include <benchmark/benchmark.h>

#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Runtime/Utils/ListPool.h"
#include "core/Runtime/Utils/LRUCache.h"

namespace {

constexpr int kFill = 16;

void BM_ListPoolGetRelease(benchmark::State& state) {
    for (auto _ : state) {
        auto* list = Qor::Utility::ListPool<int>::Get();
        for (int i = 0; i < kFill; ++i) list->push_back(i);
        benchmark::DoNotOptimize(list->data());
        Qor::Utility::ListPool<int>::Release(list);
    }
}

void BM_StdVectorAllocation(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> list;
        list.reserve(kFill);
        for (int i = 0; i < kFill; ++i) list.push_back(i);
        benchmark::DoNotOptimize(list.data());
    }
}

// The plain form: one mutex, a fresh list node for every new key.
class StdLRU {
public:
    explicit StdLRU(std::size_t capacity) : capacity_(capacity) {}
    bool TryGet(int key, int& value) {
        std::lock_guard lock(mutex_);
        const auto found = map_.find(key);
        if (found == map_.end()) return false;
        order_.splice(order_.begin(), order_, found->second);
        value = found->second->second;
        return true;
    }
    void Set(int key, int value) {
        std::lock_guard lock(mutex_);
        if (const auto found = map_.find(key); found != map_.end()) {
            found->second->second = value;
            order_.splice(order_.begin(), order_, found->second);
            return;
        }
        if (map_.size() >= capacity_) {
            map_.erase(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_front(key, value);
        map_.emplace(key, order_.begin());
    }

private:
    std::mutex mutex_;
    std::size_t capacity_;
    std::list<std::pair<int, int>> order_;
    std::unordered_map<int, std::list<std::pair<int, int>>::iterator> map_;
};

// Keys over twice the capacity: about half the reads miss and half the sets evict.
constexpr int kCapacity = 1024;
constexpr int kKeys = 2 * kCapacity;

template <typename Cache>
void SetTryGet(benchmark::State& state, Cache& cache) {
    unsigned key = 2654435761u * static_cast<unsigned>(state.thread_index() + 1);
    long long hits = 0;
    for (auto _ : state) {
        key = key * 1664525u + 1013904223u;
        const int k = static_cast<int>((key >> 8) % kKeys);
        int value = 0;
        if (cache.TryGet(k, value))
            ++hits;
        else
            cache.Set(k, k);
        benchmark::DoNotOptimize(value);
    }
    state.counters["hit%"] = benchmark::Counter(100.0 * static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_QorLRUCacheSetTryGet(benchmark::State& state) {
    static Qor::LRUCache<int, int> cache(kCapacity);
    SetTryGet(state, cache);
}

void BM_StdLRUSetTryGet(benchmark::State& state) {
    static StdLRU cache(kCapacity);
    SetTryGet(state, cache);
}

}  // namespace

BENCHMARK(BM_ListPoolGetRelease);
BENCHMARK(BM_StdVectorAllocation);
BENCHMARK(BM_QorLRUCacheSetTryGet)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_StdLRUSetTryGet)->Threads(1)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
