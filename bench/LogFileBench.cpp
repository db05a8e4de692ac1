// The log-file writer beside spdlog, in like-for-like pairs, in one run:
//   throughput   100,000 records written to disk, every line flushed to the file as it is
//                written: ours (queued by the caller, written and flushed line by line by its
//                pool task, drained by Release) beside spdlog's synchronous file logger flushing
//                on every line
//   caller cost  what a logging thread pays per line, on 1 and on 4 threads, with the lines
//                written and flushed one by one on a writer thread: ours beside spdlog's
//                asynchronous logger (one worker thread, a queue that holds every line of the run,
//                as ours does, so that neither side ever waits for the disk); the median and the
//                99th percentile of each call ("p50_ns", "p99_ns") beside the mean
// Both sides format the same record (level, local time to the millisecond, the message) and give
// the same durability: a line once written is in the file, whatever happens to the process next.
// Each iteration of a throughput run starts from an empty file on both sides, and every file the
// benchmark writes is removed, its folder with it.
// To reach: throughput at least 0.9x spdlog's, a caller cost no higher than its asynchronous
// logger's.
#include <benchmark/benchmark.h>
#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "core/Runtime/Debug/Log/LogDispatcher.h"
#include "core/Runtime/Debug/Log/LogFileWriter.h"
#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"

namespace {

constexpr int kLines = 100000;
constexpr int kCallerLines = 20000;  // per thread
constexpr int kMaxThreads = 4;
const std::string kMessage = "Player 1024 entered scene Battle_03 with 12 units and 3 buildings";

const std::string& TempFolder() {
    return Bench::TempFolder("qor-logbench");
}

// The host whose pool runs the writer task.
Host::Engine& TheHost() {
    Host::Engine& engine = Bench::TheHost("qor-logbench");
    Host::Log::SetConsoleEnabled(false);
    return engine;
}

void Remove(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

std::string Record() {
    return Qor::LogDispatcher::Record(kMessage, "", Host::LogType::Log, Host::DateTime::Now());
}

std::string SpdPath(const std::string& name) {
    return TempFolder() + "/" + name + ".txt";
}

// Truncates its file: every logger starts from an empty one. Flushes every line.
void Configure(spdlog::logger& logger) {
    logger.set_pattern("[%l][%Y-%m-%d %H:%M:%S:%e]%v\n");
    logger.flush_on(spdlog::level::info);
}

std::shared_ptr<spdlog::logger> SyncLogger(const std::string& name) {
    spdlog::drop(name);
    auto logger = spdlog::basic_logger_mt(name, SpdPath(name), true);
    Configure(*logger);
    return logger;
}

std::shared_ptr<spdlog::logger> AsyncLogger(const std::string& name) {
    spdlog::drop(name);
    // Room for every line of the run: the caller never waits for the worker.
    spdlog::init_thread_pool(kCallerLines * kMaxThreads, 1);
    auto logger = spdlog::basic_logger_mt<spdlog::async_factory>(name, SpdPath(name), true);
    Configure(*logger);
    return logger;
}

// ---- throughput ---------------------------------------------------------------------------------

void BM_QorLogFileWriter_Throughput(benchmark::State& state) {
    Host::Engine& host = TheHost();
    for (auto _ : state) {
        Qor::LogFileWriter writer(host.pool());
        writer.Start();
        for (int i = 0; i < kLines; ++i) writer.Write(Record());
        writer.Release();
        state.PauseTiming();
        Remove(writer.FilePath());  // the next writer may get the same name in the same second
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_SpdlogFlushEveryLine_Throughput(benchmark::State& state) {
    for (auto _ : state) {
        auto logger = SyncLogger("throughput");
        for (int i = 0; i < kLines; ++i) logger->info("{}", kMessage);
        logger->flush();
        spdlog::drop("throughput");
        logger.reset();
        state.PauseTiming();
        Remove(SpdPath("throughput"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// ---- caller cost --------------------------------------------------------------------------------

// Times each call of `line` and reports the median and the 99th percentile of this thread's calls
// (averaged over the threads).
template <typename Line>
void TimeCalls(benchmark::State& state, Line line) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::int64_t> ns;
    ns.reserve(kCallerLines);
    for (auto _ : state) {
        const auto start = Clock::now();
        line();
        ns.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    if (ns.empty()) return;
    const auto at = [&](double q) {
        const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(ns.size() - 1));
        std::nth_element(ns.begin(), ns.begin() + k, ns.end());
        return static_cast<double>(ns[static_cast<std::size_t>(k)]);
    };
    state.counters["p50_ns"] = benchmark::Counter(at(0.5), benchmark::Counter::kAvgThreads);
    state.counters["p99_ns"] = benchmark::Counter(at(0.99), benchmark::Counter::kAvgThreads);
}

std::unique_ptr<Qor::LogFileWriter> g_writer;
void BM_QorLogFileWriter_Caller(benchmark::State& state) {
    if (state.thread_index() == 0) {
        g_writer = std::make_unique<Qor::LogFileWriter>(TheHost().pool());
        g_writer->Start();
    }
    TimeCalls(state, [] { g_writer->Write(Record()); });
    if (state.thread_index() == 0) {
        const std::string path = g_writer->FilePath();
        g_writer.reset();  // drains and closes, outside the measured loop
        Remove(path);
    }
}

std::shared_ptr<spdlog::logger> g_async;
void BM_SpdlogAsync_Caller(benchmark::State& state) {
    if (state.thread_index() == 0) g_async = AsyncLogger("callers");
    TimeCalls(state, [] { g_async->info("{}", kMessage); });
    if (state.thread_index() == 0) {
        g_async.reset();
        spdlog::drop("callers");
        spdlog::shutdown();  // drains the queue and ends the worker
        Remove(SpdPath("callers"));
    }
}

BENCHMARK(BM_QorLogFileWriter_Throughput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpdlogFlushEveryLine_Throughput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QorLogFileWriter_Caller)->Threads(1)->Threads(kMaxThreads)->Iterations(kCallerLines)->UseRealTime();
BENCHMARK(BM_SpdlogAsync_Caller)->Threads(1)->Threads(kMaxThreads)->Iterations(kCallerLines)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
