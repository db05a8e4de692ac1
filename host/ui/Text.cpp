/*
 * Lays out a string through two generators: one holds the layout that is drawn, the other answers
 * measuring queries without disturbing it. Both take their settings from GetGenerationSettings,
 * whose scale factor makes the generators work in canvas pixels, so preferred sizes and mesh quads
 * are scaled back to local units. Font rebuilds drop the drawn layout, while layout changes are
 * queued for the size fitters that depend on this text.
 */
#include "host/ui/Text.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "host/base/Utf8.h"
#include "host/object/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasUpdateRegistry.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/HorizontalOrVerticalLayoutGroup.h"
#include "host/ui/RectTransform.h"

namespace Host {

std::shared_ptr<Font> Text::font() const {
    return font_ ? font_ : Font::GetDefault();
}

// Copies byte by byte, which is sound in UTF-8 because '<' never occurs inside a multi-byte
// character. A '<' that starts no recognised tag is kept as text.
std::string Text::ShownText() const {
    if (!supportRichText_) return text_;
    std::string out;
    out.reserve(text_.size());
    for (std::size_t i = 0; i < text_.size();) {
        if (text_[i] == '<') {
            if (const std::size_t n = TextGenerator::MarkupTagLength(text_, i)) {
                i += n;
                continue;
            }
        }
        out.push_back(text_[i++]);
    }
    return out;
}

float Text::MeasureWidth(const std::string& shown) const {
    const auto f = font();
    float width = 0.0f;
    // Decode moves pos past each character, so the loop has no step of its own. Tags are not
    // stripped here: pass the result of ShownText for rich text.
    for (std::size_t pos = 0; pos < shown.size();)
        width += static_cast<float>(f->Advance(Utf8::Decode(shown, pos), fontSize_, fontStyle_));
    return width;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font();
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.richText = supportRichText_;
    s.scaleFactor = pixelsPerUnit();
    s.lineSpacing = lineSpacing_;
    s.textAnchor = alignment_;
    s.generationExtents = extents;
    if (const RectTransform* rt = rectTransform()) s.pivot = rt->pivot();
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    return s;
}

// A missing canvas or a scale that is not positive counts as 1, as callers divide by this result.
float Text::pixelsPerUnit() const {
    const Canvas* c = canvas();
    return c && c->scaleFactor() > 0.0f ? c->scaleFactor() : 1.0f;
}

// Walks the text with two counters, because the generator gives line starts in UTF-16 units while
// the string is UTF-8. A character at or above 0x10000 moves pos by 4 bytes but unit by 2.
// Wrapping is forced on so that the width decides the lines whatever the text's own overflow mode.
std::vector<std::string> Text::LinesFor(float width) const {
    TextGenerationSettings settings = GetGenerationSettings({std::max(width, 0.0f), 0.0f});
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    layoutGenerator_.Populate(text_, settings);
    const std::vector<UILineInfo>& lineInfos = layoutGenerator_.lines();
    std::vector<std::string> lines;
    std::size_t pos = 0;
    int unit = 0;
    for (std::size_t k = 0; k < lineInfos.size(); ++k) {
        // The last line has no successor to end it, so it takes the rest of the string; INT_MAX
        // also marks it below as a line that keeps its trailing space.
        const int end = k + 1 < lineInfos.size() ? lineInfos[k + 1].startCharIdx : INT_MAX;
        std::string line;
        while (pos < text_.size() && unit < end) {
            if (supportRichText_ && text_[pos] == '<') {
                if (const std::size_t n = TextGenerator::MarkupTagLength(text_, pos)) {
                    pos += n;
                    unit += static_cast<int>(n);
                    continue;
                }
            }
            const std::size_t at = pos;
            unit += Utf8::Decode(text_, pos) >= 0x10000 ? 2 : 1;
            line.append(text_, at, pos - at);
        }
        // A line break, or the space a wrapped line ends with, is not shown.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        else if (!line.empty() && line.back() == ' ' && end != INT_MAX)
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<int> Text::LineStarts(std::string_view paragraph, float width) const {
    TextGenerationSettings settings = GetGenerationSettings({std::max(width, 0.0f), 0.0f});
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    layoutGenerator_.Populate(paragraph, settings);
    std::vector<int> starts;
    for (const UILineInfo& line : layoutGenerator_.lines()) starts.push_back(line.startCharIdx);
    // Callers get at least one line start, even if the generator returns no lines.
    if (starts.empty()) starts.push_back(0);
    return starts;
}

// At a scale factor of 2, a generated width of 200 pixels is 100 local units.
float Text::preferredWidth() const {
    return layoutGenerator_.GetPreferredWidth(text_, GetGenerationSettings({})) / pixelsPerUnit();
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    return layoutGenerator_.GetPreferredHeight(text_, GetGenerationSettings({width, 0.0f})) / pixelsPerUnit();
}

void Text::FontTextureChanged() {
    if (disableFontTextureRebuiltCallback_) return;
    // Done before the active check, so an inactive text does not keep a layout made with the old
    // glyphs.
    generator_.Invalidate();
    if (!isActiveAndEnabled()) return;
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
        UpdateGeometry();
    else
        SetAllDirty();
}

void Text::SetLayoutDirty() {
    if (!isActiveAndEnabled()) return;
    // The fitters of this object, then those of each ancestor whose layout group places the
    // rectangle below it (their sizes follow this one).
    for (const Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // This object needs no layout group, but an ancestor does: the walk ends at the first one
        // without an active group. For a text in a row group in a column group in a plain panel,
        // the fitters of the text, row and column are queued and the panel's are not.
        if (t != transform()) {
            bool grouped = false;
            for (const HorizontalOrVerticalLayoutGroup* g : go->GetComponents<HorizontalOrVerticalLayoutGroup>())
                grouped = grouped || g->isActiveAndEnabled();
            if (!grouped) break;
        }
        for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
            if (f->isActiveAndEnabled()) CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(f);
    }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    PopulateTextMesh(vh, text_);
}

void Text::PopulateTextMesh(VertexHelper& vh, std::string_view str) {
    vh.Clear();
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    // Laying out loads glyphs; the text must not hear about that as a rebuild of its font.
    const bool suppressed = disableFontTextureRebuiltCallback_;
    disableFontTextureRebuiltCallback_ = true;
    const TextGenerationSettings settings = GetGenerationSettings({r.width, r.height});
    generator_.Populate(str, settings);
    // Puts back the earlier state instead of false, so a caller that had already suppressed the
    // callback stays suppressed.
    disableFontTextureRebuiltCallback_ = suppressed;
    // The settings carry the pixels per unit.
    generator_.AppendQuads(vh, 1.0f / settings.scaleFactor, Color32(color()));
}

}  // namespace Host
