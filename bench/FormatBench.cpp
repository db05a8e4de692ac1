// The formatter on the texts it writes most (every log line, every HUD number), beside a plain
// std::to_chars / snprintf baseline of the same text in the same run.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "host/base/Format.h"

namespace {

// Runs `text(i)` for i = 0, 1, ... so that no call sees the same value twice.
template <typename Text>
void Loop(benchmark::State& state, Text text) {
    int i = 0;
    for (auto _ : state) {
        std::string s = text(i++);
        benchmark::DoNotOptimize(s);
    }
}

template <typename T>
std::string ToChars(T value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

template <typename... Args>
std::string Printf(const char* format, Args... args) {
    char buf[96];
    const int n = std::snprintf(buf, sizeof buf, format, args...);
    return std::string(buf, static_cast<std::size_t>(n));
}

void BM_FormatInt(benchmark::State& state) {
    Loop(state, [](int i) { return Host::Format("{0}", 123456 + i); });
}
void BM_BaselineInt(benchmark::State& state) {
    Loop(state, [](int i) { return ToChars(123456 + i); });
}

void BM_FormatFloat(benchmark::State& state) {
    Loop(state, [](int i) { return Host::Format("{0}", 1234.5678f + 0.25f * static_cast<float>(i % 4096)); });
}
void BM_BaselineFloat(benchmark::State& state) {
    Loop(state, [](int i) { return ToChars(1234.5678f + 0.25f * static_cast<float>(i % 4096)); });
}

void BM_FormatN2(benchmark::State& state) {
    Loop(state, [](int i) { return Host::Format("{0:N2}", 1234567.891 + 0.37 * i); });
}
// snprintf has no grouping; "%.2f" is the nearest plain equivalent.
void BM_BaselineF2(benchmark::State& state) {
    Loop(state, [](int i) { return Printf("%.2f", 1234567.891 + 0.37 * i); });
}

void BM_FormatLogLine(benchmark::State& state) {
    Loop(state, [](int i) { return Host::Format("[Battle] wave {0} hp {1:F1} of {2}", i, 87.25f, 120); });
}
void BM_BaselineLogLine(benchmark::State& state) {
    Loop(state, [](int i) { return Printf("[Battle] wave %d hp %.1f of %d", i, 87.25, 120); });
}

BENCHMARK(BM_FormatInt);
BENCHMARK(BM_BaselineInt);
BENCHMARK(BM_FormatFloat);
BENCHMARK(BM_BaselineFloat);
BENCHMARK(BM_FormatN2);
BENCHMARK(BM_BaselineF2);
BENCHMARK(BM_FormatLogLine);
BENCHMARK(BM_BaselineLogLine);

}  // namespace

BENCHMARK_MAIN();
