// The game foundation's hot paths:
//   a patchable operation while nothing is patched, beside the same operation without its hook
//   line (the hook is one flag test; the pair shows what that test costs per call)
//   one raise of an event with 10 listeners on the event bus, each reading one parameter
// The raise runs on a headless host of its own (the bus is a scene component).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Excel/ExcelPatchNumbers.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"
#include "host/object/World.h"
#include "host/testing/TempFolder.h"

namespace {

[[gnu::noinline]] int Unhooked(int value) {
    return value * 3 + 1;
}

[[gnu::noinline]] int Hooked(int value) {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StringUtility_StringToInt, int, value);
    return value * 3 + 1;
}

void BM_OperationUnhooked(benchmark::State& state) {
    int value = 1;
    for (auto _ : state) {
        value = Unhooked(value) & 0xffff;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_OperationUnhooked);

void BM_OperationHookedNothingPatched(benchmark::State& state) {
    int value = 1;
    for (auto _ : state) {
        value = Hooked(value) & 0xffff;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_OperationHookedNothingPatched);

class BenchHost {
public:
    BenchHost() {
        Host::Log::SetConsoleEnabled(false);
        Host::EngineOptions o;
        o.persistentFolder = folder_.path() + "/persistent";
        o.cacheFolder = folder_.path() + "/cache";
        o.virtualClock = true;
        engine_ = std::make_unique<Host::Engine>(o);
    }
    Host::Engine& engine() { return *engine_; }

private:
    Host::Testing::TempFolder folder_{"brask-gamebench"};
    std::unique_ptr<Host::Engine> engine_;
};

struct Listener {
    void OnResource(EventData* data) { sum += data->GetParameter<int>("amount"); }
    long long sum = 0;
};

void BM_RaiseTo10Listeners(benchmark::State& state) {
    BenchHost host;
    EventManager* bus = host.engine().world().CreateGameObject("bus")->AddComponent<EventManager>();
    std::vector<Listener> listeners(10);
    for (Listener& l : listeners) bus->StartListening("UpdateResource", {&l, &Listener::OnResource});
    EventData data;
    data.AddParameter("amount", 3);
    const std::string name = "UpdateResource";
    for (auto _ : state) bus->TriggerEvent(name, &data);
    benchmark::DoNotOptimize(listeners[0].sum);
}
BENCHMARK(BM_RaiseTo10Listeners);

}  // namespace

BENCHMARK_MAIN();
