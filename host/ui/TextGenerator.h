// Host::TextGenerator: lays a text out with a font, size, style, anchor and rectangle extents, the
// way a UI text draws it. It gives the glyph quads (four vertices each, top-left, top-right,
// bottom-right, bottom-left), a record per character (UTF-16 unit of the input, markup included)
// and per line, and the preferred sizes. Positions are in pixels scaled by the settings' scale
// factor, in the space whose origin is the rectangle's pivot, y up. Main thread.
//
// Layout: lines break at "\n" and, when wrapping, after the last space that fits (the space ends
// the line), or inside a word wider than the line. With rich text on, markup tags (<b>, <i>,
// <color=...>, <size=...>, their ends, and <quad .../>) take no room and draw nothing, except that
// "<quad size=S width=W />" reserves an empty glyph of S × W by S at its "<". Spaces and line
// breaks have records but no quads; any other character has one when its width is not zero or
// its code is 128 or above. With vertical truncation, lines that do not fit the extents' height
// are dropped with their characters, unless out-of-bounds generation is on. A zero extent does
// not bound its axis.
//
// Glyphs: a character the font has no glyph for is drawn by the first of its fallbacks that has
// one. Runs holding combining marks or scripts that join or stack their letters are shaped: each
// cluster (a base and its marks, a ligature) takes the advance of its glyphs on its first
// character, the others none, and draws its glyphs where the shaper puts them. Text comes in the
// order it is shown: right-to-left text is reordered before it reaches the generator.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/ui/Font.h"
#include "host/ui/VertexHelper.h"

namespace Host {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
HOST_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                LowerCenter, LowerRight);
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
HOST_ENUM_NAMES(HorizontalWrapMode, Wrap, Overflow);
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
HOST_ENUM_NAMES(VerticalWrapMode, Truncate, Overflow);

struct TextGenerationSettings {
    std::shared_ptr<Font> font;  // the packaged default font when null
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool generateOutOfBounds = false;
};

struct UICharInfo {
    Vector2 cursorPos;  // the character's left edge on its line's top
    float charWidth = 0.0f;
};

struct UILineInfo {
    int startCharIdx = 0;
    int height = 0;
    float topY = 0.0f;
};

class TextGenerator {
public:
    // Lays `str` (UTF-8) out; false when nothing could be laid out (no size). Replaces the last layout.
    bool Populate(std::string_view str, const TextGenerationSettings& settings);
    // Forgets the last layout.
    void Invalidate();

    // The glyph quads' vertices (white, facing the viewer, no texture coordinates).
    const std::vector<UIVertex>& verts() const;
    const std::vector<UICharInfo>& characters() const { return characters_; }
    const std::vector<UILineInfo>& lines() const { return lines_; }
    int vertexCount() const { return static_cast<int>(4 * quads_.size()); }
    // Adds the glyph quads to `vh` as its vertices and triangles (0-1-2, 2-3-0 of each), their
    // positions times `unitsPerPixel`, in `color`: what verts() holds, changed so, with no copy of it.
    void AppendQuads(VertexHelper& vh, float unitsPerPixel, Color32 color) const;
    int characterCount() const { return static_cast<int>(characters_.size()); }
    // The last layout's font and its fallbacks in order: a quad's vertices name the one whose
    // atlas they point into by their uv0.z (0: the font itself).
    const std::vector<std::shared_ptr<Font>>& fonts() const { return fonts_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }

    // The widest line of `str` laid out with `settings`, and the height of its lines, in scaled pixels.
    float GetPreferredWidth(std::string_view str, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view str, const TextGenerationSettings& settings);

    // The length of the markup tag that starts at byte `pos` of `s`, or 0 when none does.
    static std::size_t MarkupTagLength(std::string_view s, std::size_t pos);

private:
    // A glyph's quad: its left and right edges and its top and bottom, in scaled pixels.
    struct Quad {
        float left, right, top, bottom;
        // The glyph drawn in it (0: none, as for a quad tag).
        std::uint32_t code = 0;
        // Which of fonts() draws it; a shaped glyph is drawn by its number into its ink box.
        std::uint8_t font = 0;
        bool shaped = false;
        GlyphBox box{};
    };

    std::vector<Quad> quads_;
    // The font, size and style of the last layout, whose atlas the quads' uvs point into.
    std::shared_ptr<Font> font_;
    std::vector<std::shared_ptr<Font>> fonts_;
    int size_ = 0;
    FontStyle style_ = FontStyle::Normal;
    // verts() of the quads, made when first asked for after a layout.
    mutable std::vector<UIVertex> verts_;
    mutable bool vertsMade_ = true;
    std::vector<UICharInfo> characters_;
    std::vector<UILineInfo> lines_;
    float widest_ = 0.0f;
    float lineAdvance_ = 0.0f;
};

}  // namespace Host
