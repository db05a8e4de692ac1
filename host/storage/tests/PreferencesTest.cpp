/*
 * Runs the static Preferences calls against a real file in the fixture's temporary folder. Most
 * tests set values, restart the host and read them back, so that what they check has passed
 * through prefs.json. A restart saves on its way down, so a test that plants its own file contents
 * must shut the engine down first. The last test checks the folders these paths rest on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/Preferences.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;
namespace fs = std::filesystem;

class PreferencesTest : public Testing::HostFixture {
protected:
    std::string PrefsPath() const { return TempDir() + "/persistent/prefs.json"; }
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    Preferences::SetInt("GameQualityCacheVal", 0x20003);
    Preferences::SetFloat("volume", 0.25f);
    // The escaped bytes form one UTF-8 character outside ASCII, which must come back byte for
    // byte.
    Preferences::SetString("universal_udid_key", "\xE4\xBD\xA0-udid");
    Preferences::SetString("gone", "x");
    Preferences::DeleteKey("gone");
    EXPECT_TRUE(Preferences::Save());
    RestartHost();
    EXPECT_EQ(Preferences::GetInt("GameQualityCacheVal"), 0x20003);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("universal_udid_key"), "\xE4\xBD\xA0-udid");
    EXPECT_FALSE(Preferences::HasKey("gone"));
    // A value of another type reads as the default.
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
    EXPECT_EQ(Preferences::GetString("missing", "def"), "def");
}

TEST_F(PreferencesTest, ShutdownSavesAndDeleteAllEmpties) {
    Preferences::SetInt("EntranceType", 2);
    RestartHost();  // a clean quit saves
    EXPECT_EQ(Preferences::GetInt("EntranceType"), 2);
    Preferences::DeleteAll();
    // No Save call comes before this restart: the shutdown must write the emptied store, or the 2
    // saved earlier would come back from the file.
    RestartHost();
    EXPECT_FALSE(Preferences::HasKey("EntranceType"));
}

TEST_F(PreferencesTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    Preferences::SetInt("a", 1);
    Preferences::Save();
    // Shutting down comes before planting the broken text, because the save made on quitting could
    // otherwise overwrite it.
    engine().Shutdown();
    const std::string broken = "{\"version\":1,\"entries\":{\"a\":{\"type\":\"int\",\"val";
    ASSERT_TRUE(WriteFileAtomically(PrefsPath(), broken));
    RestartHost();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(logs().Contains(PrefsPath(), LogType::Warning));
    ASSERT_TRUE(fs::exists(PrefsPath() + ".corrupt"));
    EXPECT_EQ(*ReadWholeFile(PrefsPath() + ".corrupt"), broken);  // not overwritten
    // A fresh save must work after the failed load and leave the copy set aside untouched.
    Preferences::SetInt("b", 2);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(*ReadWholeFile(PrefsPath() + ".corrupt"), broken);
}

TEST_F(PreferencesTest, SafeFromSeveralThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Each thread writes its own key, so the final values do not depend on scheduling.
            // Saves at i = 0, 50, 100 and 150 overlap the other threads' writes; the last value,
            // 199, comes after them and relies on the save that follows the joins.
            for (int i = 0; i < 200; ++i) {
                Preferences::SetInt("k" + std::to_string(t), i);
                if (i % 50 == 0) Preferences::Save();
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(Preferences::Save());
    RestartHost();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(Preferences::GetInt("k" + std::to_string(t)), 199);
}

TEST_F(PreferencesTest, FoldersComeFromTheHostOptions) {
    EXPECT_EQ(Folders::Persistent(), TempDir() + "/persistent");
    EXPECT_EQ(Folders::TemporaryCache(), TempDir() + "/cache");
    EXPECT_TRUE(fs::is_directory(Folders::Persistent()));
    EXPECT_FALSE(Folders::Packaged().empty());
}

}  // namespace
