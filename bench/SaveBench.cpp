// The game's save file, "gameData.es3" of about 300 keys:
//   one int saved through the save facade (every resource change does this; atomic, synced),
//   beside a bare synced replace of the file's bytes
//   50 changed values saved inside one store batch (the savable components' pass each second),
//   beside the same 50 saved one by one
//   one savable component's pass over 1000 members with 50 of them changed (runs every second),
//   its changes written in one batch, beside the single save above
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchHost.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/SavableComponent.h"
#include "host/base/Log.h"
#include "host/object/World.h"
#include "host/storage/SaveStore.h"
#include "host/testing/ManyMembers.h"

namespace {

using Brask::ESDataSave;

// A save file of 300 keys of the game's kinds.
void Fill() {
    static bool filled = false;
    if (filled) return;
    Bench::TheHost("brask-save-bench");
    Host::SaveStore::Batch batch;
    auto& save = ESDataSave::Inst();
    for (int i = 0; i < 100; ++i) {
        save.Save("DeleteData_" + std::to_string(1000 + i), i);
        save.Save("levelUpTime_" + std::to_string(i), i * 0.5f);
        save.Save("Scene_GameObject_Tree" + std::to_string(i) + "_position",
                  Host::Vector3(static_cast<float>(i), 0.0f, static_cast<float>(i)));
    }
    batch.End();
    filled = true;
}

void BM_SaveOneIntInto300Keys(benchmark::State& state) {
    Fill();
    int value = 0;
    for (auto _ : state) ESDataSave::Inst().Save("WoodNum_i", ++value);
}
BENCHMARK(BM_SaveOneIntInto300Keys)->Unit(benchmark::kMicrosecond);

// The floor of a crash-safe replace, beside the save above: the same file's bytes written to a
// temporary file, synced, renamed over the file and the folder synced, with bare system calls.
void BM_BareSyncedReplaceOfTheFile(benchmark::State& state) {
    Fill();
    ESDataSave::Inst().Save("WoodNum_i", 1);
    const std::string path = Host::SaveStore::FullPath(ESDataSave::Setting().WithPath(ESDataSave::kFileName));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.empty()) return state.SkipWithError("no save file to replace");
    const std::string tmp = path + ".bench";
    const std::string folder = std::filesystem::path(path).parent_path().string();
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0)
            return state.SkipWithError("the bare replace failed");
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareSyncedReplaceOfTheFile)->Unit(benchmark::kMicrosecond);

void BM_Save50ChangedInOneBatch(benchmark::State& state) {
    Fill();
    int value = 0;
    for (auto _ : state) {
        Host::SaveStore::Batch batch;
        ++value;
        for (int i = 0; i < 50; ++i) ESDataSave::Inst().Save("DeleteData_" + std::to_string(1000 + i), value + i);
        batch.End();
    }
}
BENCHMARK(BM_Save50ChangedInOneBatch)->Unit(benchmark::kMicrosecond);

void BM_Save50ChangedOneByOne(benchmark::State& state) {
    Fill();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (int i = 0; i < 50; ++i) ESDataSave::Inst().Save("DeleteData_" + std::to_string(1000 + i), value + i);
    }
}
BENCHMARK(BM_Save50ChangedOneByOne)->Unit(benchmark::kMicrosecond);

// Twenty component types of fifty members each: one savable component lists them all.
constexpr int kUnitTypes = 20;
template <int K>
using Unit = Host::Testing::ManyMembers<K, int>;
constexpr int kUnitMembers = Unit<0>::kCount;

// The component over its twenty units, and the members that change.
struct Pass {
    SavableComponent* savable = nullptr;
    std::vector<int*> changing;  // the 50 members each iteration changes
};

template <int... K>
Pass MakePass(std::integer_sequence<int, K...>) {
    (Unit<K>::Register("Bench.Unit" + std::to_string(K)), ...);
    Pass pass;
    Host::World& world = Bench::TheHost("brask-save-bench").world();
    Host::World::Batch batch(world);
    Host::GameObject* go = world.CreateGameObject("Bench");
    pass.savable = go->AddComponent<SavableComponent>();
    std::vector<std::string> members;
    for (int i = 0; i < kUnitMembers; ++i) members.push_back("member" + std::to_string(i));
    // Five members of each of the first ten units change.
    auto add = [&](auto* unit, int k) {
        pass.savable->saveFields.push_back({unit, members});
        if (k < 10)
            for (int i = 0; i < 5; ++i) pass.changing.push_back(&unit->Member(i));
    };
    (add(go->AddComponent<Unit<K>>(), K), ...);
    return pass;
}

Pass& ThePass() {
    static Pass pass = [] {
        Fill();
        // Each pass logs its count; on the console that would be the terminal's cost, not the pass's.
        Host::Log::SetConsoleEnabled(false);
        // The first pass takes the baselines; members are stored once they change, so the file
        // holds the game's 300 keys and the 50 changing members.
        Pass p = MakePass(std::make_integer_sequence<int, kUnitTypes>{});
        p.savable->ForceSaveAsync().Forget();
        return p;
    }();
    return pass;
}

void BM_DetectionPass1000Members50Changed(benchmark::State& state) {
    Pass& pass = ThePass();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (int* m : pass.changing) *m = value;
        pass.savable->ForceSaveAsync().Forget();
    }
    if (pass.savable->DirtyFieldCount() != 0) state.SkipWithError("the pass left values unwritten");
}
BENCHMARK(BM_DetectionPass1000Members50Changed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
