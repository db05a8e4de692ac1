// Rich texts: emoji tagging, the markup's translation into quads and links, the mesh step that
// hands sprite corners to the manager, link boxes, clicks and underlines; the sprite packs, their
// registry, the manager's geometry and the sprite graphics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Runtime/UI/Foundation.h"
#include "core/Runtime/UI/QorRichText.h"
#include "core/Runtime/UI/QorSpriteGraphic.h"
#include "core/Runtime/UI/QorTextManager.h"
#include "core/tests/SpritePacks.h"
#include "host/base/Utf8.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Font.h"
#include "host/ui/RectTransformUtility.h"

namespace {

using namespace Host;
using Qor::UI::Foundation;
using Qor::UI::QorRichText;
using Qor::UI::QorSpriteAsset;
using Qor::UI::QorSpriteGraphic;
using Qor::UI::QorTextManager;
using Qor::UI::SpriteInforGroup;
using Qor::UI::Testing::Group;
using Qor::UI::Testing::Pack;

// Four bytes in UTF-8 but two units in UTF-16, which is how the positions below are counted.
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600

// Provides a text manager with two sprite packs: pack 0 has one group named after an emoji's code
// point, and pack 3 has the groups `a` and `b`. Texts placed under the manager can resolve their
// tags against these packs.
class QorRichTextTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because the manager is placed under its canvas.
        UiFixture::SetUp();
        manager = Qor::UI::Testing::MakeManager(canvas->transform(),
                                                {Pack(0, {Group("1F600")}), Pack(3, {Group("a"), Group("b")})});
    }
    // A text under the manager (or `parent`) of `size`, fixed metric: at size 20 every character
    // is 10 wide and lines are 23 apart.
    QorRichText* MakeText(Vector2 size = {400, 100}, Transform* parent = nullptr) {
        RectTransform* rt = MakeRect("Rich", parent ? parent : manager->transform(), {}, size);
        auto* t = rt->gameObject()->AddComponent<QorRichText>();
        // The font is loaded once and shared by the texts of all tests. Its file does not exist,
        // which gives the fixed metric that the widths and link boxes below are computed from.
        static const auto font = Font::Load("Fonts/NoSuchFont.ttf");
        t->SetFont(font);
        t->SetFontSize(20);
        return t;
    }
    // Starts from null, so a pack without a graphic is expected to show up as a null pointer; the
    // tests ask for packs 0 and 3.
    QorSpriteGraphic* GraphicOf(int id) {
        QorSpriteGraphic* g = nullptr;
        manager->TryGetSpriteGraphic(id, g);
        return g;
    }
    QorTextManager* manager = nullptr;
};

// A sequence that forms one emoji becomes one tag, with its code points in upper case hex joined
// by underscores. Joiners, variation selectors and skin tones stay part of that name.
TEST_F(QorRichTextTest, EmojiSequencesBecomeOneTagEach) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab" + kGrin + "cd", "ab[0#1F600]cd"},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "[0#1F468_200D_1F469]"},  // man, joiner, woman
        {"\xE2\x9D\xA4\xEF\xB8\x8F", "[0#2764_FE0F]"},                             // heart, VS-16
        {"x" + kGrin + "\xEF\xB8\x8F", "x[0#1F600_FE0F]"},
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBB", "[0#1F44D_1F3FB]"},  // a skin tone joins
        {kGrin + "a" + kGrin, "[0#1F600]a[0#1F600]"},
        {"a\xE2\x80\x8D"
         "b",
         "a[0#200D]b"},  // a lone joiner keeps the text around it
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Foundation::ReplaceEmojiInStringWithTag(in, "[0#", "]", true), out) << in;
    // The surrogate pair is combined as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 and is two units
    // long. An empty result is recognised by a first index of -1.
    const auto e = Foundation::DealWithEmoCodePoint(0xD83D, 3, 0xDE00, 4);
    EXPECT_EQ(e.EmojiPoint, 0x1F600);
    EXPECT_EQ(e.Length, 2);
    EXPECT_EQ(Foundation::EmptyCodePoint().FirstPointIndex, -1);
}

// A tag [n#name] with a known pack and group becomes a quad, one with a negative number becomes a
// link, and anything else stays as typed. Sprite and link positions are vertex indices into the
// output: four for each UTF-16 unit before them, tags included.
TEST_F(QorRichTextTest, MarkupTranslatesIntoQuadsLinksAndPlainText) {
    struct Sprite {
        // The index is the number of preceding units times 4. One `a` before the quad gives 4, and
        // since the quad's markup is 24 units long, sprites in a row are 96 apart.
        int index, id;
        std::string tag;
    };
    struct Link {
        // The number without its minus sign, so -7 is kept as 7.
        int id;
        std::string name;
        // The range covers the name without its brackets. For "shop" the colour tag takes 15 units
        // and the bracket one, so it starts at 16 * 4 = 64 and ends at 64 + 4 * 4 = 80.
        int start, end;
    };
    struct Case {
        std::string in;
        // When set, a link is written as its bare name, without colour tag or brackets, and its
        // range then starts at 0.
        bool keepColor;
        std::string out;
        std::vector<Sprite> sprites;
        std::vector<Link> links;
        // True when the whole text was resolved markup and held no more than six sprites. Empty
        // text does not count.
        bool emojiOnly;
    };
    const std::string quad = "<quad size=24 width=1 />";
    const std::vector<Case> cases{
        {"a[0#1F600]b", false, "a" + quad + "b", {{4, 0, "1F600"}}, {}, false},
        {"a" + kGrin + "b", false, "a" + quad + "b", {{4, 0, "1F600"}}, {}, false},
        // Nothing but markup that was all resolved: "emoji only", links too.
        {"[-7#shop]", false, "<color=#3E9C1A>[shop]</color>", {}, {{7, "shop", 64, 80}}, true},
        {"[-7#shop]", true, "shop", {}, {{7, "shop", 0, 16}}, true},
        {"[5#nothing]", false, "[5#nothing]", {}, {}, false},
        {"[3#zzz]", false, "[3#zzz]", {}, {}, false},
        {"[99999999999#a]", false, "[99999999999#a]", {}, {}, false},  // no 32-bit pack number
        {"[3#a][3#b][3#a][3#b][3#a][3#b]",
         false,
         quad + quad + quad + quad + quad + quad,
         {{0, 3, "a"}, {96, 3, "b"}, {192, 3, "a"}, {288, 3, "b"}, {384, 3, "a"}, {480, 3, "b"}},
         {},
         true},
        {"[3#a]x", false, quad + "x", {{0, 3, "a"}}, {}, false},
        {"[3#a[3#b]", false, "[3#a[3#b]", {}, {}, false},  // the name runs to the first "]"
        {"no markup", false, "no markup", {}, {}, false},
        {"", false, "", {}, {}, false},
        // Positions count UTF-16 units; a malformed byte is read as U+FFFD.
        {"\xC3\xA9\xE4\xB8\xAD[3#a][-2#\xC3\xB1"
         "ame]",
         false,
         "\xC3\xA9\xE4\xB8\xAD" + quad +
             "<color=#3E9C1A>[\xC3\xB1"
             "ame]</color>",
         {{8, 3, "a"}},
         {{2,
           "\xC3\xB1"
           "ame",
           168, 184}},
         false},
        {"\xFF[3#a]", false, "\xEF\xBF\xBD" + quad, {{4, 3, "a"}}, {}, false},
        {"\xF0\x9D\x84\x9E[3#a]", false, "[0#1D11E]" + quad, {{36, 3, "a"}}, {}, false},  // no such emoji
    };
    // One text serves all cases, so each SetText has to replace the sprites and links left by the
    // one before.
    QorRichText* t = MakeText();
    for (const Case& c : cases) {
        // Set before the text because it is read while translating. The two [-7#shop] cases differ
        // only in this flag, so an unchanged input must still be translated again.
        t->KeepColor = c.keepColor;
        t->SetText(c.in);
        EXPECT_EQ(t->OutputText(), c.out) << c.in;
        EXPECT_EQ(t->text(), c.out) << c.in;
        EXPECT_EQ(t->InputText(), c.in);
        // The sizes are asserted first, so the loops below cannot index past the end of a shorter
        // list.
        ASSERT_EQ(t->SpriteInfo().size(), c.sprites.size()) << c.in;
        for (std::size_t i = 0; i < c.sprites.size(); ++i) {
            EXPECT_EQ(t->SpriteInfo()[i]->index, c.sprites[i].index) << c.in;
            EXPECT_EQ(t->SpriteInfo()[i]->id, c.sprites[i].id) << c.in;
            EXPECT_EQ(t->SpriteInfo()[i]->tag, c.sprites[i].tag) << c.in;
            EXPECT_EQ(t->SpriteInfo()[i]->size, (Vector2{24, 24}));
        }
        ASSERT_EQ(t->HrefInfos().size(), c.links.size()) << c.in;
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(t->HrefInfos()[i]->id, c.links[i].id);
            EXPECT_EQ(t->HrefInfos()[i]->name, c.links[i].name);
            EXPECT_EQ(t->HrefInfos()[i]->startIndex, c.links[i].start);
            EXPECT_EQ(t->HrefInfos()[i]->endIndex, c.links[i].end);
        }
        EXPECT_EQ(t->EmojiOnly(), c.emojiOnly) << c.in << " keep " << c.keepColor;
    }
    t->SetText("[3#a][3#a][3#a][3#a][3#a][3#a][3#a]");
    EXPECT_FALSE(t->EmojiOnly()) << "seven sprites";
    // Without a manager emoji are still tagged and nothing else is translated.
    QorRichText* alone = MakeText({400, 100}, canvas->transform());
    // The packs come from the manager, so without one [3#a] stays as typed and the emoji gets no
    // further than its tag.
    alone->SetText("[3#a]" + kGrin);
    EXPECT_EQ(alone->OutputText(), "[3#a][0#1F600]");
    EXPECT_TRUE(alone->SpriteInfo().empty());
}

TEST_F(QorRichTextTest, TheMeshStepHandsWorldCornersToTheManagerWhoseGraphicsMergeThem) {
    // The manager is moved off the origin so that world and local positions differ; otherwise a
    // missing conversion could go unnoticed.
    manager->transform()->SetLocalPosition({10, 20, 0});
    QorRichText* first = MakeText();
    // The mesh has four quads, for `a`, a sprite, `b` and a sprite, which puts the first sprite at
    // vertices 4 to 7.
    first->SetText("a[0#1F600]b[0#1F600]");
    QorRichText* second = MakeText();
    second->SetText(kGrin + kGrin);
    // Only the first text is half transparent, so the merged mesh must keep the alpha of each text
    // apart.
    first->SetColor(Color{1, 1, 1, 0.5f});
    Step();
    // The second quad of the first text's mesh is the first sprite's.
    const UIMesh& mesh = first->mesh();
    ASSERT_GE(mesh.vertices.size(), 16u);
    const auto& sprite = *first->SpriteInfo()[0];
    for (std::size_t j = 0; j < 4; ++j) {
        Testing::ExpectNear(sprite.positions[j], first->transform()->TransformPoint(mesh.vertices[4 + j].position));
        // The quad in the text's own mesh has its texture coordinates zeroed; the sprite itself is
        // drawn by the pack's graphic.
        EXPECT_EQ(mesh.vertices[4 + j].uv0, (Vector4{}));
    }
    // Geometry is stored by pack and text. Two sprites with four corners each make 8 vertices for
    // this text, and with the second text the graphic merges 16.
    const Qor::UI::MeshInfo* own = manager->GeometryOf(0, first);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->vertices->size(), 8u);
    EXPECT_EQ(own->colors->size(), 8u);
    EXPECT_EQ(own->uvs->size(), 8u);
    EXPECT_EQ((*own->uvs)[0], (Vector2{0, 1}));
    // The corners are kept local to the graphic.
    Testing::ExpectNear((*own->vertices)[0], GraphicOf(0)->transform()->InverseTransformPoint(sprite.positions[0]));
    const Qor::UI::MeshInfo* merged = GraphicOf(0)->GetMeshInfo();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->vertices->size(), 16u);
    // Drawn white, with the text's transparency.
    const UIMesh& drawn = GraphicOf(0)->mesh();
    ASSERT_EQ(drawn.vertices.size(), 16u);
    int halfAlpha = 0;
    for (const UIVertex& v : drawn.vertices) {
        EXPECT_EQ(v.color.r, 255);
        // An alpha of 0.5 is stored as 127. The 8 vertices that have it are those of the first
        // text's two sprites.
        halfAlpha += v.color.a == 127 ? 1 : 0;
    }
    EXPECT_EQ(halfAlpha, 8);
}

// The sprite's index counts characters of the text, but a space produces no vertices. Three
// characters precede the quad, giving index 12, while in the mesh it starts at 8, so the step that
// reads its corners has to allow for the space.
TEST_F(QorRichTextTest, ASpriteAfterWideCharactersTakesItsOwnQuad) {
    QorRichText* t = MakeText();
    t->SetText("\xE4\xB8\xAD \xC3\xA9" + kGrin + "x");  // CJK, a space, an accented letter
    Step();
    ASSERT_EQ(t->OutputText(), "\xE4\xB8\xAD \xC3\xA9<quad size=24 width=1 />x");
    const UIMesh& mesh = t->mesh();
    ASSERT_EQ(mesh.vertices.size(), 16u);  // the two letters, the sprite's quad and "x"; no space
    ASSERT_EQ(t->SpriteInfo().size(), 1u);
    const auto& sprite = *t->SpriteInfo()[0];
    for (std::size_t j = 0; j < 4; ++j)
        Testing::ExpectNear(sprite.positions[j], t->transform()->TransformPoint(mesh.vertices[8 + j].position));
    // The distance between the quad's first two corners is its width, and 24 is the size written
    // in the markup.
    EXPECT_FLOAT_EQ(mesh.vertices[9].position.x - mesh.vertices[8].position.x, 24.0f);
}

// Geometry is kept per text and per pack, so a text that stops using a pack must take back its own
// share without disturbing what others placed there.
TEST_F(QorRichTextTest, PacksAStopsShowingAreWithdrawnAndOnlyNamedGraphicsRebuild) {
    QorRichText* t = MakeText();
    QorRichText* other = MakeText();
    t->SetText("[3#a][0#1F600]");
    other->SetText("[3#b]");
    Step();
    // Both texts have a sprite in pack 3, hence 2 * 4 vertices, while pack 0 has only the one from
    // `t`.
    ASSERT_EQ(GraphicOf(3)->GetMeshInfo()->vertices->size(), 8u);
    ASSERT_EQ(GraphicOf(0)->GetMeshInfo()->vertices->size(), 4u);
    // Only pack 0 now: its pack-3 geometry goes at once; the other text's stays drawn.
    t->SetText("x[0#1F600]");
    Step();
    EXPECT_EQ(manager->GeometryOf(3, t), nullptr);
    EXPECT_EQ(GraphicOf(3)->GetMeshInfo()->vertices->size(), 4u);
    EXPECT_EQ(GraphicOf(3)->mesh().vertices.size(), 4u);
    // Pack 0 alone is rebuilt when only it changes: pack 3 keeps the other text's sprite.
    manager->UpdateTextInfo(t, 0, nullptr);
    // Called directly instead of stepping a frame, so the only change to merge is the withdrawal
    // from pack 0 just above.
    manager->UpdateRenderIndicesNew();
    EXPECT_TRUE(GraphicOf(0)->GetMeshInfo()->vertices->empty());
    EXPECT_EQ(GraphicOf(3)->GetMeshInfo()->vertices->size(), 4u);
    // Disabled, a text withdraws everything.
    other->SetEnabled(false);
    // Checked without a Step: disabling has to withdraw the geometry and empty the merged mesh
    // immediately.
    EXPECT_EQ(manager->GeometryOf(3, other), nullptr);
    EXPECT_TRUE(GraphicOf(3)->GetMeshInfo()->vertices->empty());
}

// Two lines need 46 units and only 30 are there, so the second line is cut. Its sprite would have
// no quad in the mesh, which is why the output ends before that sprite and later sprites go too.
TEST_F(QorRichTextTest, ATextCutBeforeASpriteIsShortenedThereAndDropsItAndTheRest) {
    QorRichText* t = MakeText({400, 30});  // one line of 23
    t->SetText("ab\n[0#1F600]c[3#a]");
    // Both sprites are still listed here, as the cut is found only when the mesh is built during
    // the next frame.
    ASSERT_EQ(t->SpriteInfo().size(), 2u);
    Step();
    EXPECT_EQ(t->OutputText(), "ab\n");
    EXPECT_TRUE(t->SpriteInfo().empty());
}

// The text is 60 wide and characters are 10, so "xx aa" fits on the first line and "bb" wraps. The
// link then has one box per line, and a click in either reports the full name.
TEST_F(QorRichTextTest, ALinkOverTwoLinesGetsTwoBoxesAndAClickOnAnEdgeMisses) {
    QorRichText* t = MakeText({60, 100});
    t->KeepColor = true;
    t->SetText("xx [-4#aa bb]");
    ASSERT_EQ(t->OutputText(), "xx aa bb");
    std::vector<std::pair<std::string, int>> clicks;
    t->OnHrefClick.Add([&](const std::string& name, int id) { clicks.emplace_back(name, id); });
    Step();
    const auto& boxes = t->HrefInfos()[0]->boxes;
    ASSERT_EQ(boxes.size(), 2u);
    // "aa" ends the first line after "xx ", "bb" starts the second at the left edge.
    EXPECT_FLOAT_EQ(boxes[0].x, 0.0f);
    // Two characters of 10. The box starts at 0 because three characters come before it from the
    // left edge at -30, and its bottom is 50 - 23 = 27.
    EXPECT_FLOAT_EQ(boxes[0].width, 20.0f);
    EXPECT_FLOAT_EQ(boxes[0].y, 27.0f);
    EXPECT_FLOAT_EQ(boxes[0].height, 23.0f);
    EXPECT_FLOAT_EQ(boxes[1].x, -30.0f);
    // Turns a point local to the text into the screen position a click carries; the camera is
    // null.
    const auto clickAt = [&](Vector2 local) {
        PointerEventData data;
        data.position =
            RectTransformUtility::WorldToScreenPoint(nullptr, t->transform()->TransformPoint({local.x, local.y, 0}));
        t->OnPointerClick(data);
    };
    // The first box ends at 0 + 20 = 20 on the right and at 27 + 23 = 50 on top. Both edges lie
    // outside it, while half a unit further in is a hit.
    clickAt({20.0f, 30.0f});  // right edge
    clickAt({10.0f, 50.0f});  // top edge
    EXPECT_TRUE(clicks.empty());
    clickAt({19.5f, 49.5f});
    // Falls in the second box, which covers x from -30 to -10 and y from 4 to 27.
    clickAt({-25.0f, 10.0f});
    EXPECT_EQ(clicks, (std::vector<std::pair<std::string, int>>{{"aa bb", 4}, {"aa bb", 4}}));
}

// White stands for an underline colour that was not set. The underline then takes the link colour,
// or the text's own colour when KeepColor leaves the link uncoloured; a colour that was set wins
// in both cases.
TEST_F(QorRichTextTest, UnderlinesTakeTheLinkColourUnlessAColourIsSet) {
    struct Case {
        bool keepColor;
        Color underLine;
        bool without;
        Color32 expected;
    };
    // The same colour as the 3E9C1A in the markup: 0x3E is 62, and 62 / 255 = 0.2431.
    const Color link{0.2431373f, 0.6117647f, 0.1019608f, 1.0f};
    const Color textColour{0, 0, 1, 1};
    const Case cases[] = {
        {false, Color::white(), false, Color32(link)},
        {true, Color::white(), false, Color32(textColour)},
        {true, Color{1, 0, 0, 1}, false, Color32(Color{1, 0, 0, 1})},
        {false, Color{1, 0, 0, 1}, false, Color32(Color{1, 0, 0, 1})},
        {false, Color::white(), true, Color32()},
    };
    for (const Case& c : cases) {
        QorRichText* t = MakeText();
        t->SetColor(textColour);
        // These settings come before SetText so that the translation and the mesh built from it
        // both see them.
        t->KeepColor = c.keepColor;
        t->UnderLineColor = c.underLine;
        t->WithoutUnderLine = c.without;
        t->SetText("[-1#go]");
        Step();
        const UIMesh& mesh = t->mesh();
        const std::size_t glyphs = c.keepColor ? 2 : 4;  // "go", or "[go]"
        // Markup tags give no vertices, so only the visible characters count. The underline adds
        // one quad after them, which is why the last vertex is the one inspected.
        ASSERT_EQ(mesh.vertices.size(), 4 * glyphs + (c.without ? 0 : 4)) << c.keepColor;
        if (!c.without) {
            EXPECT_EQ(mesh.vertices.back().color, c.expected) << c.keepColor;
            const float bottom = t->HrefInfos()[0]->boxes[0].y;
            // The quad's last corner lies a fifth of the font size below the link's box: 0.2 * 20
            // = 4 units.
            EXPECT_FLOAT_EQ(mesh.vertices.back().position.y, bottom - 0.2f * 20);
        }
        world().DestroyImmediate(t->gameObject());
    }
}

// Sprite corners are kept in world space, so a text that moves must rebuild its mesh. A small
// threshold keeps tiny shifts from causing that.
TEST_F(QorRichTextTest, AMoveUnderTheThresholdMarksNothing) {
    QorRichText* t = MakeText();
    // Lets the rebuild caused by creating the text finish, so that the callback counts only what
    // follows.
    Step();
    int dirty = 0;
    t->RegisterDirtyVerticesCallback([&] { ++dirty; });
    Step();
    EXPECT_EQ(dirty, 0);
    Transform* tr = t->transform();
    // A shift of 0.000005 falls below the threshold; the 0.001 further down passes it and marks
    // the mesh once.
    tr->SetLocalPosition(tr->localPosition() + Vector3{5e-6f, 0, 0});
    Step();
    EXPECT_EQ(dirty, 0);
    tr->SetLocalPosition(tr->localPosition() + Vector3{1e-3f, 0, 0});
    Step();
    EXPECT_EQ(dirty, 1);
    // The same text again marks nothing but is translated again.
    t->SetText("[3#a]");
    const int marked = dirty;
    t->SetText("[3#a]");
    EXPECT_EQ(dirty, marked);
    EXPECT_EQ(t->SpriteInfo().size(), 1u);
}

// Characters are taken from the end while their widths fit, and the result is returned as input
// markup, not as quads. Characters count 10 and sprites 24.
TEST_F(QorRichTextTest, TheVisibleTailIsMeasuredFromTheRight) {
    QorRichText* t = MakeText();
    // "abc" in 25 has room for two characters. "[3#a]cd" needs 24 + 20 = 44, so 40 drops the
    // sprite and 50 keeps it. In a width of 5 not even one character fits, yet the last one is
    // returned.
    const std::pair<std::string, float> cases[] = {{"abc", 25}, {"[3#a]cd", 40}, {"[3#a]cd", 50}, {"abcd", 5}};
    const std::string expected[] = {"bc", "cd", "[3#a]cd", "d"};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(t->GetVisibleRichTextRightToLeftInRect(cases[i].first, Rect(0, 0, cases[i].second, 100)), expected[i])
            << cases[i].first;
    EXPECT_EQ(t->GetVisibleRichTextRightToLeftInRect("", Rect(0, 0, 10, 10)), "");
    // An emoji counts at its group's size.
    EXPECT_EQ(t->GetVisibleRichTextRightToLeftInRect("ab" + kGrin, Rect(0, 0, 40, 100)), "b" + kGrin);
}

}  // namespace
