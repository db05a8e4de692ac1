// The priority queue that schedules frame-sliced instantiation: 100,000 pushes then pops of
// scrambled priorities, beside std::priority_queue on the same input.
#include <benchmark/benchmark.h>

#include <queue>
#include <random>
#include <vector>

#include "common/Runtime/Collection/PriorityQueue.h"

namespace {

constexpr int kItems = 100000;

const std::vector<int>& Input() {
    static const std::vector<int> input = [] {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> pick(0, 1 << 20);
        std::vector<int> v(kItems);
        for (int& x : v) x = pick(rng);
        return v;
    }();
    return input;
}

void QorPriorityQueue(benchmark::State& state) {
    const std::vector<int>& input = Input();
    for (auto _ : state) {
        // The scheduler's starting capacity; the heap grows on the way.
        Qor::PriorityQueue<int> q(100);
        for (int v : input) q.Push(v);
        long long sum = 0;
        while (!q.Empty()) sum += q.Pop();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(QorPriorityQueue)->Unit(benchmark::kMillisecond);

void StdPriorityQueue(benchmark::State& state) {
    const std::vector<int>& input = Input();
    for (auto _ : state) {
        std::priority_queue<int> q;
        for (int v : input) q.push(v);
        long long sum = 0;
        while (!q.empty()) {
            sum += q.top();
            q.pop();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(StdPriorityQueue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
