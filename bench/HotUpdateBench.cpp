// The self-update's checks of a 20 MB package archive and the storing of its package: the MD5 of
// the archive, finding and inflating the code entry under the cap, the Ed25519 signature and the
// two files written whole, flushed to the disk and renamed into place; the checks alone; beside a
// plain libzip extraction of the same entry to a file. Each reports its time and the most heap
// bytes an iteration holds.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "host/base/Base64.h"
#include "host/base/Digest.h"
#include "host/base/Ed25519.h"
#include "host/testing/services/ServiceSet.h"
#include "services/Runtime/Core/HotUpdatePackage.h"

namespace {

constexpr std::size_t kPackageBytes = std::size_t{20} << 20;

struct Fixture {
    std::string archive;
    std::string md5;
    std::string key;
    std::string folder;
};

// A package that compresses as code does (about half): runs of a few words among noisy bytes.
const Fixture& TheFixture() {
    static const Fixture fixture = [] {
        std::string package(kPackageBytes, '\0');
        std::uint64_t x = 0x9e3779b97f4a7c15ull;
        for (std::size_t i = 0; i < package.size(); ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            package[i] = (x & 3) == 0 ? static_cast<char>(x >> 24) : "\x48\x8b\x45\xf8\x00\x00\x89\xc7"[i & 7];
        }
        const auto keys = Host::Ed25519::NewKeyPair();
        const auto signature = Host::Ed25519::Sign(keys->privateKey, package);
        Fixture f;
        f.archive = Host::Testing::Services::ZipArchive(
            {{"Vyn.HotUpdate.dll.bytes", package},
             {"Vyn.HotUpdate.sig", std::string(signature->begin(), signature->end())}});
        f.md5 = Host::Digest::Md5Hex(f.archive);
        f.key = Host::Base64::Encode(keys->publicKey);
        f.folder = Bench::TempFolder("hotupdate-bench");
        return f;
    }();
    return fixture;
}

void BM_CheckAndStorePackage(benchmark::State& state) {
    const Fixture& f = TheFixture();
    MeasurePeak(state, [&](int) {
        auto checked = Vyn::HotUpdatePackage::Check(f.archive, f.md5, std::size_t{64} << 20, f.key);
        if (!checked.package || !checked.signatureError.empty()) throw std::runtime_error("the package was refused");
        Vyn::HotUpdatePackage::WriteFileAtomically(f.folder + "/Vyn.HotUpdate.dll.bytes", checked.package->code);
        Vyn::HotUpdatePackage::WriteFileAtomically(f.folder + "/Vyn.HotUpdate.sig", checked.package->signature);
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageBytes));
}
BENCHMARK(BM_CheckAndStorePackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same checks without storing: where the time of the checks goes.
void BM_CheckPackageOnly(benchmark::State& state) {
    const Fixture& f = TheFixture();
    MeasurePeak(state, [&](int) {
        auto checked = Vyn::HotUpdatePackage::Check(f.archive, f.md5, std::size_t{64} << 20, f.key);
        if (!checked.package || !checked.signatureError.empty()) throw std::runtime_error("the package was refused");
        benchmark::DoNotOptimize(checked.package->code.data());
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageBytes));
}
BENCHMARK(BM_CheckPackageOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The entry found by its name, inflated into memory and written to a file, nothing checked.
void BM_PlainLibzipExtraction(benchmark::State& state) {
    const Fixture& f = TheFixture();
    MeasurePeak(state, [&](int) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(f.archive.data(), f.archive.size(), 0, &error);
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_stat_t stat;
        zip_stat(archive, "Vyn.HotUpdate.dll.bytes", 0, &stat);
        std::string bytes(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* entry = zip_fopen(archive, "Vyn.HotUpdate.dll.bytes", 0);
        if (zip_fread(entry, bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size()))
            throw std::runtime_error("the entry did not inflate");
        zip_fclose(entry);
        zip_discard(archive);
        std::ofstream(f.folder + "/plain.bytes", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageBytes));
}
BENCHMARK(BM_PlainLibzipExtraction)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
