// The resource files: reading a large bundle manifest (archive, string table, records, the merged
// index) beside parsing the same records as JSON; the merged index's lookups; the CRC-32 of a
// downloaded file beside zlib's.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/Crc32.h"

namespace {

using namespace Qor::ResourceManagement;

constexpr int kBundles = 5000;
// With kBundles this gives 100000 / 5000 = 20 paths for each bundle.
constexpr int kPaths = 100000;

// Four 8-digit hex groups fill 32 characters, and text has one more for the terminator. The same i
// gives the same text, so archive and JSON carry equal hashes: Hash(0) is
// 00000000000000075bd1e9950000000b.
std::string Hash(int i) {
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", i * 2654435761u, i * 40503u + 7, i ^ 0x5bd1e995, i + 11);
    return text;
}

// Built on the first call and kept for the whole program. The archive and the JSON are both made
// from it, so the two read benchmarks work on the same bundle records.
const BundleDatas& Records() {
    static const BundleDatas datas = [] {
        BundleDatas d;
        for (int b = 0; b < kBundles; ++b) {
            auto data = std::make_shared<BundleData>();
            data->bundleName = "assets.art.folder" + std::to_string(b) + ".ab";
            data->bundleHash = Hash(b);
            data->bundleCrc = static_cast<std::uint32_t>(b * 7919);
            data->bundleInPack = b % 3 == 0;
            data->groups = b % 5 == 0 ? "hotfix;level1" : "";
            // Each bundle but the first depends on the one at half its number, 5 on 2 and 2 on 1,
            // so the dependencies form a tree with no cycle.
            if (b > 0) data->bundleDependencies.push_back("assets.art.folder" + std::to_string(b / 2) + ".ab");
            data->bundleSize = 100000 + b;
            d.Datas.Add(data->bundleName, data);
        }
        // The remainder ties folder and bundle together: p = 5042 gives asset_5042 in Folder42,
        // held by assets.art.folder42.ab. BM_GetAssetPathExact relies on that path.
        for (int p = 0; p < kPaths; ++p)
            d.Names.Add("Assets/Art/Folder" + std::to_string(p % kBundles) + "/asset_" + std::to_string(p) + ".prefab",
                        BundleName{"assets.art.folder" + std::to_string(p % kBundles) + ".ab"});
        // The only address in the records; BM_GetAssetPathAddress looks it up. Json() leaves it
        // out.
        d.AddAddress("", "hero", "Assets/Art/Folder1/asset_1.prefab");
        return d;
    }();
    return datas;
}

const std::vector<std::uint8_t>& Archive() {
    static const auto bytes = BundleDatas::Encode(Records());
    return bytes;
}

const std::string& Json() {
    static const std::string text = [] {
        nlohmann::json j;
        // Indexing the null j makes it an object, and the assignment yields the stored element, so
        // datas refers into j and the pushes below land there.
        auto& datas = j["datas"] = nlohmann::json::array();
        for (const auto& [name, d] : Records().Datas)
            datas.push_back({{"bundleName", name},
                             {"bundleHash", d->bundleHash},
                             {"bundleCrc", d->bundleCrc},
                             {"bundleInPack", d->bundleInPack},
                             {"isStreamedAssets", d->isStreamedAssets},
                             {"groups", d->groups},
                             {"bundleDependencies", d->bundleDependencies},
                             {"bundleSize", d->bundleSize}});
        auto& names = j["names"] = nlohmann::json::object();
        for (const auto& [path, record] : Records().Names) names[path] = record.bundleName;
        return j.dump();
    }();
    return text;
}

// Heap bytes in use now.
long long HeapInUse() {
    // Signed, because callers subtract two readings and the difference may fall below zero.
    return static_cast<long long>(mallinfo2().uordblks);
}

void BM_ManifestRead(benchmark::State& state) {
    // Fetched before the loop, so that building and encoding the records is neither timed nor
    // counted as retained.
    const auto& archive = Archive();
    long long retained = 0;
    for (auto _ : state) {
        const long long before = HeapInUse();
        BundleManifest manifest;
        const bool ok = manifest.ReadFromData(BundleDatas::Deserialize(archive));
        // Read while manifest is still alive, so the difference covers what it keeps. Each pass
        // overwrites the last, and the counter shows the final pass, not an average.
        retained = HeapInUse() - before;
        benchmark::DoNotOptimize(ok);
    }
    state.counters["retained_MB"] = static_cast<double>(retained) / (1 << 20);
    state.counters["archive_MB"] = static_cast<double>(archive.size()) / (1 << 20);
}
BENCHMARK(BM_ManifestRead)->Unit(benchmark::kMillisecond);

void BM_ManifestJsonParse(benchmark::State& state) {
    const auto& text = Json();
    long long retained = 0;
    for (auto _ : state) {
        const long long before = HeapInUse();
        auto j = nlohmann::json::parse(text);
        // Taken before j goes out of scope, as in BM_ManifestRead, so the two retained_MB figures
        // can be compared.
        retained = HeapInUse() - before;
        benchmark::DoNotOptimize(j);
    }
    state.counters["retained_MB"] = static_cast<double>(retained) / (1 << 20);
    state.counters["json_MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ManifestJsonParse)->Unit(benchmark::kMillisecond);

// One manifest shared by both lookup benchmarks, read from the archive on first use and outside
// their measured calls.
BundleManifest& Merged() {
    static BundleManifest manifest = [] {
        BundleManifest m;
        m.ReadFromData(BundleDatas::Deserialize(Archive()));
        return m;
    }();
    return manifest;
}

void BM_GetAssetPathExact(benchmark::State& state) {
    BundleManifest& m = Merged();
    // Made once outside the measured call, so the key's own allocation is not counted.
    const std::string path = "Assets/Art/Folder42/asset_5042.prefab";
    Measure(state, [&](int) { benchmark::DoNotOptimize(m.GetAssetPath(path)); });
}
BENCHMARK(BM_GetAssetPathExact);

void BM_GetAssetPathAddress(benchmark::State& state) {
    BundleManifest& m = Merged();
    Measure(state, [&](int) { benchmark::DoNotOptimize(m.GetAssetPath("hero")); });
}
BENCHMARK(BM_GetAssetPathAddress);

const std::vector<std::uint8_t>& File() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(64u << 20);
        // The fixed seed gives the same 64 MiB in every run, and both checksum benchmarks read
        // this one buffer.
        std::mt19937 random(1);
        for (auto& x : b) x = static_cast<std::uint8_t>(random());
        return b;
    }();
    return bytes;
}

void BM_Crc32(benchmark::State& state) {
    const auto& bytes = File();
    for (auto _ : state) benchmark::DoNotOptimize(Crc32::Compute(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

void BM_Crc32Zlib(benchmark::State& state) {
    const auto& bytes = File();
    // zlib starts a new checksum from 0. The length, 67108864, fits its 32-bit uInt, so one call
    // covers the whole buffer.
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc32Zlib)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
