// The formatter on the texts it writes most (every log line, every HUD number), beside a plain
// std::to_chars / snprintf baseline of the same text in the same run.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "host/base/Format.h"

namespace {

void BM_FormatInt(benchmark::State& state) {
    int value = 123456;
    for (auto _ : state) {
        std::string s = Host::Format("{0}", value);
        benchmark::DoNotOptimize(s);
        ++value;
    }
}
BENCHMARK(BM_FormatInt);

void BM_BaselineInt(benchmark::State& state) {
    int value = 123456;
    for (auto _ : state) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, value);
        std::string s(buf, r.ptr);
        benchmark::DoNotOptimize(s);
        ++value;
    }
}
BENCHMARK(BM_BaselineInt);

void BM_FormatFloat(benchmark::State& state) {
    float value = 1234.5678f;
    for (auto _ : state) {
        std::string s = Host::Format("{0}", value);
        benchmark::DoNotOptimize(s);
        value += 0.25f;
    }
}
BENCHMARK(BM_FormatFloat);

void BM_BaselineFloat(benchmark::State& state) {
    float value = 1234.5678f;
    for (auto _ : state) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, value);
        std::string s(buf, r.ptr);
        benchmark::DoNotOptimize(s);
        value += 0.25f;
    }
}
BENCHMARK(BM_BaselineFloat);

void BM_FormatN2(benchmark::State& state) {
    double value = 1234567.891;
    for (auto _ : state) {
        std::string s = Host::Format("{0:N2}", value);
        benchmark::DoNotOptimize(s);
        value += 0.37;
    }
}
BENCHMARK(BM_FormatN2);

// snprintf has no grouping; "%.2f" is the nearest plain equivalent.
void BM_BaselineF2(benchmark::State& state) {
    double value = 1234567.891;
    for (auto _ : state) {
        char buf[64];
        const int n = std::snprintf(buf, sizeof buf, "%.2f", value);
        std::string s(buf, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(s);
        value += 0.37;
    }
}
BENCHMARK(BM_BaselineF2);

void BM_FormatLogLine(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        std::string s = Host::Format("[Battle] wave {0} hp {1:F1} of {2}", frame, 87.25f, 120);
        benchmark::DoNotOptimize(s);
        ++frame;
    }
}
BENCHMARK(BM_FormatLogLine);

void BM_BaselineLogLine(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        char buf[96];
        const int n = std::snprintf(buf, sizeof buf, "[Battle] wave %d hp %.1f of %d", frame, 87.25, 120);
        std::string s(buf, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(s);
        ++frame;
    }
}
BENCHMARK(BM_BaselineLogLine);

}  // namespace

BENCHMARK_MAIN();
