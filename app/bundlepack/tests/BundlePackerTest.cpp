/*
 * Runs the packer on a small content folder and checks its two stages. MakePlan turns a layout
 * file into a plan held in memory, or into an error that points at the bad line; the planning
 * tests reach it through MakeFrom. Pack also writes files, and the tests that call it read the
 * results back through BundleDatas, BundleSourceManifest and BundleManifest, so the written format
 * and its readers are checked together. The tests start from the content that SetUp writes and add
 * what they need, so a change to those files shifts the counts and names expected further down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/bundlepack/BundlePacker.h"
#include "host/base/Digest.h"
#include "host/base/Hash128.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/ContentFixture.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleSource.h"

namespace BundlePackerTest {

using namespace Brask::BundlePack;
using Host::BundleAssetKind;

// The content forms a chain of references: the prefab names the loot table and the loot table
// names the sheet. Bundles made of these folders therefore depend on one another in a known order,
// prefabs on data and data on art.
class BundlePackerTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        WriteContent("Art/Sheet.json",
                     R"({"asset": "Host.Texture2D", "fields": {}, "sprites": [{"name": "a"}, {"name": "b"}]})");
        // Deliberately not parseable as JSON: it has to be planned as a text asset, not refused.
        WriteContent("Art/readme.txt", "not JSON {");
        // The reference is a bare file name, in lower case and without folder or extension; it has
        // to resolve to Art/Sheet.json.
        WriteContent("Data/Loot.json", R"({"asset": "Test.Loot", "fields": {"icon": {"asset": "sheet"}}})");
        WriteContent("Prefabs/Coin.json",
                     R"({"template": {"components": [{"fields": {"l": {"asset": "Data/Loot.json"}}}]}})");
        WriteContent("Levels/One.json", R"({"objects": []})");
    }
    // Writes the text as layout.txt, the file name that the expected error messages begin with,
    // and plans from it without packing. The output path ends in a slash on purpose: the main
    // bundle's default name must still come out as "out".
    bool MakeFrom(const std::string& layout, Brask::BundlePack::Plan& plan, std::string& error) {
        const std::string file = TempDir() + "/layout.txt";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before MakePlan opens the file.
        std::ofstream(file) << layout;
        return MakePlan(ContentDir(), file, TempDir() + "/out/", plan, error);
    }
};

// The layout lists prefabs, art and data in that order, with a trailing comment and a blank line
// between them. The plan is expected sorted by name, so bundles 0, 1 and 2 are art, data and
// prefabs.
TEST_F(BundlePackerTest, PlansKindsSpritesAndDependencies) {
    Brask::BundlePack::Plan plan;
    std::string error;
    ASSERT_TRUE(
        MakeFrom("bundle prefabs\nPrefabs\nbundle art  # textures\nArt\n\nbundle data\nData/Loot.json\n", plan, error))
        << error;
    // The layout has no main line, so the main bundle takes the name of the output folder.
    EXPECT_EQ(plan.mainBundle, "out");
    ASSERT_EQ(plan.bundles.size(), 3u);
    const PlannedBundle& art = plan.bundles[0];
    EXPECT_EQ(art.name, "art");
    // Two files give four assets: the sheet, its sprites a and b right behind it with the sheet as
    // their parent, then the readme. Names sort by byte, which puts "Sheet" before "readme".
    ASSERT_EQ(art.assets.size(), 4u);
    EXPECT_EQ(art.assets[0].name, "Art/Sheet.json");
    EXPECT_EQ(art.assets[0].kind, BundleAssetKind::Data);
    EXPECT_EQ(art.assets[0].type, "Host.Texture2D");
    EXPECT_EQ((std::pair{art.assets[1].name, art.assets[1].parent}), (std::pair{std::string("a"), art.assets[0].name}));
    EXPECT_EQ(art.assets[1].type, "Host.Sprite");
    EXPECT_EQ(art.assets[3].name, "Art/readme.txt");
    EXPECT_EQ(art.assets[3].kind, BundleAssetKind::Text);
    // A reference by file name, and one by path through a template's component.
    EXPECT_EQ(plan.bundles[1].name, "data");
    EXPECT_EQ(plan.bundles[1].dependencies, (std::vector<std::string>{"art"}));
    EXPECT_EQ(plan.bundles[2].assets[0].kind, BundleAssetKind::Template);
    // Direct dependencies alone are listed: prefabs reaches art through data, yet art is absent
    // here.
    EXPECT_EQ(plan.bundles[2].dependencies, (std::vector<std::string>{"data"}));
    EXPECT_TRUE(art.dependencies.empty());
}

// Font files are fonts whatever their bytes; a linked file is named where the link sits.
TEST_F(BundlePackerTest, PlansFontsAndNamesLinkedFilesByTheirLink) {
    WriteContent("Fonts/Body.ttf", "glyphs");
    WriteContent("Fonts/Title.otf", "glyphs");
    std::filesystem::create_directories(ContentDir() + "/Ui/Fonts");
    // A relative link target is resolved from the link's own folder, so two steps up from Ui/Fonts
    // lead to the content folder and then to Fonts/Body.ttf.
    std::filesystem::create_symlink("../../Fonts/Body.ttf", ContentDir() + "/Ui/Fonts/Arabic.ttf");
    Brask::BundlePack::Plan plan;
    std::string error;
    ASSERT_TRUE(MakeFrom("bundle fonts\nFonts\nUi\n", plan, error)) << error;
    ASSERT_EQ(plan.bundles.size(), 1u);
    const auto& assets = plan.bundles[0].assets;
    // Body.ttf is reached both directly and through the link. That makes two assets with two
    // names, not a file placed in the bundle twice.
    ASSERT_EQ(assets.size(), 3u);
    const std::vector<std::string> names{"Fonts/Body.ttf", "Fonts/Title.otf", "Ui/Fonts/Arabic.ttf"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(assets[i].name, names[i]);
        EXPECT_EQ(assets[i].kind, BundleAssetKind::Font) << names[i];
        EXPECT_EQ(assets[i].bytes, "glyphs") << names[i];
    }
}

TEST_F(BundlePackerTest, BadLayoutsAreRefusedNamingTheLine) {
    // Two sprites of one sheet share a name, which would make a reference to that sprite
    // ambiguous. The file lies in Art, so a case that lists the whole folder picks it up as well.
    WriteContent("Art/Bad.json", R"({"asset": "Host.Texture2D", "sprites": [{"name": "x"}, {"name": "x"}]})");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Art\n", "layout.txt:1: \"Art\" comes before any bundle line"},
        {"bundle a\n../etc\n", "layout.txt:2: \"../etc\" is not a path inside the content folder"},
        {"bundle a\n/etc\n", "\"/etc\" is not a path inside"},
        {"bundle a\nNowhere\n", "layout.txt:2: Nowhere is not in the content folder"},
        {"bundle a\nArt/Sheet.json\nbundle b\nArt\n", "layout.txt:4: Art/Sheet.json is already in the bundle a"},
        {"bundle a\nbundle a\n", "the bundle a is named twice"},
        {"bundle ../a\n", "\"../a\" is not a bundle name"},
        {"main m\nbundle m\nData\n", "The bundle m has the main bundle's name"},
        {"scenes s\nArt/readme.txt\n", "Art/readme.txt in the scene bundle s is not a scene file"},
        {"bundle a\nArt/Bad.json\n", "Art/Bad.json: a sprite has no name, or one used twice"},
        {"source ../up\n", "layout.txt:1: \"../up\" is not a source name"},
        {"version 1.2\n", "layout.txt:1: \"1.2\" is not a decimal version"},
        {"update Sometimes\n", "\"Sometimes\" is not an update type"},
        {"groups g\n", "groups comes before any bundle line"},
        {"bundle a\nData\naddress g loot\n", "an address line is: address GROUP ADDRESS PATH"},
        {"bundle a\nData\naddress g loot Nowhere.json\n", "The address loot names Nowhere.json, which no bundle holds"},
        {"source a\nbundle a\nData\n", "The bundle a has the name of a manifest file"},
    };
    for (const auto& [layout, message] : cases) {
        SCOPED_TRACE(layout);
        // Fresh for each case, so a message left by the previous layout cannot satisfy the search
        // below.
        Brask::BundlePack::Plan plan;
        std::string error;
        EXPECT_FALSE(MakeFrom(layout, plan, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// Gives a visible marker instead of failing when a file cannot be read. Two unreadable files would
// compare equal, so a comparison of two Read calls needs one side known to exist.
std::string Read(const std::filesystem::path& path) {
    return Host::ReadWholeFile(path.string(), 1 << 24).value_or("<missing>");
}

// Packs one layout that uses most kinds of line, follows each line into the written manifest, then
// packs again to show that the output depends on the input alone.
TEST_F(BundlePackerTest, WritesTheSourceManifestTheSourceListAndTheServerFilesTheSameEveryRun) {
    using namespace Qor::ResourceManagement;
    namespace fs = std::filesystem;
    // The atlas takes sprite b of the sheet and leaves out a. This is what puts "Art/Sheet.json@b"
    // into the manifest's sprite table and the tag "UI" into its atlas table.
    WriteContent("Art/Atlas.json",
                 R"({"asset": "Host.SpriteAtlas", "fields": {"tag": "UI", "packedSprites": [{"asset": "sheet", "sub": "b"}]}})");
    const std::string layout = TempDir() + "/layout.txt";
    std::ofstream(layout) << "main M\nsource hotfix\nversion 12\nupdate UpdateInGame\nautoload\n"
                             "bundle art\nArt\ngroups ui;menu\nbundle data\nData\nscenes levels\nLevels\n"
                             "address shop loot Loot\n";
    const std::string out = TempDir() + "/out", server = TempDir() + "/server";
    std::string error;
    ASSERT_TRUE(Pack(ContentDir(), layout, out, error, server)) << error;

    // The manifest's file is named after the source, not after the main bundle M.
    const auto datas = BundleDatas::Deserialize(out + "/hotfix");
    ASSERT_NE(datas, nullptr);
    ASSERT_EQ(datas->Datas.size(), 3u);
    // Find returns a pointer to the stored pointer, hence the two dereferences. The reference
    // stays valid as long as datas lives, which covers its use in the server checks below.
    const auto& art = **datas->Datas.Find("art");
    const std::string artBytes = Read(out + "/art");
    // Hash, checksum and size must describe the file as it lies on disk, so they are computed
    // again from the bytes read back.
    EXPECT_EQ(art.bundleHash, Host::Digest::Md5Hex(artBytes));
    EXPECT_EQ(Host::Hash128::Parse(art.bundleHash).ToString(), art.bundleHash) << "the host's text form of the hash";
    EXPECT_EQ(art.bundleCrc, Host::Digest::Crc32(artBytes));
    EXPECT_EQ(art.bundleSize, static_cast<std::int64_t>(artBytes.size()));
    EXPECT_EQ(art.groups, "ui;menu");
    EXPECT_FALSE(art.isStreamedAssets);
    // The scenes line, in place of bundle, is what sets this flag.
    EXPECT_TRUE((*datas->Datas.Find("levels"))->isStreamedAssets);
    EXPECT_EQ((*datas->Datas.Find("data"))->bundleDependencies, (std::vector<std::string>{"art"}));
    EXPECT_EQ(datas->Names.Find("Data/Loot.json")->bundleName, "data");
    EXPECT_EQ(datas->Names.Find("a"), nullptr) << "a sheet's sprites are no asset paths";
    ASSERT_NE(datas->Sprites.Find("Art/Sheet.json@b"), nullptr);
    EXPECT_EQ(datas->Sprites.Find("Art/Sheet.json@b")->atlasPath, "Art/Atlas.json");
    EXPECT_EQ(datas->Sprites.Find("Art/Sheet.json@b")->spriteName, "b");
    EXPECT_EQ(*datas->Atlases.Find("UI"), "Art/Atlas.json");
    // The address line named its asset by the bare name "Loot"; the manifest stores the resolved
    // path.
    EXPECT_EQ(*(*datas->Address.Find("shop"))->Find("loot"), "Data/Loot.json");

    const auto list = BundleSourceManifest::Deserialize(out + "/SourceManifest");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->sources.size(), 1u);
    EXPECT_EQ(list->sources[0]->name, "hotfix");
    EXPECT_EQ(list->sources[0]->version, "12");
    EXPECT_EQ(list->sources[0]->update_type, UpdateType::UpdateInGame);
    EXPECT_TRUE(list->sources[0]->autoLoad);

    // No platform is passed, so the files land under android. The manifest is filed by source and
    // version, a bundle by its hash in a folder named by the first two characters: a hash starting
    // "3fa9" lies in content/3f.
    EXPECT_EQ(Read(server + "/android/manifest/hotfix/12"), Read(out + "/hotfix"));
    EXPECT_EQ(Read(server + "/android/content/" + art.bundleHash.substr(0, 2) + "/" + art.bundleHash), artBytes);

    // The second run overwrites the same paths, so the first run's bytes have to be kept in memory
    // for the comparison.
    std::map<std::string, std::string> first;
    for (const auto& root : {out, server})
        for (const auto& f : fs::recursive_directory_iterator(root))
            if (f.is_regular_file()) first[f.path().string()] = Read(f.path());
    ASSERT_TRUE(Pack(ContentDir(), layout, out, error, server)) << error;
    for (const auto& [path, bytes] : first) EXPECT_EQ(Read(path), bytes) << path;

    // The server's files need a source and a version to be filed under.
    for (const char* text : {"bundle data\nData\n", "source s\nbundle data\nData\n"}) {
        // Opening the file again truncates it, so the layout holds this text alone. The first text
        // lacks both source and version, the second just the version.
        std::ofstream(layout) << text;
        EXPECT_FALSE(Pack(ContentDir(), layout, out, error, server));
        EXPECT_NE(error.find("need the source's"), std::string::npos) << error;
    }
}

TEST_F(BundlePackerTest, TheDefaultAddressGroupNamesEachAssetByItsPathWithoutItsExtension) {
    using namespace Qor::ResourceManagement;
    // "Data/Loot" stands for one asset alone; "Data/Twin" for two; "Data/Bare" is an asset's own
    // path, which no address may shadow.
    WriteContent("Data/Twin.json", R"({"asset": "Test.Loot", "fields": {}})");
    // Twin.json and Twin.txt both shorten to "Data/Twin". The short form would be ambiguous, so
    // neither file gets it.
    WriteContent("Data/Twin.txt", "twin");
    WriteContent("Data/Bare", "bare");
    WriteContent("Data/Bare.txt", "bare text");
    // Cutting this name at its dot would leave "Data/", so no short address is expected for it.
    WriteContent("Data/.hidden", "dot");
    const std::string layout = TempDir() + "/layout.txt";
    std::ofstream(layout) << "source s\nbundle data\nData\nbundle art\nArt\naddress shop loot Loot\n";
    std::string error;
    ASSERT_TRUE(Pack(ContentDir(), layout, TempDir() + "/out", error)) << error;
    const auto datas = BundleDatas::Deserialize(TempDir() + "/out/s");
    ASSERT_NE(datas, nullptr);
    // The default group is stored under the empty name. Both the entry and the pointer it holds
    // are checked before use.
    const auto* group = datas->Address.Find("");
    ASSERT_TRUE(group && *group);
    const std::map<std::string, std::string> expected = {
        {"Art/Sheet", "Art/Sheet.json"}, {"Art/readme", "Art/readme.txt"}, {"Data/Loot", "Data/Loot.json"}};
    // Copied into an ordered map, so the comparison does not depend on the order in which the
    // group yields its entries.
    std::map<std::string, std::string> found;
    for (const auto& [address, path] : **group) found.emplace(address, path);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(*(*datas->Address.Find("shop"))->Find("loot"), "Data/Loot.json");

    // The merged manifest answers the short form with the asset's path.
    BundleManifest manifest;
    ASSERT_TRUE(manifest.ReadFromData(BundleDatas::Deserialize(TempDir() + "/out/s")));
    EXPECT_EQ(manifest.GetAssetPath("Data/Loot"), "Data/Loot.json");
    // Text that is no address comes back unchanged. For Data/Bare that is also the asset's real
    // path; for Data/Twin it shows that neither file was picked.
    EXPECT_EQ(manifest.GetAssetPath("Data/Bare"), "Data/Bare");
    EXPECT_EQ(manifest.GetAssetPath("Data/Twin"), "Data/Twin");
}

TEST_F(BundlePackerTest, TheServersSourceListGathersEverySourceAndVersionPackedOntoIt) {
    using namespace Qor::ResourceManagement;
    const std::string layout = TempDir() + "/layout.txt", server = TempDir() + "/server";
    std::string error;
    // Four packs onto one server folder: version 11 before 10, another source in between, then 11
    // once more. The list must merge them into "10;11" for hotfix, in ascending order and without
    // a second 11, and keep start as its own entry.
    for (const char* text : {"source hotfix\nversion 11\nupdate UpdateInGame\nbundle data\nData\n",
                             "source hotfix\nversion 10\nupdate UpdateInGame\nbundle data\nData\n",
                             "source start\nversion 3\nupdate UpdateInLogo\nbundle art\nArt\n",
                             "source hotfix\nversion 11\nupdate UpdateInGame\nbundle data\nData\n"}) {
        std::ofstream(layout) << text;
        ASSERT_TRUE(Pack(ContentDir(), layout, TempDir() + "/out", error, server)) << error;
    }
    const auto list = BundleSourceManifest::Deserialize(server + "/android/SourceManifest");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->sources.size(), 2u);
    EXPECT_EQ(list->sources[0]->name, "hotfix");
    EXPECT_EQ(list->sources[0]->version, "10;11");
    EXPECT_EQ(list->sources[0]->update_type, UpdateType::UpdateInGame);
    EXPECT_EQ(list->sources[1]->name, "start");
    EXPECT_EQ(list->sources[1]->version, "3");
    EXPECT_EQ(list->sources[1]->update_type, UpdateType::UpdateInLogo);

    // A list that cannot be read is not replaced.
    Host::WriteFileAtomically(server + "/android/SourceManifest", "not a list");
    EXPECT_FALSE(Pack(ContentDir(), layout, TempDir() + "/out", error, server));
    EXPECT_NE(error.find("Cannot read the server's source list"), std::string::npos) << error;
    // The file must stay as it was: writing a new list over it would drop the sources and versions
    // packed earlier.
    EXPECT_EQ(Read(server + "/android/SourceManifest"), "not a list");
}

}  // namespace BundlePackerTest
