// The app's file operations on external storage: the storage folder from the Android side (and
// none off Android), saving, writing, appending and reading lines, listing, and splitting paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/storage/Folders.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "services/Runtime/Native/GameFileUtilAndroid.h"
#include "services/tests/VynLogFixture.h"

namespace Vyn::Testing {
namespace {

using Util = GameFileUtilAndroid;
namespace fs = std::filesystem;

class GameFileUtilTest : public VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Utils::LogUtil::SetInternalLogEnable(true);
        android_.emplace();
        // Made absolute and normalised because the tests compare it as plain text with the
        // returned path. Normalising is purely lexical, so the folder need not exist yet.
        storage_ = fs::absolute(Host::Folders::Persistent() + "/external-storage").lexically_normal().string();
    }
    void TearDown() override {
        android_.reset();
        VynLogFixture::TearDown();
    }
    // Creates the parent folders and replaces earlier content. The default text serves tests that
    // only need the file to exist.
    void Touch(const std::string& path, const std::string& text = "x") const {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Optional so that it can start in SetUp, after the base fixture, and be ended in the middle
    // of a test to go off Android.
    std::optional<Platform::Android::StandInScope> android_;
    std::string storage_;
};

TEST_F(GameFileUtilTest, StoragePathsResolveAgainstTheStorageFolderAndNoneOffAndroid) {
    EXPECT_EQ(Util::GetAndroidExternalStoragePath(), storage_);
    EXPECT_TRUE(logs().Contains("ExternalStoragePath is " + storage_));
    EXPECT_EQ(Util::GetWriteDir(), storage_);
    EXPECT_EQ(Util::GetWritePath("/a/b.txt"), storage_ + "/a/b.txt");
    EXPECT_EQ(Util::FilePath("/a"), storage_ + "/a");
    EXPECT_EQ(Util::FilePath(std::nullopt), "");

    Touch(storage_ + "/here.txt");
    // The marker shows that the output is written only when the file is found.
    std::string resolved = "untouched";
    EXPECT_FALSE(Util::FileExist("/missing.txt", &resolved));
    EXPECT_EQ(resolved, "untouched");
    EXPECT_TRUE(Util::FileExist("/here.txt", &resolved));
    EXPECT_EQ(resolved, storage_ + "/here.txt");

    // Earlier calls have already asked for the folder, so the count is compared with this baseline
    // instead of zero.
    const int asked = Platform::Android::Bridge::CallCount("android.os.Environment", "getExternalStorageDirectory");
    EXPECT_FALSE(Util::FileExist(""));
    EXPECT_FALSE(Util::FileExist(std::nullopt));
    EXPECT_EQ(Platform::Android::Bridge::CallCount("android.os.Environment", "getExternalStorageDirectory"), asked)
        << "an empty path does not ask for the folder";

    EXPECT_TRUE(Util::FileRemove("/here.txt"));
    EXPECT_FALSE(Util::FileRemove("/here.txt"));

    android_.reset();  // off Android the class is missing: every storage path is ""
    logs().Clear();
    EXPECT_EQ(Util::GetAndroidExternalStoragePath(), "");
    EXPECT_TRUE(logs().Contains("android.os.Environment"));
    EXPECT_EQ(Util::GetWritePath("/a"), "");
    // With no storage folder the write path is empty and saving reports failure. storage_ is a
    // plain string and still valid here, so the next line can check that nothing was written.
    EXPECT_FALSE(Util::Save(std::optional<std::string>("text"), "/a.txt"));
    EXPECT_FALSE(fs::exists(storage_ + "/a.txt"));
}

TEST_F(GameFileUtilTest, SavingWritesTheStreamFromItsPositionAndReplacesTheFile) {
    // The old text is longer than the new one, so any bytes left over from it would show up in the
    // comparison.
    Touch(storage_ + "/deep/saved.bin", "an older and much longer content");
    std::istringstream stream("0123456789");
    // Skips "0123", which leaves the six characters "456789" to be saved.
    stream.seekg(4);
    EXPECT_TRUE(Util::Save(&stream, "/deep/saved.bin"));
    EXPECT_EQ(ReadFile(storage_ + "/deep/saved.bin"), "456789");
    EXPECT_EQ(stream.tellg(), 4) << "the stream's position stays";

    // The two escaped bytes are one UTF-8 character. They must arrive unchanged, with no byte
    // order mark before them and no line end added.
    EXPECT_TRUE(Util::Save(std::optional<std::string>("h\xC3\xA9llo"), "/new/folder/text.txt"));
    EXPECT_EQ(ReadFile(storage_ + "/new/folder/text.txt"), "h\xC3\xA9llo");
    // The cast selects the stream overload; the line after it covers the text overload with no
    // value.
    EXPECT_FALSE(Util::Save(static_cast<std::istream*>(nullptr), "/x"));
    EXPECT_FALSE(Util::Save(std::optional<std::string>(), "/x"));
}

TEST_F(GameFileUtilTest, LinesAreAppendedWrittenOverAndReadBack) {
    // The path resolves under the storage folder, missing folders are created, and a line end
    // follows each text.
    Util::AppendFile("/logs/day/one.txt", "first");
    Util::AppendFile("/logs/day/one.txt", "second");
    EXPECT_EQ(ReadFile(storage_ + "/logs/day/one.txt"), "first\nsecond\n");

    const std::string full = TempDir() + "/w/long.txt";
    Touch(full, "a much longer earlier text\nwith two lines\n");
    // Unlike AppendFile, this takes the full path as it stands and drops the earlier content.
    Util::WriteFile(full, "short");
    EXPECT_EQ(Util::ReadFile(full), "short\n");
    Util::WriteFile(TempDir() + "/made/on/the/way.txt", "new");
    EXPECT_EQ(ReadFile(TempDir() + "/made/on/the/way.txt"), "new\n");
    // An empty path has no result to compare; the call only has to return without throwing.
    Util::WriteFile("", "nothing");

    Touch(full, "\xEF\xBB\xBFwith mark");
    EXPECT_EQ(Util::ReadFile(full), "with mark");
    // The explicit length of 6 is needed because the text holds zero bytes, and a plain literal
    // would end at the first one. FF FE marks little-endian UTF-16, which is read back as "hi".
    Touch(full, std::string("\xFF\xFEh\0i\0", 6));
    EXPECT_EQ(Util::ReadFile(full), "hi");

    logs().Clear();
    EXPECT_EQ(Util::ReadFile(TempDir() + "/missing.txt"), "");
    EXPECT_TRUE(logs().Lines().empty()) << "a missing file is no failure";

    EXPECT_FALSE(Util::CreateFolderByFile("noslash.txt"));
    EXPECT_TRUE(logs().Contains("CreateFolderByFile faileDebug.Log not find '/'. filepath:noslash.txt"));
    // Whatever follows the last slash counts as the file name, so c1 and c2 are created but "file"
    // is not.
    EXPECT_TRUE(Util::CreateFolderByFile(TempDir() + "/c1/c2/file"));
    EXPECT_TRUE(fs::is_directory(TempDir() + "/c1/c2"));
}

TEST_F(GameFileUtilTest, ListingsGiveTheRootsFilesFirstThenEachFolderDepthFirst) {
    const std::string root = TempDir() + "/tree";
    Touch(root + "/top.txt");
    Touch(root + "/a/in-a.txt");
    Touch(root + "/a/deeper/in-deeper.txt");
    Touch(root + "/b/in-b.txt");

    EXPECT_EQ(Util::GetFileName(root), std::vector<std::string>{root + "/top.txt"});
    const auto dirs = Util::GetDirs(root);
    ASSERT_EQ(dirs.size(), 3u);
    // Directory iteration has no guaranteed order, so a and b may come either way round. Only the
    // position of a folder relative to its parent is checked.
    const auto at = [&](const std::string& d) { return std::find(dirs.begin(), dirs.end(), d) - dirs.begin(); };
    EXPECT_EQ(at(root + "/a/deeper"), at(root + "/a") + 1) << "a folder's own folders follow it";
    const auto all = Util::GetAllFileName(root);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front(), root + "/top.txt");
    EXPECT_TRUE(Util::GetFileName(root + "/none").empty());
    EXPECT_TRUE(Util::GetAllFileName(root + "/none").empty());
}

TEST_F(GameFileUtilTest, PathsSplitIntoFolderNameAndExtension) {
    // The folder keeps its trailing slash, and the extension starts after the last dot of the
    // name: "c.tar.gz" gives "c.tar" and "gz". The dot in "a.d/noext" belongs to the folder, so
    // that extension is empty.
    struct Case {
        std::string full, dir, name, nameNoExt, ext;
    };
    for (const Case& c :
         {Case{"a/b/c.tar.gz", "a/b/", "c.tar.gz", "c.tar", "gz"}, Case{"a/b/c.txt", "a/b/", "c.txt", "c", "txt"},
          Case{"c.txt", "", "c.txt", "c", "txt"}, Case{"a.d/noext", "a.d/", "noext", "noext", ""}}) {
        // The slots start as empty strings rather than none, because a slot holding none is not
        // filled.
        std::optional<std::string> dir = "", name = "", ext = "";
        Util::SeparateFileDirAndName(c.full, dir, name);
        EXPECT_EQ(dir, c.dir) << c.full;
        EXPECT_EQ(name, c.name) << c.full;
        Util::SeparateFileDirNameExt(c.full, dir, name, ext);
        EXPECT_EQ(dir, c.dir) << c.full;
        EXPECT_EQ(name, c.nameNoExt) << c.full;
        EXPECT_EQ(ext, c.ext) << c.full;
    }
    std::optional<std::string> none, name = "";
    Util::SeparateFileDirAndName("a/b", none, name);
    EXPECT_FALSE(none.has_value()) << "a slot holding none stays none";
    EXPECT_EQ(name, "b");

    // Backslashes come back as forward slashes, and a trailing separator is ignored, so "a\b\c\"
    // also yields "a/b".
    for (const char* path : {"a/b/c", "a/b/c/", "a\\b\\c", "a\\b\\c\\"})
        EXPECT_EQ(Util::GetParentDir(path), "a/b") << path;
    // The only slash is the first character, which leaves nothing before it; "a" has no separator
    // at all.
    EXPECT_EQ(Util::GetParentDir("/abc"), "");
    EXPECT_EQ(Util::GetParentDir("a"), "");
}

}  // namespace
}  // namespace Vyn::Testing
