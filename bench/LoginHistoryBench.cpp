// The login history on 10, 100 and 1,000 entries: recording a login (load, rewrite one entry, seal
// its token, save through a temporary file) and reading the newest entry (load, decode and unseal
// every entry, sort), beside a bare pugixml load and atomic save of the same document, in one run.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "bench/BenchHost.h"
#include "host/storage/AtomicFile.h"
#include "services/Runtime/Auth/Sqlite/SdkUserTable.h"

namespace {

Vyn::SDKAuthChannelUserInfo Entry(int i) {
    Vyn::SDKAuthChannelUserInfo info;
    info.LoginType = 1 + i % 20;
    info.LoginTimeStamp = 1'700'000'000 + i;
    info.UserId = "user-" + std::to_string(i);
    info.Token = "token-" + std::to_string(i) + "-0123456789abcdef0123456789abcdef";
    info.Email = "user" + std::to_string(i) + "@example.com";
    info.UserName = "User " + std::to_string(i);
    info.JsonString = R"({"name":"User","locale":"en"})";
    return info;
}

// The table of the benchmark's host filled with `entries` logins, in a file of its own.
Vyn::SdkUserTable& Filled(int entries) {
    Bench::TheHost("login-history-bench");
    static std::map<int, std::unique_ptr<Vyn::SdkUserTable>> tables;
    auto& table = tables[entries];
    if (!table) {
        table = std::make_unique<Vyn::SdkUserTable>(Bench::TempFolder("login-history-bench") + "/history-" +
                                                    std::to_string(entries) + ".xml");
        for (int i = 0; i < entries; ++i) {
            const auto info = Entry(i);
            table->UpdateInfo(&info);
        }
    }
    return *table;
}

void BM_UpdateInfo(benchmark::State& state) {
    auto& table = Filled(static_cast<int>(state.range(0)));
    auto info = Entry(static_cast<int>(state.range(0)) / 2);
    for (auto _ : state) {
        ++info.LoginTimeStamp;
        table.UpdateInfo(&info);
    }
}
BENCHMARK(BM_UpdateInfo)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GetLastInfo(benchmark::State& state) {
    auto& table = Filled(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(table.GetLastInfo());
}
BENCHMARK(BM_GetLastInfo)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same document loaded with pugixml and saved whole through a temporary file.
void BM_BareLoadAndAtomicSave(benchmark::State& state) {
    auto& table = Filled(static_cast<int>(state.range(0)));
    const std::string copy = table.Path() + ".bare";
    for (auto _ : state) {
        const auto text = Host::ReadWholeFile(table.Path());
        pugi::xml_document document;
        document.load_buffer(text->data(), text->size());
        std::ostringstream out;
        document.save(out, "  ");
        Host::WriteFileAtomically(copy, out.str());
    }
}
BENCHMARK(BM_BareLoadAndAtomicSave)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
