// Bundle loading: a 20 MB bundle of 2,000 small assets loaded and every asset read, beside the same
// entries read with bare libzip in the same run; and a bundle opened and one asset read by name.
// The bundle is packed once per process by the project's packer into a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/bundlepack/BundlePacker.h"
#include "host/assets/AssetBundle.h"
#include "host/assets/TextAsset.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"

namespace {

constexpr int kAssets = 2000;
constexpr std::size_t kAssetBytes = 10 * 1024;  // 2,000 x 10 KiB of noise: about 20 MB packed

struct Packed {
    std::string folder;
    std::string bundle;
    std::vector<std::string> names;
    std::vector<std::string> entries;
};

// The content folder and its bundle, made on first use and removed at exit.
const Packed& Bundle() {
    static const Packed packed = [] {
        Packed p;
        std::string pattern = (std::filesystem::temp_directory_path() / "brask-bundles-XXXXXX").string();
        if (::mkdtemp(pattern.data())) p.folder = pattern;
        std::mt19937 random(7);
        std::string bytes(kAssetBytes, '\0');
        std::filesystem::create_directories(p.folder + "/content/Items");
        for (int i = 0; i < kAssets; ++i) {
            for (char& c : bytes) c = static_cast<char>(random());
            const std::string name = "Items/item" + std::to_string(i) + ".bin";
            std::ofstream(p.folder + "/content/" + name, std::ios::binary) << bytes;
            p.names.push_back(name);
            p.entries.push_back("assets/" + name);
        }
        std::ofstream(p.folder + "/layout.txt") << "bundle items\nItems\n";
        std::string error;
        if (!Brask::BundlePack::Pack(p.folder + "/content", p.folder + "/layout.txt", p.folder + "/out", error))
            std::fprintf(stderr, "bundle bench: %s\n", error.c_str());
        p.bundle = p.folder + "/out/items";
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Bundle().folder, ec);
        });
        return p;
    }();
    return packed;
}

class BenchHost {
public:
    BenchHost() {
        Host::Log::SetConsoleEnabled(false);
        Host::EngineOptions o;
        o.persistentFolder = Bundle().folder + "/persistent";
        o.cacheFolder = Bundle().folder + "/cache";
        o.headless = true;
        engine_ = std::make_unique<Host::Engine>(o);
    }

private:
    std::unique_ptr<Host::Engine> engine_;
};

void BM_BundleLoadAndReadAll(benchmark::State& state) {
    const Packed& p = Bundle();
    BenchHost host;
    for (auto _ : state) {
        auto bundle = Host::AssetBundle::LoadFromFile(p.bundle);
        std::size_t total = 0;
        for (const auto& name : p.names) total += bundle->LoadAsset<Host::TextAsset>(name)->size();
        benchmark::DoNotOptimize(total);
        bundle->Unload(true);
    }
    state.SetBytesProcessed(state.iterations() * kAssets * kAssetBytes);
}
BENCHMARK(BM_BundleLoadAndReadAll)->Unit(benchmark::kMillisecond);

// The same entries read with libzip alone: open, then each entry by name into its own buffer.
void BM_BareLibzipReadAll(benchmark::State& state) {
    const Packed& p = Bundle();
    for (auto _ : state) {
        int code = 0;
        zip_t* za = zip_open(p.bundle.c_str(), ZIP_RDONLY, &code);
        std::size_t total = 0;
        for (const auto& entry : p.entries) {
            zip_stat_t st;
            zip_stat(za, entry.c_str(), 0, &st);
            zip_file_t* f = zip_fopen(za, entry.c_str(), 0);
            std::string bytes(static_cast<std::size_t>(st.size), '\0');
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
            total += bytes.size();
        }
        zip_discard(za);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * kAssets * kAssetBytes);
}
BENCHMARK(BM_BareLibzipReadAll)->Unit(benchmark::kMillisecond);

void BM_BundleOpenAndReadOne(benchmark::State& state) {
    const Packed& p = Bundle();
    BenchHost host;
    for (auto _ : state) {
        auto bundle = Host::AssetBundle::LoadFromFile(p.bundle);
        benchmark::DoNotOptimize(bundle->LoadAsset("item1000"));
        bundle->Unload(true);
    }
}
BENCHMARK(BM_BundleOpenAndReadOne)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
