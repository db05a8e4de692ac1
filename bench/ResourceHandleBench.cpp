// The asset manager's hot paths on one headless host:
//   a load of a path already in the table, beside std::unordered_map::find of the same key, with the
//   table holding that one handle and with 1,000 more
//   the handle sweep (the asset manager's immediate pass) over 10,000 referenced handles
//   binding a loaded handle to an owner that holds it already, and the owner sweep over 1,000
//   live owners and 1,000 UI images with a latest request (nothing changes: the steady state)
// The "allocs" counter is heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "app/bundlepack/BundlePacker.h"
#include "host/assets/TextAsset.h"
#include "host/base/Log.h"
#include "host/object/World.h"
#include "host/ui/Image.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/ImageLoadSessionManager.h"
#include "resources/Runtime/ResourceMgr.h"

namespace {

using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;
namespace fs = std::filesystem;

constexpr const char* kPath = "Text/Config/items.txt";
constexpr int kHandles = 10000;
constexpr int kOwners = 1000;

std::string Unknown(int i) { return "Unknown/u" + std::to_string(i) + ".txt"; }

// Packs one text bundle into the host's packaged folder, gives the manager a manifest of it and
// loads its asset once, so that its handle is in the table.
Host::Engine& AssetHost() {
    static Host::Engine* engine = [] {
        Host::Log::SetConsoleEnabled(false);
        Host::Engine& e = Bench::TheHost("resource-handle-bench");
        const std::string root = Bench::TempFolder("resource-handle-bench");
        const std::string content = root + "/content";
        fs::create_directories(content + "/Text/Config");
        std::ofstream(content + "/" + kPath) << "sword";
        std::ofstream(root + "/layout.txt") << "main Main\nbundle text\nText\n";
        std::string error;
        if (!Brask::BundlePack::Pack(content, root + "/layout.txt", content + "/AssetBundles", error))
            throw std::runtime_error("the bundle could not be packed: " + error);
        auto manifest = std::make_shared<BundleManifest>();
        auto data = std::make_shared<BundleData>();
        data->bundleName = "text";
        data->bundleInPack = true;
        manifest->Datas().Add("text", data);
        auto datas = std::make_unique<BundleDatas>();
        datas->Datas.Add("text", data);
        datas->Names.Add(kPath, BundleName{"text"});
        if (!manifest->ReadFromData(std::move(datas))) throw std::runtime_error("the manifest could not be made");
        BundleManager::SetManifest(manifest);
        const auto handle = AssetManager::LoadAsset(kPath, typeid(Host::TextAsset), false);
        if (!handle || !handle->asset) throw std::runtime_error("the text asset did not load");
        return &e;
    }();
    return *engine;
}

void BM_LoadPathInTable(benchmark::State& state) {
    AssetHost();
    const auto held = AssetManager::FindAsset(kPath);
    Measure(state, [&](int) {
        auto handle = AssetManager::LoadAsset(kPath, typeid(Host::TextAsset), false);
        benchmark::DoNotOptimize(handle.get());
        // Back to one reference: the count stays put and nothing is marked for the sweep.
        handle->Unload();
    });
    if (held->references != 1) state.SkipWithError("the reference count moved");
}
BENCHMARK(BM_LoadPathInTable);

// The same key looked up in a plain map of the same handles.
void BM_UnorderedMapFindSameKey(benchmark::State& state) {
    AssetHost();
    std::unordered_map<std::string, std::shared_ptr<Asset>> table;
    for (const auto& [key, handle] : AssetManager::AllAssets()) table.emplace(key, handle);
    const std::string key = kPath;
    Measure(state, [&](int) {
        auto it = table.find(key);
        benchmark::DoNotOptimize(it);
    });
}
BENCHMARK(BM_UnorderedMapFindSameKey);

// The same pair with 1,000 other handles in both tables: a table of one entry lets the plain map
// compare the key without hashing it, which no game's table of loaded assets is.
void FillTable() {
    static const bool filled = [] {
        for (int i = 0; i < 1000; ++i) AssetManager::LoadAsset(Unknown(i), typeid(Host::TextAsset), false);
        return true;
    }();
    benchmark::DoNotOptimize(filled);
}

void BM_LoadPathInTable1000(benchmark::State& state) {
    AssetHost();
    FillTable();
    BM_LoadPathInTable(state);
}
BENCHMARK(BM_LoadPathInTable1000);

void BM_UnorderedMapFindSameKey1000(benchmark::State& state) {
    AssetHost();
    FillTable();
    BM_UnorderedMapFindSameKey(state);
}
BENCHMARK(BM_UnorderedMapFindSameKey1000);

void BM_HandleSweep10000(benchmark::State& state) {
    AssetHost();
    static const bool made = [] {
        // Paths the manifest does not know: handles with no asset, counted and swept like any other.
        for (int i = 0; i < kHandles; ++i) AssetManager::LoadAsset(Unknown(i), typeid(Host::TextAsset), false);
        return true;
    }();
    benchmark::DoNotOptimize(made);
    Measure(state, [&](int) { AssetManager::Collect(); });
    if (AssetManager::AssetCount() < static_cast<std::size_t>(kHandles)) state.SkipWithError("a referenced handle went");
}
BENCHMARK(BM_HandleSweep10000)->Unit(benchmark::kMicrosecond);

struct Owners {
    std::vector<Host::GameObject*> owners;
    std::vector<Host::Image*> images;
};
Owners& TheOwners() {
    static Owners o = [] {
        Host::World& world = AssetHost().world();
        Owners made;
        for (int i = 0; i < kOwners; ++i) {
            Host::GameObject* go = world.CreateGameObject("Owner");
            made.owners.push_back(go);
            made.images.push_back(go->AddComponent<Host::Image>());
            AssetManager::LoadAsset(kPath, typeid(Host::TextAsset), false);
            ResourceMgr::BindAsset(go, kPath);
            ImageLoadSessionManager::UpdateLoadingSession(made.images.back(), kPath);
        }
        return made;
    }();
    return o;
}

void BM_BindToHoldingOwner(benchmark::State& state) {
    Owners& o = TheOwners();
    const auto handle = AssetManager::FindAsset(kPath);
    Measure(state, [&](int i) {
        Host::GameObject* owner = o.owners[static_cast<std::size_t>(i) % o.owners.size()];
        ResourceMgr::BindAsset(owner, handle);
        ResourceMgr::BindAsset(owner, kPath);
    });
}
BENCHMARK(BM_BindToHoldingOwner);

void BM_OwnerSweep1000(benchmark::State& state) {
    TheOwners();
    Measure(state, [&](int) { ResourceMgr::UpdateImmediate(); });
    if (ImageLoadSessionManager::SessionCount() != static_cast<std::size_t>(kOwners))
        state.SkipWithError("a live image's request went");
}
BENCHMARK(BM_OwnerSweep1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
