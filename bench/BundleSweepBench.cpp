// The bundle manager's mark and sweep over 5,000 loaded bundles that all stay loaded (every one
// marked, in chains of ten by their dependencies), counting what it allocates.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "app/bundlepack/BundlePacker.h"
#include "resources/Runtime/Bundle/Bundle.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"

namespace {

using namespace Qor::ResourceManagement;
namespace fs = std::filesystem;

constexpr int kBundles = 5000;

std::string Name(int i) {
    return "b" + std::to_string(i);
}

// Packs one small text bundle per name into the host's packaged folder, gives the manager a
// manifest of them (each depending on the one before it within its ten) and loads them all.
void LoadAll() {
    static const bool loaded = [] {
        Bench::TheHost("bundle-sweep-bench");
        const std::string root = Bench::TempFolder("bundle-sweep-bench");
        const std::string content = root + "/content";
        fs::create_directories(content + "/T");
        std::ofstream layout(root + "/layout.txt");
        layout << "main Main\n";
        for (int i = 0; i < kBundles; ++i) {
            std::ofstream(content + "/T/" + Name(i) + ".txt") << i;
            layout << "bundle " << Name(i) << "\nT/" << Name(i) << ".txt\n";
        }
        layout.close();
        std::string error;
        if (!Brask::BundlePack::Pack(content, root + "/layout.txt", content + "/AssetBundles", error)) return false;
        auto manifest = std::make_shared<BundleManifest>();
        for (int i = 0; i < kBundles; ++i) {
            auto data = std::make_shared<BundleData>();
            data->bundleName = Name(i);
            data->bundleInPack = true;
            if (i % 10 != 0) data->bundleDependencies = {Name(i - 1)};
            manifest->Datas().Add(Name(i), data);
        }
        BundleManager::SetManifest(manifest);
        for (int i = kBundles - 1; i >= 0; i -= 10) BundleManager::LoadBundle(Name(i), true);
        return BundleManager::Bundles().size() == static_cast<std::size_t>(kBundles);
    }();
    if (!loaded) throw std::runtime_error("the bundles could not be packed and loaded");
}

void BM_MarkAndSweep5000Kept(benchmark::State& state) {
    LoadAll();
    const auto& bundles = BundleManager::Bundles();
    std::vector<std::shared_ptr<Bundle>> roots;
    for (int i = kBundles - 1; i >= 0; i -= 10) roots.push_back(*bundles.Find(Name(i)));
    Measure(state, [&](int) {
        // The asset handles' mark phase: the root of every chain of ten.
        for (const auto& root : roots) root->GCMark();
        BundleManager::Sweep();
    });
    if (bundles.size() != static_cast<std::size_t>(kBundles)) state.SkipWithError("a marked bundle was released");
}
BENCHMARK(BM_MarkAndSweep5000Kept)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
