// Reading 1,000 avatar cache files of 40 KB each, one file per iteration in turn: through the
// avatar reader's one stream and scratch buffer (parsed into the record), beside a plain read of
// the same file into a new vector each time, in one run. Time and allocations per read.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchHost.h"
#include "services/Runtime/FileServer/AvatarIOManager.h"

namespace {

constexpr int kFiles = 1000;
constexpr std::size_t kImageBytes = 40 * 1024;

// The files, written once.
const std::vector<std::string>& Files() {
    static const std::vector<std::string> files = [] {
        Bench::TheHost("avatar-cache-bench");
        const std::string folder = Bench::TempFolder("avatar-cache-bench");
        std::vector<std::string> paths;
        Vyn::Avatar avatar;
        avatar.code = 200;
        avatar.url = "https://files.example/g1/c/permanent/avatar?vynTimestamp=1704067200";
        avatar.avatarId = "sys-3";
        avatar.avatarFrameId = "frame-4";
        avatar.CacheExpiryTimeSec = 1704070800;
        for (int i = 0; i < kFiles; ++i) {
            avatar.data = Host::Bytes(kImageBytes, static_cast<std::uint8_t>(i));
            paths.push_back(folder + "/c" + std::to_string(i));
            Vyn::AvatarIOManager::Instance().WriteAvatarToFile(&avatar, paths.back());
        }
        return paths;
    }();
    return files;
}

void BM_ReadThroughSharedBuffer(benchmark::State& state) {
    const auto& files = Files();
    auto& reader = Vyn::AvatarIOManager::Instance();
    Measure(state, [&](int i) { benchmark::DoNotOptimize(reader.ReadAvatarFromFile(files[i % kFiles])); });
}
BENCHMARK(BM_ReadThroughSharedBuffer)->Unit(benchmark::kMicrosecond);

void BM_PlainReadIntoNewVector(benchmark::State& state) {
    const auto& files = Files();
    Measure(state, [&](int i) {
        std::ifstream in(files[i % kFiles], std::ios::binary | std::ios::ate);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    });
}
BENCHMARK(BM_PlainReadIntoNewVector)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
