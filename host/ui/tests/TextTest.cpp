#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "host/base/Text.h"
#include "host/testing/HostFixture.h"
#include "host/ui/Canvas.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/MeshText.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace {

using namespace Host;

class TextLayoutTest : public Testing::HostFixture {
protected:
    Text* MakeText(const std::string& s, int size, float width = 1000) {
        GameObject* g = Create("Text");
        auto* t = g->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(size);
        static_cast<RectTransform*>(g->transform())->SetSizeDelta({width, 100});
        return t;
    }
};

// The text graphic and host/base's text helpers meet in one source (the resource, shader-variant
// and services log headers bring the helpers in beside the UI): their names stay apart, also under
// a using-directive.
TEST_F(TextLayoutTest, TheGraphicAndTheTextHelpersShareOneSource) {
    Text* t = MakeText(TextUtil::Join(" ", {"  two", "words  "}), 20);
    EXPECT_EQ(TextUtil::Trim(t->text()), "two words");
    EXPECT_EQ(TextUtil::Split(t->text(), U' ', TextUtil::SplitOptions::RemoveEmptyEntries).size(), 2u);
}

TEST_F(TextLayoutTest, TheDefaultFontGivesRealGlyphAdvances) {
    // A font of its own on the default font's file: the default one keeps what earlier tests (or
    // an earlier round of a repeat) requested.
    const auto font = Font::Load(Font::GetDefault()->file());
    ASSERT_TRUE(font && font->loaded()) << Font::GetDefault()->file();
    CharacterInfo info;
    EXPECT_FALSE(font->GetCharacterInfo('W', info, 40)) << "not requested yet";
    font->RequestCharactersInTexture("Wil\xE4\xBD\xA0", 40);  // W, i, l and a CJK character
    ASSERT_TRUE(font->GetCharacterInfo('W', info, 40));
    const int w40 = info.advance;
    ASSERT_TRUE(font->GetCharacterInfo('i', info, 40));
    const int i40 = info.advance;
    // A proportional font: a W is several times an i, and advances scale with the size.
    EXPECT_GT(w40, 3 * i40);
    EXPECT_GT(i40, 0);
    EXPECT_NEAR(font->Advance('W', 20) * 2, w40, 2);
    EXPECT_GE(font->Advance('W', 40, FontStyle::Bold), w40);
    EXPECT_GT(font->LineHeight(40), 40.0f);

    Text* t = MakeText("WiW", 40);
    EXPECT_FLOAT_EQ(t->preferredWidth(), static_cast<float>(2 * w40 + i40));
    // Markup is not measured unless rich text is off.
    t->SetText("<b>W</b>i<color=#ff0000>W</color>");
    EXPECT_FLOAT_EQ(t->preferredWidth(), static_cast<float>(2 * w40 + i40));
    t->SetSupportRichText(false);
    EXPECT_GT(t->preferredWidth(), static_cast<float>(2 * w40 + i40));
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesWithinTheRectWidth) {
    Text* t = MakeText("alpha beta gamma", 20);
    const float alphaBeta = t->MeasureWidth("alpha beta");
    static_cast<RectTransform*>(t->transform())->SetSizeDelta({alphaBeta + 1, 100});
    EXPECT_EQ(t->LinesFor(alphaBeta + 1), (std::vector<std::string>{"alpha beta", "gamma"}));
    const float widestWord = std::max(t->MeasureWidth("alpha"), t->MeasureWidth("gamma"));
    EXPECT_EQ(t->LinesFor(widestWord + 1), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    const float lineHeight = Font::GetDefault()->LineHeight(20);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * lineHeight);
    t->SetLineSpacing(1.5f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 3 * lineHeight);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 1.5f * lineHeight);
    // A word wider than the line breaks inside; explicit breaks always count.
    EXPECT_EQ(t->LinesFor(t->MeasureWidth("alp") + 1).front(), "alp");
    t->SetText("one\ntwo");
    EXPECT_EQ(t->LinesFor(0), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextLayoutTest, LineStartsCountUnitsOfTheMarkedUpParagraph) {
    Text* t = MakeText("", 20);
    const float alphaBeta = t->MeasureWidth("alpha beta");
    // The next line starts after the space; tags and a surrogate pair count but take no room.
    EXPECT_EQ(t->LineStarts("alpha beta gamma", alphaBeta + 1), (std::vector<int>{0, 11}));
    EXPECT_EQ(t->LineStarts("<b>alpha</b> beta gamma", alphaBeta + 1), (std::vector<int>{0, 18}));
    EXPECT_EQ(t->LineStarts("alpha beta gamma", 0), (std::vector<int>{0}));
    const float widestWord = std::max(t->MeasureWidth("alpha"), t->MeasureWidth("gamma"));
    EXPECT_EQ(t->LineStarts("alpha beta gamma", widestWord + 1), (std::vector<int>{0, 6, 11}));
    EXPECT_EQ(t->LineStarts("alphabet", t->MeasureWidth("alp") + 1).at(1), 3);
    EXPECT_EQ(t->LineStarts("\xF0\x9F\x98\x80 alpha", t->MeasureWidth("\xF0\x9F\x98\x80 al")).at(1), 3);
}

TEST_F(TextLayoutTest, AMissingFontIsNamedAndTextsFallBackToAFixedMetric) {
    const auto font = Font::Load("Fonts/NoSuchFont.ttf");
    EXPECT_FALSE(font->loaded());
    EXPECT_TRUE(logs().Contains("Fonts/NoSuchFont.ttf", LogType::Error));
    Text* t = MakeText("abcd ef", 20);
    t->SetFont(font);
    EXPECT_FLOAT_EQ(t->preferredWidth(), 7 * 10.0f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 23.0f);
    EXPECT_EQ(t->LinesFor(45), (std::vector<std::string>{"abcd", "ef"}));
}

TEST_F(TextLayoutTest, TheMeshHoldsOneQuadPerShownGlyphAndALayoutMarkRefitsTheRectangle) {
    const auto font = Font::Load("Fonts/NoSuchFont.ttf");
    Text* t = MakeText("ab c", 20, 200);
    t->SetFont(font);
    t->SetColor(Color{1, 0, 0, 0.5f});
    t->SetVerticesDirty();
    Step();
    const UIMesh& mesh = t->mesh();
    ASSERT_EQ(mesh.vertices.size(), 12u);  // a, b and c; the space draws nothing
    EXPECT_EQ(mesh.indices.size(), 18u);
    EXPECT_EQ(mesh.vertices[0].color, Color32(Color{1, 0, 0, 0.5f}));
    // Upper left in a 200 x 100 rectangle around its centre: the first glyph at the top-left corner.
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -100.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.y, 50.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].position.x, -90.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[8].position.x, -70.0f);  // "c" after the space

    auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    const auto* rt = static_cast<RectTransform*>(t->transform());
    EXPECT_FLOAT_EQ(rt->rect().width, 40.0f);
    t->SetText("abcdef");
    Step();
    EXPECT_FLOAT_EQ(rt->rect().width, 40.0f) << "nothing asked for a new layout";
    t->SetLayoutDirty();
    Step();
    EXPECT_FLOAT_EQ(rt->rect().width, 60.0f);
}

TEST_F(TextLayoutTest, ChangingWhatIsShownRebuildsTheMeshAndSettingTheSameDoesNot) {
    const auto font = Font::Load("Fonts/NoSuchFont.ttf");
    struct Case {
        const char* what;
        std::function<void(Text&)> change;
        std::size_t vertices;  // after the change
        float firstRight;      // the first glyph's right edge after it
    };
    const Case cases[] = {
        {"text", [](Text& t) { t.SetText("abc"); }, 12, -90},
        {"size", [](Text& t) { t.SetFontSize(40); }, 8, -80},
        {"alignment", [](Text& t) { t.SetAlignment(TextAnchor::UpperRight); }, 8, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text* t = MakeText("ab", 20, 200);
        t->SetFont(font);
        Step();
        ASSERT_EQ(t->mesh().vertices.size(), 8u);
        int marks = 0;
        t->RegisterDirtyVerticesCallback([&] { ++marks; });
        // Setting what it already shows marks nothing.
        t->SetText("ab");
        t->SetFontSize(20);
        EXPECT_EQ(marks, 0);
        c.change(*t);
        EXPECT_EQ(marks, 1);
        Step();
        ASSERT_EQ(t->mesh().vertices.size(), c.vertices);
        EXPECT_FLOAT_EQ(t->mesh().vertices[2].position.x, c.firstRight);
        world().DestroyImmediate(t->gameObject());
    }
}

TEST_F(TextLayoutTest, MeshTextsLayTheirGlyphsOutInTheirRectangleOrTheWorldAndAgainAfterAChange) {
    const auto font = Font::Load("Fonts/NoSuchFont.ttf");
    // On a canvas: in its 200 x 100 rectangle, a unit a pixel.
    GameObject* ui = Create("Label");
    static_cast<RectTransform*>(ui->AddComponent<RectTransform>())->SetSizeDelta({200, 100});
    auto* label = ui->AddComponent<UIMeshText>();
    label->SetFont(font);
    label->SetFontSize(20);
    label->SetColor(Color::green());
    label->SetText("ab");
    ASSERT_EQ(label->mesh().vertices.size(), 8u);
    EXPECT_FLOAT_EQ(label->mesh().vertices[0].position.x, -100.0f);
    EXPECT_FLOAT_EQ(label->mesh().vertices[0].position.y, 50.0f);
    EXPECT_EQ(label->mesh().vertices[0].color, Color32(Color::green()));
    // Each change lays it out again: the text, its size, its alignment and its rectangle.
    label->SetText("abc");
    EXPECT_EQ(label->mesh().vertices.size(), 12u);
    label->SetAlignment(TextAnchor::UpperRight);
    EXPECT_FLOAT_EQ(label->mesh().vertices[2].position.x, 100.0f - 20.0f);
    static_cast<RectTransform*>(ui->transform())->SetSizeDelta({100, 100});
    EXPECT_FLOAT_EQ(label->mesh().vertices[2].position.x, 50.0f - 20.0f);
    label->SetFontSize(40);
    EXPECT_FLOAT_EQ(label->mesh().vertices[2].position.x, 50.0f - 40.0f);

    // In the world: unbounded, about its object, a tenth of a unit a pixel (two glyphs of ten).
    auto* sign = Create("Sign")->AddComponent<WorldMeshText>();
    sign->SetFont(font);
    sign->SetFontSize(20);
    sign->SetAlignment(TextAnchor::MiddleCenter);
    sign->SetText("ab");
    ASSERT_EQ(sign->mesh().vertices.size(), 8u);
    float lo = 1e9f, hi = -1e9f;
    for (const UIVertex& v : sign->mesh().vertices) lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
    EXPECT_FLOAT_EQ(lo, -1.0f);
    EXPECT_FLOAT_EQ(hi, 1.0f);
}

TEST_F(TextLayoutTest, TheMeshIsTheLayoutsQuadsInLocalUnitsAndTheTextsColour) {
    const auto font = Font::Load("Fonts/NoSuchFont.ttf");
    GameObject* root = Create("Canvas");
    root->AddComponent<Canvas>()->SetScaleFactor(2);
    Text* t = MakeText("ab\nc<quad size=10 width=2 />", 20, 200);
    t->SetFont(font);
    t->transform()->SetParent(root->transform(), false);
    const Color32 green(Color{0, 1, 0, 0.25f});
    t->SetColor(static_cast<Color>(green));
    t->SetVerticesDirty();
    Step();
    const std::vector<UIVertex>& laid = t->cachedTextGenerator().verts();
    const UIMesh& mesh = t->mesh();
    ASSERT_EQ(laid.size(), 16u);  // a, b, c and the quad
    ASSERT_EQ(mesh.vertices.size(), laid.size());
    // Laid out in pixels at twice the size: the first glyph's corner at the rectangle's.
    EXPECT_FLOAT_EQ(laid[0].position.x, -200.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -100.0f);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(laid[i].color, (Color32{255, 255, 255, 255}));
        EXPECT_EQ(mesh.vertices[i].position, laid[i].position * 0.5f);
        EXPECT_EQ(mesh.vertices[i].color, green);
        EXPECT_EQ(mesh.vertices[i].normal, laid[i].normal);
        EXPECT_EQ(mesh.vertices[i].tangent, laid[i].tangent);
        EXPECT_EQ(mesh.vertices[i].uv0, (Vector4{}));
    }
    std::vector<int> triangles;
    for (int q = 0; q < 4; ++q)
        for (const int k : {0, 1, 2, 2, 3, 0}) triangles.push_back(4 * q + k);
    EXPECT_EQ(mesh.indices, triangles);
    // A shorter text: both hold only its glyph.
    t->SetText("x");
    t->SetVerticesDirty();
    Step();
    EXPECT_EQ(t->cachedTextGenerator().verts().size(), 4u);
    EXPECT_EQ(t->cachedTextGenerator().vertexCount(), 4);
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(mesh.vertices[2].position, t->cachedTextGenerator().verts()[2].position * 0.5f);
}

}  // namespace
