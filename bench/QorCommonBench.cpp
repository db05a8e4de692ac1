// Number texts that UI counters build every frame: grouped counts and counts shortened with the
// language's unit. Reports ns per call and heap allocations per call ("allocs"); each call returns
// a new string, so a text longer than the string's inline buffer costs one allocation.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "core/Runtime/Common/CommonNumber.h"
#include "core/Runtime/Localization/LocalizationMgr.h"

namespace {

void BM_FormatNumberThousands(benchmark::State& state, std::int64_t base) {
    Measure(state, [base](int i) {
        const std::string text = Qor::Common::FormatNumberThousands(base + i % 1000);
        benchmark::DoNotOptimize(text.data());
    });
}

void BM_FormatNumber(benchmark::State& state, const char* language, std::int64_t base) {
    Qor::Localization::LocalizationMgr::SetLocalizationLanguage(language);
    Measure(state, [base](int i) {
        const std::string text = Qor::Common::FormatNumber(base + i % 1000);
        benchmark::DoNotOptimize(text.data());
    });
    Qor::Localization::LocalizationMgr::SetLocalizationLanguage("en");
}

void BM_FormatNumberLadder(benchmark::State& state) {
    Measure(state, [](int i) {
        const std::string text = Qor::Common::FormatNumber(1.5e15 + i);
        benchmark::DoNotOptimize(text.data());
    });
}

}  // namespace

BENCHMARK_CAPTURE(BM_FormatNumberThousands, Small, std::int64_t{1000});
BENCHMARK_CAPTURE(BM_FormatNumberThousands, Large, std::int64_t{9876543210000});
BENCHMARK_CAPTURE(BM_FormatNumber, EnglishBelowUnit, "en", std::int64_t{0});
BENCHMARK_CAPTURE(BM_FormatNumber, EnglishMillions, "en", std::int64_t{1234567});
BENCHMARK_CAPTURE(BM_FormatNumber, ChineseYi, "cn", std::int64_t{234567890});
BENCHMARK(BM_FormatNumberLadder);
BENCHMARK_MAIN();
