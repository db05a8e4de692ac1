// The streaming manager: its per-frame step with 200 groups queued that may not start (Wi-Fi-only
// groups on mobile data, so every frame walks the whole queue), allocations counted; and the
// changed-bundle scan of a 20,000-record manifest, timed on the main thread only (the copy taken
// before the pool runs, the frames stepped meanwhile and the result built after it), beside its
// whole wall time.
#include <benchmark/benchmark.h>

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
    double wall = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto scan = StreamingManager::GetChangedDataThreaded(manifest, {});
        Clock::duration main = Clock::now() - start;
        while (!scan.IsCompleted()) {
            // The pool's share is not timed: between frames this thread only waits.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const auto frame = Clock::now();
            host.Step(1);
            main += Clock::now() - frame;
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        found = scan.Result().size();
        state.SetIterationTime(std::chrono::duration<double>(main).count());
    }
    if (found != 20000) state.SkipWithError("not every record was found");
    state.counters["wall_ms"] = benchmark::Counter(wall * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetChangedDataThreaded20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
