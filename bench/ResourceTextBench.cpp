// A text stream over a 50 MB text asset of a packaged bundle, read through in 64 KiB pieces, beside
// reading the same asset whole into bytes: the stream reads the asset's own memory, so what it
// holds at once stays flat however large the asset is, while the whole read holds a second copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "app/bundlepack/BundlePacker.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/ResourceMgr.h"

namespace {

using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;
namespace fs = std::filesystem;

constexpr std::int64_t kAssetBytes = std::int64_t{50} << 20;
constexpr const char* kPath = "Big/table.bytes";

// Packs the asset into the bundle "big" of the host's packaged folder, gives the manager a
// manifest of it and loads it once; a stream held for the whole program keeps it loaded.
void LoadAsset() {
    static const bool loaded = [] {
        Bench::TheHost("resource-text-bench");
        const std::string root = Bench::TempFolder("resource-text-bench");
        const std::string content = root + "/content";
        fs::create_directories(content + "/Big");
        {
            std::ofstream out(content + "/" + kPath, std::ios::binary);
            const std::string row = "1024,coin,gold,0.25,\"a table row of a configuration sheet\"\n";
            for (std::int64_t n = 0; n < kAssetBytes; n += static_cast<std::int64_t>(row.size()))
                out.write(row.data(),
                          static_cast<std::streamsize>(std::min<std::int64_t>(row.size(), kAssetBytes - n)));
        }
        std::ofstream(root + "/layout.txt") << "main Main\nbundle big\nBig\n";
        std::string error;
        if (!Brask::BundlePack::Pack(content, root + "/layout.txt", content + "/AssetBundles", error)) return false;
        auto datas = std::make_unique<BundleDatas>();
        auto data = std::make_shared<BundleData>();
        data->bundleName = "big";
        data->bundleInPack = true;
        datas->Datas.Add("big", data);
        datas->Names.Add(kPath, BundleName{"big"});
        auto manifest = std::make_shared<BundleManifest>();
        if (!manifest->ReadFromData(std::move(datas))) return false;
        BundleManager::SetManifest(manifest);
        static const auto held = ResourceMgr::LoadTextUnmanagedStream(kPath);
        return held && held->Length() == kAssetBytes;
    }();
    if (!loaded) throw std::runtime_error("the 50 MB text asset could not be packed and loaded");
}

void BM_TextStream50MB(benchmark::State& state) {
    LoadAsset();
    std::array<std::byte, 64 * 1024> buffer{};
    MeasurePeak(state, [&](int) {
        auto stream = ResourceMgr::LoadTextUnmanagedStream(kPath);
        std::int64_t read = 0;
        for (std::size_t n; (n = stream->Read(buffer)) > 0;) read += static_cast<std::int64_t>(n);
        stream->Close();
        benchmark::DoNotOptimize(read);
    });
    state.SetBytesProcessed(state.iterations() * kAssetBytes);
}
BENCHMARK(BM_TextStream50MB)->Unit(benchmark::kMillisecond);

void BM_TextBytes50MB(benchmark::State& state) {
    LoadAsset();
    MeasurePeak(state, [&](int) {
        auto bytes = ResourceMgr::LoadTextBytes(kPath);
        benchmark::DoNotOptimize(bytes->data());
    });
    state.SetBytesProcessed(state.iterations() * kAssetBytes);
}
BENCHMARK(BM_TextBytes50MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
