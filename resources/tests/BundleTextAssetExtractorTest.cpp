/*
 * Runs the text asset extractor on bundles packed for each test and checks which files it writes,
 * what hashes it stores and how it shares out its time. The fixture writes content, packs it and
 * publishes a manifest; an extraction then compares the manifest's hashes with the stored ones and
 * rewrites the bundles that differ or lack a file. What was written is read from the log, and
 * reading it clears the log, so the order of checks within a test matters. Switches and the
 * stopwatch are static and are reset in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/Runtime/Debug/D.h"
#include "host/loop/Time.h"
#include "host/storage/AtomicFile.h"
#include "resources/Runtime/Streaming/BundleTextAssetExtractor.h"
#include "resources/tests/HandleFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Extractor = BundleTextAssetExtractor;
namespace fs = std::filesystem;

constexpr const char* kConfig = "0123456789abcdef0123456789abcdef";
constexpr const char* kLoc = "11111111111111111111111111111111";
constexpr const char* kAudio = "22222222222222222222222222222222";
// Stored for a listed bundle that the manifest does not know.
const std::string kZero(32, '0');

// Three of the five listed bundles are packed ("config.ab" with one asset that is not "bytes");
// the two others are unknown to the manifest.
class BundleTextAssetExtractorTest : public Testing::HandleFixture {
protected:
    void SetUp() override {
        HandleFixture::SetUp();
        // Static state, switched off again in TearDown.
        Qor::D::SetEnable(true);
        WriteContent("Config/Items.bytes", "items");
        WriteContent("Config/readme.txt", "not extracted");
        WriteContent("Loc/en.txt", "hello");
        WriteContent("Loc/fr.txt", "bonjour");
        WriteContent("Audio/Events.bytes", "events");
        // Each bundle line is followed by the folder it packs, so the content has to be written
        // before this call.
        PackBundles(
            "bundle config.ab\nConfig\nbundle localization.ab\nLoc\nbundle audio.soundbankevents.bytes.ab\nAudio\n");
        Manifest(kConfig);
    }
    void TearDown() override {
        Extractor::SetStopwatchForTesting(nullptr);
        Extractor::SetEnable(false);
        Qor::D::SetEnable(false);
        HandleFixture::TearDown();
    }
    // Only the hash of config.ab varies between calls, so a second call looks to the extractor
    // like an update of that one bundle.
    void Manifest(const std::string& configHash) {
        UseManifest({{"config.ab", configHash}, {"localization.ab", kLoc}, {"audio.soundbankevents.bytes.ab", kAudio}},
                    {{"Config/Items.bytes", "config.ab"},
                     {"Config/readme.txt", "config.ab"},
                     {"Loc/en.txt", "localization.ab"},
                     {"Loc/fr.txt", "localization.ab"},
                     {"Audio/Events.bytes", "audio.soundbankevents.bytes.ab"}});
    }
    // Runs an extraction; the progress values it reported.
    std::vector<float> Extract() {
        std::vector<float> progress;
        Run(Extractor::ExtractAsync([&](float p) { progress.push_back(p); }));
        return progress;
    }
    // Keeps the file name after the 12 characters of the marker. Clearing the log at the end
    // limits the next call to what was written since, so any other log check must come before this
    // one.
    std::set<std::string> Written() {
        std::set<std::string> names;
        for (const auto& line : logs().Lines())
            if (const auto at = line.message.find("Write file: "); at != std::string::npos)
                names.insert(fs::path(line.message.substr(at + 12)).filename().string());
        logs().Clear();
        return names;
    }
    // The error text stays empty on a clean read. A missing file is decoded as no bytes, after a
    // recorded failure.
    Extractor::BundleHashes Stored() {
        std::string error;
        const auto bytes = Host::ReadWholeFile(Extractor::BundleHashesFile());
        EXPECT_TRUE(bytes);
        auto hashes = Extractor::DecodeBundleHashes(bytes ? *bytes : "", error);
        EXPECT_EQ(error, "");
        return hashes;
    }
    // The target folder is flat: Loc/fr.txt is stored as loc.fr.txt, in lower case and with the
    // slash turned into a dot.
    std::string File(const std::string& name) { return Extractor::TargetDirectory() + "/" + name; }
};

TEST_F(BundleTextAssetExtractorTest, ExtractsWhatChangedOrIsMissingAndRemembersTheHashes) {
    const auto first = Extract();
    EXPECT_EQ(Written(),
              (std::set<std::string>{"config.items.bytes", "loc.en.txt", "loc.fr.txt", "audio.events.bytes"}));
    EXPECT_EQ(Host::ReadWholeFile(File("loc.fr.txt")).value_or(""), "bonjour");
    ASSERT_FALSE(first.empty());
    // Loading fills the lower half of the progress, so the first report lies above 0 and at most
    // at 0.5. Reports may repeat but not fall, and the last is 1.
    EXPECT_GT(first.front(), 0.0f);
    EXPECT_LE(first.front(), 0.5f);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_FLOAT_EQ(first.back(), 1.0f);
    const auto stored = Stored();
    // All five listed bundles are stored, in the extractor's order, though the manifest knows
    // three.
    ASSERT_EQ(stored.hashes.size(), 5u);
    EXPECT_EQ(stored.hashes[0].name, "config.ab");
    EXPECT_EQ(stored.hashes[0].hash, kConfig);
    EXPECT_EQ(stored.hashes[2].name, "audio.multilingualsoundbankdics.bytes.ab");
    EXPECT_EQ(stored.hashes[2].hash, kZero);

    // Nothing changed: nothing written, nothing reported.
    EXPECT_TRUE(Extract().empty());
    EXPECT_TRUE(Written().empty());

    struct Case {
        const char* what;
        std::function<void()> change;
        std::set<std::string> expected;
    };
    // The cases build on one another: each starts from the state the previous extraction left. A
    // bundle is written as a whole, so one deleted file brings back both localization files.
    const std::vector<Case> cases{
        {"a deleted file", [&] { fs::remove(File("loc.en.txt")); }, {"loc.en.txt", "loc.fr.txt"}},
        {"a changed hash", [&] { Manifest("33333333333333333333333333333333"); }, {"config.items.bytes"}},
        {"no hash file",
         [&] { fs::remove(Extractor::BundleHashesFile()); },
         {"config.items.bytes", "loc.en.txt", "loc.fr.txt", "audio.events.bytes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_FLOAT_EQ(Extract().back(), 1.0f);
        EXPECT_EQ(Written(), c.expected);
        EXPECT_EQ(Stored().hashes.size(), 5u);
    }

    // Writes killed before their rename left temporaries: the next extraction removes them.
    const std::vector<std::string> stale = {File("loc.en.txt.tmp4242-1"), Extractor::BundleHashesFile() + ".tmp4242-2"};
    for (const auto& path : stale) ASSERT_TRUE(Host::WriteFileAtomically(path, "cut"));
    // Nothing has changed, so no progress is reported, yet the leftovers still have to be cleared.
    EXPECT_TRUE(Extract().empty());
    for (const auto& path : stale) EXPECT_FALSE(fs::exists(path)) << path;

    // A hash file cut inside its third entry keeps the two before it; the rest are extracted again.
    const auto bytes = Host::ReadWholeFile(Extractor::BundleHashesFile()).value();
    // Four bytes come before the first entry. An entry takes its name, a 32-character hash and two
    // more bytes: 9 + 32 + 2 = 43 for config.ab and 15 + 32 + 2 = 49 for localization.ab. The cut
    // at 106 falls ten bytes into the third.
    ASSERT_TRUE(Host::WriteFileAtomically(Extractor::BundleHashesFile(), bytes.substr(0, 4 + 43 + 49 + 10)));
    Extract();
    // Checked before Written, which clears the log.
    EXPECT_TRUE(logs().Contains("Failed to read bundle hashes: "));
    EXPECT_EQ(Written(), (std::set<std::string>{"audio.events.bytes"}));
}

TEST_F(BundleTextAssetExtractorTest, LoadingYieldsTheFrameOnceTenMillisecondsHavePassed) {
    // With 6 ms a look, the first asset ends at 6 and the second at 12, past the limit of 10.
    std::int64_t clock = 0;
    // Every look at the stopwatch finds 6 ms more: the loop yields after every second asset.
    Extractor::SetStopwatchForTesting([&] { return clock += 6; });
    std::vector<int> frames;
    // The first four reports are the loading loop's, one per asset.
    auto task = Extractor::ExtractAsync([&](float) { frames.push_back(Host::Time::FrameCount()); });
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    task.Result();
    ASSERT_GE(frames.size(), 4u);
    // Assets one and two share a frame, the yield moves on to a later one, and assets three and
    // four share that.
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_LT(frames[1], frames[2]);
    EXPECT_EQ(frames[2], frames[3]);
}

TEST_F(BundleTextAssetExtractorTest, StreamsOpenTheExtractedFileOnlyWhenEnabled) {
    Extract();
    // The file is packed in config.ab but is not of the "bytes" kind that bundle extracts.
    EXPECT_FALSE(Extractor::IsExtracted("Config/readme.txt"));
    EXPECT_TRUE(Extractor::IsExtracted("Config/Items.bytes"));
    // Asked twice because a repeated question must give the same answer.
    EXPECT_TRUE(Extractor::IsExtracted("Config/Items.bytes"));
    Extractor::SetEnable(true);
    {
        // The asset path is given and the extracted copy is opened. The scope closes the stream
        // before the test goes on.
        const auto stream = Extractor::LoadTextStream("Loc/en.txt");
        std::string text;
        *stream >> text;
        EXPECT_EQ(text, "hello");
    }
    try {
        Extractor::LoadTextStream("Config/readme.txt");
        ADD_FAILURE() << "no error";
    } catch (const FileNotFoundError& e) {
        // The message names the asset path as the caller gave it, not the path in the target
        // folder.
        EXPECT_STREQ(e.what(), "Config/readme.txt not found in extracted files");
    }
    Extractor::SetEnable(false);
    // When disabled, the argument is taken as an ordinary file path and opened directly.
    const std::string plain = TempDir() + "/plain.txt";
    ASSERT_TRUE(Host::WriteFileAtomically(plain, "direct"));
    std::string text;
    *Extractor::LoadTextStream(plain) >> text;
    EXPECT_EQ(text, "direct");
    Extractor::ClearExtractedFiles();
    EXPECT_FALSE(fs::exists(Extractor::TargetDirectory()));
}

}  // namespace
