// Bundle loading: a 20 MB bundle of 2,000 small assets loaded and every asset read, beside the same
// entries read with bare libzip in the same run; and a bundle opened and one asset read by name
// (a 50-asset bundle, and the large one beside libzip's own open of it, and its open and read of
// the same entry).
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
constexpr int kSmallAssets = 50;                // a bundle of an everyday size
constexpr std::size_t kAssetBytes = 10 * 1024;  // 2,000 x 10 KiB of noise: about 20 MB packed

struct Packed {
    std::string folder;
    std::string bundle;
    std::string small;
    std::vector<std::string> names;
    std::vector<std::string> entries;
};

// Removes a temporary folder and everything in it when it goes.
struct FolderRemover {
    std::string folder;
    ~FolderRemover() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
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
        std::filesystem::create_directories(p.folder + "/content/Small");
        for (int i = 0; i < kAssets; ++i) {
            for (char& c : bytes) c = static_cast<char>(random());
            const std::string name = "Items/item" + std::to_string(i) + ".bin";
            std::ofstream(p.folder + "/content/" + name, std::ios::binary) << bytes;
            if (i < kSmallAssets)
                std::ofstream(p.folder + "/content/Small/item" + std::to_string(i) + ".bin", std::ios::binary) << bytes;
            p.names.push_back(name);
            p.entries.push_back("assets/" + name);
        }
        std::ofstream(p.folder + "/layout.txt") << "bundle items\nItems\nbundle small\nSmall\n";
        std::string error;
        if (!Brask::BundlePack::Pack(p.folder + "/content", p.folder + "/layout.txt", p.folder + "/out", error))
            std::fprintf(stderr, "bundle bench: %s\n", error.c_str());
        p.bundle = p.folder + "/out/items";
        p.small = p.folder + "/out/small";
        return p;
    }();
    // Keeps a copy of the name: a cleanup registered inside the static it cleans would run after
    // the static is gone.
    static const FolderRemover remover{packed.folder};
    return packed;
}

class BenchHost {
public:
    BenchHost() {
        Host::Log::SetConsoleEnabled(false);
        Host::EngineOptions o;
        o.persistentFolder = Bundle().folder + "/persistent";
        o.cacheFolder = Bundle().folder + "/cache";
        o.virtualClock = true;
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
        // As zip_discard below: the bundle closes and what was read is freed with it.
        bundle->Unload(false);
    }
    state.SetBytesProcessed(state.iterations() * kAssets * kAssetBytes);
}
BENCHMARK(BM_BundleLoadAndReadAll)->Unit(benchmark::kMillisecond);

// The same entries read with libzip alone: open, then each entry by name into a buffer of its own,
// kept (as the bundle keeps what it read) until the archive is closed.
void BM_BareLibzipReadAll(benchmark::State& state) {
    const Packed& p = Bundle();
    for (auto _ : state) {
        int code = 0;
        zip_t* za = zip_open(p.bundle.c_str(), ZIP_RDONLY, &code);
        std::vector<std::string> read;
        read.reserve(p.entries.size());
        for (const auto& entry : p.entries) {
            zip_stat_t st;
            zip_stat(za, entry.c_str(), 0, &st);
            zip_file_t* f = zip_fopen(za, entry.c_str(), 0);
            std::string& bytes = read.emplace_back(static_cast<std::size_t>(st.size), '\0');
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        zip_discard(za);
        benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(state.iterations() * kAssets * kAssetBytes);
}
BENCHMARK(BM_BareLibzipReadAll)->Unit(benchmark::kMillisecond);

// Opening a bundle and reading one asset by name: the 50-asset bundle (0) and the 2,000-asset one (1).
void BM_BundleOpenAndReadOne(benchmark::State& state) {
    const Packed& p = Bundle();
    const std::string& file = state.range(0) == 0 ? p.small : p.bundle;
    BenchHost host;
    for (auto _ : state) {
        auto bundle = Host::AssetBundle::LoadFromFile(file);
        benchmark::DoNotOptimize(bundle->LoadAsset("item25"));
        bundle->Unload(true);
    }
}
BENCHMARK(BM_BundleOpenAndReadOne)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor of the large bundle's open: libzip reading its central directory.
void BM_BareLibzipOpen(benchmark::State& state) {
    const Packed& p = Bundle();
    for (auto _ : state) {
        int code = 0;
        zip_t* za = zip_open(p.bundle.c_str(), ZIP_RDONLY, &code);
        benchmark::DoNotOptimize(za);
        zip_discard(za);
    }
}
BENCHMARK(BM_BareLibzipOpen)->Unit(benchmark::kMicrosecond);

// The peer of the large bundle's open and read of one asset: libzip opening it and reading the
// same entry by name.
void BM_BareLibzipOpenAndReadOne(benchmark::State& state) {
    const Packed& p = Bundle();
    const std::string& entry = p.entries[25];
    for (auto _ : state) {
        int code = 0;
        zip_t* za = zip_open(p.bundle.c_str(), ZIP_RDONLY, &code);
        zip_stat_t st;
        zip_stat(za, entry.c_str(), 0, &st);
        std::string bytes(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* f = zip_fopen(za, entry.c_str(), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        zip_discard(za);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_BareLibzipOpenAndReadOne)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
