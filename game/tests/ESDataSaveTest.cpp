/*
 * Drives the keyed save store through the instance that ESDataSave::Inst() returns and checks
 * results both through its own calls and on disk below the fixture's temporary folder. Keyed
 * entries go to the game file when no path is given, while raw content goes to the file named in
 * the call. Two tests expect the default for the same key at first, so they depend on starting
 * without entries from one another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/SaveError.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LogCapture.h"

namespace {

using Brask::ESDataSave;
using Brask::GameEnum;
using Host::SaveError;
using Host::SaveErrorKind;
using Host::SaveSettings;
namespace fs = std::filesystem;

class ESDataSaveTest : public Host::Testing::HostFixture {
protected:
    ESDataSave& Save() { return ESDataSave::Inst(); }
    std::string GamePath() const { return TempDir() + "/persistent/gameData.es3"; }
};

TEST_F(ESDataSaveTest, TypedValuesByKeyWithDefaults) {
    auto& save = Save();
    // The default is only handed back, not stored.
    EXPECT_EQ(save.Load("HummerLv", 1), 1);
    EXPECT_FALSE(fs::exists(GamePath()));  // reading makes no file

    save.Save("HummerLv", 2);
    // The second save replaces the first, so the key later reads 3 and is listed once.
    save.Save("HummerLv", 3);
    // 2^40 does not fit in 32 bits, so an entry narrowed to int would not read back equal.
    save.Save("BornTime", std::int64_t{1} << 40);
    save.Save("CoinNum", 2.5f);
    save.Save("StartTimeLine", true);
    save.Save("RepairItem_Gate", GameEnum::ItemStatus::Owned);
    EXPECT_EQ(save.Load("HummerLv", 1), 3);
    EXPECT_EQ(save.Load("BornTime", std::int64_t{0}), std::int64_t{1} << 40);
    EXPECT_EQ(save.Load("CoinNum", 0.0f), 2.5f);
    EXPECT_TRUE(save.Load("StartTimeLine", false));
    EXPECT_EQ(save.Load("RepairItem_Gate", GameEnum::ItemStatus::Unavailable), GameEnum::ItemStatus::Owned);
    // The enumeration keeps its type: untyped it comes back as one, as an int it is refused.
    EXPECT_EQ(std::any_cast<GameEnum::ItemStatus>(save.Load("RepairItem_Gate")), GameEnum::ItemStatus::Owned);
    try {
        save.Load("RepairItem_Gate", 0);
        ADD_FAILURE() << "no SaveError";
    } catch (const SaveError& e) {
        EXPECT_EQ(e.Kind(), SaveErrorKind::TypeMismatch);
    }
    // The expected list is in alphabetical order, not in the order of the saves.
    EXPECT_EQ(save.GetKeys(),
              (std::vector<std::string>{"BornTime", "CoinNum", "HummerLv", "RepairItem_Gate", "StartTimeLine"}));
    save.DeleteKey("CoinNum");
    EXPECT_FALSE(save.KeyExists("CoinNum"));
    EXPECT_TRUE(save.KeyExists("HummerLv"));

    // Starts at 0, so the 3 can only have come from the store.
    std::int32_t level = 0;
    save.LoadInto("HummerLv", level);
    EXPECT_EQ(level, 3);
}

TEST_F(ESDataSaveTest, PerCallSettingsChangeNeitherTheSharedNorTheCallers) {
    auto& save = Save();
    // A copy taken before the calls; comparing with a reference to the shared settings would prove
    // nothing.
    const SaveSettings shared = ESDataSave::Setting();
    EXPECT_EQ(shared.encryptionType, Host::SaveEncryption::None);
    SaveSettings mine;
    mine.encoding = Host::SaveTextEncoding::Utf16;
    mine.path = "ignored.json";
    // No path argument is given here, so the entry goes to the game's file and not to the path
    // inside the settings.
    save.Save("Register", true, std::nullopt, &mine);
    save.SaveBytes(std::string_view("ab"), std::string("notes.txt"), &mine);
    EXPECT_EQ(mine.path, "ignored.json");
    EXPECT_EQ(mine.encoding, Host::SaveTextEncoding::Utf16);
    EXPECT_EQ(ESDataSave::Setting().path, shared.path);
    EXPECT_EQ(ESDataSave::Setting().encoding, shared.encoding);
    EXPECT_TRUE(save.Load("Register", false));  // the caller's settings wrote the game's file
    EXPECT_FALSE(fs::exists(TempDir() + "/persistent/ignored.json"));
    // Each character takes two bytes, low byte first, with no byte order mark. The length 4 is
    // needed because the literal holds zero bytes and would otherwise end after "a".
    EXPECT_EQ(*Host::ReadWholeFile(TempDir() + "/persistent/notes.txt"), std::string("a\0b\0", 4));
    EXPECT_EQ(save.LoadRawString(std::string("notes.txt"), &mine), "ab");
}

TEST_F(ESDataSaveTest, ObjectsRawContentImagesAndFolders) {
    auto& save = Save();
    // The stored false is the opposite of the default given on reading, so a lost entry would
    // show.
    save.SaveObject("sound", Host::Any(false));
    EXPECT_TRUE(fs::exists(GamePath()));
    EXPECT_FALSE(std::any_cast<bool>(save.LoadObject("sound", Host::Any(true))));
    EXPECT_EQ(std::any_cast<int>(save.LoadObject("absent", Host::Any(7))), 7);
    try {
        // Without a default an absent key is an error, unlike in the call before.
        save.Load("absent");
        ADD_FAILURE() << "no SaveError";
    } catch (const SaveError& e) {
        EXPECT_EQ(e.Kind(), SaveErrorKind::NotFound);
    }

    EXPECT_EQ(save.GetKeysAsString({}), "");
    EXPECT_EQ(save.GetKeysAsString({"a", "b"}), "a,b");

    // Neither buffer holds an image, yet the result is a texture one pixel wide and not null.
    for (const Host::Bytes& bytes : {Host::Bytes{}, Host::Bytes{1, 2, 3}}) {
        auto texture = save.LoadImage(Host::ByteView(bytes));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 1);
    }

    const std::string raw = "raw.bin";
    save.SaveBytes(Host::ByteView(Host::Bytes{1, 2}), raw);
    // The text adds the single byte 'x' after 1 and 2, with no mark in between.
    save.AppendBytes(std::string_view("x"), raw);
    EXPECT_EQ(save.LoadRawBytes(raw), (Host::Bytes{1, 2, 'x'}));
    EXPECT_TRUE(save.FileExists(raw));
    // The game file lies in the same folder, so the test looks for one name and does not compare
    // the whole list.
    const auto files = save.GetFiles(std::nullopt);
    EXPECT_NE(std::find(files.begin(), files.end(), "raw.bin"), files.end());
    save.DeleteFile(raw);
    EXPECT_FALSE(save.FileExists(raw));

    // Both missing folders are made on the way to the file.
    save.SaveBytes(std::string_view("n"), std::string("sub/inner/n.txt"));
    EXPECT_TRUE(save.DirectoryExists(std::string("sub")));
    EXPECT_EQ(save.GetDirectories(std::string("sub")), std::vector<std::string>{"inner"});
    // The folder still holds inner/n.txt, so its contents go with it.
    save.DeleteDirectory(std::string("sub"));
    EXPECT_FALSE(save.DirectoryExists(std::string("sub")));
}

// A save file that does not read is set aside once, with one error, and the game starts afresh.
TEST_F(ESDataSaveTest, AnUnreadableSaveFileIsSetAsideAndTheDefaultsApply) {
    Host::Testing::LogCapture log;
    fs::create_directories(TempDir() + "/persistent");
    // The broken file must be there before the first Load, the call that meets it.
    ASSERT_TRUE(Host::WriteFileAtomically(GamePath(), R"({"version":1,"entries":{"HummerLv":{"type":"int","va)"));
    auto& save = Save();
    EXPECT_EQ(save.Load("HummerLv", 1), 1);
    save.Save("HummerLv", 2);
    EXPECT_EQ(save.Load("HummerLv", 1), 2);
    // Still one error after two loads and a save.
    EXPECT_EQ(log.Count("[ESDataSave]", Host::LogType::Error), 1);
    EXPECT_EQ(*Host::ReadWholeFile(GamePath() + ".unreadable-1"),
              R"({"version":1,"entries":{"HummerLv":{"type":"int","va)");
}

}  // namespace
