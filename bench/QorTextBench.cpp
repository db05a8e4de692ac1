// The framework's text hot paths: numbers into a TStringBuilder, builder-cache round trips and a
// disabled tagged log call. Every benchmark reports its heap allocations per iteration
// ("allocs"), counted as bench/AllocationCounter.h does; the steady state must show 0.
#include <benchmark/benchmark.h>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/GCOptmize/TStringBuilderCache.h"
#include "common/Runtime/Utils/StringBuilderCache.h"

#include "bench/AllocationCounter.h"

namespace {

void BM_BuilderIntAndFloat(benchmark::State& state) {
    Qor::TStringBuilder sb(64);
    Measure(state, [&](int i) {
        sb.Clear();
        sb.Append(i).Append(' ').Append(static_cast<float>(i) * 0.37f);
        const auto text = sb.ToString();
        benchmark::DoNotOptimize(text.View().data());
    });
}

void BM_TStringBuilderCacheRoundTrip(benchmark::State& state) {
    Measure(state, [](int i) {
        auto sb = Qor::TStringBuilderCache::Acquire(256);
        sb->Append("bundle/").Append(i).Append('/').Append(static_cast<float>(i) * 0.5f);
        const auto text = Qor::TStringBuilderCache::GetContentAndRelease(sb);
        benchmark::DoNotOptimize(text.View().data());
    });
}

// The result is an independent string: up to 15 characters it lives inside the string itself;
// the long prefix is the control, whose copy goes to the heap once.
void BM_StringBuilderCacheRoundTrip(benchmark::State& state, const char* prefix) {
    Measure(state, [prefix](int i) {
        auto sb = Qor::StringBuilderCache::Acquire(256);
        sb->append(prefix);
        Host::AppendNumber(*sb, i, {}, Host::Culture::Invariant());
        const std::string text = Qor::StringBuilderCache::GetContentAndRelease(sb);
        benchmark::DoNotOptimize(text.data());
    });
}

void BM_DisabledTaggedLog(benchmark::State& state) {
    Qor::D::SetEnable(false);
    Measure(state, [](int i) {
        if (Qor::D* d = Qor::D::I()) Qor::DExtensions::Log(*d, i % 2 ? "odd frame" : "even frame", "Update", "");
    });
}

}  // namespace

BENCHMARK(BM_BuilderIntAndFloat);
BENCHMARK(BM_TStringBuilderCacheRoundTrip);
BENCHMARK_CAPTURE(BM_StringBuilderCacheRoundTrip, ShortText, "id ");
BENCHMARK_CAPTURE(BM_StringBuilderCacheRoundTrip, LongText, "Bundle hash not found for bundle: ");
BENCHMARK(BM_DisabledTaggedLog);
BENCHMARK_MAIN();
