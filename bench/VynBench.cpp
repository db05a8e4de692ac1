// The services client's log and main-thread queue. WriteLog from 1 and 8 threads while the cache
// flushes (every 1 MiB of lines), lines per second and the p99 cost of one call, beside spdlog's
// basic_mt file sink in one run; what a call costs with the log switched off; and how long an
// action handed in by one of 8 threads waits until the pump runs it (pumped back to back, so the
// 0.1 s pump interval is left out).
#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchHost.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace {

using Clock = std::chrono::steady_clock;
using Vyn::Utils::LogUtil;

const std::string kMessage = "mail init failed: server answered 503 for request 8f2c, retrying in 20 s";

const std::string& TempFolder() {
    return Bench::TempFolder("vyn-bench");
}

// The host whose pool writes the files.
Host::Engine& TheHost() {
    return Bench::TheHost("vyn-bench");
}

// Per-call latencies of all threads of one run, for the p99 counter.
std::mutex g_latencyLock;
std::vector<double> g_latencies;

void Record(const std::vector<double>& mine) {
    std::lock_guard lock(g_latencyLock);
    g_latencies.insert(g_latencies.end(), mine.begin(), mine.end());
}

double TakeP99() {
    std::lock_guard lock(g_latencyLock);
    if (g_latencies.empty()) return 0;
    const auto at = g_latencies.begin() + static_cast<std::ptrdiff_t>(g_latencies.size() * 99 / 100);
    std::nth_element(g_latencies.begin(), at, g_latencies.end());
    const double p99 = *at;
    g_latencies.clear();
    return p99;
}

template <typename Write>
void TimedCalls(benchmark::State& state, Write&& write) {
    std::vector<double> mine;
    mine.reserve(1 << 20);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        write();
        mine.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    }
    Record(mine);
    state.SetItemsProcessed(state.iterations());
}

void BM_VynWriteLog(benchmark::State& state) {
    if (state.thread_index() == 0) {
        LogUtil::SetCollectLogEnable(true);
        // Each run starts a new day file, so that no run meets the 50 MiB cap.
        std::filesystem::remove(Vyn::Utils::LogCache::Instance()->CachePath());
    }
    TimedCalls(state, [] {
        if (LogUtil* log = LogUtil::I()) log->Log(kMessage);
    });
    if (state.thread_index() == 0) {
        auto cache = Vyn::Utils::LogCache::Instance();
        cache->WaitForFlush();
        cache->Flush().wait();
        state.counters["p99_ns"] = TakeP99();
    }
}

std::shared_ptr<spdlog::logger> g_spd;
void BM_SpdlogBasicMt(benchmark::State& state) {
    if (state.thread_index() == 0) {
        spdlog::drop("vyn");
        g_spd = spdlog::basic_logger_mt("vyn", TempFolder() + "/spdlog.txt", true);
        g_spd->set_pattern("[UTC %Y-%m-%d %H:%M:%S.%e] [%l] [sdkvyn] %v");
    }
    TimedCalls(state, [] { g_spd->warn(kMessage); });
    if (state.thread_index() == 0) {
        g_spd->flush();
        g_spd.reset();
        spdlog::drop("vyn");
        state.counters["p99_ns"] = TakeP99();
    }
}

void BM_VynLogSwitchedOff(benchmark::State& state) {
    LogUtil::SetInternalLogEnable(false);
    LogUtil::SetCollectLogEnable(false);
    for (auto _ : state) {
        if (LogUtil* log = LogUtil::I()) log->Log(kMessage);
        benchmark::ClobberMemory();
    }
}

// 8 threads hand in 100,000 actions each; the main thread pumps until all have run.
void BM_VynRunInMainThread(benchmark::State& state) {
    constexpr int kThreads = 8, kEach = 100000;
    std::vector<double> waits;
    waits.reserve(static_cast<std::size_t>(kThreads) * kEach);
    for (auto _ : state) {
        waits.clear();
        std::atomic<int> ran{0};
        std::vector<std::thread> producers;
        for (int t = 0; t < kThreads; ++t)
            producers.emplace_back([&] {
                for (int i = 0; i < kEach; ++i) {
                    const auto queued = Clock::now();
                    Vyn::VynThreadMgr::RunInMainThread([&waits, &ran, queued] {
                        waits.push_back(std::chrono::duration<double, std::micro>(Clock::now() - queued).count());
                        ran.fetch_add(1, std::memory_order_relaxed);
                    });
                }
            });
        while (ran.load(std::memory_order_relaxed) < kThreads * kEach) Vyn::VynThreadMgr::FixedUpdate();
        for (auto& p : producers) p.join();
    }
    std::sort(waits.begin(), waits.end());
    state.counters["wait_p50_us"] = waits[waits.size() / 2];
    state.counters["wait_p99_us"] = waits[waits.size() * 99 / 100];
    state.SetItemsProcessed(state.iterations() * kThreads * kEach);
}

// Iterations per thread: 320,000 lines of about 120 bytes a run, 38 MiB, under the day file's cap.
BENCHMARK(BM_VynWriteLog)->Threads(1)->Iterations(320000)->UseRealTime();
BENCHMARK(BM_VynWriteLog)->Threads(8)->Iterations(40000)->UseRealTime();
BENCHMARK(BM_SpdlogBasicMt)->Threads(1)->Iterations(320000)->UseRealTime();
BENCHMARK(BM_SpdlogBasicMt)->Threads(8)->Iterations(40000)->UseRealTime();
BENCHMARK(BM_VynLogSwitchedOff);
BENCHMARK(BM_VynRunInMainThread)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    Host::Log::SetConsoleEnabled(false);
    TheHost();
    Vyn::VynThreadMgr::Init();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
