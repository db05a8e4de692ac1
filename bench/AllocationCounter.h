// Counts heap allocations for the benchmarks of one program: replaces the global operator new
// and delete, and Measure reports the allocations per iteration as the "allocs" counter;
// MeasurePeak also the most bytes an iteration held at once ("peakBytes"). Include it from exactly
// one file of each benchmark program.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
// The bytes operator new holds now (as the allocator sizes its blocks), and the most since the
// last reset.
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_peakBytes{0};

void* Counted(void* p) {
    if (!p) return p;
    const auto size = static_cast<long long>(malloc_usable_size(p));
    const long long live = g_liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    long long peak = g_peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

void Free(void* p) {
    if (p) g_liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = Counted(std::malloc(size ? size : 1))) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return Counted(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}

namespace {

// Runs `body(i)` once to warm the caches, then counts what the timed loop allocates.
template <typename Body>
void Measure(benchmark::State& state, Body body) {
    body(0);
    const long long before = g_allocations.load();
    int i = 1;
    for (auto _ : state) body(i++);
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// As Measure, and the most heap bytes any one iteration held at once above what was held when it
// began, as the "peakBytes" counter.
template <typename Body>
void MeasurePeak(benchmark::State& state, Body body) {
    body(0);
    const long long before = g_allocations.load();
    long long most = 0;
    int i = 1;
    for (auto _ : state) {
        const long long base = g_liveBytes.load();
        g_peakBytes.store(base);
        body(i++);
        most = std::max(most, g_peakBytes.load() - base);
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["peakBytes"] = benchmark::Counter(static_cast<double>(most));
}

}  // namespace
