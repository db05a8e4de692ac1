#include "host/ui/TextGenerator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/base/Utf8.h"

namespace Host {

namespace {

// Whether a character shows as a glyph: controls, joiners, direction marks and variation
// selectors draw nothing of their own, so no font lacks them.
bool Drawable(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F || ch == 0xAD || ch == 0xFEFF) return false;
    if ((ch >= 0x200B && ch <= 0x200F) || (ch >= 0x2028 && ch <= 0x202E) || (ch >= 0x2060 && ch <= 0x206F)) return false;
    return !(ch >= 0xFE00 && ch <= 0xFE0F);
}

enum class Kind { Glyph, Space, Break, Markup, QuadStart, Trail };

// One UTF-16 unit of the input: its advance and what it draws.
struct Unit {
    Kind kind = Kind::Glyph;
    std::uint32_t code = 0;
    float width = 0.0f;
    float quadHeight = 0.0f;  // a quad tag's reserved height
    // Which of the layout's fonts draws it.
    std::uint8_t font = 0;
    // Part of a shaped cluster it does not start: no room and no quad of its own.
    bool covered = false;
    // The start of a shaped cluster: its glyphs in the piece list.
    std::uint32_t firstPiece = 0;
    std::uint32_t pieces = 0;
};

// One glyph of a shaped cluster, from the cluster's pen position on the baseline.
struct Piece {
    std::uint32_t glyph = 0;
    float x = 0.0f;
    float y = 0.0f;
    GlyphBox box;
};

// The number after `name` inside a tag ("size=24"), or `fallback` when absent or not a number. Read
// as strtof reads at most 63 characters; the usual form (optionally signed decimal digits) is read
// in place.
float TagNumber(std::string_view tag, std::string_view name, float fallback) {
    const std::size_t at = tag.find(name);
    if (at == std::string_view::npos) return fallback;
    constexpr std::size_t kLongest = 63;
    const std::string_view tail = tag.substr(at + name.size(), kLongest);
    const std::size_t lead = !tail.empty() && tail[0] == '-' ? 1 : 0;
    const auto isDigit = [&tail](std::size_t i) { return i < tail.size() && tail[i] >= '0' && tail[i] <= '9'; };
    const bool hexadecimal = lead + 1 < tail.size() && tail[lead] == '0' && (tail[lead + 1] | 0x20) == 'x';
    if (isDigit(lead) && !hexadecimal) {
        float v = 0.0f;
        if (std::from_chars(tail.data(), tail.data() + tail.size(), v).ec == std::errc())
            return std::isfinite(v) ? v : fallback;
    }
    // Read from a terminated copy on the stack: a tag is short, and its number shorter.
    char rest[kLongest + 1];
    tail.copy(rest, tail.size());
    rest[tail.size()] = '\0';
    char* end = nullptr;
    const float v = std::strtof(rest, &end);
    return end == rest || !std::isfinite(v) ? fallback : v;
}

// A layout's units and line starts, kept for the next layout: texts are laid out again whenever they
// change. A layout calls nothing that lays out another text.
thread_local std::vector<Unit> unitList;
thread_local std::vector<std::size_t> startList;
thread_local std::vector<Piece> pieceList;
thread_local std::vector<std::uint32_t> codeList;
thread_local std::vector<std::size_t> codeUnits;
thread_local std::vector<ShapedGlyph> glyphList;

// Characters whose look depends on their neighbours: combining marks, and the scripts that join,
// reorder or stack their letters. Latin, Greek, Cyrillic and the ideographs draw one glyph a
// character and are left to the plain layout.
bool NeedsShaping(std::uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x08FF) ||
           (c >= 0x0900 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Shapes the runs of glyph units of one font that hold a character that needs it.
void ShapeRuns(std::vector<Unit>& units, const std::vector<std::shared_ptr<Font>>& fonts, int size, FontStyle style,
               std::vector<Piece>& pieces) {
    pieces.clear();
    for (std::size_t begin = 0; begin < units.size();) {
        const auto isGlyph = [&](std::size_t i) {
            return units[i].kind == Kind::Glyph || units[i].kind == Kind::Trail;
        };
        if (!isGlyph(begin)) {
            ++begin;
            continue;
        }
        std::size_t end = begin;
        bool complex = false;
        while (end < units.size() && isGlyph(end) && units[end].font == units[begin].font) {
            complex = complex || NeedsShaping(units[end].code);
            ++end;
        }
        Font& font = *fonts[units[begin].font];
        if (!complex || !font.loaded()) {
            begin = end;
            continue;
        }
        // The run's code points, each with the unit it starts at.
        std::vector<std::uint32_t>& codes = codeList;
        std::vector<std::size_t>& at = codeUnits;
        codes.clear();
        at.clear();
        for (std::size_t i = begin; i < end; ++i) {
            const Unit& u = units[i];
            if (u.kind == Kind::Trail) continue;
            std::uint32_t code = u.code;
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < end && units[i + 1].kind == Kind::Trail)
                code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1].code - 0xDC00);
            codes.push_back(code);
            at.push_back(i);
        }
        std::vector<ShapedGlyph>& glyphs = glyphList;
        if (codes.empty() || !font.Shape(codes, size, glyphs)) {
            begin = end;
            continue;
        }
        for (std::size_t g = 0; g < glyphs.size();) {
            std::size_t next = g + 1;
            while (next < glyphs.size() && glyphs[next].cluster == glyphs[g].cluster) ++next;
            const std::uint32_t cluster = glyphs[g].cluster;
            if (cluster >= at.size()) break;
            // The cluster's units run to the next cluster's first one.
            std::uint32_t nextCluster = static_cast<std::uint32_t>(codes.size());
            for (const ShapedGlyph& s : glyphs)
                if (s.cluster > cluster && s.cluster < nextCluster) nextCluster = s.cluster;
            const std::size_t first = at[cluster];
            const std::size_t last = nextCluster < at.size() ? at[nextCluster] : end;
            Unit& lead = units[first];
            const bool nominal = next == g + 1 && nextCluster == cluster + 1 && glyphs[g].xOffset == 0.0f &&
                                 glyphs[g].yOffset == 0.0f && lead.width != 0.0f;
            if (!nominal && lead.kind == Kind::Glyph) {
                lead.firstPiece = static_cast<std::uint32_t>(pieces.size());
                float pen = 0.0f;
                for (std::size_t k = g; k < next; ++k) {
                    Piece p{glyphs[k].index, pen + glyphs[k].xOffset, glyphs[k].yOffset, {}};
                    if (font.BoxOf(glyphs[k].index, size, style, p.box) && p.box.right > p.box.left &&
                        p.box.top > p.box.bottom)
                        pieces.push_back(p);
                    pen += static_cast<float>(glyphs[k].advance);
                }
                lead.pieces = static_cast<std::uint32_t>(pieces.size()) - lead.firstPiece;
                lead.width = pen;
                for (std::size_t i = first + 1; i < last; ++i) {
                    units[i].width = 0.0f;
                    units[i].covered = true;
                }
            }
            g = next;
        }
        begin = end;
    }
}

// The corners of a quad, top-left, top-right, bottom-right, bottom-left, scaled by `scale`.
void SetCorners(std::array<UIVertex, 4>& quad, float left, float right, float top, float bottom, float scale) {
    quad[0].position = Vector3{left, top, 0.0f} * scale;
    quad[1].position = Vector3{right, top, 0.0f} * scale;
    quad[2].position = Vector3{right, bottom, 0.0f} * scale;
    quad[3].position = Vector3{left, bottom, 0.0f} * scale;
}

}  // namespace

std::size_t TextGenerator::MarkupTagLength(std::string_view s, std::size_t pos) {
    static constexpr std::array<std::string_view, 9> kTags{"<b>",     "</b>",    "<i>",    "</i>",  "</color>",
                                                           "</size>", "<color=", "<size=", "<quad "};
    for (std::string_view tag : kTags) {
        if (s.substr(pos, tag.size()) != tag) continue;
        if (tag.back() == '>') return tag.size();
        const std::size_t close = s.find('>', pos + tag.size());
        return close == std::string_view::npos ? 0 : close + 1 - pos;
    }
    return 0;
}

const std::vector<UIVertex>& TextGenerator::verts() const {
    if (!vertsMade_) {
        verts_.clear();
        verts_.reserve(4 * quads_.size());
        std::array<UIVertex, 4> quad{};
        for (const Quad& q : quads_) {
            SetCorners(quad, q.left, q.right, q.top, q.bottom, 1.0f);
            verts_.insert(verts_.end(), quad.begin(), quad.end());
        }
        vertsMade_ = true;
    }
    return verts_;
}

void TextGenerator::AppendQuads(VertexHelper& vh, float unitsPerPixel, Color32 color) const {
    vh.Reserve(4 * quads_.size(), 6 * quads_.size());
    std::array<UIVertex, 4> quad{};
    for (UIVertex& v : quad) v.color = color;
    for (const Quad& q : quads_) {
        SetCorners(quad, q.left, q.right, q.top, q.bottom, unitsPerPixel);
        // The glyph's cell of the font's atlas over the quad (none: zero uvs).
        Rect uv;
        const int w = static_cast<int>(std::lround(q.right - q.left)),
                  h = static_cast<int>(std::lround(q.top - q.bottom));
        Font* font = q.font < fonts_.size() ? fonts_[q.font].get() : nullptr;
        const bool drawn = q.code && font &&
                           (q.shaped ? font->GlyphIndexCell(q.code, size_, style_, q.box, uv)
                                     : font->GlyphCell(q.code, size_, style_, w, h, uv));
        if (!drawn) uv = {};
        // uv0.z names the font whose atlas the uvs point into.
        const float z = static_cast<float>(q.font);
        quad[0].uv0 = Vector4(uv.xMin(), uv.yMax(), z, 0);
        quad[1].uv0 = Vector4(uv.xMax(), uv.yMax(), z, 0);
        quad[2].uv0 = Vector4(uv.xMax(), uv.yMin(), z, 0);
        quad[3].uv0 = Vector4(uv.xMin(), uv.yMin(), z, 0);
        vh.AddUIVertexQuad(quad);
    }
    for (const std::shared_ptr<Font>& f : fonts_) f->ApplyAtlas();
}

void TextGenerator::Invalidate() {
    quads_.clear();
    verts_.clear();
    vertsMade_ = true;
    characters_.clear();
    lines_.clear();
    widest_ = 0.0f;
    lineAdvance_ = 0.0f;
}

bool TextGenerator::Populate(std::string_view str, const TextGenerationSettings& settings) {
    Invalidate();
    vertsMade_ = false;
    const std::shared_ptr<Font> font = settings.font ? settings.font : Font::GetDefault();
    const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    const int size = static_cast<int>(std::lround(static_cast<float>(settings.fontSize) * scale));
    font_ = font;
    fonts_.assign(1, font);
    // Up to 255 fallbacks; a missing one is skipped.
    for (const std::shared_ptr<Font>& f : font->fallbacks())
        if (f && fonts_.size() < 256) fonts_.push_back(f);
    size_ = size;
    style_ = settings.fontStyle;
    if (size <= 0) return false;

    std::vector<Unit>& units = unitList;
    units.clear();
    units.reserve(str.size());
    std::array<float, 128> asciiAdvance;
    asciiAdvance.fill(-1.0f);
    for (std::size_t pos = 0; pos < str.size();) {
        if (settings.richText && str[pos] == '<') {
            if (const std::size_t n = MarkupTagLength(str, pos)) {
                const std::string_view tag = str.substr(pos, n);
                const std::size_t first = units.size();
                units.resize(first + n);
                for (std::size_t k = first; k < first + n; ++k) {
                    units[k].kind = Kind::Markup;
                    units[k].code = '<';  // tags are ASCII
                }
                if (tag.starts_with("<quad ")) {
                    const float quadSize = std::max(0.0f, TagNumber(tag, "size=", 0.0f)) * scale;
                    units[first] =
                        Unit{Kind::QuadStart, '<', quadSize * std::max(0.0f, TagNumber(tag, "width=", 1.0f)), quadSize};
                }
                pos += n;
                continue;
            }
        }
        const char32_t ch = Utf8::Decode(str, pos);
        const Kind kind = ch == U' ' ? Kind::Space : ch == U'\n' ? Kind::Break : Kind::Glyph;
        float width = 0.0f;
        std::uint8_t drawnBy = 0;
        // ASCII is asked of the font only when it has fallbacks (a Latin font has it all).
        const bool own = kind != Kind::Glyph || (fonts_.size() == 1 && ch < 0x80) || font->HasCharacter(ch);
        if (!own) {
            for (std::size_t k = 1; k < fonts_.size(); ++k)
                if (fonts_[k]->HasCharacter(ch)) {
                    drawnBy = static_cast<std::uint8_t>(k);
                    break;
                }
            if (drawnBy == 0 && font->loaded() && Drawable(ch)) font->NoteMissingCharacter(ch);
        }
        if (kind != Kind::Break) {
            // Most characters are ASCII: each is asked of the font once per layout.
            if (drawnBy != 0) {
                width = static_cast<float>(fonts_[drawnBy]->Advance(ch, size, settings.fontStyle));
            } else if (ch < 128) {
                float& known = asciiAdvance[ch];
                if (known < 0.0f) known = static_cast<float>(font->Advance(ch, size, settings.fontStyle));
                width = known;
            } else {
                width = static_cast<float>(font->Advance(ch, size, settings.fontStyle));
            }
        }
        if (ch >= 0x10000) {
            units.push_back(Unit{kind, 0xD800 + ((ch - 0x10000) >> 10), width});
            units.back().font = drawnBy;
            units.push_back(Unit{Kind::Trail, 0xDC00 + ((ch - 0x10000) & 0x3FF)});
            units.back().font = drawnBy;
        } else {
            units.push_back(Unit{kind, static_cast<std::uint32_t>(ch), width});
            units.back().font = drawnBy;
        }
    }
    if (units.empty()) return true;
    std::vector<Piece>& pieces = pieceList;
    ShapeRuns(units, fonts_, size, settings.fontStyle, pieces);

    // Line starts: after each line break, after the last space that fits, or where a word wider
    // than the line must break. Spaces never start a line of their own.
    const float wrapWidth =
        settings.horizontalOverflow == HorizontalWrapMode::Wrap ? settings.generationExtents.x * scale : 0.0f;
    std::vector<std::size_t>& starts = startList;
    starts.assign(1, 0);
    float lineWidth = 0.0f;
    std::size_t afterSpace = 0;
    float widthAfterSpace = 0.0f;
    bool lineEmpty = true;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        if (u.kind == Kind::Break) {
            starts.push_back(i + 1);
            lineWidth = widthAfterSpace = 0.0f;
            afterSpace = 0;
            lineEmpty = true;
            continue;
        }
        if (u.kind == Kind::Markup || u.kind == Kind::Trail) continue;
        if (wrapWidth > 0.0f && lineWidth + u.width > wrapWidth && !lineEmpty && u.kind != Kind::Space) {
            if (afterSpace > starts.back()) {
                starts.push_back(afterSpace);
                lineWidth = widthAfterSpace;
            } else {
                starts.push_back(i);
                lineWidth = 0.0f;
            }
            afterSpace = 0;
        }
        lineWidth += u.width;
        widthAfterSpace += u.width;
        lineEmpty = false;
        if (u.kind == Kind::Space) {
            afterSpace = i + 1;
            widthAfterSpace = 0.0f;
        }
    }

    const float lineHeight = font->LineHeight(size);
    lineAdvance_ = lineHeight * settings.lineSpacing;
    std::size_t kept = starts.size();
    const float maxHeight = settings.verticalOverflow == VerticalWrapMode::Truncate && !settings.generateOutOfBounds
                                ? settings.generationExtents.y * scale
                                : 0.0f;
    if (maxHeight > 0.0f) {
        kept = 0;
        while (kept < starts.size() && static_cast<float>(kept) * lineAdvance_ + lineHeight <= maxHeight + 1e-3f)
            ++kept;
    }

    const float extentW = settings.generationExtents.x * scale;
    const float extentH = settings.generationExtents.y * scale;
    const auto anchor = static_cast<int>(settings.textAnchor);
    const float column = static_cast<float>(anchor % 3) / 2.0f;  // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(anchor / 3) / 2.0f;     // 0 upper, 0.5 middle, 1 lower
    const float left = -settings.pivot.x * extentW;
    const float top = (1.0f - settings.pivot.y) * extentH;
    const float linesHeight = static_cast<float>(kept) * lineAdvance_;
    const float firstTop = top - (extentH - linesHeight) * row;

    for (std::size_t k = 0; k < kept; ++k) {
        const std::size_t begin = starts[k];
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : units.size();
        float width = 0.0f;
        float shown = 0.0f;  // without the trailing spaces, for alignment
        for (std::size_t i = begin; i < end; ++i) {
            width += units[i].width;
            if (units[i].kind != Kind::Space && units[i].width != 0.0f) shown = width;
        }
        widest_ = std::max(widest_, width);
        const float topY = firstTop - static_cast<float>(k) * lineAdvance_;
        lines_.push_back(UILineInfo{static_cast<int>(begin), static_cast<int>(std::lround(lineHeight)), topY});
        float x = left + (extentW - shown) * column;
        for (std::size_t i = begin; i < end; ++i) {
            const Unit& u = units[i];
            characters_.push_back(UICharInfo{Vector2{x, topY}, u.width});
            const float bottom = topY - lineHeight;
            if (u.kind == Kind::QuadStart) {
                quads_.push_back(Quad{x, x + u.width, bottom + u.quadHeight, bottom});
            } else if (u.pieces > 0) {
                // A shaped cluster: each glyph in its ink box about the pen on the baseline.
                const float baseline = topY - fonts_[u.font]->Ascender(size);
                for (std::uint32_t k = u.firstPiece; k < u.firstPiece + u.pieces; ++k) {
                    const Piece& p = pieces[k];
                    quads_.push_back(
                        Quad{x + p.x + static_cast<float>(p.box.left), x + p.x + static_cast<float>(p.box.right),
                             baseline + p.y + static_cast<float>(p.box.top),
                             baseline + p.y + static_cast<float>(p.box.bottom), p.glyph, u.font, true, p.box});
                }
            } else if ((u.kind == Kind::Glyph || u.kind == Kind::Trail) && !u.covered &&
                       (u.width != 0.0f || u.code >= 128)) {
                // Surrogate halves draw no glyph of their own.
                quads_.push_back(
                    Quad{x, x + u.width, topY, bottom, u.code < 0xD800 || u.code > 0xDFFF ? u.code : 0, u.font});
            }
            x += u.width;
        }
    }
    return true;
}

float TextGenerator::GetPreferredWidth(std::string_view str, const TextGenerationSettings& settings) {
    Populate(str, settings);
    return widest_;
}

float TextGenerator::GetPreferredHeight(std::string_view str, const TextGenerationSettings& settings) {
    Populate(str, settings);
    return static_cast<float>(lines_.size()) * lineAdvance_;
}

}  // namespace Host
