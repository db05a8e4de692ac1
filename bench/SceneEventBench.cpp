// Invoking an event that a scene file fills: with no listeners (every button and trigger that binds
// nothing), beside a bare Host::Event; and with stored listeners, beside the same number added from
// code. Reports ns per invoke and heap allocations per invoke ("allocs"): 0 for the scene event,
// whose stored listeners are bound when read; a raise of listeners added from code copies its list.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchHost.h"
#include "host/object/GameObject.h"
#include "host/reflect/SceneEvent.h"
#include "host/reflect/TypeRegistration.h"

namespace {

class Counter : public Host::Behaviour {
public:
    void Add(int n) { total += n; }
    long long total = 0;
};
const Host::TypeRegistration kCounter =
    Host::RegisterType<Counter>("Bench.Counter").Base<Host::Behaviour>().Method("Add", &Counter::Add);

// Names listener targets by the object's name.
class ByName : public Host::ReferenceResolver {
public:
    Host::Object* ResolveObject(const nlohmann::json&) override { return nullptr; }
    std::shared_ptr<Host::Object> ResolveAsset(const nlohmann::json&) override { return nullptr; }
    nlohmann::json WriteReference(const Host::Object&) override { return nullptr; }
    Host::GameObject* ResolveTarget(const nlohmann::json& node) override {
        return node.is_string() ? Host::GameObject::Find(node.get<std::string>()) : nullptr;
    }
};

Counter& TheCounter() {
    Bench::TheHost("brask-scene-event-bench");
    static Counter* counter = Host::GameObject::Create("Counter")->AddComponent<Counter>();
    return *counter;
}

void BM_InvokeEmptySceneEvent(benchmark::State& state) {
    Host::SceneEvent<> event;
    Measure(state, [&](int) { event.Invoke(); });
}

void BM_RaiseEmptyEvent(benchmark::State& state) {
    Host::Event<> event;
    Measure(state, [&](int) { event.Raise(); });
}

void BM_InvokeStoredListeners(benchmark::State& state) {
    Counter& counter = TheCounter();
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < state.range(0); ++i)
        list.push_back({{"target", "Counter"}, {"type", "Bench.Counter"}, {"operation", "Add"}, {"argument", {{"int", 1}}}});
    ByName names;
    Host::SerialContext ctx(&names, "the benchmark");
    Host::SceneEvent<> event;
    std::string why;
    event.ReadStored(list, ctx, why);
    Measure(state, [&](int) { event.Invoke(); });
    benchmark::DoNotOptimize(counter.total);
}

void BM_RaiseRuntimeListeners(benchmark::State& state) {
    Counter& counter = TheCounter();
    Host::Event<> event;
    for (int i = 0; i < state.range(0); ++i) event.Add(&counter, [&counter] { counter.Add(1); });
    Measure(state, [&](int) { event.Raise(); });
    benchmark::DoNotOptimize(counter.total);
}

BENCHMARK(BM_InvokeEmptySceneEvent);
BENCHMARK(BM_RaiseEmptyEvent);
BENCHMARK(BM_InvokeStoredListeners)->Arg(1)->Arg(8);
BENCHMARK(BM_RaiseRuntimeListeners)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
