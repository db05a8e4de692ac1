// The game's save file, "gameData.es3" of about 300 keys:
//   one int saved through the save facade (every resource change does this; atomic, synced)
//   50 changed values saved inside one store batch (the savable components' pass each second),
//   beside the same 50 saved one by one
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchHost.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "host/storage/SaveStore.h"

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

}  // namespace

BENCHMARK_MAIN();
