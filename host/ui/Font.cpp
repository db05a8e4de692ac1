/*
 * Turns a font file, or font bytes held in memory, into character advances, shaped glyph runs and
 * cells of a glyph atlas. Open gives each font its own FreeType library and one face; when that
 * fails the font object still exists and estimates widths and line heights from the size. The face
 * has one current pixel size and one glyph slot, shared by measuring, shaping and drawing, so
 * these methods set the size again before loading, and Place draws whatever its caller loaded
 * last. Advances, line heights and cells are cached, and new cells reach the renderer through
 * ApplyAtlas.
 */
#include "host/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "host/assets/AssetBundle.h"
#include "host/assets/ContentFile.h"
#include "host/base/Log.h"
#include "host/base/Utf8.h"
#include "host/reflect/TypeRegistration.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"

namespace Host {

namespace {
// Relative to the packaged folder; GetDefault resolves it again when that folder changes.
constexpr const char* kDefaultFont = "Fonts/DejaVuSans.ttf";
// The fonts asked for the characters the default font has no glyph for, in order.
constexpr const char* kFallbackList = "Fonts/Fallbacks.json";
// Without a face, characters are half the size wide and lines 1.15 sizes apart, which is close to
// a proportional sans font on average.
constexpr float kFallbackAdvance = 0.5f;
constexpr float kFallbackLineHeight = 1.15f;

const TypeRegistration kFont = RegisterType<Font>("Host.Font").Base<Asset>().Module("Host");
// Bundles hold font files as they are; the bundle loader lies below the UI and builds them here.
[[maybe_unused]] const bool kBundleFonts =
    (AssetBundle::SetFontReader([](std::string bytes, const std::string& label) {
         // LoadFromMemory returns a font even when the bytes cannot be read, so the bundle loader
         // gets an object whose loaded() is false, not null.
         return std::shared_ptr<Asset>(Font::LoadFromMemory(std::move(bytes), label));
     }),
     true);
}  // namespace

// Owns the FreeType library of one font. The header only declares this type, so the destructor of
// Font has to be defined in this file, where the type is complete.
struct Font::Library {
    FT_Library ft = nullptr;
    // `ft` is still null when FreeType failed to start. Otherwise every face must be released
    // before this runs, which ~Font sees to.
    ~Library() {
        if (ft) FT_Done_FreeType(ft);
    }
};

// Never returns null: after a failed Open the font has no face and answers with the fallback
// metrics. The name keeps the path as given, while `file_` holds the resolved one that FreeType
// opens.
std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& family) {
    std::shared_ptr<Font> font(new Font());
    font->file_ = ContentFile::PackagedPath(path);
    font->SetName(path);
    font->Open(font->file_, false, family);
    return font;
}

std::shared_ptr<Font> Font::LoadFromMemory(std::string bytes, const std::string& label) {
    std::shared_ptr<Font> font(new Font());
    // The bytes move into the font before Open, because FreeType does not copy a memory face's
    // data but reads it from `bytes_` for as long as the face lives.
    font->bytes_ = std::move(bytes);
    font->SetName(label);
    font->Open(label, true);
    return font;
}

// Opens face 0 first and, when a family is asked for, steps through the other faces until the name
// matches. `face_` is set only on full success, so loaded() stays false on every early return.
bool Font::Open(const std::string& label, bool fromMemory, const std::string& family) {
    library_ = std::make_unique<Library>();
    FT_Face face = nullptr;
    FT_Error err = FT_Init_FreeType(&library_->ft);
    if (!err && fromMemory)
        err = FT_New_Memory_Face(library_->ft, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                                 static_cast<FT_Long>(bytes_.size()), 0, &face);
    else if (!err)
        err = FT_New_Face(library_->ft, file_.c_str(), 0, &face);
    // A collection holds one face per family: the one asked for is looked up by its name.
    for (FT_Long index = 1; !err && !family.empty() && face && family != (face->family_name ? face->family_name : "");
         ++index) {
        // The count is read before the face is released, since it lives in the face. In a file of
        // 3 faces, indices 1 and 2 are tried and index 3 ends the search with an error.
        const FT_Long count = face->num_faces;
        FT_Done_Face(face);
        // Cleared so that a failed open below cannot leave a released face behind.
        face = nullptr;
        if (index >= count) {
            Log::Error("The font file " + label + " holds no face of the family \"" + family +
                       "\"; texts draw with the next font");
            return false;
        }
        err = FT_New_Face(library_->ft, file_.c_str(), index, &face);
    }
    if (err) {
        // The error code overloads keep the file checks from throwing while the failure is being
        // reported. exists() follows links, so a link to a file that is gone counts as missing,
        // and the message then adds its target.
        std::error_code ec;
        const bool missing = !fromMemory && !std::filesystem::exists(file_, ec);
        // A content font linked into an installed package names where it leads.
        const std::string target = missing && std::filesystem::is_symlink(file_, ec)
                                       ? " (a link to " + std::filesystem::read_symlink(file_, ec).string() + ")"
                                       : std::string();
        Log::Error(
            (missing ? "The font file " + label + target + " is missing" : "Cannot load the font file " + label) +
            " (FreeType error " + std::to_string(err) + "); texts draw with the next font");
        // No face reads the bytes now, so their memory is given back early.
        bytes_.clear();
        return false;
    }
    face_ = face;
    return true;
}

// Reads the list, checks its form, then loads the fonts in list order. A malformed list gives no
// fallbacks at all, while a well-formed entry whose font cannot be opened only drops that font.
std::vector<std::shared_ptr<Font>> Font::LoadFallbacks(const std::string& listPath) {
    std::vector<std::shared_ptr<Font>> fonts;
    const std::string file = ContentFile::PackagedPath(listPath);
    // The list is optional: a content folder without it gives the default font alone.
    if (!std::filesystem::exists(file)) return fonts;
    const auto bad = [&](const std::string& why) {
        Log::Error("The font list " + file + " " + why + "; the default font has no fallbacks");
        return std::vector<std::shared_ptr<Font>>{};
    };
    const std::optional<std::string> bytes = ReadWholeFile(file, 1u << 20);
    if (!bytes) return bad("cannot be read");
    // With exceptions off, broken JSON yields a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json list = nlohmann::json::parse(*bytes, nullptr, false);
    if (!list.is_object() || !list.contains("fallbacks") || !list["fallbacks"].is_array())
        return bad("is not {\"fallbacks\": [...]}");
    // Every entry is checked before any font is read.
    for (const nlohmann::json& entry : list["fallbacks"])
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string() ||
            (entry.contains("family") && !entry["family"].is_string()))
            return bad("holds an entry that is not {\"file\": \"...\", \"family\": \"...\"}: " + entry.dump());
    for (const nlohmann::json& entry : list["fallbacks"]) {
        // Without a "family" the name is empty, and Open then keeps the file's first face.
        auto font = Load(entry["file"].get<std::string>(), entry.value("family", std::string()));
        if (font->loaded()) fonts.push_back(std::move(font));
    }
    return fonts;
}

// Keeps one font per resolved path for the life of the program, with a shortcut for an unchanged
// folder. Going back to an earlier folder finds its font in the map, so the file is not read
// again.
std::shared_ptr<Font> Font::GetDefault() {
    static std::map<std::string, std::shared_ptr<Font>> loaded;
    // Every text asks for it whenever it lays out: the packaged folder seen last answers at once.
    static std::string lastFolder;
    static std::shared_ptr<Font> last;
    static std::string folder;  // asked into the same room each time
    Folders::Packaged(folder);
    if (last && folder == lastFolder) return last;
    const std::string path = ContentFile::PackagedPath(kDefaultFont);
    auto& slot = loaded[path];
    if (!slot) {
        // The slot is filled even when the file cannot be read, so the error is logged once and
        // not at every layout. The fallbacks are attached either way and can still draw the text.
        slot = Load(path);
        slot->SetFallbacks(LoadFallbacks(kFallbackList));
    }
    lastFolder = folder;
    last = slot;
    return slot;
}

// The order matters: the shaper holds its own reference to the face, so it goes first, then the
// font's reference. The library is a member and is released after this body, and `bytes_`,
// declared before it, after that.
Font::~Font() {
    if (shaper_) hb_font_destroy(static_cast<hb_font_t*>(shaper_));
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool Font::HasCharacter(std::uint32_t ch) const {
    // FreeType answers 0, the missing-glyph entry, for a character the font does not map.
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), ch) != 0;
}

void Font::NoteMissingCharacter(std::uint32_t ch) {
    // The size is tested before inserting, so once 32 characters are noted neither the set nor the
    // log grows. insert() reports false for a character already told.
    if (missingTold_.size() >= 32 || !missingTold_.insert(ch).second) return;
    char code[16];
    // At least four hex digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600. Even eight digits fit
    // the 16 bytes.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
    Log::Error("The font " + (file_.empty() ? name() : file_) + " and its fallbacks have no glyph for " + code +
               "; it is drawn as the font's missing-glyph box");
}

// Packs the code point into the top 32 bits, the size into the 24 below and the style into the low
// 8. For example 'A' (0x41) at size 16 in Bold (1) is 0x4100001001. Sizes that differ only above
// 24 bits would share a key.
std::uint64_t Font::Key(std::uint32_t ch, int size, FontStyle style) {
    return (static_cast<std::uint64_t>(ch) << 32) | (static_cast<std::uint64_t>(size & 0xFFFFFF) << 8) |
           static_cast<std::uint64_t>(style);
}

// Returns the advance in whole pixels, or 0 when the size is not positive or FreeType fails.
// Without a face it is half the size, rounded: size 15 gives 7.5, so 8. A character the font lacks
// gets the advance of its missing-glyph box.
int Font::MeasureGlyph(std::uint32_t ch, int size, FontStyle style) {
    if (size <= 0) return 0;
    if (!face_) return static_cast<int>(std::lround(kFallbackAdvance * static_cast<float>(size)));
    auto face = static_cast<FT_Face>(face_);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return 0;
    if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) != 0) return 0;
    // Bold is drawn by thickening the regular outlines, which widens the advance too.
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
    // FreeType gives advances in 1/64 pixel: 600 is 9.375, so 9.
    return static_cast<int>(std::lround(static_cast<double>(face->glyph->advance.x) / 64.0));
}

// Fills the advance cache only; nothing is drawn into the atlas here. Decode moves `pos` past each
// character, which is what ends the loop.
void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::uint32_t ch = Utf8::Decode(text, pos);
        const std::uint64_t key = Key(ch, size, style);
        if (!advances_.contains(key)) advances_[key] = MeasureGlyph(ch, size, style);
    }
}

// Looks only in the cache, so size and style must match an earlier request exactly. On false
// `info` is left untouched.
bool Font::GetCharacterInfo(std::uint32_t ch, CharacterInfo& info, int size, FontStyle style) const {
    auto it = advances_.find(Key(ch, size, style));
    if (it == advances_.end()) return false;
    info = CharacterInfo{ch, size, style, it->second};
    return true;
}

int Font::Advance(std::uint32_t ch, int size, FontStyle style) {
    const std::uint64_t key = Key(ch, size, style);
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    // A failed measurement is cached as 0 as well, so it is not tried again.
    return advances_[key] = MeasureGlyph(ch, size, style);
}

// Not rounded, unlike the advances. The estimate stands when there is no face or the size cannot
// be set: size 20 gives 23 pixels. With a face, a height of 1472 in 1/64 pixel also gives 23.
float Font::LineHeight(int size) {
    if (size <= 0) return 0.0f;
    if (auto it = lineHeights_.find(size); it != lineHeights_.end()) return it->second;
    float h = kFallbackLineHeight * static_cast<float>(size);
    if (auto face = static_cast<FT_Face>(face_); face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0)
        h = static_cast<float>(face->size->metrics.height) / 64.0f;
    return lineHeights_[size] = h;
}

namespace {
constexpr int kAtlasSize = 1024;
// Empty pixels between cells, so that filtering does not bleed one glyph into the next.
constexpr int kCellGap = 1;
}  // namespace

// Finds or draws a character's cell. The limits on size, code point and sides keep each value
// inside its bits of the key; a size of 4096 would spill into the style. The cell's sides are part
// of the key because the same glyph may be laid out in cells of different sizes.
bool Font::GlyphCell(std::uint32_t ch, int size, FontStyle style, int cellWidth, int cellHeight, Rect& uv) {
    auto face = static_cast<FT_Face>(face_);
    if (!face || size <= 0 || size >= 4096 || ch > 0x10FFFF || cellWidth <= 0 || cellHeight <= 0 ||
        cellWidth > kAtlasSize || cellHeight > kAtlasSize)
        return false;
    // 21 bits of code point, 12 of size, 2 of style, 11 each of the cell's sides.
    const std::uint64_t key = static_cast<std::uint64_t>(ch) | (static_cast<std::uint64_t>(size) << 21) |
                              (static_cast<std::uint64_t>(style) << 33) |
                              (static_cast<std::uint64_t>(cellWidth) << 35) |
                              (static_cast<std::uint64_t>(cellHeight) << 46);
    if (auto it = cells_.find(key); it != cells_.end()) {
        uv = it->second;
        return true;
    }
    // From here to Place nothing else may use the face, since Place renders the glyph left in its
    // slot.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0 || FT_Load_Char(face, ch, FT_LOAD_DEFAULT) != 0)
        return false;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
    // The baseline sits the ascender below the line's top, the pen at the cell's left.
    const int ascender = static_cast<int>(std::lround(static_cast<double>(face->size->metrics.ascender) / 64.0));
    return Place(key, cellWidth, cellHeight, 0, ascender, uv);
}

// Like GlyphCell, but for a glyph number from Shape and a cell as large as its ink box. The box is
// not in the key, so one glyph, size and style must always come with the same box.
bool Font::GlyphIndexCell(std::uint32_t index, int size, FontStyle style, const GlyphBox& box, Rect& uv) {
    auto face = static_cast<FT_Face>(face_);
    const int w = box.right - box.left, h = box.top - box.bottom;
    if (!face || size <= 0 || size >= 4096 || index > 0xFFFF || w <= 0 || h <= 0 || w > kAtlasSize || h > kAtlasSize)
        return false;
    // Apart from the cells of characters: the top bit, then 16 bits of glyph, 12 of size, 2 of style.
    const std::uint64_t key = (std::uint64_t{1} << 63) | index | (static_cast<std::uint64_t>(size) << 16) |
                              (static_cast<std::uint64_t>(style) << 28);
    if (auto it = cells_.find(key); it != cells_.end()) {
        uv = it->second;
        return true;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return false;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
    // The box's top-left is the cell's: the pen lies -left across and the baseline top down.
    return Place(key, w, h, -box.left, box.top, uv);
}

// Rounds the 1/64 pixel metrics outwards so that partly covered pixels stay inside. With bearings
// 70 and 650, width 500 and height 700, left is 1, right 9, top 11 and bottom -1: a cell of 8 by
// 12. Emboldening comes first, as it enlarges the outline that GlyphIndexCell will draw.
bool Font::BoxOf(std::uint32_t index, int size, FontStyle style, GlyphBox& box) {
    auto face = static_cast<FT_Face>(face_);
    if (!face || size <= 0 || size >= 4096 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return false;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    box.left = static_cast<int>(std::floor(static_cast<double>(m.horiBearingX) / 64.0));
    box.right = static_cast<int>(std::ceil(static_cast<double>(m.horiBearingX + m.width) / 64.0));
    box.top = static_cast<int>(std::ceil(static_cast<double>(m.horiBearingY) / 64.0));
    box.bottom = static_cast<int>(std::floor(static_cast<double>(m.horiBearingY - m.height) / 64.0));
    return true;
}

// Rounded the same way as in GlyphCell, so both put the baseline on the same whole pixel. Gives 0
// without a face.
float Font::Ascender(int size) {
    auto face = static_cast<FT_Face>(face_);
    if (!face || size <= 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return 0.0f;
    return static_cast<float>(std::lround(static_cast<double>(face->size->metrics.ascender) / 64.0));
}

// Runs HarfBuzz over the whole run and converts its result to pixels. There may be fewer glyphs
// than characters: if those at positions 3 and 4 join into one glyph, its cluster is 3. `out` is
// emptied first, so it holds no old glyphs on failure.
bool Font::Shape(const std::vector<std::uint32_t>& codes, int size, std::vector<ShapedGlyph>& out) {
    out.clear();
    auto face = static_cast<FT_Face>(face_);
    if (!face || size <= 0 || size >= 4096 || codes.empty()) return false;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    // Made once and kept; it takes its own reference to the face, which ~Font gives back.
    if (!shaper_) shaper_ = hb_ft_font_create_referenced(face);
    auto* font = static_cast<hb_font_t*>(shaper_);
    // The face's size changes between calls: the shaper reads it again.
    hb_ft_font_changed(font);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_codepoints(buffer, codes.data(), static_cast<int>(codes.size()), 0, static_cast<int>(codes.size()));
    // Fills in script, language and direction from the characters, so it must follow the adding of
    // the text and precede the fixed direction below.
    hb_buffer_guess_segment_properties(buffer);
    // Shown left to right as given: right-to-left text arrives in its shown order (its letters
    // already in their joined forms), so it is not turned round again. The script stays, for its
    // marks' placement.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Kerning is left out: texts keep the advances they are measured with elsewhere.
    const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(font, buffer, &noKerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    // After shaping, `codepoint` holds a glyph number, not a character. Advances are rounded to
    // whole pixels (470/64 is 7.34, so 7), while offsets keep their fractions.
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        out.push_back(
            ShapedGlyph{info[i].codepoint, info[i].cluster, static_cast<int>(std::lround(pos[i].x_advance / 64.0)),
                        static_cast<float>(pos[i].x_offset) / 64.0f, static_cast<float>(pos[i].y_offset) / 64.0f});
    hb_buffer_destroy(buffer);
    return true;
}

// Packs cells left to right in rows as high as their tallest cell. At rowX_ 1000 a cell 30 wide
// passes 1024, so after a first row 20 high the next starts at rowY_ 21. `x0` and `y0` are the
// pen's and baseline's place in the cell, from its top left.
bool Font::Place(std::uint64_t key, int cellWidth, int cellHeight, int x0, int y0, Rect& uv) {
    auto face = static_cast<FT_Face>(face_);
    if (rowX_ + cellWidth > kAtlasSize) {
        rowX_ = 0;
        rowY_ += rowHeight_ + kCellGap;
        rowHeight_ = 0;
    }
    // Nothing is cached on this path, so a later request tries again, and a lower cell may still
    // fit.
    if (rowY_ + cellHeight > kAtlasSize) return false;
    if (!atlas_) atlas_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, TextureFormat::RGBA32, false);
    // Turns the slot's outline into a bitmap, so loading and emboldening must already be done. On
    // failure no atlas space is used up, as the row position moves only at the end.
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    // The cell starts white with alpha 0, and only alpha is written, so filtered glyph edges blend
    // towards white and not black.
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // The cell's rows from its top.
    std::vector<Color32> cell(static_cast<std::size_t>(cellWidth) * static_cast<std::size_t>(cellHeight),
                              Color32{255, 255, 255, 0});
    // With a box of left -1 and top 12, the pen is at 1 and the baseline at 12; a bitmap placed at
    // -1 and 12 then starts at the cell's corner (0, 0).
    const int left = x0 + face->glyph->bitmap_left, top = y0 - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
            // Ink beyond the cell is cut off; writing it would land in another row of the cell or
            // outside the buffer.
            if (x < 0 || y < 0 || x >= cellWidth || y >= cellHeight) continue;
            // A bitmap row takes `pitch` bytes, which can be more than its width; the signed
            // product also allows a negative pitch.
            const std::uint8_t coverage = bitmap.buffer[static_cast<std::ptrdiff_t>(row) * bitmap.pitch + col];
            // The texture keeps the bottom row first.
            cell[static_cast<std::size_t>(cellHeight - 1 - y) * static_cast<std::size_t>(cellWidth) +
                 static_cast<std::size_t>(x)]
                .a = coverage;
        }
    // Rows are counted from the top but the texture from the bottom: a cell 18 high at rowY_ 21
    // starts at 1024 - 21 - 18 = 985.
    const int bottom = kAtlasSize - rowY_ - cellHeight;
    atlas_->SetPixels32(rowX_, bottom, cellWidth, cellHeight, cell.data());
    uv = {static_cast<float>(rowX_) / kAtlasSize, static_cast<float>(bottom) / kAtlasSize,
          static_cast<float>(cellWidth) / kAtlasSize, static_cast<float>(cellHeight) / kAtlasSize};
    // Cells are never moved or dropped here, so a `uv` handed out earlier keeps pointing at its
    // glyph.
    cells_[key] = uv;
    rowX_ += cellWidth + kCellGap;
    rowHeight_ = std::max(rowHeight_, cellHeight);
    atlasChanged_ = true;
    return true;
}

// Many cells can be drawn between two calls and go out in a single Apply; with nothing new it
// returns at once.
void Font::ApplyAtlas() {
    if (!atlasChanged_ || !atlas_) return;
    atlas_->Apply();
    atlasChanged_ = false;
}

}  // namespace Host
