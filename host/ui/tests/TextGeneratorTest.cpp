#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/testing/HostFixture.h"
#include "host/testing/TempFolder.h"
#include "host/ui/TextGenerator.h"
#include "host/ui/VertexHelper.h"

namespace {

using namespace Host;

// A font file that cannot be read gives the fallback metric: at size 20 every character is 10
// wide and lines are 23 apart, which keeps the expected numbers exact.
class TextGeneratorTest : public Testing::HostFixture {
protected:
    TextGenerationSettings Settings(Vector2 extents = {}) {
        static const auto font = Font::Load("Fonts/NoSuchFont.ttf");
        TextGenerationSettings s;
        s.font = font;
        s.fontSize = 20;
        s.generationExtents = extents;
        return s;
    }
    TextGenerator gen;
};

std::vector<int> Starts(const TextGenerator& g) {
    std::vector<int> out;
    for (const UILineInfo& l : g.lines()) out.push_back(l.startCharIdx);
    return out;
}

TEST_F(TextGeneratorTest, QuadsCharactersAndLinesFollowTheText) {
    const std::string quad = "<quad size=30 width=2 />";
    struct Case {
        std::string text;
        Vector2 extents;
        bool richText;
        VerticalWrapMode vertical;
        bool outOfBounds;
        int quads;
        int characters;
        std::vector<int> lineStarts;
        float preferredWidth;
    };
    const auto T = VerticalWrapMode::Truncate;
    const std::vector<Case> cases{
        {"ab c", {}, true, T, false, 3, 4, {0}, 40},
        {"a\nb", {}, true, T, false, 2, 3, {0, 2}, 10},
        {"a\n", {}, true, T, false, 1, 2, {0, 2}, 10},
        {"", {}, true, T, false, 0, 0, {}, 0},
        {"<b>a</b><color=#fff>b</color>", {}, true, T, false, 2, 29, {0}, 20},
        {"<b>a</b>", {}, false, T, false, 8, 8, {0}, 80},
        {"a" + quad + "b", {}, true, T, false, 3, 26, {0}, 80},
        // A surrogate pair: two units, the second of zero width but coded above 128.
        {"\xF0\x9F\x98\x80"
         "a",
         {},
         true,
         T,
         false,
         3,
         3,
         {0},
         20},
        // Wrapping: a line ends after its space, spaces never push to a new line, a long word breaks.
        {"alpha beta gamma", {105, 0}, true, T, false, 14, 16, {0, 11}, 110},
        {"alpha  beta", {55, 0}, true, T, false, 9, 11, {0, 7}, 70},
        {"abcdef", {35, 0}, true, T, false, 6, 6, {0, 3}, 30},
        {"<b>alpha</b> beta", {65, 0}, true, T, false, 9, 17, {0, 13}, 60},
        // Vertical truncation drops whole lines and their characters.
        {"a\nb\nc", {100, 50}, true, T, false, 2, 4, {0, 2}, 10},
        {"a\nb\nc", {100, 50}, true, T, true, 3, 5, {0, 2, 4}, 10},
        {"a\nb\nc", {100, 50}, true, VerticalWrapMode::Overflow, false, 3, 5, {0, 2, 4}, 10},
        {"a", {100, 20}, true, T, false, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextGenerationSettings s = Settings(c.extents);
        s.richText = c.richText;
        s.verticalOverflow = c.vertical;
        s.generateOutOfBounds = c.outOfBounds;
        ASSERT_TRUE(gen.Populate(c.text, s));
        EXPECT_EQ(gen.vertexCount(), 4 * c.quads);
        EXPECT_EQ(gen.characterCount(), c.characters);
        EXPECT_EQ(Starts(gen), c.lineStarts);
        EXPECT_FLOAT_EQ(gen.GetPreferredWidth(c.text, s), c.preferredWidth);
        EXPECT_FLOAT_EQ(gen.GetPreferredHeight(c.text, s), 23.0f * static_cast<float>(c.lineStarts.size()));
    }
    EXPECT_FALSE(gen.Populate("a", [&] {
        auto s = Settings();
        s.fontSize = 0;
        return s;
    }()));
    EXPECT_EQ(gen.characterCount(), 0);
}

TEST_F(TextGeneratorTest, AnchorAndPivotPlaceTheLines) {
    struct Case {
        TextAnchor anchor;
        Vector2 pivot;
        Vector2 firstCursor;
    };
    // "ab" is 20 wide and one line 23 high in a 100 × 100 rectangle.
    const std::vector<Case> cases{
        {TextAnchor::UpperLeft, {0.5f, 0.5f}, {-50, 50}},  {TextAnchor::MiddleCenter, {0.5f, 0.5f}, {-10, 11.5f}},
        {TextAnchor::LowerRight, {0.5f, 0.5f}, {30, -27}}, {TextAnchor::UpperLeft, {0, 0}, {0, 100}},
        {TextAnchor::UpperRight, {1, 1}, {-20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextGenerationSettings s = Settings({100, 100});
        s.textAnchor = c.anchor;
        s.pivot = c.pivot;
        ASSERT_TRUE(gen.Populate("ab", s));
        ASSERT_EQ(gen.characterCount(), 2);
        EXPECT_FLOAT_EQ(gen.characters()[0].cursorPos.x, c.firstCursor.x);
        EXPECT_FLOAT_EQ(gen.characters()[0].cursorPos.y, c.firstCursor.y);
        EXPECT_FLOAT_EQ(gen.characters()[1].cursorPos.x, c.firstCursor.x + 10);
        EXPECT_FLOAT_EQ(gen.lines()[0].topY, c.firstCursor.y);
        EXPECT_EQ(gen.lines()[0].height, 23);
        // Corners top-left, top-right, bottom-right, bottom-left.
        const auto& v = gen.verts();
        EXPECT_FLOAT_EQ(v[0].position.x, c.firstCursor.x);
        EXPECT_FLOAT_EQ(v[0].position.y, c.firstCursor.y);
        EXPECT_FLOAT_EQ(v[2].position.x, c.firstCursor.x + 10);
        EXPECT_FLOAT_EQ(v[2].position.y, c.firstCursor.y - 23);
    }
}

TEST_F(TextGeneratorTest, QuadTagsScaleAndLineSpacing) {
    // The quad reserves size × width by size, standing on the line's bottom, at its "<".
    TextGenerationSettings s = Settings();
    ASSERT_TRUE(gen.Populate("a<quad size=30 width=2 />", s));
    ASSERT_EQ(gen.vertexCount(), 8);
    EXPECT_FLOAT_EQ(gen.characters()[1].charWidth, 60);
    EXPECT_FLOAT_EQ(gen.characters()[2].charWidth, 0);
    EXPECT_FLOAT_EQ(gen.verts()[4].position.x, 10);
    EXPECT_FLOAT_EQ(gen.verts()[5].position.x, 70);
    EXPECT_FLOAT_EQ(gen.verts()[4].position.y - gen.verts()[7].position.y, 30);
    EXPECT_FLOAT_EQ(gen.verts()[7].position.y, -23);

    // A scale factor lays out in scaled pixels, extents included; line spacing spreads the lines.
    s.scaleFactor = 2;
    s.lineSpacing = 1.5f;
    s.generationExtents = {15, 0};
    ASSERT_TRUE(gen.Populate("a b", s));
    EXPECT_EQ(Starts(gen), (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(gen.characters()[0].charWidth, 20);
    EXPECT_EQ(gen.lines()[0].height, 46);
    EXPECT_FLOAT_EQ(gen.lines()[0].topY - gen.lines()[1].topY, 69);
    EXPECT_FLOAT_EQ(gen.GetPreferredWidth("a b", s), 40);
}

TEST_F(TextGeneratorTest, QuadTagNumbersAreReadInEveryFormTheParserTakes) {
    struct Case {
        std::string attributes;
        float width, height;  // reserved
    };
    const std::vector<Case> cases{
        {"size=24 width=1", 24, 24},
        {"size=1.5e1 width=2", 30, 15},
        {"size=0x10 width=1", 16, 16},  // hexadecimal
        {"size= 12 width=0.5", 6, 12},  // space before the number
        {"size=+8 width=1", 8, 8},
        {"size=-4 width=3", 0, 0},       // never below zero
        {"size=abc width=2", 0, 0},      // not a number: no size
        {"size=1e39 width=1", 0, 0},     // beyond a float: no size
        {"size=10 width=junk", 10, 10},  // no width: one
        {"size=10 width=-1", 0, 10},
        {"size=7", 7, 7},
        {"size=" + std::string(63, '0') + "9 width=1", 0, 0},  // only the first 63 characters count
        {"size=" + std::string(62, '0') + "9 width=1", 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(gen.Populate("<quad " + c.attributes + " />", Settings()));
        ASSERT_EQ(gen.vertexCount(), 4);
        EXPECT_FLOAT_EQ(gen.characters()[0].charWidth, c.width);
        EXPECT_FLOAT_EQ(gen.verts()[1].position.x - gen.verts()[0].position.x, c.width);
        EXPECT_FLOAT_EQ(gen.verts()[0].position.y - gen.verts()[3].position.y, c.height);
    }
}

}  // namespace

namespace {

// Quads of the last layout that are drawn from an atlas (their uvs cover something).
int DrawnQuads(const TextGenerator& g) {
    VertexHelper vh;
    g.AppendQuads(vh, 1.0f, Color32{255, 255, 255, 255});
    int drawn = 0;
    for (std::size_t v = 0; v + 3 < vh.vertices().size(); v += 4)
        drawn += vh.vertices()[v + 2].uv0.x > vh.vertices()[v].uv0.x;
    return drawn;
}

TEST_F(TextGeneratorTest, MarksAreShapedOntoTheirBaseAndTakeNoRoom) {
    // With the packaged font: a Latin e with a combining acute, and Arabic in the order it is
    // shown (an initial beh with a fatha, as the right-to-left step leaves it).
    const auto font = Font::GetDefault();
    ASSERT_TRUE(font->loaded());
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t base;
        int glyphs;  // the font composes e and its acute into one glyph
    };
    for (const Case& c : {Case{"acute", "e\xCC\x81", 'e', 1}, Case{"fatha", "\xEF\xBA\x91\xD9\x8E", 0xFE91, 2}}) {
        SCOPED_TRACE(c.name);
        TextGenerationSettings s = Settings();
        s.font = font;
        s.fontSize = 30;
        ASSERT_TRUE(gen.Populate(c.text, s));
        const float advance = static_cast<float>(font->Advance(c.base, 30));
        // Two characters, the mark's of no width; the whole as wide as its base.
        ASSERT_EQ(gen.characterCount(), 2);
        EXPECT_FLOAT_EQ(gen.characters()[1].charWidth, 0.0f);
        EXPECT_FLOAT_EQ(gen.GetPreferredWidth(c.text, s), advance);
        ASSERT_TRUE(gen.Populate(c.text, s));
        // Base and mark are both drawn, within the base's room (ink may lean a pixel or two out).
        EXPECT_EQ(DrawnQuads(gen), c.glyphs);
        const auto& v = gen.verts();
        ASSERT_EQ(v.size(), 4u * static_cast<std::size_t>(c.glyphs));
        for (const UIVertex& corner : v) {
            EXPECT_GE(corner.position.x, -3.0f);
            EXPECT_LE(corner.position.x, advance + 3.0f);
        }
        // The mark sits above its base (whichever the shaper gives first).
        if (c.glyphs == 2) {
            const bool firstHigher = v[3].position.y > v[7].position.y;
            const float markBottom = firstHigher ? v[3].position.y : v[7].position.y;
            const float baseTop = firstHigher ? v[4].position.y : v[0].position.y;
            EXPECT_GE(markBottom, baseTop - 2.0f);
        }
    }
}

TEST_F(TextGeneratorTest, ACharacterTheFontLacksIsDrawnByItsFirstFallbackThatHasIt) {
    // A font that cannot be read has no glyphs at all: every character falls to the next font.
    const auto missing = Font::LoadFromMemory("not a font", "Broken.ttf");
    const auto packaged = Font::GetDefault();
    missing->SetFallbacks({nullptr, packaged});
    TextGenerationSettings s = Settings();
    s.font = missing;
    s.fontSize = 30;
    ASSERT_TRUE(gen.Populate("Hi", s));
    ASSERT_EQ(gen.fonts().size(), 2u);
    EXPECT_FLOAT_EQ(gen.characters()[0].charWidth, static_cast<float>(packaged->Advance('H', 30)));
    EXPECT_FLOAT_EQ(gen.characters()[1].charWidth, static_cast<float>(packaged->Advance('i', 30)));
    VertexHelper vh;
    gen.AppendQuads(vh, 1.0f, Color32{255, 255, 255, 255});
    ASSERT_EQ(vh.vertices().size(), 8u);
    // Drawn from the fallback's atlas, which the vertices name.
    for (const UIVertex& corner : vh.vertices()) EXPECT_FLOAT_EQ(corner.uv0.z, 1.0f);
    EXPECT_GT(vh.vertices()[2].uv0.x, vh.vertices()[0].uv0.x);
    ASSERT_NE(packaged->atlas(), nullptr);
    // Without fallbacks: the fixed metric, nothing drawn.
    missing->SetFallbacks({});
    ASSERT_TRUE(gen.Populate("Hi", s));
    EXPECT_FLOAT_EQ(gen.characters()[0].charWidth, 15.0f);
    EXPECT_EQ(DrawnQuads(gen), 0);
    EXPECT_EQ(logs().Count("no glyph", LogType::Error), 0) << "a font that does not load was named once already";
}

TEST_F(TextGeneratorTest, ACharacterNoFontOfTheChainDrawsIsNamedOnceAndTheTextStillLaysOut) {
    // The packaged font alone has no ideographs and no private-use glyphs; joiners draw nothing.
    const auto latin = Font::GetDefault();
    const auto alone = Font::Load(latin->file());
    ASSERT_TRUE(alone && alone->loaded());
    TextGenerationSettings s = Settings();
    s.font = alone;
    ASSERT_TRUE(gen.Populate("A\u4e2d\u200dB\ue000", s));
    ASSERT_TRUE(gen.Populate("\u4e2d\u4e2d again", s));
    EXPECT_EQ(gen.characters().size(), 8u) << "the text lays out, the lacking characters among it";
    EXPECT_EQ(logs().Count("and its fallbacks have no glyph for U+4E2D", LogType::Error), 1);
    EXPECT_EQ(logs().Count("and its fallbacks have no glyph for U+E000", LogType::Error), 1);
    EXPECT_EQ(logs().Count("no glyph for U+200D", LogType::Error), 0);
    EXPECT_EQ(logs().Count("no glyph", LogType::Error), 2);
}

// The default font takes the fallbacks the packaged font list names, in its order. A listed font
// that is missing (a link naming where it leads), or a collection without the family asked for,
// gives one error naming it and is passed over: the next listed font draws the characters the
// default font lacks. A list that is no list gives one error naming it and the default font alone.
TEST_F(TextGeneratorTest, TheDefaultFontTakesTheListedFallbacksPassingOverOnesThatDoNotLoad) {
    namespace fs = std::filesystem;
    const fs::path content = Folders::DefaultPackaged();
    const Testing::TempFolder folder("font-list");
    fs::create_directories(fs::path(folder.path()) / "Fonts");
    fs::create_symlink(content / "Fonts/DejaVuSans.ttf", fs::path(folder.path()) / "Fonts/DejaVuSans.ttf");
    fs::create_symlink(content / "Fonts/NotoSansCJK-Regular.ttc", fs::path(folder.path()) / "Fonts/Cjk.ttc");
    const auto writeList = [&](const std::string& text) {
        ASSERT_TRUE(WriteFileAtomically((fs::path(folder.path()) / "Fonts/Fallbacks.json").string(), text));
    };
    fs::create_symlink("/nonexistent/NoSuchFont.ttc", fs::path(folder.path()) / "Fonts/Linked.ttc");
    writeList(R"({"fallbacks": [{"file": "Fonts/NoSuchFont.ttc"}, {"file": "Fonts/Linked.ttc"},
                                {"file": "Fonts/Cjk.ttc", "family": "No Such Family"},
                                {"file": "Fonts/Cjk.ttc", "family": "Noto Sans CJK SC"}]})");
    Folders::SetPackaged(folder.path());
    const auto font = Font::GetDefault();
    ASSERT_TRUE(font->loaded());
    EXPECT_EQ(logs().Count("Fonts/NoSuchFont.ttc is missing", LogType::Error), 1);
    EXPECT_EQ(logs().Count("Fonts/Linked.ttc (a link to /nonexistent/NoSuchFont.ttc) is missing", LogType::Error), 1);
    EXPECT_EQ(logs().Count("no face of the family \"No Such Family\"", LogType::Error), 1);
    ASSERT_EQ(font->fallbacks().size(), 1u);
    EXPECT_EQ(Font::GetDefault(), font);
    EXPECT_EQ(logs().Count("", LogType::Error), 3) << "read once";

    // "点A": the Chinese character from the fallback's atlas, the Latin one from the font's own.
    TextGenerationSettings s = Settings();
    s.font = nullptr;
    s.fontSize = 30;
    const std::string shown = std::string("\xE7\x82\xB9") + "A";
    ASSERT_TRUE(gen.Populate(shown, s));
    ASSERT_EQ(gen.fonts().size(), 2u);
    EXPECT_FLOAT_EQ(gen.characters()[0].charWidth, static_cast<float>(font->fallbacks()[0]->Advance(0x70B9, 30)));
    VertexHelper vh;
    gen.AppendQuads(vh, 1.0f, Color32{255, 255, 255, 255});
    ASSERT_EQ(vh.vertices().size(), 8u);
    EXPECT_FLOAT_EQ(vh.vertices()[0].uv0.z, 1.0f);
    EXPECT_FLOAT_EQ(vh.vertices()[4].uv0.z, 0.0f);
    EXPECT_EQ(DrawnQuads(gen), 2);

    // A list that is not one: the default font alone, the list named once.
    const Testing::TempFolder other("font-list-bad");
    fs::create_directories(fs::path(other.path()) / "Fonts");
    fs::create_symlink(content / "Fonts/DejaVuSans.ttf", fs::path(other.path()) / "Fonts/DejaVuSans.ttf");
    ASSERT_TRUE(WriteFileAtomically((fs::path(other.path()) / "Fonts/Fallbacks.json").string(),
                                    R"({"fallbacks": [{"family": "Noto Sans CJK SC"}]})"));
    Folders::SetPackaged(other.path());
    EXPECT_TRUE(Font::GetDefault()->fallbacks().empty());
    EXPECT_EQ(logs().Count("Fonts/Fallbacks.json holds an entry", LogType::Error), 1);
    Folders::SetPackaged({});
}

}  // namespace
