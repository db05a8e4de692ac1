// The streaming manager: its per-frame step with 200 groups queued that may not start (Wi-Fi-only
// groups on mobile data, so every frame walks the whole queue), allocations counted; and the
// changed-bundle scan of a 20,000-record manifest, timed as the main thread's CPU time only (the
// start, the frames stepped while the pool scans and the one that takes the result), beside its
// whole wall time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "host/device/Reachability.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Streaming/StreamingManager.h"

namespace {

using namespace Qor::ResourceManagement;
using Clock = std::chrono::steady_clock;

// CPU time of the calling thread: what the main thread spends, whatever else runs beside it.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec));
    }
};

std::string Hash(int i) {
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", i * 2654435761u, i * 40503u + 7, i ^ 0x5bd1e995, i + 11);
    return text;
}

std::shared_ptr<BundleData> Record(int i) {
    auto data = std::make_shared<BundleData>();
    data->bundleName = "streamed.folder" + std::to_string(i) + ".ab";
    data->bundleHash = Hash(i);
    data->bundleSize = 100000 + i;
    return data;
}

void BM_StreamingManagerUpdate200Queued(benchmark::State& state) {
    Bench::TheHost("streaming-bench");
    Host::Reachability::Set(Host::NetworkReachability::ReachableViaCarrierDataNetwork);
    for (int i = 0; i < 200; ++i) {
        const std::vector<std::shared_ptr<BundleData>> bundles{Record(i)};
        const std::string name = "group" + std::to_string(i);
        StreamingManager::AddGroup(name, &bundles);
        StreamingManager::RetrieveGroup(name, RetrieveTiming::WifiAvailable, RetrieveType::Background);
    }
    Measure(state, [](int) { StreamingManager::Update(); });
    if (!StreamingManager::IsGroupWaiting("group199")) state.SkipWithError("the queue moved");
    StreamingManager::CancelAllGroups();
}
BENCHMARK(BM_StreamingManagerUpdate200Queued);

// None of the records is packaged or cached, so the result holds all 20,000.
void BM_GetChangedDataThreaded20000(benchmark::State& state) {
    Host::Engine& host = Bench::TheHost("streaming-bench");
    auto datas = std::make_unique<BundleDatas>();
    for (int i = 0; i < 20000; ++i) {
        const auto record = Record(i);
        datas->Datas.Add(record->bundleName, record);
    }
    auto manifest = std::make_shared<BundleManifest>();
    manifest->ReadFromData(std::move(datas));
    double wall = 0, first = 0, last = 0, frames = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto cpuStart = ThreadClock::now();
        auto scan = StreamingManager::GetChangedDataThreaded(manifest, {});
        ThreadClock::duration main = ThreadClock::now() - cpuStart;
        first += std::chrono::duration<double>(main).count();
        ThreadClock::duration took{};
        while (!scan.IsCompleted()) {
            // The pool's share is not timed: between frames this thread only waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto frame = ThreadClock::now();
            host.Step(1);
            took = ThreadClock::now() - frame;
            main += took;
            ++frames;
        }
        last += std::chrono::duration<double>(took).count();
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        found = scan.Result().size();
        state.SetIterationTime(std::chrono::duration<double>(main).count());
    }
    if (found != 20000) state.SkipWithError("not every record was found");
    state.counters["wall_ms"] = benchmark::Counter(wall * 1000, benchmark::Counter::kAvgIterations);
    state.counters["start_ms"] = benchmark::Counter(first * 1000, benchmark::Counter::kAvgIterations);
    state.counters["result_frame_ms"] = benchmark::Counter(last * 1000, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetChangedDataThreaded20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
