#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/testing/HostFixture.h"
#include "platform/keystore/ProtectedStore.h"

namespace {

using Host::LogType;
using Platform::ProtectedStore;
using Platform::ProtectedStoreOptions;

constexpr const char* kSecret = "refresh-3f9a1c";

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

class ProtectedStoreTest : public Host::Testing::HostFixture {
protected:
    ProtectedStoreOptions Options(std::uint8_t keyByte = 7) const {
        ProtectedStoreOptions::Key key{};
        key.fill(keyByte);
        return {.path = TempDir() + "/secrets.store", .keyPath = TempDir() + "/secrets.key", .key = key};
    }
};

TEST_F(ProtectedStoreTest, ValuesSurviveEncryptedAndTheFilesAreTheUsersOnly) {
    {
        ProtectedStore store(Options());
        store.SetString("VYN_REFRESH_TOKEN_KEY", kSecret);
        store.SetString("other", "");
        ASSERT_TRUE(store.Save());
    }
    const std::string path = Options().path;
    EXPECT_EQ(Read(path).find(kSecret), std::string::npos);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_FALSE(std::filesystem::exists(Options().keyPath)) << "a given key is never written";

    ProtectedStore again(Options());
    EXPECT_EQ(again.GetString("VYN_REFRESH_TOKEN_KEY"), kSecret);
    EXPECT_TRUE(again.HasKey("other"));
    again.DeleteKey("VYN_REFRESH_TOKEN_KEY");
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(ProtectedStore(Options()).Get("VYN_REFRESH_TOKEN_KEY").has_value());
    EXPECT_EQ(logs().Count("", LogType::Warning), 0);
}

TEST_F(ProtectedStoreTest, WithoutAGivenKeyOneIsMadeOnceAndKeptForTheUserOnly) {
    ProtectedStoreOptions options = Options();
    options.key.reset();
    {
        ProtectedStore store(options);
        store.SetString("k", kSecret);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(Mode(options.keyPath), 0600u);
    EXPECT_EQ(std::filesystem::file_size(options.keyPath), 32u);
    EXPECT_EQ(ProtectedStore(options).GetString("k"), kSecret);
}

TEST_F(ProtectedStoreTest, AFileThatFailsOrIsCutStartsEmptyAndIsKeptBeside) {
    {
        ProtectedStore store(Options());
        store.SetString("VYN_REFRESH_TOKEN_KEY", kSecret);
        ASSERT_TRUE(store.Save());
    }
    const std::string good = Read(Options().path);
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        std::uint8_t keyByte;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a flipped byte",
         [](std::string s) {
             s[s.size() / 2] ^= 0x01;
             return s;
         },
         7, "fails authentication"},
        {"a changed tag",
         [](std::string s) {
             s.back() ^= 0x80;
             return s;
         },
         7, "fails authentication"},
        {"another key", [](std::string s) { return s; }, 8, "fails authentication"},
        {"cut short", [](std::string s) { return s.substr(0, 20); }, 7, "cut short"},
        {"empty", [](std::string) { return std::string(); }, 7, "cut short"},
        {"another format",
         [](std::string s) {
             s[0] = 'X';
             return s;
         },
         7, "not a protected store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs().Clear();
        std::filesystem::remove(Options().path + ".bad");
        const std::string damaged = c.damage(good);
        Write(Options().path, damaged);

        ProtectedStore store(Options(c.keyByte));
        EXPECT_FALSE(store.HasKey("VYN_REFRESH_TOKEN_KEY"));
        ASSERT_EQ(logs().Count(c.reason, LogType::Warning), 1);
        EXPECT_EQ(logs().Count(kSecret), 0);
        EXPECT_EQ(Read(Options().path + ".bad"), damaged);
        EXPECT_FALSE(std::filesystem::exists(Options().path));
    }
}

TEST_F(ProtectedStoreTest, TheHostsStoreLivesInThePersistentFolderUntilATestGivesItsOwn) {
    ProtectedStore* store = ProtectedStore::Current();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(std::filesystem::path(store->Path()).filename(), ProtectedStore::kFileName);
    ProtectedStore::Use(Options());
    EXPECT_EQ(ProtectedStore::Current()->Path(), Options().path);
}

}  // namespace
