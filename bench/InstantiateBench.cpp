// Spread instantiation: 1,000 templates queued at once and finished frame by frame under the
// settings' 6 ms budget. Reports the longest frame's instantiation time against the budget plus the
// longest single task, which is what the queue promises to keep to ("within": 1 when it did; the
// budget is checked in whole milliseconds, so a frame may run up to one more before it stops).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "BenchHost.h"
#include "host/assets/Template.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "resources/Runtime/InstantiateMgr.h"

namespace {

constexpr int kTasks = 1000;
constexpr int kChildren = 40;

Qor::InstantiateMgr& Queue() {
    static Qor::InstantiateMgr* queue = [] {
        const std::string content = Bench::TempFolder("instantiate-bench") + "/content/Resources";
        std::filesystem::create_directories(content);
        std::ofstream(content + "/ResourceSettings.json")
            << R"({"asset": "Qor.ResourceManagement.ResourceSettings", "fields": {"frameInstantiate": true}})";
        Bench::TheHost("instantiate-bench");
        return Qor::InstantiateMgr::Instance();
    }();
    if (!queue || !queue->FrameInstantiate()) throw std::runtime_error("the queue does not spread instantiation");
    return *queue;
}

// A root with kChildren children, each with a child of its own.
std::shared_ptr<Host::Template> MakeTemplate() {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < kChildren; ++i)
        children.push_back({{"name", "c" + std::to_string(i)}, {"children", {{{"name", "leaf"}}}}});
    return std::make_shared<Host::Template>(nlohmann::json{{"name", "Unit"}, {"children", children}});
}

void BM_InstantiateMgrQueuedTasks(benchmark::State& state) {
    Qor::InstantiateMgr& queue = Queue();
    Host::Engine& host = Bench::TheHost("instantiate-bench");
    const auto original = MakeTemplate();
    using Clock = std::chrono::steady_clock;
    double longestFrameMs = 0.0, longestTaskMs = 0.0, frames = 0.0;
    std::vector<Host::GameObject*> made;
    made.reserve(kTasks);
    for (auto _ : state) {
        std::vector<Host::Task<Host::GameObject*>> adds;
        adds.reserve(kTasks);
        Clock::time_point taskStart;
        for (int i = 0; i < kTasks; ++i)
            adds.push_back(queue.Add(
                original,
                [&](Host::GameObject* go) {
                    made.push_back(go);
                    const Clock::time_point now = Clock::now();
                    longestTaskMs =
                        std::max(longestTaskMs, std::chrono::duration<double, std::milli>(now - taskStart).count());
                    taskStart = now;
                },
                true, i % 7));
        while (queue.PendingCount() > 0) {
            const Clock::time_point start = Clock::now();
            taskStart = start;
            queue.Update(0.0f);
            longestFrameMs =
                std::max(longestFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++frames;
        }
        state.PauseTiming();
        host.Step();
        for (Host::GameObject* go : made) host.world().DestroyImmediate(go);
        made.clear();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames / static_cast<double>(state.iterations()));
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["budget_ms"] = queue.InstantiateTime();
    state.counters["longest_task_ms"] = longestTaskMs;
    state.counters["within"] = longestFrameMs <= queue.InstantiateTime() + 1.0 + longestTaskMs ? 1 : 0;
}
BENCHMARK(BM_InstantiateMgrQueuedTasks)->Unit(benchmark::kMillisecond);

}  // namespace

// The host quits before the program's statics go: its shutdown still clears the packaged-resource
// cache, a static made after it.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::TheHost("instantiate-bench").Shutdown();
    return 0;
}
