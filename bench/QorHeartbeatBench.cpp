// The framework's per-frame heartbeat: one frame of the frame update registry with 10,000
// listeners (with and without add/remove churn), one timer step with 10,000 timers, and one
// worker-to-main-thread hand-off through the thread manager's queue. Each iteration is one frame.
// Every run has a headless host of its own, whose framework state it fills and which ends with it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/Runtime/Timer/TimerManager.h"
#include "common/Runtime/Utils/ThreadMgr.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"

namespace {

constexpr int kListeners = 10000;

// A headless host in a fresh temporary folder, removed with it. The framework is not wired into
// its loop: the runs drive the registry, the timers and the queue themselves.
class BenchHost {
public:
    BenchHost() {
        Host::Log::SetConsoleEnabled(false);  // the registry array's growth lines
        std::string pattern = (std::filesystem::temp_directory_path() / "brask-heartbeat-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        Host::EngineOptions o;
        o.persistentFolder = folder_ + "/persistent";
        o.cacheFolder = folder_ + "/cache";
        o.virtualClock = true;
        engine_ = std::make_unique<Host::Engine>(o);
    }
    ~BenchHost() {
        engine_.reset();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

private:
    std::string folder_;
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

void BM_TimerManagerStep(benchmark::State& state) {
    BenchHost host;
    Qor::TimerManager::Init();
    long long fired = 0;
    for (int i = 0; i < kListeners; ++i) Qor::TimerManager::Tick(Qor::TimerManager::Inf, 0.5f, [&fired] { ++fired; });
    Qor::TimerManager::LateUpdate(0.0f);
    for (auto _ : state) {
        Qor::TimerManager::Update(1.0f / 60.0f);
        Qor::TimerManager::LateUpdate(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(fired);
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
