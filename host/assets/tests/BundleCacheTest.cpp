/*
 * Checks the on-disk bundle cache by writing version folders by hand in a temporary folder and
 * asking Caching about them. A version sits at root/name/hash and counts as cached once it holds
 * both __data and __info, the latter recording its last use. Caching keeps its state behind static
 * calls, so the tests that touch the disk point it at their own folder with Reset. Reset also does
 * the start-up cleaning, so files meant to be swept must exist before it runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/assets/BundleCache.h"
#include "host/testing/TempFolder.h"

namespace {

using namespace Host;
namespace fs = std::filesystem;

const Hash128 kHash = Hash128::Parse("7c0123456789abcdef0123456789abcd");
// The last path segment has no extension and equals the hash, so the same text names both folder
// levels in the path expected below.
const char* kUrl = "http://cdn/AssetBundles/android/content/7c/7c0123456789abcdef0123456789abcd";

// The stream is a temporary that closes at the end of its statement, so the text is written out
// before the caller's next check.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(BundleCacheTest, AVersionIsCachedWhenItsFolderHoldsDataAndInfo) {
    Testing::TempFolder temp("brask-cache");
    Caching::Reset(temp.path());
    const Cache cache = Caching::CurrentCacheForWriting();
    EXPECT_EQ(cache.path, temp.path());
    EXPECT_TRUE(cache.valid);
    EXPECT_TRUE(cache.ready);

    const std::string folder = Caching::VersionFolder(kUrl, kHash);
    EXPECT_EQ(folder, temp.path() + "/7c0123456789abcdef0123456789abcd/7c0123456789abcdef0123456789abcd");
    // The name folder is the last URL segment without its query and extension: "bundle.ab?v=2"
    // becomes "bundle".
    EXPECT_EQ(Caching::VersionFolder("http://x/a/bundle.ab?v=2", kHash),
              temp.path() + "/bundle/7c0123456789abcdef0123456789abcd");
    EXPECT_EQ(Caching::VersionFolder(kUrl, Hash128()), "");

    EXPECT_FALSE(Caching::IsVersionCached(kUrl, kHash));
    Write(folder + "/__data", "bundle");
    EXPECT_FALSE(Caching::IsVersionCached(kUrl, kHash)) << "a data file alone is a download in progress";
    EXPECT_FALSE(Caching::MarkAsUsed(kUrl, kHash));
    // This old date reads 157783680 in the record, below the 2026 stamp checked at the end, so
    // that check passes only if MarkAsUsed rewrote the record.
    Write(folder + "/__info", Caching::InfoText(DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc)));
    EXPECT_TRUE(Caching::IsVersionCached(kUrl, kHash));
    EXPECT_FALSE(Caching::IsVersionCached(kUrl, Hash128::Parse("00000000000000000000000000000001")));

    EXPECT_TRUE(Caching::MarkAsUsed(kUrl, kHash));
    std::int64_t used = 0;
    std::ifstream in(folder + "/__info");
    const std::string info((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(Caching::ReadInfoTime(info, &used));
    EXPECT_GE(used, Caching::InfoTimestamp(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc)));
}

// A record rewrite killed before its rename left its temporary; the cache's start removes it and
// keeps the version.
TEST(BundleCacheTest, TheStartRemovesTheTemporariesOfKilledRecordWrites) {
    Testing::TempFolder temp("brask-cache");
    Caching::Reset(temp.path());
    const std::string folder = Caching::VersionFolder(kUrl, kHash);
    Write(folder + "/__data", "bundle");
    Write(folder + "/__info", Caching::InfoText(DateTime::UtcNow()));
    Write(folder + "/__info.tmp4242-7", "-1\n17");
    Caching::Reset(temp.path());
    EXPECT_FALSE(fs::exists(folder + "/__info.tmp4242-7"));
    EXPECT_TRUE(Caching::IsVersionCached(kUrl, kHash));
}

TEST(BundleCacheTest, TheRecordCountsTenSecondUnitsSince1970) {
    // 2024-01-01 lies 1704067200 seconds after 1970, which makes 170406720 units on the record's
    // second line.
    EXPECT_EQ(Caching::InfoText(DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc)), "-1\n170406720\n1\n__data\n");
    // Nine seconds do not fill a unit, so the count rounds down to 0.
    EXPECT_EQ(Caching::InfoTimestamp(DateTime(1970, 1, 1, 0, 0, 9, DateTimeKind::Utc)), 0);
    std::int64_t used = -1;
    EXPECT_TRUE(Caching::ReadInfoTime("-1\n42\n1\n__data\n", &used));
    EXPECT_EQ(used, 42);
    // In order: no second line, an empty one, a trailing letter, a negative number, and 19 digits,
    // refused although they would fit in 64 bits.
    for (const char* bad : {"", "-1", "-1\n\n1\n", "-1\n4x\n", "-1\n-5\n1\n__data\n", "-1\n1234567890123456789\n"})
        EXPECT_FALSE(Caching::ReadInfoTime(bad, &used)) << bad;
}

TEST(BundleCacheTest, StartUpDeletesVersionsUnusedForLongerThanTheDelay) {
    Testing::TempFolder temp("brask-cache");
    const DateTime now = DateTime::UtcNow();
    const fs::path root = temp.path();
    Write(root / "old/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/__data", "x");
    Write(root / "old/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/__info", Caching::InfoText(now.AddDays(-3)));
    Write(root / "fresh/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb/__data", "x");
    Write(root / "fresh/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb/__info", Caching::InfoText(now.AddDays(-1)));
    // Without a record the version may still be downloading: it stays.
    Write(root / "loading/cccccccccccccccccccccccccccccccc/__data_tmp", "x");

    // The delay is in seconds, 172800 here: the three-day-old record is past it, the one-day-old
    // record is not.
    Caching::Reset(temp.path(), 2 * 24 * 60 * 60);
    EXPECT_FALSE(fs::exists(root / "old")) << "the emptied name folder goes too";
    EXPECT_TRUE(fs::exists(root / "fresh/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb/__data"));
    EXPECT_TRUE(fs::exists(root / "loading/cccccccccccccccccccccccccccccccc/__data_tmp"));
    EXPECT_EQ(Caching::CurrentCacheForWriting().expirationDelay, 2 * 24 * 60 * 60);

    Caching::SetReadyForTesting(false);
    EXPECT_FALSE(Caching::CurrentCacheForWriting().ready);
    Caching::Reset(temp.path());
    EXPECT_TRUE(Caching::CurrentCacheForWriting().ready);
}

TEST(BundleCacheTest, AFolderThatCannotBeMadeGivesAnInvalidReadyCache) {
    Testing::TempFolder temp("brask-cache");
    // A plain file stands where a parent folder is needed, so the cache folder cannot be made.
    // Ready stays true regardless, so a caller has to look at valid as well.
    Write(fs::path(temp.path()) / "file", "x");
    Caching::Reset(temp.path() + "/file/cache");
    EXPECT_FALSE(Caching::CurrentCacheForWriting().valid);
    EXPECT_TRUE(Caching::CurrentCacheForWriting().ready);
}

}  // namespace
