// The HUD's resource bar with 17 resource kinds shown: one "UpdateResource" for a gain of a kind
// that already has its icon, as a harvest or a drop's arrival sends it (the amount text, the
// re-sort with that kind first, the visible count and the bar's layout). Reports the time and the
// allocations per event, on a host of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "host/assets/Template.h"
#include "host/base/Log.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/ui/RectTransform.h"

namespace {

using ResourceId = Brask::GameEnum::ResourceId;

void BM_ResourceBarUpdate(benchmark::State& state) {
    Host::Log::SetConsoleEnabled(false);
    Host::Engine& engine = Bench::TheHost("brask-hudbench");
    Host::World& world = engine.world();
    Host::GameObject* events = world.CreateGameObject("Events");
    events->AddComponent<EventManager>();
    Host::GameObject* progress = world.CreateGameObject("Player");
    PlayerManager* player = progress->AddComponent<PlayerManager>();
    std::vector<ResourceId> kinds;
    for (Resource& r : player->resourceManager.resources) {  // the store's 17 records, None's too
        r.amount = 10;
        kinds.push_back(r.resourceId);
    }

    Host::GameObject* father = world.CreateGameObject("Bar");
    father->AddComponent<Host::RectTransform>();
    Host::GameObject* container = world.CreateGameObject("Icons");
    container->AddComponent<Host::RectTransform>();
    container->transform()->SetParent(father->transform());
    Host::GameObject* hudObject = world.CreateGameObject("HUD");
    hudObject->SetActive(false);
    auto* hud = hudObject->AddComponent<UI_InGame>();
    nlohmann::json text = {{"id", "num"}, {"name", "Num"}, {"components", {{{"type", "Host.Text"}}}}};
    hud->_resourceIconPrefab = std::make_shared<Host::Template>(nlohmann::json{
        {"name", "ResIcon"},
        {"components",
         {{{"type", "Host.RectTransform"}},
          {{"type", "ResourceIcon"}, {"fields", {{"numText", {{"ref", "num"}, {"component", 0}}}}}}}},
        {"children", nlohmann::json::array({text})}});
    hud->_resourceContainer = container->transform();
    hud->_resourceContainerFather = father;
    hudObject->SetActive(true);
    engine.Step(2, 1.0f / 60);  // past the HUD's first frame: the bar holds every kind
    if (hud->ResourceOrder().size() != kinds.size()) state.SkipWithError("the bar is not full");

    EventData gain;
    gain.AddParameter("amount", 1);
    std::size_t next = 0;
    Measure(state, [&](int) {
        gain.AddParameter("resourceId", kinds[next]);
        next = (next + 1) % kinds.size();
        EventManager::I()->TriggerEvent("UpdateResource", &gain);
    });
    state.counters["kinds"] = static_cast<double>(kinds.size());

    for (Host::GameObject* g : {hudObject, father, progress, events}) world.DestroyImmediate(g);
    engine.Step(1, 1.0f / 60);
}
BENCHMARK(BM_ResourceBarUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
