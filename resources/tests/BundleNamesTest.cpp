/*
 * Pins down the text and number rules that bundle loading depends on: URLs, cache paths, bundle
 * names, source paths, checksums and name comparison. Most expected values are written out in
 * full, so a change in a rule shows up as a changed string. The URL tests combine an asset root,
 * the current platform and a hash given directly or found through the current manifest. Root and
 * manifest are static state, which the fixture clears after each test. The last two suites use no
 * such state and run without a fixture.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <set>
#include <string>

#include "common/Runtime/GCOptmize/TStringBuilder.h"
#include "host/assets/BundleCache.h"
#include "host/device/PlatformKind.h"
#include "host/storage/Folders.h"
#include "host/testing/ContentFixture.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/AddressableNames.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Bundle/Crc32.h"
#include "resources/Runtime/Bundle/NameMap.h"

namespace {

using namespace Qor::ResourceManagement;

// Its first two characters, 7c, reappear as the folder in front of the hash in every bundle URL
// below.
const std::string kHash = "7c0123456789abcdef0123456789abcd";

// A content folder of its own: without resource settings there is no root unless one is set.
class BundleNamesTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // Set after the base fixture so that URLs contain "android"; tests that need another
        // platform change it themselves.
        Host::Platform::SetKind(Host::PlatformKind::Android);
    }
    void TearDown() override {
        AssetManager::SetAssetRootPath(std::nullopt);
        BundleManager::SetManifest(nullptr);
        ContentFixture::TearDown();
    }
};

TEST_F(BundleNamesTest, BundleAndManifestUrls) {
    AssetManager::SetAssetRootPath("https://cdn.example/res");
    const std::string expected = "https://cdn.example/res/android/content/7c/" + kHash;
    EXPECT_EQ(BundleUtility::GetBundleUrl("b", kHash), expected);
    // A slash at the end of the root must not double up in the URL.
    AssetManager::SetAssetRootPath("https://cdn.example/res/");
    EXPECT_EQ(BundleUtility::GetBundleUrl("b", kHash), expected);
    // The Unsafe forms return a string builder instead of a string, and must spell the same text.
    EXPECT_EQ(BundleUtility::GetBundleUrlUnsafe("b", kHash)->ToString(), expected);
    EXPECT_EQ(BundleUtility::GetBundleManifestPath("hotfix", "12"), "https://cdn.example/res/android/manifest/hotfix/12");
    // Without a version there is no manifest URL, even though a root is set.
    EXPECT_EQ(BundleUtility::GetBundleManifestPath("hotfix", ""), "");

    EXPECT_EQ(BundleUtility::GetBundleUrl("b", ""), "");
    EXPECT_TRUE(logs().Contains("Bundle hash not found for bundle: b", Host::LogType::Error));
    // With no hash argument the hash is looked up by bundle name, so a name without a record gives
    // an empty URL.
    EXPECT_EQ(BundleUtility::GetBundleUrl("missing"), "");
    EXPECT_TRUE(BundleUtility::GetBundleUrlUnsafe("missing")->ToString().empty());

    auto manifest = std::make_shared<BundleManifest>();
    auto data = std::make_shared<BundleData>();
    data->bundleHash = kHash;
    // The record goes straight into the manifest's map without ReadFromData. The lookup below uses
    // "HERO.ab" and still finds it, as bundle names ignore case.
    manifest->Datas().Add("hero.ab", data);
    BundleManager::SetManifest(manifest);
    EXPECT_EQ(BundleUtility::GetBundleUrl("HERO.ab"), expected);

    // No root at all: the packaged folder name stands in for bundles, manifests have no URL.
    AssetManager::SetAssetRootPath(std::nullopt);
    EXPECT_EQ(BundleUtility::GetBundleUrl("b", kHash), "AssetBundles/android/content/7c/" + kHash);
    EXPECT_EQ(BundleUtility::GetBundleManifestPath("hotfix", "12"), "");
    // The cache path for manifests lies under the persistent folder and does not depend on the
    // root, so it still works when the URL is empty.
    EXPECT_EQ(BundleUtility::GetBundleManifestCachePath("hotfix", "12"), Host::Folders::Persistent() + "/ManifestCache/hotfix/12");
}

TEST_F(BundleNamesTest, PlatformFolders) {
    const std::pair<Host::PlatformKind, const char*> cases[] = {
        {Host::PlatformKind::Android, "android"},      {Host::PlatformKind::IPhone, "ios"},
        {Host::PlatformKind::WindowsPlayer, "windows"}, {Host::PlatformKind::Editor, "windows"},
        {Host::PlatformKind::MacPlayer, "mac"},         {Host::PlatformKind::LinuxDesktop, nullptr}};
    for (const auto& [kind, name] : cases) {
        const char* got = BundleUtility::GetPlatformForAssetBundles(kind);
        EXPECT_EQ(got ? std::string(got) : "<none>", name ? std::string(name) : "<none>");
    }
    Host::Platform::SetKind(Host::PlatformKind::LinuxDesktop);
    AssetManager::SetAssetRootPath("r");
    // The missing platform name becomes an empty segment, which is where the double slash comes
    // from.
    EXPECT_EQ(BundleUtility::GetBundleUrl("b", kHash), "r//content/7c/" + kHash);
}

TEST_F(BundleNamesTest, NameRules) {
    const struct {
        const char* path;
        bool merge;
        const char* suffix;
        const char* name;
    } bundles[] = {
        {"Assets/UI/Main Menu.prefab", false, "", "assets.ui.main_menu.prefab.ab"},
        {"Assets\\UI\\Main.prefab", true, "", "assets.ui.ab"},
        {"Assets/UI/Main.prefab", true, "x", "assets.ui.merge.ab"},
        {"a.b", true, "", "a.ab"},
        {"/a", true, "x", "a.merge.ab"},
    };
    for (const auto& c : bundles) EXPECT_EQ(BundleUtility::ConvertToBundleName(c.path, c.merge, c.suffix), c.name) << c.path;

    EXPECT_EQ(BundleUtility::GetStreamedBundleName("ab.folder.x.ab"), "ab.folder.x.__streamed.ab");
    // Every ".ab" is replaced, not just the final one, so the one inside ".abc" changes as well.
    // The leading "ab" in the case above has no dot before it and stays. A name that is already
    // streamed is returned unchanged.
    EXPECT_EQ(BundleUtility::GetStreamedBundleName("a.abc.ab"), "a.__streamed.abc.__streamed.ab");
    EXPECT_EQ(BundleUtility::GetStreamedBundleName("x.__streamed.ab"), "x.__streamed.ab");
    EXPECT_TRUE(BundleUtility::IsStreamedAssetBundle("x.__streamed.ab"));

    std::string lua = "a/b.lua";
    BundleUtility::FixTextAssetExt(lua);
    EXPECT_EQ(lua, "a/b.lua.bytes");
    BundleUtility::TrimTextAssetExt(lua);
    EXPECT_EQ(lua, "a/b.lua");
    // Here ".bytes" is the sole extension and is kept; above it followed ".lua" and was removed.
    std::string bytes = "a.bytes";
    BundleUtility::TrimTextAssetExt(bytes);
    EXPECT_EQ(bytes, "a.bytes");

    std::string atlas;
    EXPECT_TRUE(BundleUtility::ConvertToAtlasName("Assets/UI/Main.spriteatlas", atlas));
    EXPECT_EQ(atlas, "Main");
    // A failed conversion also clears the output, so the "Main" left by the previous call does not
    // survive.
    EXPECT_FALSE(BundleUtility::ConvertToAtlasName("Assets/UI/Main.png", atlas));
    EXPECT_EQ(atlas, "");

    // The hash starts at 3, which is what empty text returns. The second argument selects whether
    // case counts.
    EXPECT_EQ(BundleUtility::CalculateHash("", true), 3);
    EXPECT_EQ(BundleUtility::CalculateHash("AB", false), BundleUtility::CalculateHash("ab", false));
    EXPECT_NE(BundleUtility::CalculateHash("AB", true), BundleUtility::CalculateHash("ab", true));
    // One step is an xor with the character and then a multiplication: 3 ^ 97 is 98, and 98 *
    // 16777619 is 1644206662. The arithmetic is unsigned, so larger products wrap instead of
    // overflowing a signed type.
    EXPECT_EQ(BundleUtility::CalculateHash("a", true), static_cast<std::int32_t>((3u ^ 'a') * 16777619u));
}

TEST_F(BundleNamesTest, CacheFilesAreNamedByUrlAndHashOnly) {
    const std::string url = "https://cdn/x/android/content/7c/" + kHash;
    const std::string root = Host::Caching::CurrentCacheForWriting().path;
    // The hash is used for both folder levels, and nothing from the URL enters the path, so the
    // same bundle fetched from another host maps to the same files.
    EXPECT_EQ(DownloadUtil::GetCacheFolder(url, kHash), root + "/" + kHash + "/" + kHash);
    EXPECT_EQ(DownloadUtil::GetCacheFilePath(url, kHash), root + "/" + kHash + "/" + kHash + "/__data");
    EXPECT_EQ(DownloadUtil::GetCacheFileInfoPath(url, kHash), root + "/" + kHash + "/" + kHash + "/__info");
    EXPECT_EQ(DownloadUtil::GetCacheFilePathUnsafe(url, kHash)->ToString(), root + "/" + kHash + "/" + kHash + "/__data");
    // A local path is already a file, so it is returned as it is. The Unsafe form differs here and
    // gives empty text, so the two are not interchangeable for local files.
    EXPECT_EQ(DownloadUtil::GetCacheFilePath("/local/file.ab", kHash), "/local/file.ab");
    EXPECT_TRUE(DownloadUtil::GetCacheFilePathUnsafe("/local/file.ab", kHash)->ToString().empty());
    // The hash becomes a folder name, so anything but hex digits must yield an empty path. The
    // last value has the right length of 32 and fails only on its slash, which shows that checking
    // the length is not enough.
    for (const char* bad : {"", "../../../../etc", "7c0123456789abcdef0123456789abc/"}) {
        EXPECT_EQ(DownloadUtil::GetCacheFolder(url, bad), "") << bad;
        EXPECT_EQ(DownloadUtil::GetCacheFilePath(url, bad), "") << bad;
        EXPECT_EQ(DownloadUtil::GetCacheFileInfoPath(url, bad), "") << bad;
        EXPECT_TRUE(DownloadUtil::GetCacheFolderUnsafe(url, bad)->ToString().empty()) << bad;
    }
}

TEST_F(BundleNamesTest, SourcePaths) {
    PathManager::Initialize();
    // With no path registered for the source, the name comes back bare and an error is logged.
    EXPECT_EQ(PathManager::GetFullPath(AssetSource::RemoteMain, "x.ab"), "x.ab");
    EXPECT_TRUE(logs().Contains("[PathManager] Source path for RemoteMain not found", Host::LogType::Error));
    PathManager::RegisterAssetSource(AssetSource::RemoteMain, "https://a/");
    PathManager::RegisterAssetSource(AssetSource::RemoteDynamic, "https://b");
    // The local source always resolves to the packaged folder here, whatever path is registered
    // for it.
    PathManager::RegisterAssetSource(AssetSource::Local, "ignored");
    EXPECT_EQ(PathManager::GetFullPath(AssetSource::RemoteMain, "x.ab"), "https://a/AssetBundles/x.ab");
    EXPECT_EQ(PathManager::GetFullPath(AssetSource::RemoteDynamic, "x.ab"), "https://b/DynamicLoadAssetBundles/x.ab");
    EXPECT_EQ(PathManager::GetFullPath(AssetSource::Local, "x.ab"), Host::Folders::Packaged() + "/AssetBundles/x.ab");
    // Registering a source twice logs an error, but the new path still takes effect.
    PathManager::RegisterAssetSource(AssetSource::RemoteMain, "https://c");
    EXPECT_TRUE(logs().Contains("[PathManager] Duplicate register asset source, replace it.", Host::LogType::Error));
    EXPECT_EQ(PathManager::GetFullPath(AssetSource::RemoteMain, "x.ab"), "https://c/AssetBundles/x.ab");
}

TEST_F(BundleNamesTest, Crc32EqualsZlibAndDigestsStreamFiles) {
    const std::string abc = "abc";
    const auto* p = reinterpret_cast<const std::uint8_t*>(abc.data());
    EXPECT_EQ(Crc32::Compute(std::span(p, 3)), 0x352441C2u);
    EXPECT_EQ(Crc32::Compute(std::span<const std::uint8_t>()), 0u);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> data(100003);
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    // The sizes sit on and around 8 bytes, and the larger ones are not multiples of 8, so any
    // leftover bytes at the end are covered too.
    for (std::size_t n : {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{4097}, data.size()}) {
        const auto expect = static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(n)));
        EXPECT_EQ(Crc32::Compute(std::span(data.data(), n)), expect) << n;
        Crc32 chunked;
        // Splitting at a third checks that state carries over between calls: 7 bytes go in as 2
        // and 5, and a single byte as an empty chunk followed by 1.
        chunked.HashCore(std::span(data.data(), n / 3));
        chunked.HashCore(std::span(data.data() + n / 3, n - n / 3));
        const auto digest = chunked.HashFinal();
        EXPECT_EQ(digest, Crc32::UInit32ToBigEndianBytes(expect)) << n;
    }
    // Another polynomial runs byte by byte with its own table.
    const auto table = Crc32::InitializeTable(0x82F63B78u);
    // CalculateHash returns the running value, while Compute inverts it at the end, hence the ~ on
    // the left.
    EXPECT_EQ(~Crc32::CalculateHash(table, 0xFFFFFFFFu, std::span(p, 3), 0, 3), Crc32::Compute(0x82F63B78u, 0xFFFFFFFFu, std::span(p, 3)));
    // Two bytes from index 2 would end at 4, past the 3 available.
    EXPECT_THROW(Crc32::CalculateHash(table, 0, std::span(p, 3), 2, 2), std::out_of_range);

    const std::string empty = TempDir() + "/empty", full = TempDir() + "/data";
    std::ofstream(empty).close();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is hashed.
    std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    EXPECT_EQ(HashHelper::GetCRC32(empty), 0u);
    EXPECT_EQ(HashHelper::GetCRC32(full), static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))));
    EXPECT_EQ(HashHelper::GetMD5(empty), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(HashHelper::GetSHA1(empty), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // A missing file gives 0, the same as an empty one, so only the log tells them apart. The MD5
    // of a missing file is empty text, which no real digest can be.
    EXPECT_EQ(HashHelper::GetCRC32(TempDir() + "/none"), 0u);
    EXPECT_TRUE(logs().Contains("Failed to calculate crc32, file not found: \"" + TempDir() + "/none\""));
    EXPECT_EQ(HashHelper::GetMD5(TempDir() + "/none"), "");
    EXPECT_TRUE(logs().Contains("Failed to calculate md5, file not found: "));
}

TEST(AddressableNamesTest, MergesWinPerAddressAndNewGroupsTakeTheMapsComparison) {
    Address folded(NameComparison::OrdinalIgnoreCase);
    folded.Add("G", "hero", "a");
    EXPECT_EQ(*folded.Get("g", "HERO"), "a");
    EXPECT_FALSE(folded.Get("other", "hero").has_value());

    Address exact;
    exact.Add("g", "hero", "b");
    exact.Add("g", "ui", "c");
    // The incoming value wins, so "hero" turns from "a" into "b". Group "g" joins the existing
    // "G", leaving one group, and "ui" is then found as "UI" because the receiving map's
    // comparison applies.
    folded.Merge(&exact);
    // Merging a map into itself must leave it intact.
    folded.Merge(&folded);
    EXPECT_EQ(*folded.Get("G", "hero"), "b");
    EXPECT_EQ(*folded.Get("G", "UI"), "c");
    EXPECT_EQ(folded.size(), 1u);
    EXPECT_FALSE(exact.Get("G", "hero").has_value());
}

// A hash map needs equal names to have equal hashes, or a lookup in another case would miss its
// entry. The cases vary length and the place of non-ASCII letters, since a fast path over whole
// words must agree with the handling of the remaining bytes.
TEST(NameComparisonTest, NamesEqualIgnoringCaseHashAlikeWhateverTheirLengthOrScript) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"a", "A", true},
        {"Text/Config/items.txt", "TEXT/config/ITEMS.TXT", true},  // whole words and a tail
        {"abcdefgh", "ABCDEFGH", true},                              // exactly one word
        {"Assets/Res/Ä.bytes", "assets/res/ä.BYTES", true},          // a non-ASCII letter mid-word
        {"abcdefghäbc", "ABCDEFGHÄBC", true},                        // after a whole ASCII word
        {"Text/Config/items.txt", "Text/Config/items.txu", false},
        {"abc", "abcd", false},
        {"[@`{", "{`@[", false},  // the bytes around the letters do not fold
        {"@", "`", false},
        {"Ä", "A", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Detail::NamesEqual(c.a, c.b, NameComparison::OrdinalIgnoreCase), c.equal) << c.a << " / " << c.b;
        // Different names may share a hash, so hashes are compared for equal pairs only.
        if (c.equal) {
            EXPECT_EQ(Detail::HashName(c.a, NameComparison::OrdinalIgnoreCase),
                      Detail::HashName(c.b, NameComparison::OrdinalIgnoreCase))
                << c.a << " / " << c.b;
        }
    }
    // Distinct short names seldom collide.
    std::set<std::size_t> hashes;
    // The set drops duplicates, so a single collision among the 1000 names would bring the count
    // below 1000.
    for (int i = 0; i < 1000; ++i) hashes.insert(Detail::HashName("Art/" + std::to_string(i), NameComparison::OrdinalIgnoreCase));
    EXPECT_EQ(hashes.size(), 1000u);
}

}  // namespace
