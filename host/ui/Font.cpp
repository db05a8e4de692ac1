#include "host/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <map>

#include "host/assets/AssetBundle.h"
#include "host/assets/ContentFile.h"
#include "host/base/Log.h"
#include "host/base/Utf8.h"
#include "host/reflect/TypeRegistration.h"
#include "host/storage/Folders.h"

namespace Host {

namespace {
constexpr const char* kDefaultFont = "Fonts/DejaVuSans.ttf";
// Without a face, characters are half the size wide and lines 1.15 sizes apart, which is close to
// a proportional sans font on average.
constexpr float kFallbackAdvance = 0.5f;
constexpr float kFallbackLineHeight = 1.15f;

const TypeRegistration kFont = RegisterType<Font>("Host.Font").Base<Asset>().Module("Host");
// Bundles hold font files as they are; the bundle loader lies below the UI and builds them here.
[[maybe_unused]] const bool kBundleFonts =
    (AssetBundle::SetFontReader([](std::string bytes, const std::string& label) {
         return std::shared_ptr<Asset>(Font::LoadFromMemory(std::move(bytes), label));
     }),
     true);
}  // namespace

struct Font::Library {
    FT_Library ft = nullptr;
    ~Library() {
        if (ft) FT_Done_FreeType(ft);
    }
};

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::shared_ptr<Font> font(new Font());
    font->file_ = ContentFile::PackagedPath(path);
    font->SetName(path);
    font->Open(font->file_, false);
    return font;
}

std::shared_ptr<Font> Font::LoadFromMemory(std::string bytes, const std::string& label) {
    std::shared_ptr<Font> font(new Font());
    font->bytes_ = std::move(bytes);
    font->SetName(label);
    font->Open(label, true);
    return font;
}

bool Font::Open(const std::string& label, bool fromMemory) {
    library_ = std::make_unique<Library>();
    FT_Face face = nullptr;
    FT_Error err = FT_Init_FreeType(&library_->ft);
    if (!err && fromMemory)
        err = FT_New_Memory_Face(library_->ft, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                                 static_cast<FT_Long>(bytes_.size()), 0, &face);
    else if (!err)
        err = FT_New_Face(library_->ft, file_.c_str(), 0, &face);
    if (err) {
        Log::Error("Cannot load the font file " + label + " (FreeType error " + std::to_string(err) +
                   "); texts use a fallback metric");
        bytes_.clear();
        return false;
    }
    face_ = face;
    return true;
}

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
    if (!slot) slot = Load(path);
    lastFolder = folder;
    last = slot;
    return slot;
}

Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool Font::HasCharacter(std::uint32_t ch) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), ch) != 0;
}

std::uint64_t Font::Key(std::uint32_t ch, int size, FontStyle style) {
    return (static_cast<std::uint64_t>(ch) << 32) | (static_cast<std::uint64_t>(size & 0xFFFFFF) << 8) |
           static_cast<std::uint64_t>(style);
}

int Font::MeasureGlyph(std::uint32_t ch, int size, FontStyle style) {
    if (size <= 0) return 0;
    if (!face_) return static_cast<int>(std::lround(kFallbackAdvance * static_cast<float>(size)));
    auto face = static_cast<FT_Face>(face_);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return 0;
    if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) != 0) return 0;
    // Bold is drawn by thickening the regular outlines, which widens the advance too.
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
    return static_cast<int>(std::lround(static_cast<double>(face->glyph->advance.x) / 64.0));
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::uint32_t ch = Utf8::Decode(text, pos);
        const std::uint64_t key = Key(ch, size, style);
        if (!advances_.contains(key)) advances_[key] = MeasureGlyph(ch, size, style);
    }
}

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
    return advances_[key] = MeasureGlyph(ch, size, style);
}

float Font::LineHeight(int size) {
    if (size <= 0) return 0.0f;
    if (auto it = lineHeights_.find(size); it != lineHeights_.end()) return it->second;
    float h = kFallbackLineHeight * static_cast<float>(size);
    if (auto face = static_cast<FT_Face>(face_); face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0)
        h = static_cast<float>(face->size->metrics.height) / 64.0f;
    return lineHeights_[size] = h;
}

}  // namespace Host
