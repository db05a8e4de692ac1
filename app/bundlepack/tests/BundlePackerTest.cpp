#include <gtest/gtest.h>

#include <fstream>

#include "app/bundlepack/BundlePacker.h"
#include "host/testing/ContentFixture.h"

namespace BundlePackerTest {

using namespace Brask::BundlePack;
using Host::BundleAssetKind;

class BundlePackerTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        WriteContent("Art/Sheet.json",
                     R"({"asset": "Host.Texture2D", "fields": {}, "sprites": [{"name": "a"}, {"name": "b"}]})");
        WriteContent("Art/readme.txt", "not JSON {");
        WriteContent("Data/Loot.json", R"({"asset": "Test.Loot", "fields": {"icon": {"asset": "sheet"}}})");
        WriteContent("Prefabs/Coin.json",
                     R"({"template": {"components": [{"fields": {"l": {"asset": "Data/Loot.json"}}}]}})");
        WriteContent("Levels/One.json", R"({"objects": []})");
    }
    bool MakeFrom(const std::string& layout, Brask::BundlePack::Plan& plan, std::string& error) {
        const std::string file = TempDir() + "/layout.txt";
        std::ofstream(file) << layout;
        return MakePlan(ContentDir(), file, TempDir() + "/out/", plan, error);
    }
};

TEST_F(BundlePackerTest, PlansKindsSpritesAndDependencies) {
    Brask::BundlePack::Plan plan;
    std::string error;
    ASSERT_TRUE(
        MakeFrom("bundle prefabs\nPrefabs\nbundle art  # textures\nArt\n\nbundle data\nData/Loot.json\n", plan, error))
        << error;
    EXPECT_EQ(plan.mainBundle, "out");
    ASSERT_EQ(plan.bundles.size(), 3u);
    const PlannedBundle& art = plan.bundles[0];
    EXPECT_EQ(art.name, "art");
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
    EXPECT_EQ(plan.bundles[2].dependencies, (std::vector<std::string>{"data"}));
    EXPECT_TRUE(art.dependencies.empty());
}

TEST_F(BundlePackerTest, BadLayoutsAreRefusedNamingTheLine) {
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
    };
    for (const auto& [layout, message] : cases) {
        SCOPED_TRACE(layout);
        Brask::BundlePack::Plan plan;
        std::string error;
        EXPECT_FALSE(MakeFrom(layout, plan, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace BundlePackerTest
