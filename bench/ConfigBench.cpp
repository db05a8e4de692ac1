// Configuration and localization tables through the resource facade, over packed bundles:
// - opening a 100,000-row table (header, strings and index only);
// - 1,000,000 random lookups of its decoded rows, beside std::unordered_map::find over the same rows;
// - 1,000,000 texts of a 50,000-key localization table, first reads and cached ones, beside an
//   std::unordered_map<std::string, std::string>;
// - the cached countdown text, whose hit allocates nothing ("allocs").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "AllocationCounter.h"
#include "BenchTables.h"
#include "core/Runtime/Config/CfgBase.h"
#include "core/Runtime/Localization/BinaryLocalizationTable.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/Localization/SCommon.h"
#include "core/tests/support/TableWriters.h"

namespace {

using namespace Qor::Cfg;
using Qor::Localization::LocalizationMgr;

constexpr int kRows = 100000;
constexpr int kKeys = 50000;
// On average this reads each of the 100,000 rows 10 times and each of the 50,000 texts 20 times
// per pass.
constexpr int kLookups = 1000000;
constexpr const char* kTable = "Tables/Cfg/item.bytes";
constexpr const char* kTexts = "Tables/i18n/";

class Item : public CfgBase<Item, std::int32_t> {
public:
    std::int32_t id = 0;
    CfgString name;
    float rate = 0;
    // The reads must keep the order in which Publish appends the fields: id, name, rate. The
    // reader moves on through the row, so a swapped or missing read would give the later fields
    // the wrong bytes.
    std::int32_t DoRead(CfgReader& reader) override {
        id = reader.DoReadInt();
        name = reader.DoReadString();
        rate = reader.DoReadFloat();
        return id;
    }
    std::int32_t GetId() const override { return id; }
    // Ties the type to the same path under which Publish packs the table. The two share kTable, so
    // they can't drift apart.
    static void RegisterCfg() {
        SetFileAssetPath(kTable);
        UseInt32RowFunctions();
    }
};

// Ids begin below zero and leave gaps: 0 gives -100000, 1 gives -99997 and 99999 gives 199997. An
// id therefore can't serve directly as a row index, and a lookup has to search for it.
std::int32_t IdAt(int i) { return i * 3 - kRows; }
std::string KeyAt(int i) { return "LC_KEY_" + std::to_string(i); }

// Packs both tables into the bundle "tables" of the host's packaged folder, once.
void Publish() {
    // The work runs once per process, however many benchmarks call Publish. A false result is
    // remembered too, so every later call throws as well instead of measuring missing tables.
    static const bool published = [] {
        Qor::Testing::CfgFileWriter table;
        for (int i = 0; i < kRows; ++i) {
            std::vector<std::uint8_t>& row = table.Row(IdAt(i));
            Qor::Testing::CfgBytes::Int(row, IdAt(i));
            // A string field is stored as the integer that table.String returns, though DoRead
            // fetches it with DoReadString. Only 100 different names occur: rows 0 and 100 both
            // hold "item name 0".
            Qor::Testing::CfgBytes::Int(row, table.String("item name " + std::to_string(i % 100)));
            // Quarters of numbers this small are exact in a float: row 99999 holds 24999.75.
            Qor::Testing::CfgBytes::Float(row, static_cast<float>(i) / 4);
        }
        Qor::Testing::LocalizationFileWriter texts;
        for (int i = 0; i < kKeys; ++i) texts.Add(KeyAt(i), "A localized text of the menus, number " + std::to_string(i));
        // The writer is given the hash function of BinaryLocalizationTable itself, so the hashes
        // in the file agree with the ones that class calculates for a key.
        if (!Bench::PublishTables(
                "config-bench",
                {{kTable, table.Bytes()},
                 {std::string(kTexts) + "en.bytes", texts.Bytes(&Qor::Localization::BinaryLocalizationTable::CalculateHash)}}))
            return false;
        // Comes after the packing, since the "en" texts under this folder don't exist before it.
        LocalizationMgr::Init(kTexts, "en");
        // Asking for the count opens the table, so this also checks that it can be read and that
        // no row was lost.
        return Item::Count() == kRows;
    }();
    if (!published) throw std::runtime_error("the tables could not be packed and opened");
}

// The fixed seed gives BM_CfgLookupDecoded1M and BM_UnorderedMapFind1M the same ids in the same
// order. Each id comes from IdAt, so it exists in the table; the map benchmark relies on this when
// it dereferences find without a check.
std::vector<std::int32_t> RandomIds() {
    std::mt19937 random(7);
    std::vector<std::int32_t> ids(kLookups);
    for (std::int32_t& id : ids) id = IdAt(static_cast<int>(random() % kRows));
    return ids;
}

// The keys are made up front so that building strings isn't timed. The fixed seed gives the three
// text benchmarks one sequence, and each key exists.
std::vector<std::string> RandomKeys() {
    std::mt19937 random(11);
    std::vector<std::string> keys(kLookups);
    for (std::string& key : keys) key = KeyAt(static_cast<int>(random() % kKeys));
    return keys;
}

void BM_CfgOpen100k(benchmark::State& state) {
    Publish();
    for (auto _ : state) {
        // Without this only the first pass would open the table, and the rest would time a plain
        // count. The clearing itself is part of the measured time.
        Item::Clear();
        benchmark::DoNotOptimize(Item::Count());
    }
}
BENCHMARK(BM_CfgOpen100k)->Unit(benchmark::kMillisecond);

void BM_CfgLookupDecoded1M(benchmark::State& state) {
    Publish();
    Item::Clear();
    // Loads the rows before the timed loop, so that the lookups meet decoded rows, and holds the
    // table for the whole run.
    const auto table = Item::DoLoad();
    const std::vector<std::int32_t> ids = RandomIds();
    for (auto _ : state)
        for (const std::int32_t id : ids) benchmark::DoNotOptimize(Item::I(id).get());
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_CfgLookupDecoded1M)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFind1M(benchmark::State& state) {
    Publish();
    std::unordered_map<std::int32_t, std::shared_ptr<Item>> rows;
    for (const auto& [id, row] : Item::DoLoad()->Entries()) rows.emplace(id, row);
    const std::vector<std::int32_t> ids = RandomIds();
    for (auto _ : state)
        for (const std::int32_t id : ids) benchmark::DoNotOptimize(rows.find(id)->second.get());
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_UnorderedMapFind1M)->Unit(benchmark::kMillisecond);

// Each pass starts from a freshly loaded table: every key's first read seeks and decodes.
void BM_LocalizationGetFirst1M(benchmark::State& state) {
    Publish();
    const std::vector<std::string> keys = RandomKeys();
    for (auto _ : state) {
        state.PauseTiming();
        // Dropped while the clock is stopped. At most 50,000 of the million reads that follow can
        // be a key's first, so the result mixes first reads with repeated ones.
        LocalizationMgr::ReleaseLanguage("en");
        state.ResumeTiming();
        for (const std::string& key : keys) benchmark::DoNotOptimize(LocalizationMgr::Get(key).size());
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LocalizationGetFirst1M)->Unit(benchmark::kMillisecond);

void BM_LocalizationGetCached1M(benchmark::State& state) {
    Publish();
    const std::vector<std::string> keys = RandomKeys();
    // Reads every key of the timed loop once beforehand, so no first read is left in it.
    for (const std::string& key : keys) LocalizationMgr::Get(key);
    for (auto _ : state)
        for (const std::string& key : keys) benchmark::DoNotOptimize(LocalizationMgr::Get(key).size());
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LocalizationGetCached1M)->Unit(benchmark::kMillisecond);

void BM_StringMapGet1M(benchmark::State& state) {
    std::unordered_map<std::string, std::string> texts;
    // The same wording as in Publish, so both sides hand out texts of equal length.
    for (int i = 0; i < kKeys; ++i) texts.emplace(KeyAt(i), "A localized text of the menus, number " + std::to_string(i));
    const std::vector<std::string> keys = RandomKeys();
    // Copied out, as Get gives a text of its own.
    for (auto _ : state)
        for (const std::string& key : keys) benchmark::DoNotOptimize(std::string(texts.find(key)->second).size());
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_StringMapGet1M)->Unit(benchmark::kMillisecond);

void BM_FormatTimeStringHit(benchmark::State& state) {
    Publish();
    // The arguments are the same in each pass, so only the first can have to build the text; later
    // ones find it cached.
    Measure(state, [](int) { benchmark::DoNotOptimize(Qor::SCommon::FormatTimeString(std::int64_t{3725}, true, 20.0f).data()); });
}
BENCHMARK(BM_FormatTimeStringHit);

}  // namespace

BENCHMARK_MAIN();
