/*
 * Checks how a bundle manifest resolves names, rejects clashing records, merges with newer
 * manifests and computes a download list. The helpers build small manifests through the same
 * ReadFromData call that the tests check directly, so every lookup runs on data that has been
 * through the read step. The address group is static and the debug switch is global, so the
 * fixture sets both before each test. The download list also depends on the host cache on disk,
 * which the last test fills by hand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/Runtime/Debug/D.h"
#include "host/assets/BundleCache.h"
#include "host/testing/HostFixture.h"
#include "resources/Runtime/Bundle/BundleManifest.h"

namespace {

using namespace Qor::ResourceManagement;

const std::string kHashA = "0123456789abcdef0123456789abcdef";
const std::string kHashB = "fedcba9876543210fedcba9876543210";

std::shared_ptr<BundleData> Bundle(const std::string& name, const std::string& hash, bool inPack) {
    auto d = std::make_shared<BundleData>();
    d->bundleName = name;
    d->bundleHash = hash;
    d->bundleInPack = inPack;
    return d;
}

// Keys each record by its own bundleName, and hands the filled BundleDatas over to the manifest. A
// failed read is reported but still returns the manifest. Names that differ only in case make the
// read throw, so a test of that case has to call ReadFromData itself.
std::unique_ptr<BundleManifest> Manifest(std::vector<std::shared_ptr<BundleData>> bundles,
                                         std::vector<std::pair<std::string, std::string>> names = {}) {
    auto datas = std::make_unique<BundleDatas>();
    for (auto& b : bundles) datas->Datas.Add(b->bundleName, b);
    for (auto& [path, bundle] : names) datas->Names.Add(path, BundleName{bundle});
    auto m = std::make_unique<BundleManifest>();
    EXPECT_TRUE(m->ReadFromData(std::move(datas)));
    return m;
}

class BundleManifestTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Qor::D::SetEnable(true);
        // One test switches the group to "HD". Without this reset its value would leak into later
        // tests, since it belongs to the class and not to a manifest.
        BundleManifest::AddressGroup() = "";
    }
    void TearDown() override {
        Qor::D::SetEnable(false);
        HostFixture::TearDown();
    }
};

TEST_F(BundleManifestTest, AssetPathsGoThroughAddressesExactPathsThenOneCaseInsensitiveScan) {
    auto datas = std::make_unique<BundleDatas>();
    datas->Names.Add("Assets/Hero.prefab", BundleName{"hero.ab"});
    datas->Names.Add("Assets/ui.prefab", BundleName{"ui.ab"});
    // The source of this address is also a real asset path, which lets the test tell whether
    // addresses or exact paths are tried first.
    datas->AddAddress("hd", "Assets/ui.prefab", "Assets/Hero.prefab");
    datas->AddAddress("", "blank", "");
    datas->Atlases.Add("Main", "Assets/main.spriteatlas");
    datas->Sprites.Add("Assets/s.png", SpriteInfo{"Assets/main.spriteatlas", "s"});
    BundleManifest m;
    ASSERT_TRUE(m.ReadFromData(std::move(datas)));

    EXPECT_EQ(m.GetAssetPath("Assets/Hero.prefab"), "Assets/Hero.prefab");
    EXPECT_EQ(logs().Count("请求的资源路径大小写与实际资源路径不一致"), 0);
    EXPECT_EQ(m.GetAssetPath("blank"), "blank") << "an address mapping to nothing is skipped";
    EXPECT_EQ(m.GetAssetPath("assets/hero.PREFAB"), "Assets/Hero.prefab");
    // The second request gives the same answer, yet the mismatch message is counted once below, so
    // a repeated wrong-case request does not log again.
    EXPECT_EQ(m.GetAssetPath("assets/hero.PREFAB"), "Assets/Hero.prefab");
    EXPECT_EQ(logs().Count("请求的资源路径大小写与实际资源路径不一致:\n请求路径: assets/hero.PREFAB\n资源路径: Assets/Hero.prefab"), 1);
    // An unknown path comes back unchanged, so a non-empty result does not prove that the asset
    // exists.
    EXPECT_EQ(m.GetAssetPath("Assets/none"), "Assets/none");

    // The group was added as "hd", so this also shows that group names match in any case.
    BundleManifest::AddressGroup() = "HD";
    EXPECT_EQ(m.GetAssetPath("Assets/ui.prefab"), "Assets/Hero.prefab") << "the group's address wins";

    // Unlike GetAssetPath, bundle and sprite lookups need the exact case, so a path typed in
    // another case has to be resolved first. Atlas names do ignore case.
    EXPECT_NE(m.GetBundleName("Assets/Hero.prefab"), nullptr);
    EXPECT_EQ(m.GetBundleName("assets/hero.prefab"), nullptr);
    EXPECT_NE(m.GetSpriteInfo("Assets/s.png"), nullptr);
    EXPECT_EQ(m.GetSpriteInfo("assets/s.png"), nullptr);
    EXPECT_EQ(m.GetAtlasPath("MAIN"), "Assets/main.spriteatlas");
    EXPECT_EQ(m.GetAtlasPath("other"), "");

    m.SetVersion(12);
    m.Clear();
    // Clear empties the contents but leaves the version number in place.
    EXPECT_EQ(m.Version(), 12);
    EXPECT_TRUE(m.Names().empty());
    EXPECT_TRUE(m.Meta()->empty());
}

TEST_F(BundleManifestTest, BundleRecordsMatchAnyCaseAndClashingNamesFailTheRead) {
    auto m = Manifest({Bundle("Hero.ab", kHashA, false)});
    EXPECT_NE(m->GetBundleData("hero.AB"), nullptr);
    EXPECT_EQ(m->GetBundleData("other.ab"), nullptr);

    auto datas = std::make_unique<BundleDatas>();
    datas->Datas.Add("a.ab", Bundle("a.ab", kHashA, false));
    // Adding both spellings works; the clash surfaces when the manifest reads the data, because
    // its records ignore case.
    datas->Datas.Add("A.ab", Bundle("A.ab", kHashA, false));
    BundleManifest clash;
    EXPECT_THROW(clash.ReadFromData(std::move(datas)), std::invalid_argument);
    // An empty buffer gives null instead of throwing.
    EXPECT_EQ(BundleManifest::CreateFromBuffer(std::span<const std::uint8_t>()), nullptr);
}

TEST_F(BundleManifestTest, MergesLetTheNewerWinAndKeepThePackageMarkOnlyForThePackagesHash) {
    auto merged = Manifest({Bundle("a.ab", kHashA, true), Bundle("b.ab", kHashA, true)}, {{"p", "a.ab"}});
    auto v7 = Manifest({Bundle("A.AB", kHashA, false), Bundle("b.ab", kHashB, false)}, {{"p", "b.ab"}});
    auto v12 = Manifest({Bundle("b.ab", kHashA, false)});
    // Merging null changes nothing and still returns the manifest, so calls can be chained.
    EXPECT_EQ(&merged->Merge(nullptr), merged.get());

    // For b.ab the hash goes A, B, A. The v7 step replaces the packaged record and drops the mark,
    // and v12 is then compared with that unmarked record, so matching the package's hash again
    // does not bring it back.
    merged->Merge(v7.get()).Merge(v12.get());
    EXPECT_TRUE(merged->GetBundleData("a.ab")->bundleInPack) << "the package's hash keeps the mark";
    EXPECT_FALSE(merged->GetBundleData("b.ab")->bundleInPack) << "a later package hash does not restore it";
    EXPECT_EQ(merged->GetBundleData("b.ab"), v12->GetBundleData("b.ab")) << "records are shared";
    EXPECT_EQ(merged->GetBundleName("p")->bundleName, "b.ab");
    // "A.AB" merges into "a.ab" instead of adding a third record.
    EXPECT_EQ(merged->Datas().size(), 2u);
    EXPECT_EQ(*merged->Datas().FindName("a.ab"), "a.ab") << "the stored name keeps its case";
}

TEST_F(BundleManifestTest, DiffListsWhatAClientStillFetches) {
    const std::string hashC = "00112233445566778899aabbccddeeff";
    auto source = Manifest({Bundle("same_pack", kHashA, true), Bundle("same_remote", kHashA, false),
                            Bundle("changed", kHashA, false)});
    auto dest = Manifest({Bundle("same_pack", kHashA, false), Bundle("same_remote", kHashA, false),
                          Bundle("changed", kHashB, false), Bundle("new", hashC, false)});
    EXPECT_TRUE(BundleManifest::Diff(nullptr, dest.get(), false).empty());
    EXPECT_TRUE(BundleManifest::Diff(source.get(), nullptr, true).empty());

    // Keeps the order of the map, so the comparisons below check the order of the list as well as
    // its contents.
    auto names = [](const BundleManifest::DataMap& m) {
        std::vector<std::string> out;
        for (const auto& [name, d] : m) out.push_back(name);
        return out;
    };
    // With true, an equal hash is enough to leave a bundle out. With false, same_remote is listed
    // too, since its source record is not marked as packaged and the cache does not hold it;
    // same_pack stays out both ways.
    EXPECT_EQ(names(BundleManifest::Diff(source.get(), dest.get(), true)), (std::vector<std::string>{"changed", "new"}));
    EXPECT_EQ(names(BundleManifest::Diff(source.get(), dest.get(), false)),
              (std::vector<std::string>{"same_remote", "changed", "new"}));

    // A version the cache holds is not fetched again.
    const std::string folder = Host::Caching::VersionFolder(hashC, Host::Hash128::Parse(hashC));
    // The cached version is laid out by hand as a folder with a data file and an info file. Only
    // "new" uses hashC, so it alone leaves the list.
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/__data") << "x";
    std::ofstream(folder + "/__info") << Host::Caching::InfoText(Host::DateTime::UtcNow());
    EXPECT_EQ(names(BundleManifest::Diff(source.get(), dest.get(), false)),
              (std::vector<std::string>{"same_remote", "changed"}));
}

}  // namespace
