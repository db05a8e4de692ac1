// The text assets extracted from bundles, under kill -9: the extracted files and the record of the
// bundles' hashes. State n is the extraction of bundles whose manifest hash is n's, packed with
// content variant n % 4, so each extracted file tells which state wrote it. Each child runs a host
// of its own on the variant's packaged folder; after each kill the parent reads the files, then
// starts as the app starts on the recorded state's bundles and extracts what is due.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/bundlepack/BundlePacker.h"
#include "host/base/Hash128.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/KillHarness.h"
#include "host/testing/TempFolder.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Streaming/BundleTextAssetExtractor.h"
#include "resources/tests/KillTestFiles.h"

namespace {

using namespace Qor::ResourceManagement;
using Extractor = BundleTextAssetExtractor;
namespace fs = std::filesystem;
using Testing::CheckNoTemporaries;
using Testing::HashOf;

constexpr std::uint64_t kVariants = 4;

struct TextAsset {
    std::string path;
    std::string bundle;
    std::string extracted;  // the file's name in the extract folder
};
const std::vector<TextAsset> kAssets{{"Config/Items.bytes", "config.ab", "config.items.bytes"},
                                     {"Loc/en.txt", "localization.ab", "loc.en.txt"},
                                     {"Loc/fr.txt", "localization.ab", "loc.fr.txt"}};

// What variant v of an asset holds: its variant, then bytes that depend on both, long enough for
// kills to land inside a write.
std::string Text(std::uint64_t v, const std::string& asset) {
    std::string bytes = "variant " + std::to_string(v) + "\n";
    bytes.resize((160u << 10) + v * (16u << 10));
    std::uint32_t x = static_cast<std::uint32_t>(v + 1) * 2654435761u + static_cast<std::uint32_t>(asset.size());
    for (std::size_t i = 16; i < bytes.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>('a' + (x >> 24) % 26);
    }
    return bytes;
}

std::string Packaged(const std::string& dir, std::uint64_t k) {
    return dir + "/content-" + std::to_string(k % kVariants);
}

// Every variant's source files packed into the bundles of its packaged folder.
void PackVariants(const std::string& dir) {
    const std::string layout = dir + "/layout.txt";
    std::ofstream(layout, std::ios::binary) << "main Main\nbundle config.ab\nConfig\nbundle localization.ab\nLoc\n";
    for (std::uint64_t v = 0; v < kVariants; ++v) {
        const std::string source = dir + "/source-" + std::to_string(v);
        for (const auto& asset : kAssets)
            ASSERT_TRUE(Host::WriteFileAtomically(source + "/" + asset.path, Text(v, asset.path)));
        std::string error;
        ASSERT_TRUE(Brask::BundlePack::Pack(source, layout, Packaged(dir, v) + "/AssetBundles", error)) << error;
    }
}

// The manifest of state k: each bundle in the package, at k's hash.
void UseState(std::uint64_t k) {
    auto datas = std::make_unique<BundleDatas>();
    for (const char* name : {"config.ab", "localization.ab"}) {
        auto data = std::make_shared<BundleData>();
        data->bundleName = name;
        data->bundleHash = HashOf(k);
        data->bundleInPack = true;
        datas->Datas.Add(name, data);
    }
    for (const auto& asset : kAssets) datas->Names.Add(asset.path, BundleName{asset.bundle});
    auto manifest = std::make_shared<BundleManifest>();
    if (!manifest->ReadFromData(std::move(datas))) throw std::runtime_error("the manifest does not read");
    BundleManager::SetManifest(manifest);
}

Host::EngineOptions Options(const std::string& dir, std::uint64_t k) {
    Host::EngineOptions o;
    o.persistentFolder = dir + "/persistent";
    o.cacheFolder = dir + "/cache";
    o.packagedFolder = Packaged(dir, k);
    o.virtualClock = true;
    return o;
}

// Extracts what state k's bundles make due, on a host of its own that is gone at the end.
void Extract(const std::string& dir, std::uint64_t k) {
    Host::Engine engine(Options(dir, k));
    UseState(k);
    auto extract = Extractor::ExtractAsync();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!extract.IsCompleted() && std::chrono::steady_clock::now() < bound) engine.Step();
    const bool done = extract.IsCompleted();
    AssetManager::UnloadAll();
    BundleManager::UnloadAllBundles(true);
    if (!done) throw std::runtime_error("the extraction of state " + std::to_string(k) + " hung");
}

// The state whose hashes the record holds (none without a record); throws for a record that does
// not read whole or mixes states.
std::optional<std::uint64_t> RecordedState(const std::string& dir) {
    const std::string file = dir + "/persistent/extract/BundleHashes";
    if (!fs::exists(file)) return std::nullopt;
    const auto bytes = Host::ReadWholeFile(file);
    std::string error;
    const auto hashes = Extractor::DecodeBundleHashes(bytes ? *bytes : "", error);
    if (!bytes || !error.empty()) throw std::runtime_error("the hash record does not read whole: " + error);
    std::vector<std::string> packed;
    for (const auto& entry : hashes.hashes)
        if (entry.name == "config.ab" || entry.name == "localization.ab") packed.push_back(entry.hash);
    if (packed.size() != 2 || packed[0] != packed[1] || !Host::Hash128::IsHashText(packed[0]))
        throw std::runtime_error("the hash record does not hold one state of both bundles");
    return std::stoull(packed[0].substr(16), nullptr, 16);
}

// Each extracted file there is holds one whole variant (of the record's state k or of a later one
// begun since, whose extraction was killed); with `all`, every asset has its file.
void CheckExtracted(const std::string& dir, bool all) {
    for (const auto& asset : kAssets) {
        const std::string file = dir + "/persistent/extract/" + asset.extracted;
        if (!fs::exists(file)) {
            if (all) throw std::runtime_error(asset.path + " was not extracted again");
            continue;
        }
        const auto bytes = Host::ReadWholeFile(file);
        if (!bytes || !bytes->starts_with("variant ") ||
            *bytes != Text(std::stoull(bytes->substr(8)) % kVariants, asset.path))
            throw std::runtime_error(file + " is not one whole extraction");
    }
}

Host::Testing::KillTarget ExtractTarget(const std::string& dir) {
    return {
        "extracted text assets",
        [dir](std::uint64_t n) {
            Host::Log::SetConsoleEnabled(false);
            Extract(dir, n);
        },
        [dir]() -> std::optional<std::uint64_t> {
            const std::string folder = dir + "/persistent/extract";
            const auto recorded = RecordedState(dir);
            std::error_code ec;
            // Without a record, what is there was written by the first extraction.
            const bool any = fs::exists(folder, ec) && !fs::is_empty(folder, ec);
            if (!recorded && !any) return std::nullopt;
            CheckExtracted(dir, false);
            // The start, on the recorded state's bundles (the first state's without a record):
            // it removes what interrupted writes left and extracts what is due.
            Extract(dir, recorded.value_or(1));
            CheckNoTemporaries(folder);
            CheckExtracted(dir, true);
            if (RecordedState(dir) != recorded.value_or(1)) throw std::runtime_error("the start did not record");
            return recorded;
        },
        dir + "/persistent/extract/BundleHashes",
    };
}

TEST(TextAssetExtractKillTest, TheExtractedTextAssetsKilledMidWriteHoldOneWholeEarlierState) {
    Host::Testing::TempFolder folder{"extract-kill"};
    const std::string& dir = folder.path();
    Host::Log::SetConsoleEnabled(false);
    PackVariants(dir);
    const auto report = Host::Testing::RunKills(
        {ExtractTarget(dir)},
        {.kills = 200, .minLife = std::chrono::milliseconds(2), .maxLife = std::chrono::milliseconds(60)});
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 200);
    ASSERT_EQ(report.midSaveOf.size(), 1u);
    EXPECT_GT(report.midSaveOf[0], 0);
    EXPECT_GT(report.lastRead[0], 20u);
}

}  // namespace
