// The log-file writer against a plain synchronous file sink (spdlog's basic file sink) in one run:
// the throughput of writing 100,000 records to disk (queued, drained, flushed line by line), and
// the caller's cost per line with 4 threads logging at once.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Runtime/Debug/Log/LogDispatcher.h"
#include "core/Runtime/Debug/Log/LogFileWriter.h"
#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "bench/BenchHost.h"
#include "host/engine/Engine.h"

namespace {

constexpr int kLines = 100000;
constexpr int kCallerLines = 100000;  // per thread; the writer's queue is unbounded
const std::string kMessage = "Player 1024 entered scene Battle_03 with 12 units and 3 buildings";

const std::string& TempFolder() {
    return Bench::TempFolder("qor-logbench");
}

// The host whose pool writes the files.
Host::Engine& TheHost() {
    return Bench::TheHost("qor-logbench");
}

std::string Record() {
    return Qor::LogDispatcher::Record(kMessage, "", Host::LogType::Log, Host::DateTime::Now());
}

std::shared_ptr<spdlog::logger> SpdLogger(const std::string& name, bool flushEveryLine) {
    spdlog::drop(name);
    auto logger = spdlog::basic_logger_mt(name, TempFolder() + "/" + name + ".txt", true);
    logger->set_pattern("[%l][%Y-%m-%d %H:%M:%S:%e]%v\n");
    if (flushEveryLine) logger->flush_on(spdlog::level::info);
    return logger;
}

// 100,000 records queued by one thread, then the writer released: every line on disk.
void BM_QorLogFileWriter_Throughput(benchmark::State& state) {
    Host::Log::SetConsoleEnabled(false);
    Host::Engine& host = TheHost();
    for (auto _ : state) {
        Qor::LogFileWriter writer(host.pool());
        writer.Start();
        for (int i = 0; i < kLines; ++i) writer.Write(Record());
        writer.Release();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_SpdlogBasicFileSink_Throughput(benchmark::State& state) {
    const bool flushEveryLine = state.range(0) != 0;
    for (auto _ : state) {
        auto logger = SpdLogger("throughput", flushEveryLine);
        for (int i = 0; i < kLines; ++i) logger->info("{}", kMessage);
        logger->flush();
        spdlog::drop("throughput");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// What one of 4 logging threads pays per line: the record formatted and queued.
std::unique_ptr<Qor::LogFileWriter> g_writer;
void BM_QorLogFileWriter_Caller4Threads(benchmark::State& state) {
    if (state.thread_index() == 0) {
        Host::Log::SetConsoleEnabled(false);
        g_writer = std::make_unique<Qor::LogFileWriter>(TheHost().pool());
        g_writer->Start();
    }
    for (auto _ : state) g_writer->Write(Record());
    if (state.thread_index() == 0) {
        g_writer.reset();  // drains and closes, outside the measured loop
    }
    state.SetItemsProcessed(state.iterations());
}

std::shared_ptr<spdlog::logger> g_spd;
void BM_SpdlogBasicFileSink_Caller4Threads(benchmark::State& state) {
    if (state.thread_index() == 0) g_spd = SpdLogger("callers", state.range(0) != 0);
    for (auto _ : state) g_spd->info("{}", kMessage);
    if (state.thread_index() == 0) {
        g_spd->flush();
        g_spd.reset();
        spdlog::drop("callers");
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_QorLogFileWriter_Throughput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpdlogBasicFileSink_Throughput)
    ->ArgName("flushEveryLine")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_QorLogFileWriter_Caller4Threads)->Threads(4)->Iterations(kCallerLines)->UseRealTime();
BENCHMARK(BM_SpdlogBasicFileSink_Caller4Threads)
    ->ArgName("flushEveryLine")
    ->Arg(0)
    ->Arg(1)
    ->Threads(4)
    ->Iterations(kCallerLines)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
