// The file server's download addresses: the prefix of a character's files by environment and
// region, the cache bucket of avatar addresses and the expiry the cache headers give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/ManualClock.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/tests/RequestsFixture.h"

namespace Vyn::Testing {
namespace {

using FS = SDKFileServer;
using Network::Http::ObjectMap;

// Starts with the names answered and the fast content delivery address emptied, so the regional
// file servers are used until a test sets that address.
class FileServerDownloadTest : public RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        UseAppInfo();
        ASSERT_TRUE(StartNames().first);
        Names::SharedInstance().TheFastCdnUrl = "";
    }
    // Changes the current app info by copy, edit and reuse, which keeps the other fields. Without
    // a duration the file server configuration is absent altogether, which differs from one
    // holding -1.
    void UseConfig(std::optional<std::int64_t> duration) {
        SDKAppInfo info = *SDKAppInfo::Current();
        info.FileServerConfig.reset();
        if (duration) info.FileServerConfig = SDKFileServerConfig{*duration};
        SDKAppInfo::Use(info);
    }
    void UseEnv(Names::Env env) {
        SDKAppInfo info = *SDKAppInfo::Current();
        info.Env = env;
        SDKAppInfo::Use(info);
    }
};

TEST_F(FileServerDownloadTest, ThePrefixNamesTheGameByEnvironmentAndAnEncodedCharacter) {
    const std::string en = Server("fileserver-cdn-en-addr").Url();
    const std::string cn = Server("fileserver-cdn-cn-addr").Url();
    // OVERSEA picks the en address and DOMESTIC the cn address. An empty directory leaves no
    // trailing slash, as the next check shows.
    EXPECT_EQ(FS::GenerateFilePathPrefix(FS::Region::OVERSEA, "avatar", "42", "-"), en + "/g1/42/permanent/avatar");
    EXPECT_EQ(FS::GenerateFilePathPrefix(FS::Region::DOMESTIC, "", "42", "-"), cn + "/g1/42/permanent");
    // The slash in the id is encoded, so "../x" stays one path segment and cannot climb out of the
    // game's folder.
    EXPECT_EQ(FS::GenerateFilePathPrefix(FS::Region::OVERSEA, "avatar", "../x", "-"),
              en + "/g1/..%2Fx/permanent/avatar");
    UseEnv(Names::Env::beta);
    // Once set, this address replaces both regional ones, shown with DOMESTIC here and OVERSEA
    // below. Its trailing slash must not be doubled in the result.
    Names::SharedInstance().TheFastCdnUrl = "https://cdn.example/";
    EXPECT_EQ(FS::GenerateFilePathPrefix(FS::Region::DOMESTIC, "avatar", "42", "-"),
              "https://cdn.example/g1-beta/42/permanent/avatar");
    UseEnv(Names::Env::dev);
    EXPECT_EQ(FS::GenerateFilePathPrefix(FS::Region::OVERSEA, "", "42", "-"),
              "https://cdn.example/g1-dev/42/permanent");

    // No character: the current one; spaces are not replaced and fail.
    EXPECT_EQ(FS::GenerateFilePathPrefix(0, "avatar", "", "-"), "-");
    // The upload path takes no character, so without a current one it falls back to the caller's
    // default as well.
    EXPECT_EQ(FS::GenerateUploadPath(0, "a.png", "-"), "-");
    V3SDKManager::Instance()->CharacterInfo().CharacterId = "c9";
    EXPECT_EQ(FS::GenerateFilePathPrefix(0, "avatar", "", "-"), "https://cdn.example/g1-dev/c9/permanent/avatar");
    EXPECT_EQ(FS::GenerateFilePathPrefix(0, "avatar", "   ", "-"), "-");
    // The file name is trimmed and put under "normal". The next check adds that a leading slash is
    // not doubled and that folders in the name are kept.
    EXPECT_EQ(FS::GenerateUploadPath(0, " a.png ", "-"), "https://cdn.example/g1-dev/c9/permanent/normal/a.png");
    EXPECT_EQ(FS::GenerateUploadPath(0, "/b/a.png", "-"), "https://cdn.example/g1-dev/c9/permanent/normal/b/a.png");
    // With the first field of the app info empty there is no game segment to build, and a valid
    // character does not help.
    SDKAppInfo::Use({"", "1.0"});
    EXPECT_EQ(FS::GenerateFilePathPrefix(0, "avatar", "42", "-"), "-");
}

TEST_F(FileServerDownloadTest, TheBucketIsTheStartOfTheConfiguredBlockOfTheUtcDay) {
    // 19723 whole days since the Unix epoch, in seconds; the cases add their time of day to this
    // midnight.
    const std::int64_t day = 19723LL * 86400;  // 2024-01-01
    struct Case {
        std::optional<std::int64_t> duration;
        std::int64_t at, bucket;
    };
    Host::Testing::ManualClock clock;
    // The time of day is rounded down to a multiple of the duration. With 7200, 05:30 is 19800
    // seconds, 19800 / 7200 gives 2 whole blocks, and the bucket starts at 14400, which is 04:00.
    // The sign of -7200 makes no difference, while -1 behaves like no configuration and gives
    // midnight.
    for (const Case& c :
         {Case{7200, 5 * 3600 + 1800, 4 * 3600}, Case{7200, 3600 + 59 * 60, 0}, Case{-7200, 5 * 3600 + 1800, 4 * 3600},
          Case{86400, 23 * 3600, 0}, Case{std::nullopt, 23 * 3600, 0}, Case{-1, 13 * 3600, 0},
          Case{3600, 13 * 3600 + 5, 13 * 3600}}) {
        UseConfig(c.duration);
        // The clock takes milliseconds, the buckets are in seconds.
        clock.SetUtc((day + c.at) * 1000);
        EXPECT_EQ(FS::GetRandomTimeStamp(), day + c.bucket) << c.duration.value_or(-99) << " " << c.at;
    }
}

TEST_F(FileServerDownloadTest, TheExpiryIsLastModifiedPlusMaxAgeElseTheConfiguredDurationElseADay) {
    const std::int64_t jan1 = 19723LL * 86400;
    // Set 500 seconds past Last-Modified so the two bases cannot be confused: that date plus 3600
    // is jan1 + 3600, while now plus 600 is jan1 + 1100.
    const std::int64_t now = jan1 + 500;
    Host::Testing::ManualClock clock(now * 1000);
    struct Case {
        std::string lastModified, cacheControl;
        std::optional<std::int64_t> duration;
        std::int64_t expiry;
    };
    // The header pair counts only when both parts can be read. "public, max-age=3600" is not read,
    // so the duration of 600 applies, or a day without one. Hour 25 makes the date invalid, and a
    // duration of -1 also ends at a day.
    const std::vector<Case> cases = {
        {"Mon, 01 Jan 2024 00:00:00 GMT", "max-age=3600", std::nullopt, jan1 + 3600},
        {"Mon, 01 Jan 2024 00:00:00 GMT", "public, max-age=3600", 600, now + 600},
        {"Mon, 01 Jan 2024 00:00:00 GMT", "public, max-age=3600", std::nullopt, now + 86400},
        {"Mon, 01 Jan 2024 00:00:00 GMT", "no-cache", std::nullopt, now + 86400},
        {"Mon, 01 Jan 2024 25:00:00 GMT", "max-age=3600", std::nullopt, now + 86400},
        {"", "max-age=3600", -1, now + 86400},
    };
    for (const Case& c : cases) {
        UseConfig(c.duration);
        ObjectMap headers;
        // One header is given as a list and the other as a plain string, and the second name is in
        // capitals, so both value forms and a lookup ignoring case are covered. An empty date
        // leaves the header out.
        if (!c.lastModified.empty()) headers["Last-Modified"] = Host::Any(std::vector<std::string>{c.lastModified});
        headers["CACHE-CONTROL"] = Host::Any(c.cacheControl);
        // The -1 passed in is returned by none of these cases; the day's default applies first.
        EXPECT_EQ(FS::ParseExpireTimeFromHeader(&headers, -1), c.expiry) << c.lastModified << " " << c.cacheControl;
    }
    ObjectMap headers{{"x-oss-meta-sys-avatar-id", Host::Any(std::vector<std::string>{"a1", "a2"})}};
    // Of several values the first is taken, and the name matches despite its different case. An
    // absent header and a null map both give an empty string.
    EXPECT_EQ(FS::GetHttpHeaderValue(&headers, "X-OSS-Meta-Sys-Avatar-Id"), "a1");
    EXPECT_EQ(FS::GetHttpHeaderValue(&headers, "x-amz-meta-sys-avatar-id"), "");
    EXPECT_EQ(FS::GetHttpHeaderValue(nullptr, "a"), "");
}

}  // namespace
}  // namespace Vyn::Testing
