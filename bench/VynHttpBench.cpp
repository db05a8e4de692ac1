// Packing a 10 MB binary field into the request JSON of the Android network road (multipart body,
// Base64 into the JSON, the JSON text), beside a plain Base64 encode of the same bytes. Reports
// the time and the peak of live heap bytes one pass adds ("peak_MB").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "host/base/Base64.h"
#include "services/Runtime/Network/Http/VynHttpManager.h"
#include "services/Runtime/Network/Http/VynHttpRequest.h"

namespace {

// Live and peak heap bytes: every block carries its size in front of it.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void* Allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const long long live = g_live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return block + kHeader;
}

void Free(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    g_live.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(block)));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}

namespace {

using namespace Vyn::Network::Http;

constexpr std::size_t kFieldBytes = 10u << 20;

const Host::Bytes& Field() {
    static const Host::Bytes bytes = [] {
        Host::Bytes b(kFieldBytes);
        std::uint32_t x = 2463534242u;
        for (auto& byte : b) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            byte = static_cast<std::uint8_t>(x);
        }
        return b;
    }();
    return bytes;
}

// Runs `pass` per iteration with `prepare`'s result (made outside the timing) and reports the
// largest number of heap bytes a pass held beyond what was live before it.
template <typename Prepare, typename Pass>
void MeasurePeak(benchmark::State& state, Prepare prepare, Pass pass) {
    long long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto input = prepare();
        const long long base = g_live.load();
        g_peak.store(base);
        state.ResumeTiming();
        pass(input);
        state.PauseTiming();
        peak = std::max(peak, g_peak.load() - base);
        input = {};
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFieldBytes));
}

void BM_PackBinaryFieldIntoRequestJson(benchmark::State& state) {
    MeasurePeak(
        state, [] { return Host::Bytes(Field()); },
        [](Host::Bytes& bytes) {
            auto request = std::make_shared<VynHttpRequest>(Vyn::SDKCore::Method::Post);
            request->AddBinaryData("file", std::move(bytes), std::string("photo.jpg"), std::string("image/jpeg"));
            ObjectMap headers;
            nlohmann::ordered_json json;
            json["url"] = "https://files.example/upload";
            json["method"] = "Post";
            VynHttpManager::CreateParamsData("https://files.example/upload", Vyn::SDKCore::Method::Post, headers,
                                             Host::Any(request), json);
            json["headers"] = nlohmann::ordered_json::object();
            std::string text = json.dump();
            benchmark::DoNotOptimize(text.data());
        });
}
BENCHMARK(BM_PackBinaryFieldIntoRequestJson)->Unit(benchmark::kMillisecond);

void BM_PlainBase64Encode(benchmark::State& state) {
    MeasurePeak(
        state, [] { return Host::Bytes(Field()); },
        [](Host::Bytes& bytes) {
            std::string text = Host::Base64::Encode(bytes);
            benchmark::DoNotOptimize(text.data());
        });
}
BENCHMARK(BM_PlainBase64Encode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
