// Sprite packs: their groups and tags, the registry the managers fill, the graphics' textures;
// and the pack helpers of the rich-text tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Runtime/UI/QorSpriteAsset.h"
#include "core/Runtime/UI/QorSpriteGraphic.h"
#include "core/Runtime/UI/QorTextManager.h"
#include "core/tests/SpritePacks.h"
#include "host/testing/UiFixture.h"

namespace Qor::UI::Testing {

SpriteInforGroup Group(const std::string& tag, int frames, float size, float width) {
    SpriteInforGroup g;
    g.Tag = tag;
    g.Size = size;
    g.Width = width;
    for (int i = 0; i < frames; ++i) {
        Qor::UI::SpriteInfor frame;
        frame.Name = tag + "_" + std::to_string(i);
        frame.Uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        g.ListSpriteInfor.push_back(frame);
    }
    return g;
}

std::shared_ptr<QorSpriteAsset> Pack(int id, std::vector<SpriteInforGroup> groups) {
    auto pack = std::make_shared<QorSpriteAsset>();
    pack->id = id;
    pack->listSpriteGroup = std::move(groups);
    return pack;
}

namespace {
Host::RectTransform* Rect(const std::string& name, Host::Transform* parent) {
    auto* rt = parent->gameObject()->world().CreateGameObject(name)->AddComponent<Host::RectTransform>();
    rt->SetParent(parent, false);
    rt->SetSizeDelta({1000, 500});
    return rt;
}
}  // namespace

QorTextManager* MakeManager(Host::Transform* parent, const std::vector<std::shared_ptr<QorSpriteAsset>>& packs) {
    Host::RectTransform* root = Rect("Manager", parent);
    auto* m = root->gameObject()->AddComponent<QorTextManager>();
    for (const auto& pack : packs) {
        auto* g = Rect("Pack", root)->gameObject()->AddComponent<QorSpriteGraphic>();
        g->MQorSpriteAsset = pack;
        m->m_spriteGraphics.emplace_back(g);
    }
    m->Initialize();
    return m;
}

}  // namespace Qor::UI::Testing

namespace {

using namespace Host;
using Qor::UI::QorSpriteAsset;
using Qor::UI::QorSpriteGraphic;
using Qor::UI::QorTextManager;
using Qor::UI::SpriteInforGroup;
using Qor::UI::Testing::Group;
using Qor::UI::Testing::Pack;

class SpritePackTest : public Testing::UiFixture {
protected:
    QorTextManager* MakeManager(const std::vector<std::shared_ptr<QorSpriteAsset>>& packs) {
        return Qor::UI::Testing::MakeManager(canvas->transform(), packs);
    }
};

TEST_F(SpritePackTest, PacksRegisterOnceAndOnlyGroupsWithFramesAndNewTags) {
    auto& registry = QorTextManager::IndexSpriteInfo();
    QorTextManager* first = MakeManager({Pack(0, {Group("1F600")}), Pack(3, {Group("a"), Group("b")})});
    MakeManager({Pack(3, {Group("z")}), Pack(8, {Group("k"), Group("k", 1, 30), Group("empty", 0)})});
    ASSERT_TRUE(registry.contains(3));
    EXPECT_TRUE(registry[3].contains("a"));
    EXPECT_FALSE(registry[3].contains("z")) << "the first registration of an id wins";
    ASSERT_TRUE(registry.contains(8));
    EXPECT_EQ(registry[8].size(), 1u);
    EXPECT_FLOAT_EQ(registry[8]["k"].Size, 24.0f);

    auto pack = Pack(1, {Group("x"), Group("y"), Group("w", 2)});
    std::string tag;
    EXPECT_TRUE(pack->TryFindTagBySpriteName("w_1", tag));
    EXPECT_EQ(tag, "w");
    EXPECT_FALSE(pack->TryFindTagBySpriteName("nope", tag));
    EXPECT_EQ(tag, "");
    pack->ConvertHexadecimalTag();
    EXPECT_EQ(pack->listSpriteGroup[0].Tag, "01");
    EXPECT_EQ(pack->listSpriteGroup[1].Tag, "02");
    EXPECT_EQ(pack->listSpriteGroup[2].Tag, "03");
    // A graphic without a texture draws with the white one.
    QorSpriteGraphic* graphic = nullptr;
    ASSERT_TRUE(first->TryGetSpriteGraphic(3, graphic));
    EXPECT_EQ(graphic->mainTexture(), Texture2D::whiteTexture());
    EXPECT_FALSE(first->TryGetSpriteGraphic(8, graphic));
    EXPECT_EQ(graphic, nullptr);
}

}  // namespace
