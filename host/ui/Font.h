// Host::Font: a font file read through FreeType, asked for the advances of the characters of a
// text at a pixel size and style, and the glyph atlas the texts laid out with it draw from. A font whose file cannot be
// read logs an error naming it and answers with a fallback metric, so texts still lay out. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/assets/Asset.h"
#include "host/base/EnumNames.h"
#include "host/base/Rect.h"
#include "host/render/Texture.h"

namespace Host {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
HOST_ENUM_NAMES(FontStyle, Normal, Bold, Italic, BoldAndItalic);

struct CharacterInfo {
    std::uint32_t index = 0;  // the code point
    int size = 0;
    FontStyle style = FontStyle::Normal;
    int advance = 0;  // pixels to the next character's origin
};

// One glyph of a shaped run: the font's glyph number, the run's character it came from, and its
// advance and offsets in pixels.
struct ShapedGlyph {
    std::uint32_t index = 0;
    std::uint32_t cluster = 0;
    int advance = 0;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

// A glyph's ink box about its pen position on the baseline, in whole pixels, y up.
struct GlyphBox {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class Font : public Asset {
public:
    // Reads the font file at `path` (absolute, or relative to the packaged folder). Of a font
    // collection (".ttc") the face of the family `family` is read, the first face without one.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& family = {});
    // Reads a font file's bytes (a bundle's font asset); `label` names it in the error line.
    static std::shared_ptr<Font> LoadFromMemory(std::string bytes, const std::string& label);
    // The packaged "Fonts/DejaVuSans.ttf", read once per packaged folder, with the fallbacks the
    // packaged "Fonts/Fallbacks.json" lists (content/README.md "Fonts"): a listed font that
    // cannot be read logs one error naming it and is left out, and the next one serves.
    static std::shared_ptr<Font> GetDefault();

    ~Font() override;

    // False when the file could not be read: every metric is then the fallback one.
    bool loaded() const { return face_ != nullptr; }
    const std::string& file() const { return file_; }
    // Whether the font draws the character with a glyph of its own; false without a face.
    bool HasCharacter(std::uint32_t ch) const;
    // The fonts asked in turn for a character this one has no glyph for (only this font's own
    // list is asked: theirs are not).
    const std::vector<std::shared_ptr<Font>>& fallbacks() const { return fallbacks_; }
    void SetFallbacks(std::vector<std::shared_ptr<Font>> fonts) { fallbacks_ = std::move(fonts); }
    // A text laid out in this font holds `ch`, which neither it nor its fallbacks draw: one error
    // naming the font and the character, once per character (the first 32 of a font).
    void NoteMissingCharacter(std::uint32_t ch);

    // Shapes a run of characters, in the order they are shown left to right (right-to-left text
    // comes already in that order), at a pixel size: the glyphs, left to right, their clusters
    // the positions in `codes` they came from. False without a face.
    bool Shape(const std::vector<std::uint32_t>& codes, int size, std::vector<ShapedGlyph>& out);
    // The ink box of glyph number `index` at a size and style; false without a face or glyph.
    bool BoxOf(std::uint32_t index, int size, FontStyle style, GlyphBox& box);
    // The part of the atlas holding glyph number `index` drawn into `box` (as BoxOf gave it);
    // drawn on first request. False without a face, or once the atlas is full.
    bool GlyphIndexCell(std::uint32_t index, int size, FontStyle style, const GlyphBox& box, Rect& uv);
    // Pixels from a line's top to its baseline.
    float Ascender(int size);

    // Loads the glyphs of `text` (UTF-8) at a size and style, so GetCharacterInfo answers for them.
    void RequestCharactersInTexture(std::string_view text, int size, FontStyle style = FontStyle::Normal);
    // The metrics of one character requested before; false when it was not.
    bool GetCharacterInfo(std::uint32_t ch, CharacterInfo& info, int size, FontStyle style = FontStyle::Normal) const;
    // The advance of one character, loading it when needed.
    int Advance(std::uint32_t ch, int size, FontStyle style = FontStyle::Normal);
    // The distance between the baselines of two lines at a size, before line spacing.
    float LineHeight(int size);

    // The glyph atlas texts draw from: white pixels whose alpha is the glyphs' coverage. None
    // until a glyph was drawn into it.
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    // The part of the atlas (0-1 units, from the bottom left) holding the glyph drawn in a cell
    // of `cellWidth` x `cellHeight` pixels whose top is a line's top, as a text lays it out;
    // drawn on first request. False without a face, or once the atlas is full.
    bool GlyphCell(std::uint32_t ch, int size, FontStyle style, int cellWidth, int cellHeight, Rect& uv);
    // Hands glyphs drawn since the last call to the renderer (Texture2D::Apply).
    void ApplyAtlas();

private:
    Font() = default;
    struct Library;
    static std::uint64_t Key(std::uint32_t ch, int size, FontStyle style);
    int MeasureGlyph(std::uint32_t ch, int size, FontStyle style);
    // Draws the loaded glyph's bitmap into a cell of the atlas whose top-left is (`x0`, `y0`) of
    // the bitmap's own placement; false once the atlas is full.
    bool Place(std::uint64_t key, int cellWidth, int cellHeight, int x0, int y0, Rect& uv);
    // A face over the file `file_` (of the family `family` in a collection) or, from memory, over
    // `bytes_`; false and an error line naming `label` when FreeType cannot read it.
    bool Open(const std::string& label, bool fromMemory, const std::string& family = {});
    // The fonts the packaged list `listPath` names, in its order; those that cannot be read are
    // left out, each named in an error line.
    static std::vector<std::shared_ptr<Font>> LoadFallbacks(const std::string& listPath);

    std::string file_;
    std::string bytes_;  // a file read from memory: FreeType reads it as long as the face lives
    std::unique_ptr<Library> library_;
    std::vector<std::shared_ptr<Font>> fallbacks_;
    // The shaper's font over the face (hb_font_t), made on first use.
    void* shaper_ = nullptr;
    void* face_ = nullptr;  // FT_Face; FreeType stays out of this header
    std::unordered_map<std::uint64_t, int> advances_;
    std::unordered_set<std::uint32_t> missingTold_;
    std::unordered_map<int, float> lineHeights_;
    // The atlas, filled in rows from its top left.
    std::shared_ptr<Texture2D> atlas_;
    std::unordered_map<std::uint64_t, Rect> cells_;
    int rowX_ = 0;
    int rowY_ = 0;
    int rowHeight_ = 0;
    bool atlasChanged_ = false;
};

}  // namespace Host
