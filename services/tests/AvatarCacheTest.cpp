// The avatar record, the upload replies' avatar lists and the avatar cache files: the format byte
// for byte, the shared scratch buffer, files cut short or lying about their counts, and writes
// that leave the stored file whole when they fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/storage/AtomicFile.h"
#include "services/Runtime/FileServer/AvatarIOManager.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/tests/VynLogFixture.h"

namespace Vyn::Testing {
namespace {

class AvatarCacheTest : public VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Utils::LogUtil::SetInternalLogEnable(true);
    }
    std::string PathOf(const std::string& name) const { return TempDir() + "/" + name; }
    void WriteRaw(const std::string& name, const Host::Bytes& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Avatar Full(std::size_t dataBytes, std::uint8_t fill) {
        Avatar avatar;
        avatar.code = 200;
        avatar.url = "https://files.test/a/b";
        avatar.avatarId = "sys-7";
        avatar.avatarFrameId = "frame-2";
        avatar.data = Host::Bytes(dataBytes, fill);
        avatar.CacheExpiryTimeSec = 1704070800;
        avatar.Region = SDKFileServer::Region::DOMESTIC;
        return avatar;
    }
};

TEST_F(AvatarCacheTest, AnEmptyRecordIsThirtyTwoBytesAndReadsBackWithEmptyTextsAndNullData) {
    Avatar avatar;
    avatar.code = 404;
    avatar.CacheExpiryTimeSec = -5;
    avatar.Region = 1;
    auto& io = AvatarIOManager::Instance();
    io.WriteAvatarToFile(&avatar, PathOf("empty"));
    const Host::Bytes expected = {0x94, 0x01, 0,    0,    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                  0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfb, 0xff,
                                  0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 1,    0,    0,    0};
    EXPECT_EQ(*Host::ReadWholeFile(PathOf("empty")), std::string(expected.begin(), expected.end()));
    const auto back = io.ReadAvatarFromFile(PathOf("empty"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->code, 404);
    EXPECT_EQ(back->url, "");
    EXPECT_EQ(back->avatarId, "");
    EXPECT_EQ(back->avatarFrameId, "");
    EXPECT_FALSE(back->data.has_value());
    EXPECT_EQ(back->CacheExpiryTimeSec, -5);
    EXPECT_EQ(back->Region, 1);
}

TEST_F(AvatarCacheTest, LargeAndSmallRecordsReadBackWholeAndKeepTheirOwnData) {
    auto& io = AvatarIOManager::Instance();
    const Avatar large = Full(AvatarIOManager::kBufferBytes + 1000, 0xab);
    const Avatar small = Full(300, 0x11);
    io.WriteAvatarToFile(&large, PathOf("large"));
    io.WriteAvatarToFile(&small, PathOf("small"));

    const auto first = io.ReadAvatarFromFile(PathOf("large"));
    const auto second = io.ReadAvatarFromFile(PathOf("small"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->data, large.data) << "reading the second leaves the first alone";
    EXPECT_EQ(second->data, small.data) << "exactly its own length after the buffer grew";
    EXPECT_EQ(second->url, small.url);
    EXPECT_EQ(second->avatarId, "sys-7");
    EXPECT_EQ(second->avatarFrameId, "frame-2");
    EXPECT_EQ(second->CacheExpiryTimeSec, 1704070800);
    EXPECT_EQ(second->Region, SDKFileServer::Region::DOMESTIC);
    EXPECT_GE(io.BufferSize(), large.data->size());
}

TEST_F(AvatarCacheTest, FilesCutShortOrWithCountsPastTheEndReadAsNullWithTheLine) {
    const Host::Bytes whole = AvatarIOManager::Encode(Full(100, 7));
    Host::Bytes lyingText = whole;
    lyingText[4] = 0xff;  // the url's count, far past the bytes left
    lyingText[5] = 0x7f;
    struct Case {
        std::string name;
        Host::Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"cut inside the data", Host::Bytes(whole.begin(), whole.end() - 12 - 40)},
        {"cut inside the expiry", Host::Bytes(whole.begin(), whole.end() - 6)},
        {"a text count past the end", lyingText},
        {"nothing at all", {}},
        {"a negative count of -2 then nothing", {0, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff}},
    };
    auto& io = AvatarIOManager::Instance();
    for (const auto& c : cases) {
        logs().Clear();
        WriteRaw("bad", c.bytes);
        EXPECT_EQ(io.ReadAvatarFromFile(PathOf("bad")), nullptr) << c.name;
        EXPECT_TRUE(logs().Contains("AvatarIOManager ReadAvatarFromFile Exception: ")) << c.name;
    }
    logs().Clear();
    EXPECT_EQ(io.ReadAvatarFromFile(PathOf("missing")), nullptr);
    EXPECT_TRUE(logs().Contains("AvatarIOManager ReadAvatarFromFile Exception: "));
    // A file past any size the transport can deliver is refused without reading it.
    {
        std::ofstream out(PathOf("huge"), std::ios::binary);
        out.seekp(AvatarIOManager::kMaxFileBytes);
        out.put('\0');
    }
    logs().Clear();
    EXPECT_EQ(io.ReadAvatarFromFile(PathOf("huge")), nullptr);
    EXPECT_TRUE(logs().Contains("larger than an avatar file can be"));
}

TEST_F(AvatarCacheTest, AFailedWriteIsLoggedAndLeavesTheStoredFileWhole) {
    auto& io = AvatarIOManager::Instance();
    const Avatar stored = Full(64, 3);
    io.WriteAvatarToFile(&stored, PathOf("kept"));
    const auto before = Host::ReadWholeFile(PathOf("kept"));

    io.WriteAvatarToFile(nullptr, PathOf("kept"));
    EXPECT_TRUE(logs().Contains("AvatarIOManager WriteAvatarToFile Exception: "));
    EXPECT_EQ(Host::ReadWholeFile(PathOf("kept")), before);

    // The target is a folder: the write fails and no temporary file stays beside it.
    std::filesystem::create_directories(PathOf("dir/inner"));
    logs().Clear();
    io.WriteAvatarToFile(&stored, PathOf("dir/inner"));
    EXPECT_TRUE(logs().Contains("AvatarIOManager WriteAvatarToFile Exception: "));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf("dir")))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"inner"});
}

TEST_F(AvatarCacheTest, TheNextStartRemovesWhatKilledWritesLeftInTheCacheAndKeepsTheCachedAvatars) {
    const Avatar stored = Full(16, 1);
    ASSERT_TRUE(SDKFileServer::CacheAvatar("c1", &stored));
    const std::filesystem::path cached = SDKFileServer::FetchAvatarCacheFilePath("c1", nullptr);
    // A write of the cached avatar's file, and the first write of another's, killed part-way.
    const std::vector<std::filesystem::path> left = {cached.string() + ".tmp999999-1",
                                                     cached.parent_path() / "other.tmp999999-2"};
    for (const auto& path : left) std::ofstream(path) << "part";

    RestartHost();
    SDKFileServer::SharedManager();
    for (const auto& path : left) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    const auto avatar = SDKFileServer::LoadCachedAvatar("c1");
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->data, stored.data);
}

TEST_F(AvatarCacheTest, SettingIdsReportsAChangeAndNullAndEmptyAreEqual) {
    struct Case {
        std::optional<std::string> current, next;
        bool enableSetNull, changed;
        std::optional<std::string> after;
    };
    const std::vector<Case> cases = {
        {"a", std::nullopt, false, false, "a"},
        {"", std::nullopt, true, false, ""},
        {std::nullopt, "", false, false, std::nullopt},
        {"a", std::nullopt, true, true, std::nullopt},
        {"a", "a", false, false, "a"},
        {"a", "b", false, true, "b"},
    };
    for (const auto& c : cases) {
        Avatar avatar;
        avatar.avatarId = c.current;
        avatar.avatarFrameId = c.current;
        EXPECT_EQ(avatar.SetAvatarId(c.next, c.enableSetNull), c.changed) << c.current.value_or("<null>");
        EXPECT_EQ(avatar.avatarId, c.after) << c.current.value_or("<null>");
        EXPECT_EQ(avatar.SetAvatarFrameId(c.next, c.enableSetNull), c.changed) << c.current.value_or("<null>");
        EXPECT_EQ(avatar.avatarFrameId, c.after);
    }
    Avatar avatar;
    for (int code : {200, 403, 404}) EXPECT_TRUE(avatar.UpdateCode(code).IsCanCache()) << code;
    for (int code : {0, 201, 500, 2001}) EXPECT_FALSE(avatar.UpdateCode(code).IsCanCache()) << code;
}

TEST_F(AvatarCacheTest, ListsComeFromAnObjectOrItsTextAndPickTheirRegion) {
    DictObject::Map reply;
    reply["result"] = nlohmann::json(R"({"cn":{"code":200,"visit_url":"https://cn/a"},"en":{"code":"403",)"
                                     R"("visit_url":"https://en/a"},"bad":5,"text":"{\"code\":1}"})");
    const auto avatars = Avatars::CreateFromDict(&reply, "result");
    ASSERT_NE(avatars, nullptr);
    EXPECT_EQ(avatars->GetAvatar(1)->url, "https://cn/a");
    EXPECT_EQ(avatars->GetAvatar(7)->code, 200);
    EXPECT_EQ(avatars->GetAvatar(0)->url, "https://en/a");
    EXPECT_EQ(avatars->GetAvatar(0)->code, 403);
    EXPECT_EQ(avatars->GetAvatar("bad"), nullptr) << "a value that is no object is skipped";
    ASSERT_NE(avatars->GetAvatar("text"), nullptr);
    EXPECT_EQ(avatars->GetAvatar("text")->code, 1);
    EXPECT_FALSE(avatars->GetAvatar("text")->url.has_value());
    EXPECT_EQ(avatars->GetAvatar(" "), nullptr);

    const auto whole = Utils::CommonUtil::String2dict(R"({"cn":{"code":5}})");
    const auto itself = Avatars::CreateFromDict(&*whole, "");
    ASSERT_NE(itself, nullptr);
    EXPECT_EQ(itself->GetCnAvatar()->code, 5);
    EXPECT_EQ(itself->GetEnAvatar(), nullptr);

    for (const char* key : {"missing", "number"}) {
        logs().Clear();
        DictObject::Map other{{"number", 5}};
        EXPECT_EQ(Avatars::CreateFromDict(&other, key), nullptr) << key;
        EXPECT_TRUE(logs().Contains(std::string("Fail create avatars from dict while dictionary invalid.dictKey=") +
                                    key + " dic={\"number\":5}"))
            << key;
    }
    EXPECT_EQ(Avatars::CreateFromDict(nullptr, "result"), nullptr);
}

}  // namespace
}  // namespace Vyn::Testing
