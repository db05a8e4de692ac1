// The framework's per-frame heartbeat, each iteration one frame, on a headless host of its own
// whose framework state it fills and which ends with it:
//   the frame update registry with 10,000 listeners (with and without add/remove churn), beside a
//   plain vector of the same 10,000 callbacks doing the same work (its churn: removal by swapping
//   with the last through a key-to-slot map, the cheapest standard form of keyed removal)
//   one timer step with 10,000 repeating timers started over 30 frames, so that about a thirtieth
//   fire on each frame as in play (not all on one)
//   one worker-to-main-thread hand-off through the thread manager's queue
// The vector is fair: it is the least a per-frame callback list can do (one indirect call per
// listener, no keys, no checks), so the difference is what the registry's keys, removal marks and
// gone-listener checks cost. To reach: the registry at most 2.5x the plain vector per listener.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/Runtime/Timer/TimerManager.h"
#include "common/Runtime/Utils/ThreadMgr.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"
#include "host/testing/TempFolder.h"

namespace {

constexpr int kListeners = 10000;

// A headless host in a fresh temporary folder, removed with it. The framework is not wired into
// its loop: the runs drive the registry, the timers and the queue themselves.
class BenchHost {
public:
    BenchHost() {
        Host::Log::SetConsoleEnabled(false);  // the registry array's growth lines
        Host::EngineOptions o;
        o.persistentFolder = folder_.path() + "/persistent";
        o.cacheFolder = folder_.path() + "/cache";
        o.virtualClock = true;
        engine_ = std::make_unique<Host::Engine>(o);
    }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

private:
    Host::Testing::TempFolder folder_{"brask-heartbeat"};
    std::unique_ptr<Host::Engine> engine_;
};

void BM_FrameUpdateRegistry(benchmark::State& state) {
    const int churn = static_cast<int>(state.range(0));
    BenchHost host;
    std::vector<int> keys(kListeners + churn);
    long long sum = 0;
    for (int i = 0; i < kListeners; ++i) Qor::FrameUpdateRegistry::RegisterUpdate(&keys[i], [&sum](float) { ++sum; });
    int next = 0;
    for (auto _ : state) {
        // Churn: some listeners leave and others join, as objects come and go during play.
        for (int c = 0; c < churn; ++c) {
            Qor::FrameUpdateRegistry::UnregisterUpdate(&keys[(next + c) % kListeners]);
            Qor::FrameUpdateRegistry::RegisterUpdate(&keys[kListeners + c], [&sum](float) { ++sum; });
        }
        Qor::FrameUpdateRegistry::Update(1.0f / 60.0f);
        for (int c = 0; c < churn; ++c) {
            Qor::FrameUpdateRegistry::UnregisterUpdate(&keys[kListeners + c]);
            Qor::FrameUpdateRegistry::RegisterUpdate(&keys[(next + c) % kListeners], [&sum](float) { ++sum; });
        }
        next = (next + churn) % kListeners;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FrameUpdateRegistry)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// The peer: the callbacks in a vector, a key's slot in a map, removal by moving the last into it.
class PlainCallbacks {
public:
    void Add(const void* key, std::function<void(float)> fn) {
        slots_.emplace(key, list_.size());
        list_.emplace_back(key, std::move(fn));
    }
    void Remove(const void* key) {
        const auto found = slots_.find(key);
        if (found == slots_.end()) return;
        const std::size_t slot = found->second;
        slots_.erase(found);
        if (slot + 1 != list_.size()) {
            list_[slot] = std::move(list_.back());
            slots_[list_[slot].first] = slot;
        }
        list_.pop_back();
    }
    void Run(float deltaTime) const {
        for (const auto& entry : list_) entry.second(deltaTime);
    }

private:
    std::vector<std::pair<const void*, std::function<void(float)>>> list_;
    std::unordered_map<const void*, std::size_t> slots_;
};

void BM_PlainCallbackVector(benchmark::State& state) {
    const int churn = static_cast<int>(state.range(0));
    std::vector<int> keys(kListeners + churn);
    long long sum = 0;
    PlainCallbacks list;
    for (int i = 0; i < kListeners; ++i) list.Add(&keys[i], [&sum](float) { ++sum; });
    int next = 0;
    for (auto _ : state) {
        for (int c = 0; c < churn; ++c) {
            list.Remove(&keys[(next + c) % kListeners]);
            list.Add(&keys[kListeners + c], [&sum](float) { ++sum; });
        }
        list.Run(1.0f / 60.0f);
        for (int c = 0; c < churn; ++c) {
            list.Remove(&keys[kListeners + c]);
            list.Add(&keys[(next + c) % kListeners], [&sum](float) { ++sum; });
        }
        next = (next + churn) % kListeners;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PlainCallbackVector)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_TimerManagerStep(benchmark::State& state) {
    BenchHost host;
    Qor::TimerManager::Init();
    long long fired = 0;
    // Half-second ticks started a thirtieth at a time over 30 frames of 1/60 s: spread over the frames.
    constexpr int kFrames = 30;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int i = frame; i < kListeners; i += kFrames)
            Qor::TimerManager::Tick(Qor::TimerManager::Inf, 0.5f, [&fired] { ++fired; });
        Qor::TimerManager::Update(1.0f / 60.0f);
        Qor::TimerManager::LateUpdate(1.0f / 60.0f);
    }
    const long long firedBefore = fired;
    for (auto _ : state) {
        Qor::TimerManager::Update(1.0f / 60.0f);
        Qor::TimerManager::LateUpdate(1.0f / 60.0f);
    }
    state.counters["fired/frame"] =
        benchmark::Counter(static_cast<double>(fired - firedBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TimerManagerStep)->Unit(benchmark::kMicrosecond);

// The main thread asks a worker for work; the worker hands the answer back through the queue;
// the main thread drains until it arrives.
void BM_WorkerToMainThreadRoundTrip(benchmark::State& state) {
    BenchHost host;
    Qor::ThreadMgr::Init();
    std::mutex m;
    std::condition_variable cv;
    long long asked = 0, answered = 0;
    Qor::ThreadMgr::OpenThread([&](std::stop_token stop) {
        long long served = 0;
        for (;;) {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return stop.stop_requested() || asked > served; });
            if (stop.stop_requested()) return;
            ++served;
            lock.unlock();
            Qor::ThreadMgr::RunInMainThread([&answered] { ++answered; });
        }
    });
    for (auto _ : state) {
        const long long want = answered + 1;
        {
            std::lock_guard lock(m);
            ++asked;
        }
        cv.notify_one();
        while (answered < want) Qor::ThreadMgr::FixedUpdate();
    }
    {
        std::lock_guard lock(m);
        Qor::ThreadMgr::CloseThreadAll();
    }
    cv.notify_all();
    // Joined here rather than at the host's end: the worker uses the locals above.
    Qor::ThreadMgr::Shutdown();
}
BENCHMARK(BM_WorkerToMainThreadRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
