/*
 * Runs the save store against real files in a temporary folder and checks both what its calls
 * return and the bytes they leave on disk. The fixture registers the game's types before each
 * test, and its settings and path helpers name the same save file. Where a value has to come back
 * from the file, RestartHost stands between saving and loading. Expected failures go through
 * KindOf, which turns a thrown SaveError into its kind, and failing writes are provoked by
 * lowering the process's file size limit around a call.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/SaveStore.h"
#include "host/storage/tests/SaveGameTypes.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;
using namespace SaveTest;
namespace fs = std::filesystem;

// Runs `call` with files limited to `bytes`, so that larger writes fail.
template <typename F>
void WithFileLimit(rlim_t bytes, F&& call) {
    // The signal action and the limit both belong to the process, so they hold for all its threads
    // while the call runs.
    struct sigaction ignore {
    }, previous{};
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, and the store can report it.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Lower just the soft limit: an unprivileged process may raise that again up to the hard
    // limit, but could not undo a lowered hard limit.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    call();
    // The limit goes back while the signal is still ignored, so no write between these two calls
    // can end the process.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
}

class SaveStoreTest : public Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Runs again for each test in the same process, so registering the same type under the
        // same name must stay repeatable.
        RegisterGameTypes();
    }
    SaveSettings Game() const { return SaveSettings{.path = "gameData.es3"}; }
    // Must name the file that Game() resolves to: a relative path lands in the persistent folder,
    // which the fixture keeps under the temporary one.
    std::string GamePath() const { return TempDir() + "/persistent/gameData.es3"; }

    // Returns the kind of the SaveError that the call throws. An exception of another type passes
    // through and fails the test by itself.
    static SaveErrorKind KindOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const SaveError& e) {
            return e.Kind();
        }
        // The failure recorded here is what counts. The Io returned after it is a filler, so a
        // test that expects Io still fails when nothing was thrown.
        ADD_FAILURE() << "no SaveError";
        return SaveErrorKind::Io;
    }
};

TEST_F(SaveStoreTest, EveryValueKindSurvivesARestart) {
    const auto s = Game();
    const std::unordered_map<std::string, float> levels = {{"Coin", 1.5f}, {"\xE6\x9C\xA8", -2.0f}};
    // notSaved gets a value other than its default, so that the check for 0 after loading proves
    // the field was left out of the file.
    const Hero hero{.hp = 42,
                    .name = "\xE9\x9B\x85\xE5\x85\xB8\xE5\xA8\x9C",
                    .position = {1, 2, 3},
                    .items = {ItemStatus::Finished, ItemStatus::Available},
                    .notSaved = 7};
    SaveStore::Save("StartTimeLine", true, s);
    // The argument's C++ type decides the stored type, and a later load has to ask for the same
    // one, hence the explicit integer widths here and below.
    SaveStore::Save("HummerLv", std::int32_t{-7}, s);
    // Too large for 32 bits, so a narrowing anywhere on the way would change it.
    SaveStore::Save("BornTime", std::int64_t{1735689600123}, s);
    SaveStore::Save("CoinNum", 0.1f, s);
    SaveStore::Save("ratio", 1.0 / 3.0, s);
    // JSON numbers cannot express NaN or infinity, so these two values need a form of their own in
    // the file.
    SaveStore::Save("nan", std::nanf(""), s);
    SaveStore::Save("inf", -INFINITY, s);
    SaveStore::Save("text", "\xE4\xBD\xA0\xE5\xA5\xBD \"quoted\"\n", s);
    SaveStore::Save("v2", Vector2(0.5f, -1), s);
    SaveStore::Save("v3", Vector3(1e-7f, 2, 3e7f), s);
    SaveStore::Save("rot", Quaternion(0, 0.7071068f, 0, 0.7071068f), s);
    SaveStore::Save("tint", Color(1, 0.5f, 0.25f, 0), s);
    SaveStore::Save("ids", std::vector<std::int32_t>{3, 1, 2}, s);
    SaveStore::Save("names", std::vector<std::string>{"a", ""}, s);
    SaveStore::Save("levels", levels, s);
    // The second inner list is empty; the size of 2 checked after the restart shows that it is not
    // dropped.
    SaveStore::Save("path", std::vector<std::vector<Vector3>>{{{1, 1, 1}}, {}}, s);
    SaveStore::Save("GemStatusCoin", ItemStatus::Finished, s);
    SaveStore::Save("SkillState_9", SkillState::Learned, s);
    SaveStore::Save("hero", hero, s);
    // A boxed value is stored under the type of its content, so the untyped load below gets an
    // int32 back and not a box within a box.
    SaveStore::Save("boxedInt", Any(std::int32_t{5}), s);
    SaveStore::Save("boxedHero", Any(hero), s);
    // An empty box still makes an entry: its key exists afterwards although loading it gives no
    // value.
    SaveStore::Save("boxedNull", Any(), s);

    RestartHost();
    EXPECT_EQ(SaveStore::Load<bool>("StartTimeLine", s), true);
    EXPECT_EQ(SaveStore::Load<std::int32_t>("HummerLv", s), -7);
    EXPECT_EQ(SaveStore::Load<std::int64_t>("BornTime", s), 1735689600123);
    EXPECT_EQ(SaveStore::Load<float>("CoinNum", s), 0.1f);
    EXPECT_EQ(SaveStore::Load<double>("ratio", s), 1.0 / 3.0);
    // NaN compares unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(SaveStore::Load<float>("nan", s)));
    EXPECT_EQ(SaveStore::Load<float>("inf", s), -INFINITY);
    EXPECT_EQ(SaveStore::Load<std::string>("text", s), "\xE4\xBD\xA0\xE5\xA5\xBD \"quoted\"\n");
    EXPECT_EQ(SaveStore::Load<Vector2>("v2", s), Vector2(0.5f, -1));
    EXPECT_EQ(SaveStore::Load<Vector3>("v3", s), Vector3(1e-7f, 2, 3e7f));
    const auto rot = SaveStore::Load<Quaternion>("rot", s);
    EXPECT_EQ(rot.y, 0.7071068f);
    EXPECT_EQ(rot.w, 0.7071068f);
    const auto tint = SaveStore::Load<Color>("tint", s);
    EXPECT_EQ(tint.g, 0.5f);
    EXPECT_EQ(tint.a, 0.0f);
    EXPECT_EQ(SaveStore::Load<std::vector<std::int32_t>>("ids", s), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(SaveStore::Load<std::vector<std::string>>("names", s), (std::vector<std::string>{"a", ""}));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((SaveStore::Load<std::unordered_map<std::string, float>>("levels", s)), levels);
    EXPECT_EQ(SaveStore::Load<std::vector<std::vector<Vector3>>>("path", s).size(), 2u);
    EXPECT_EQ(SaveStore::Load<ItemStatus>("GemStatusCoin", s), ItemStatus::Finished);
    EXPECT_EQ(SaveStore::Load<SkillState>("SkillState_9", s), SkillState::Learned);
    const Hero back = SaveStore::Load<Hero>("hero", s);
    EXPECT_EQ(back.hp, 42);
    EXPECT_EQ(back.name, hero.name);
    EXPECT_EQ(back.position, hero.position);
    EXPECT_EQ(back.items, hero.items);
    // The loaded Hero starts from its defaults and the reader does not touch this field, so it is
    // 0 and not the 7 of the saved object.
    EXPECT_EQ(back.notSaved, 0);

    // Untyped loads give back the type each value was saved with.
    EXPECT_TRUE(Is<std::int32_t>(SaveStore::Load("boxedInt", s)));
    EXPECT_TRUE(Is<std::int32_t>(SaveStore::Load("HummerLv", s)));
    EXPECT_TRUE(Is<float>(SaveStore::Load("CoinNum", s)));
    EXPECT_TRUE(Is<std::string>(SaveStore::Load("text", s)));
    EXPECT_TRUE(Is<Vector3>(SaveStore::Load("v3", s)));
    EXPECT_TRUE(Is<std::vector<std::int32_t>>(SaveStore::Load("ids", s)));
    EXPECT_TRUE((Is<std::unordered_map<std::string, float>>(SaveStore::Load("levels", s))));
    EXPECT_TRUE(Is<std::vector<std::vector<Vector3>>>(SaveStore::Load("path", s)));
    const Any status = SaveStore::Load("GemStatusCoin", s);
    ASSERT_TRUE(Is<ItemStatus>(status));
    EXPECT_EQ(*As<ItemStatus>(status), ItemStatus::Finished);
    const Any boxedHero = SaveStore::Load<Any>("boxedHero", s);
    ASSERT_TRUE(Is<Hero>(boxedHero));
    EXPECT_EQ(As<Hero>(boxedHero)->name, hero.name);
    EXPECT_FALSE(SaveStore::Load("boxedNull", s).has_value());
    EXPECT_TRUE(SaveStore::KeyExists("boxedNull", s));
    // One key for each save above, the empty box included; a save added there raises this number.
    EXPECT_EQ(SaveStore::GetKeys(s).size(), 22u);
}

TEST_F(SaveStoreTest, AbsentKeysGiveTheDefaultAndLaterWritesWin) {
    const auto s = Game();
    EXPECT_FALSE(SaveStore::FileExists(s));
    // With a default, a missing file counts as a missing key. The same load without a default
    // throws NotFound, as checked below.
    EXPECT_EQ(SaveStore::Load<std::int32_t>("HummerLv", 1, s), 1);
    EXPECT_EQ(SaveStore::Load<ItemStatus>("RepairItem_x", ItemStatus::Unavailable, s), ItemStatus::Unavailable);
    EXPECT_FALSE(SaveStore::Load<Any>("x", Any(), s).has_value());
    EXPECT_FALSE(SaveStore::KeyExists("HummerLv", s));
    EXPECT_TRUE(SaveStore::GetKeys(s).empty());
    EXPECT_EQ(KindOf([&] { SaveStore::Load("HummerLv", s); }), SaveErrorKind::NotFound);
    EXPECT_EQ(KindOf([&] { SaveStore::Load<std::int32_t>("HummerLv", s); }), SaveErrorKind::NotFound);

    SaveStore::Save("HummerLv", std::int32_t{2}, s);
    SaveStore::Save("HummerLv", std::int32_t{3}, s);
    SaveStore::Save("Register", true, s);
    EXPECT_EQ(SaveStore::Load<std::int32_t>("HummerLv", 1, s), 3);
    EXPECT_EQ(SaveStore::GetKeys(s), (std::vector<std::string>{"HummerLv", "Register"}));
    SaveStore::DeleteKey("HummerLv", s);
    // Deleting a key that was never saved is not an error.
    SaveStore::DeleteKey("never", s);
    EXPECT_FALSE(SaveStore::KeyExists("HummerLv", s));
    EXPECT_EQ(SaveStore::Load<std::int32_t>("HummerLv", 1, s), 1);
    // Another file is another store; the default file is another again.
    SaveStore::Save("HummerLv", std::int32_t{9}, s.WithPath("slot2/other.json"));
    EXPECT_EQ(SaveStore::Load<std::int32_t>("HummerLv", 0, s.WithPath("slot2/other.json")), 9);
    EXPECT_FALSE(SaveStore::KeyExists("HummerLv", s));
    EXPECT_FALSE(SaveStore::KeyExists("HummerLv"));
    // Malformed UTF-8 is stored as U+FFFD and found the same way before and after a reload.
    SaveStore::Save("bad\xFF", "v\xFE", s);
    RestartHost();
    EXPECT_EQ(SaveStore::Load<std::string>("bad\xFF", s), "v\xEF\xBF\xBD");
    // FF cannot occur in UTF-8 and becomes the three bytes EF BF BD. The malformed key and its
    // repaired spelling therefore name the same entry.
    EXPECT_TRUE(SaveStore::KeyExists("bad\xEF\xBF\xBD", s));
}

TEST_F(SaveStoreTest, LoadingWithAnotherTypeIsRefused) {
    const auto s = Game();
    SaveStore::Save("WeaponLv", std::int32_t{4}, s);
    SaveStore::Save("GemStatusCoin", ItemStatus::Available, s);
    SaveStore::Save("hero", Hero{.hp = 1}, s);
    // The stored type has to match exactly: an int is refused even as a float or a 64-bit integer,
    // which could hold the 4 without loss.
    const std::function<void()> wrong[] = {
        [&] { SaveStore::Load<float>("WeaponLv", s); },
        [&] { SaveStore::Load<std::int64_t>("WeaponLv", s); },
        [&] { SaveStore::Load<bool>("WeaponLv", false, s); },  // present: the default does not apply
        [&] { SaveStore::Load<ItemStatus>("WeaponLv", s); },   // a bare number is not an enum
        [&] { SaveStore::Load<std::int32_t>("GemStatusCoin", s); },
        [&] { SaveStore::Load<SkillState>("GemStatusCoin", s); },
        [&] { SaveStore::Load<std::vector<std::int32_t>>("WeaponLv", s); },
        [&] { SaveStore::Load<std::string>("hero", s); },
        [&] {
            // A box that already holds something sets the type to load: this one holds a float and
            // the stored value is an int.
            Any box = 1.0f;
            SaveStore::LoadInto("WeaponLv", box, s);
        },
    };
    for (const auto& call : wrong) EXPECT_EQ(KindOf(call), SaveErrorKind::TypeMismatch);
    try {
        SaveStore::Load<float>("WeaponLv", s);
    } catch (const SaveError& e) {
        // The message names the key, the full path, the stored type and the requested type, in the
        // names used by the file rather than those of C++.
        EXPECT_STREQ(e.what(), ("key \"WeaponLv\" in " + GamePath() + " holds a value of type int, not float").c_str());
    }
    EXPECT_EQ(SaveStore::Load<std::int32_t>("WeaponLv", s), 4);  // the value is still there

    // Types the store was never told about are refused before anything is written.
    struct Unknown {};
    EXPECT_EQ(KindOf([&] { SaveStore::Save("u", Unknown{}, s); }), SaveErrorKind::Unsupported);
    // Boxing does not get round the check: the store looks at the type inside the box.
    EXPECT_EQ(KindOf([&] { SaveStore::Save("u", Any(std::uint8_t{1}), s); }), SaveErrorKind::Unsupported);
    EXPECT_FALSE(SaveStore::KeyExists("u", s));
    // A type name leads back to one type when a file is read, so a name already held by ItemStatus
    // cannot be given to SkillState as well.
    EXPECT_THROW(SaveTypes::RegisterEnum<SkillState>("Brask.GameEnum.ItemStatus"), std::logic_error);
}

TEST_F(SaveStoreTest, LoadIntoFillsAnExistingObject) {
    const auto s = Game();
    SaveStore::Save("hero", Hero{.hp = 9, .name = "n", .items = {ItemStatus::Available}}, s);
    Hero target{.hp = 1, .name = "old", .notSaved = 5};
    // Fields that the reader handles are overwritten and the others keep what the object had: hp
    // goes from 1 to 9 while notSaved stays 5.
    SaveStore::LoadInto("hero", target, s);
    EXPECT_EQ(target.hp, 9);
    EXPECT_EQ(target.name, "n");
    EXPECT_EQ(target.notSaved, 5);
    Any box = Hero{.notSaved = 6};
    // The Hero inside the box is filled the same way, not replaced by a new one, which would have
    // set notSaved back to 0.
    SaveStore::LoadInto("hero", box, s);
    EXPECT_EQ(As<Hero>(box)->hp, 9);
    EXPECT_EQ(As<Hero>(box)->notSaved, 6);
    EXPECT_EQ(KindOf([&] { SaveStore::LoadInto("absent", target, s); }), SaveErrorKind::NotFound);
}

// A write that fails half-way (the disk fills up) leaves the previous file whole, and a temporary
// file left by a crash is never read.
TEST_F(SaveStoreTest, AnInterruptedWriteKeepsThePreviousFile) {
    const auto s = Game();
    SaveStore::Save("CoinNum", 10.0f, s);
    const std::string before = *ReadWholeFile(GamePath());
    // Half of a real file under the kind of name the store's writes use for their temporaries, as
    // a process killed before its rename would leave it.
    ASSERT_TRUE(WriteFileAtomically(GamePath() + ".tmp4242-1", before.substr(0, before.size() / 2)));

    SaveErrorKind kind = SaveErrorKind::NotFound;
    // The value alone has 65536 bytes against a limit of 4096, so the write must fail. Saving and
    // catching both happen inside the limit.
    WithFileLimit(4096, [&] { kind = KindOf([&] { SaveStore::Save("big", std::string(64 * 1024, 'x'), s); }); });

    EXPECT_EQ(kind, SaveErrorKind::Io);
    EXPECT_EQ(*ReadWholeFile(GamePath()), before);
    // A failed single save is taken back in memory too, so loads agree with the file. A failed
    // batch behaves differently: it keeps its values.
    EXPECT_FALSE(SaveStore::KeyExists("big", s));
    RestartHost();
    EXPECT_EQ(SaveStore::Load<float>("CoinNum", 0, s), 10.0f);
    EXPECT_EQ(SaveStore::GetKeys(s), std::vector<std::string>{"CoinNum"});
    // The store must stay usable after the failure: the next save adds to the old content.
    SaveStore::Save("WoodNum", 1.0f, s);
    EXPECT_EQ(SaveStore::GetKeys(s), (std::vector<std::string>{"CoinNum", "WoodNum"}));
}

TEST_F(SaveStoreTest, TheFirstOpenOfAFileInAProcessRemovesTheTemporariesOfKilledWrites) {
    const auto s = Game();
    const SaveSettings raw{.path = "notes.txt"};
    const std::string rawPath = TempDir() + "/persistent/notes.txt";
    // Both files are made without the store, so that the store's first contact with each of them
    // comes later, at a line the test chooses.
    ASSERT_TRUE(WriteFileAtomically(GamePath(), R"({"version":1,"entries":{}})"));
    ASSERT_TRUE(WriteFileAtomically(rawPath, "notes"));
    // Writes killed before their rename, of either file and of a file the store never opens.
    const std::vector<std::string> game = {GamePath() + ".tmp4242-1", GamePath() + ".tmp4243-7"};
    const std::string rawLeft = rawPath + ".tmp4242-2", other = TempDir() + "/persistent/other.es3.tmp4242-3";
    for (const auto& left : {game[0], game[1], rawLeft, other}) std::ofstream(left) << "{\"version\":1,\"ent";

    // The first access to this file, and a mere query at that, clears both of its leftovers. Those
    // belonging to other files must stay.
    EXPECT_FALSE(SaveStore::KeyExists("CoinNum", s));
    for (const auto& left : game) EXPECT_FALSE(fs::exists(left)) << left;
    EXPECT_TRUE(fs::exists(rawLeft)) << "not opened yet";
    // Raw loads count as opening a file as well, so this one clears the leftover beside the notes.
    EXPECT_EQ(SaveStore::LoadRawString(raw), "notes");
    EXPECT_FALSE(fs::exists(rawLeft));
    EXPECT_TRUE(fs::exists(other));
    // What is saved from then on is whole, and leaves nothing beside it.
    SaveStore::Save("CoinNum", 3.0f, s);
    EXPECT_EQ(SaveStore::Load<float>("CoinNum", s), 3.0f);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(TempDir() + "/persistent"))
        files.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"gameData.es3", "notes.txt", "other.es3.tmp4242-3"}));
}

TEST_F(SaveStoreTest, AnUnreadableFileFailsLoadsUntilASaveReplacesIt) {
    const auto s = Game();
    // From the fourth text on these are well-formed JSON of the wrong shape: entries as a list,
    // another version, an entry without its type, and lists as the root, the last of them nested
    // 100 deep.
    const std::string cases[] = {
        "",
        "not json",
        R"({"version":1,"entries":{"a":{"type":"int","val)",  // cut off mid-write
        R"({"version":1,"entries":[]})",
        R"({"version":2,"entries":{}})",
        R"({"version":1,"entries":{"a":{"value":1}}})",
        R"([1,2,3])",
        std::string(100, '[') + std::string(100, ']'),
    };
    for (const auto& broken : cases) {
        SaveStore::Save("CoinNum", 3.0f, s);  // a good file, parsed and cached first
        EXPECT_EQ(SaveStore::Load<float>("CoinNum", 0, s), 3.0f);
        // Replaces the file behind the store's back. The next load has to notice this and not
        // answer 3 from the content it parsed before.
        ASSERT_TRUE(WriteFileAtomically(GamePath(), broken));
        // A default stands in for a missing key, not for an unreadable file. Returning it here
        // would hide the loss of the whole save.
        EXPECT_EQ(KindOf([&] { SaveStore::Load<float>("CoinNum", 0, s); }), SaveErrorKind::Corrupt) << broken;
        EXPECT_EQ(KindOf([&] { SaveStore::KeyExists("CoinNum", s); }), SaveErrorKind::Corrupt) << broken;
        EXPECT_EQ(KindOf([&] { SaveStore::DeleteKey("CoinNum", s); }), SaveErrorKind::Corrupt) << broken;
        EXPECT_EQ(*ReadWholeFile(GamePath()), broken);  // loads leave it as it is

        // Nothing can be merged from a broken file, so this save starts an empty one: WoodNum is
        // its single key and CoinNum is gone.
        SaveStore::Save("WoodNum", 2.0f, s);
        EXPECT_EQ(SaveStore::GetKeys(s), std::vector<std::string>{"WoodNum"}) << broken;
        // The name is the same in each round, so a later broken file takes the place of the
        // earlier one.
        EXPECT_EQ(*ReadWholeFile(GamePath() + ".corrupt"), broken);  // kept aside, not lost
        SaveStore::DeleteKey("WoodNum", s);
    }
    // A well-formed file with one bad value: only that key fails.
    ASSERT_TRUE(WriteFileAtomically(
        GamePath(), R"({"version":1,"entries":{"a":{"type":"int","value":"x"},"b":{"type":"int","value":1},
                       "c":{"type":"int","value":4294967296},"d":{"type":"Gone","value":0}}})"));
    EXPECT_EQ(KindOf([&] { SaveStore::Load<std::int32_t>("a", s); }), SaveErrorKind::Corrupt);
    // 4294967296 is 2 to the power 32. Cut to 32 bits it would read as 0, so the range has to be
    // checked before the conversion.
    EXPECT_EQ(KindOf([&] { SaveStore::Load<std::int32_t>("c", s); }), SaveErrorKind::Corrupt);
    // An unknown type name is Unsupported, not Corrupt, and surfaces when that key is loaded; the
    // file as a whole still opens.
    EXPECT_EQ(KindOf([&] { SaveStore::Load("d", s); }), SaveErrorKind::Unsupported);
    EXPECT_EQ(SaveStore::Load<std::int32_t>("b", s), 1);
}

TEST_F(SaveStoreTest, RawContentFilesAndFolders) {
    const auto s = Game().WithPath("raw/notes.txt");
    EXPECT_EQ(KindOf([&] { SaveStore::LoadRawBytes(s); }), SaveErrorKind::NotFound);
    SaveStore::SaveRawString("\xE4\xBD\xA0", s);
    // Raw bytes are appended as they are, including the zero, which must not end the content.
    SaveStore::AppendRaw(Bytes{0x21, 0x00}, s);
    EXPECT_EQ(SaveStore::LoadRawBytes(s), (Bytes{0xE4, 0xBD, 0xA0, 0x21, 0x00}));
    SaveStore::AppendRawString("\xFF", s);  // malformed text is written as U+FFFD
    // The length is given because the literal contains a zero byte: 3 bytes of text, the
    // exclamation mark, the zero and 3 bytes of U+FFFD make 8.
    EXPECT_EQ(SaveStore::LoadRawString(s), std::string("\xE4\xBD\xA0!\0\xEF\xBF\xBD", 8));

    auto wide = s.WithPath("raw/wide.txt");
    wide.encoding = SaveTextEncoding::Utf16;
    SaveStore::SaveRawString("A\xF0\x9F\x98\x80", wide);
    // UTF-16 with the low byte first and no byte order mark. The emoji U+1F600 lies above FFFF and
    // becomes the pair D83D DE00, written as 3D D8 00 DE.
    EXPECT_EQ(SaveStore::LoadRawBytes(wide), (Bytes{0x41, 0, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(SaveStore::LoadRawString(wide), "A\xF0\x9F\x98\x80");
    // The folder raw/sub does not exist yet, so writing has to create it, even for an empty file.
    SaveStore::SaveRaw(Bytes{}, s.WithPath("raw/sub/empty.bin"));

    const auto folder = s.WithPath("raw");
    EXPECT_TRUE(SaveStore::FileExists(s));
    EXPECT_TRUE(SaveStore::DirectoryExists(folder));
    EXPECT_FALSE(SaveStore::DirectoryExists(s));
    // Bare names of the folder's own files: empty.bin lies one level deeper and is not listed.
    EXPECT_EQ(SaveStore::GetFiles(folder), (std::vector<std::string>{"notes.txt", "wide.txt"}));
    EXPECT_EQ(SaveStore::GetDirectories(folder), std::vector<std::string>{"sub"});
    SaveStore::DeleteFile(s);
    EXPECT_FALSE(SaveStore::FileExists(s));
    // The folder still holds wide.txt and sub, so deleting it has to take its content along.
    SaveStore::DeleteDirectory(folder);
    EXPECT_FALSE(fs::exists(TempDir() + "/persistent/raw"));
    EXPECT_EQ(KindOf([&] { SaveStore::GetFiles(folder); }), SaveErrorKind::NotFound);

    // An absolute path is used as it stands and is not placed under the persistent folder.
    const auto absolute = s.WithPath(TempDir() + "/elsewhere.json");
    SaveStore::Save("k", std::int32_t{1}, absolute);
    EXPECT_TRUE(fs::exists(TempDir() + "/elsewhere.json"));
    EXPECT_EQ(SaveStore::FullPath(SaveSettings{.path = "x", .directory = SaveDirectory::DataPath}),
              Folders::Packaged() + "/x");

    auto encrypted = Game();
    encrypted.encryptionType = SaveEncryption::Aes;
    EXPECT_EQ(KindOf([&] { SaveStore::Save("k", std::int32_t{1}, encrypted); }), SaveErrorKind::Unsupported);
    EXPECT_EQ(KindOf([&] { SaveStore::SaveRawString("x", encrypted); }), SaveErrorKind::Unsupported);
    // No step above saved to the game file, so its absence shows that the refused calls had not
    // created it.
    EXPECT_FALSE(SaveStore::FileExists(Game()));
}

// Four threads write different keys of one file. If two saves started from the same old content,
// the later write would drop the other thread's key.
TEST_F(SaveStoreTest, ConcurrentCallsLoseNothing) {
    const auto s = Game();
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            const std::string key = "Resource_" + std::to_string(t);
            for (std::int32_t i = 0; i < 25; ++i) {
                SaveStore::Save(key, i, s);
                // The default of -1 is never a saved value, so a lost key counts as a mismatch
                // just like a stale number.
                if (SaveStore::Load<std::int32_t>(key, -1, s) != i) ++mismatches;
                if (!Is<std::int32_t>(SaveStore::Load(key, s))) ++mismatches;
                SaveStore::GetKeys(s);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
    // The checks in the threads may be answered from memory; after a restart the file itself has
    // to hold the last value, 24, of each thread.
    RestartHost();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(SaveStore::Load<std::int32_t>("Resource_" + std::to_string(t), s), 24);
}

// A batch holds its saves and deletions (loads see them) and writes the file once at its end.
TEST_F(SaveStoreTest, ABatchWritesEachFileOnceAtItsEnd) {
    const auto s = Game();
    const auto other = Game().WithPath("other.es3");
    // Saved before the batch, so that the file exists and the deletion inside the batch has
    // something to remove.
    SaveStore::Save("Gone", 1, s);
    const std::string before = *ReadWholeFile(GamePath());
    {
        SaveStore::Batch outer;
        SaveStore::Save("CoinNum", 3.0f, s);
        {
            SaveStore::Batch inner;  // nested: only the outermost one writes
            SaveStore::Save("Name", std::string("hero"), s);
            SaveStore::DeleteKey("Gone", s);
            SaveStore::Save("Other", true, other);
        }
        // The inner batch has ended, yet the game file is unchanged and the other file does not
        // exist.
        EXPECT_EQ(*ReadWholeFile(GamePath()), before);
        EXPECT_FALSE(SaveStore::FileExists(other));
        EXPECT_EQ(SaveStore::Load<float>("CoinNum", 0, s), 3.0f);
        EXPECT_FALSE(SaveStore::KeyExists("Gone", s));
        EXPECT_EQ(SaveStore::GetKeys(s), (std::vector<std::string>{"CoinNum", "Name"}));
        // Writes both files touched since the outer batch began, whichever level the saves were
        // made on.
        outer.End();
    }
    RestartHost();
    EXPECT_EQ(SaveStore::GetKeys(s), (std::vector<std::string>{"CoinNum", "Name"}));
    EXPECT_EQ(SaveStore::Load<std::string>("Name", s), "hero");
    EXPECT_TRUE(SaveStore::Load<bool>("Other", other));
}

// The file a call names is its folder and path joined as filesystem paths join them.
TEST_F(SaveStoreTest, TheFullPathJoinsTheFolderAndThePath) {
    // The folder setting outlives each turn of the loop, so the fixture's own value is kept here
    // and put back at the end.
    const std::string persistent = Folders::Persistent();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/data/saves", "gameData.es3"},
        {"/data/saves/", "gameData.es3"},
        {"/data/saves", "sub/dir/f.json"},
        {"/data/saves", "./f"},
        {"/data/saves", "/abs/f"},
        {"/data/saves", ""},
        {"/", "f"},
        {"relative/base", "f"},
        {"/data//saves//", "f"},
    };
    for (const auto& [folder, path] : cases) {
        Folders::SetPersistent(folder);
        // Joining with an empty path would add a trailing slash, while the store returns the
        // folder unchanged, so that case is separate. An absolute path replaces the folder:
        // /data/saves and /abs/f give /abs/f.
        const fs::path joined = path.empty() ? fs::path(folder) : fs::path(folder) / fs::path(path);
        EXPECT_EQ(SaveStore::FullPath(SaveSettings{.path = path}), joined.string())
            << "folder \"" << folder << "\", path \"" << path << "\"";
    }
    Folders::SetPersistent(persistent);
}

// Each write serialises again only what changed: the file must still be the whole dump of what it
// holds, after saves, deletions, batches, a failed write and a replace by another writer.
TEST_F(SaveStoreTest, TheFileIsTheWholeDumpOfItsEntriesAfterEveryWrite) {
    const auto s = Game();
    const auto expectWhole = [&](const char* step) {
        const std::string text = *ReadWholeFile(GamePath());
        // Parsing and dumping sorts the keys, drops duplicates and removes spaces. The text equals
        // its own dump if it was already in that exact form, so a stale, doubled or misplaced
        // piece shows up.
        EXPECT_EQ(text, nlohmann::json::parse(text).dump()) << step;
    };
    SaveStore::Save("WoodNum_i", 1, s);
    SaveStore::Save("CoinNum", 0.1f, s);
    SaveStore::Save("ratio", 1.0 / 3.0, s);
    SaveStore::Save("text", std::string("\"q\"\n\\ \x01 \xE4\xBD\xA0"), s);
    SaveStore::Save("v3", Vector3(1e-7f, 2, 3e7f), s);
    SaveStore::Save("ids", std::vector<std::int32_t>{3, 1, 2}, s);
    SaveStore::Save("hero", Hero{.hp = 42, .name = "\xE9\x9B\x85", .position = {1, 2, 3}}, s);
    expectWhole("saves");
    SaveStore::Save("WoodNum_i", 2, s);
    SaveStore::Save("CoinNum", -1e30f, s);
    // Takes an entry out of the middle, between hero and ratio, where the commas on both sides
    // must still come out right.
    SaveStore::DeleteKey("ids", s);
    // Sorts before all other keys, so its text has to go in at the very front.
    SaveStore::Save("AAA", std::string("first"), s);
    expectWhole("changes");
    {
        SaveStore::Batch batch;
        for (int i = 0; i < 5; ++i) SaveStore::Save("DeleteData_" + std::to_string(i), i, s);
        SaveStore::Save("WoodNum_i", 3, s);
        // Removes the first entry in the same write that adds five keys and changes another.
        SaveStore::DeleteKey("AAA", s);
        batch.End();
    }
    expectWhole("a batch");
    // The kind is not needed here; KindOf just catches the error. What matters is that no part of
    // the failed value reaches the next write.
    WithFileLimit(4096, [&] { KindOf([&] { SaveStore::Save("big", std::string(64 * 1024, 'x'), s); }); });
    SaveStore::Save("WoodNum_i", 4, s);
    expectWhole("after a failed write");
    EXPECT_FALSE(SaveStore::KeyExists("big", s));

    // Another writer replaces the file: the next save starts from what it wrote.
    SaveStore::SaveRawString(R"({"entries":{"CoinNum":{"type":"float","value":7.5},)"
                             R"("WoodNum_i":{"type":"int","value":9}},"version":1})",
                             s);
    SaveStore::Save("StoneNum_i", 1, s);
    expectWhole("after another writer");
    // The new key sits between the two that the raw text brought, and none of the earlier entries,
    // such as hero or ratio, has come back.
    EXPECT_EQ(*ReadWholeFile(GamePath()),
              R"({"entries":{"CoinNum":{"type":"float","value":7.5},"StoneNum_i":{"type":"int","value":1},)"
              R"("WoodNum_i":{"type":"int","value":9}},"version":1})");
    RestartHost();
    // The first save after a restart has nothing in memory to build on and must carry over the
    // entries it finds in the file.
    SaveStore::Save("WoodNum_i", 10, s);
    EXPECT_EQ(SaveStore::GetKeys(s), (std::vector<std::string>{"CoinNum", "StoneNum_i", "WoodNum_i"}));
    EXPECT_EQ(SaveStore::Load<std::int32_t>("WoodNum_i", s), 10);
    expectWhole("after a restart");
}

// A batch whose write fails leaves the file whole and keeps its values for the next write.
TEST_F(SaveStoreTest, AFailedBatchWriteKeepsItsValuesForTheNextWrite) {
    const auto s = Game();
    SaveStore::Save("CoinNum", 10.0f, s);
    const std::string before = *ReadWholeFile(GamePath());
    SaveErrorKind kind = SaveErrorKind::NotFound;
    WithFileLimit(4096, [&] {
        // The free calls are used in place of a Batch object, so that the error of the closing
        // write can be caught right at EndBatch.
        SaveStore::BeginBatch();
        SaveStore::Save("CoinNum", 11.0f, s);
        SaveStore::Save("big", std::string(64 * 1024, 'x'), s);
        kind = KindOf([] { SaveStore::EndBatch(); });
        // The values are still waiting after the failed end, so a flush tries them again and fails
        // on the same limit.
        EXPECT_EQ(KindOf([] { SaveStore::Flush(); }), SaveErrorKind::Io);
    });
    EXPECT_EQ(kind, SaveErrorKind::Io);
    EXPECT_EQ(*ReadWholeFile(GamePath()), before);
    EXPECT_EQ(SaveStore::Load<float>("CoinNum", 0, s), 11.0f);  // still held
    SaveStore::Save("WoodNum", 1.0f, s);                        // the next write takes them along
    RestartHost();
    // Keys come in byte order, not in the order of saving: capital letters sort before small ones,
    // so big is last although it was saved before WoodNum.
    EXPECT_EQ(SaveStore::GetKeys(s), (std::vector<std::string>{"CoinNum", "WoodNum", "big"}));
    EXPECT_EQ(SaveStore::Load<float>("CoinNum", 0, s), 11.0f);
}

// An unreadable file moves aside to a name no file holds; whole and missing files stay.
TEST_F(SaveStoreTest, AnUnreadableFileIsSetAsideUnderANewName) {
    const auto s = Game();
    EXPECT_EQ(SaveStore::SetAsideUnreadable(s), "");
    SaveStore::Save("CoinNum", 1.0f, s);
    EXPECT_EQ(SaveStore::SetAsideUnreadable(s), "");
    // The number counts up past names already taken: the second round finds the first file still
    // there and moves to 2.
    for (const std::string aside : {".unreadable-1", ".unreadable-2"}) {
        ASSERT_TRUE(WriteFileAtomically(GamePath(), "{\"version\":1,\"entr" + aside));
        EXPECT_EQ(SaveStore::SetAsideUnreadable(s), GamePath() + aside);
        // The broken text ends in the suffix of its round, so the two files differ and a mix-up or
        // an overwrite would be seen.
        EXPECT_EQ(*ReadWholeFile(GamePath() + aside), "{\"version\":1,\"entr" + aside);
        EXPECT_FALSE(SaveStore::FileExists(s));
        // With the unreadable file out of the way the path counts as empty, so the default applies
        // again where a load would otherwise report Corrupt.
        EXPECT_EQ(SaveStore::Load<float>("CoinNum", 5.0f, s), 5.0f);
    }
}

}  // namespace
