/*
 * Checks how a sprite packed into an atlas finds that atlas when the two sit in separate bundles.
 * Loading the sheet raises atlasRequested with the sprite's tag unless the atlas is already there,
 * and a listener may answer through the callback. The tests cover an answer, an answer of none,
 * silence, and an atlas loaded first or later. Listeners and loaded bundles are reached through
 * static calls, so they are cleared in TearDown and between the halves of a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/assets/AssetBundle.h"
#include "host/reflect/TypeRegistry.h"
#include "host/render/SpriteAtlas.h"
#include "host/render/SpriteAtlasManager.h"
#include "host/testing/BundleFixture.h"

namespace SpriteAtlasRequestTest {

using namespace Host;

// A sheet whose sprite "coin" is packed into the atlas "UI" of another bundle; "gem" is packed
// into none.
class SpriteAtlasRequestTest : public Testing::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        WriteContent("Art/Sheet.json", R"({"asset": "Host.Texture2D", "fields": {"width": 64, "height": 32},
            "sprites": [{"name": "coin", "rect": {"x": 0, "y": 0, "width": 32, "height": 32}, "atlasTag": "UI"},
                        {"name": "gem", "rect": {"x": 32, "y": 0, "width": 32, "height": 32}}]})");
        WriteContent("Atlas/UI.json", R"({"asset": "Host.SpriteAtlas", "fields": {"tag": "UI",
            "packedSprites": [{"asset": "Art/Sheet.json", "sub": "coin"}]}})");
        std::string error;
        // Two bundles are packed from two folders, so the sheet can be loaded while its atlas is
        // absent. A failed assertion here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(Pack("main Main\nbundle art\nArt\nbundle atlas\nAtlas\n", &error)) << error;
        art_ = AssetBundle::LoadFromFile(BundlePath("art"));
        ASSERT_NE(art_, nullptr);
    }
    void TearDown() override {
        // The listeners capture the fixture, so they must go before it does; removing them first
        // also keeps them from being called during the unload.
        SpriteAtlasManager::atlasRequested().RemoveAll(this);
        AssetBundle::UnloadAllAssetBundles(true);
        BundleFixture::TearDown();
    }
    // The load covers the sheet's sprites together, so cutting "gem" reads "coin" as well. An
    // unknown name gives null.
    std::shared_ptr<Sprite> Cut(const std::string& name) {
        for (const auto& asset : art_->LoadAssetWithSubAssets("Sheet", TypeRegistry::Of<Sprite>()))
            if (asset->name() == name) return std::dynamic_pointer_cast<Sprite>(asset);
        return nullptr;
    }
    std::shared_ptr<Sprite> Coin() { return Cut("coin"); }
    // The bundle is opened on first use and then reused. After UnloadAllAssetBundles a test must
    // reset atlasBundle_, or this would go on using the unloaded bundle.
    std::shared_ptr<SpriteAtlas> LoadAtlas() {
        if (!atlasBundle_) atlasBundle_ = AssetBundle::LoadFromFile(BundlePath("atlas"));
        return atlasBundle_ ? atlasBundle_->LoadAsset<SpriteAtlas>("UI") : nullptr;
    }

    std::shared_ptr<AssetBundle> art_;
    std::shared_ptr<AssetBundle> atlasBundle_;
};

TEST_F(SpriteAtlasRequestTest, APackedSpriteAsksForItsAtlasAndIsBoundToTheAnswer) {
    std::vector<std::string> asked;
    // The answer is given inside the sprite's own load, so the atlas is already bound when Coin
    // returns.
    SpriteAtlasManager::atlasRequested().Add(this, [&](const std::string& tag, const auto& callback) {
        asked.push_back(tag);
        callback(LoadAtlas());
    });
    const auto coin = Coin();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"UI"})) << "only the packed sprite asks, once";
    ASSERT_NE(coin->atlas(), nullptr);
    EXPECT_EQ(coin->atlas(), LoadAtlas());
    ASSERT_NE(Cut("gem"), nullptr);
    EXPECT_EQ(Cut("gem")->atlas(), nullptr);

    // An answer of none leaves the sprite unbound.
    AssetBundle::UnloadAllAssetBundles(true);
    atlasBundle_.reset();
    art_ = AssetBundle::LoadFromFile(BundlePath("art"));
    // The first listener has to go, or it would answer with the atlas and add a second entry to
    // asked.
    SpriteAtlasManager::atlasRequested().RemoveAll(this);
    SpriteAtlasManager::atlasRequested().Add(this, [&](const std::string& tag, const auto& callback) {
        asked.push_back(tag);
        callback(nullptr);
    });
    ASSERT_NE(Coin(), nullptr);
    // One request came from the first half and one from this reload.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(Coin()->atlas(), nullptr);
}

TEST_F(SpriteAtlasRequestTest, NoRequestWhenTheAtlasIsLoadedOrComesWithTheSprite) {
    int asked = 0;
    // This listener counts requests but never calls back, which leaves the sprite unbound.
    SpriteAtlasManager::atlasRequested().Add(this, [&](const std::string&, const auto&) { ++asked; });
    // The atlas's load reads the sprite it packs: bound at once, nothing asked.
    const auto atlas = LoadAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(Coin()->atlas(), atlas);
    EXPECT_EQ(asked, 0);

    // A sprite left unbound (nobody answered) binds once its atlas loads later.
    AssetBundle::UnloadAllAssetBundles(true);
    atlasBundle_.reset();
    art_ = AssetBundle::LoadFromFile(BundlePath("art"));
    const auto coin = Coin();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(coin->atlas(), nullptr);
    // The late atlas load finds the sprite object already held in coin and binds that one, without
    // a further request.
    EXPECT_EQ(LoadAtlas()->GetSprite("coin"), coin);
    EXPECT_NE(coin->atlas(), nullptr);
    EXPECT_EQ(asked, 1);
}

}  // namespace SpriteAtlasRequestTest
