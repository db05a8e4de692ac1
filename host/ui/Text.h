// Host::Text: a graphic showing a string in a font at a size and style, aligned in its rectangle,
// wrapped to its width when asked. Measuring (preferred width and height, the lines a width
// gives) and its mesh (one quad per glyph) go through its text generators, which use the font's
// real glyph advances. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/Font.h"
#include "host/ui/Graphic.h"
#include "host/ui/TextGenerator.h"

namespace Host {

class Text : public Graphic {
public:
    HOST_REFLECTED;

    // Each setter that changes what is shown marks the mesh for the next canvas update.
    const std::string& text() const { return text_; }
    virtual void SetText(std::string t) { Change(text_, std::move(t)); }
    // The packaged default font unless set.
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> f) { Change(font_, std::move(f)); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { Change(fontSize_, s > 0 ? s : 0); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { Change(fontStyle_, s); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { Change(alignment_, a); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { Change(lineSpacing_, s); }
    // When set, markup tags (<b>, <i>, <color=...>, <size=...> and their ends) are not shown.
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool v) { Change(supportRichText_, v); }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { Change(horizontalOverflow_, m); }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { Change(verticalOverflow_, m); }

    // The settings its generators lay the text out with for rectangle extents.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The generator of what is drawn, and the one layout queries use.
    TextGenerator& cachedTextGenerator() const { return generator_; }
    TextGenerator& cachedTextGeneratorForLayout() const { return layoutGenerator_; }
    // Generated pixels per local unit: the canvas's scale factor (1 without a canvas).
    float pixelsPerUnit() const;

    // The width of the longest line without wrapping, in local units.
    virtual float preferredWidth() const;
    // The height of the lines as wrapped to the rectangle's width (when wrapping).
    virtual float preferredHeight() const;
    // The shown lines (markup removed) for a width; no wrapping when `width` <= 0.
    std::vector<std::string> LinesFor(float width) const;
    // Where the lines of one paragraph start when wrapped to `width`, in UTF-16 units of
    // `paragraph` (markup included, measured as nothing when rich text is on): 0 first, then the
    // unit after the last space that fits, or where a word wider than the line must break.
    std::vector<int> LineStarts(std::string_view paragraph, float width) const;
    // The advance of a shown string (markup removed first when rich text is on).
    float MeasureWidth(const std::string& shown) const;
    // What is shown of `text`: the string without its markup tags when rich text is on.
    std::string ShownText() const;

    // While set, the text does not react to its font's glyphs being rebuilt: code that lays the
    // text out itself sets it around that work, so the rebuild does not mark the text again.
    bool disableFontTextureRebuiltCallback() const { return disableFontTextureRebuiltCallback_; }
    void SetDisableFontTextureRebuiltCallback(bool v) { disableFontTextureRebuiltCallback_ = v; }
    // The font's glyphs were rebuilt: unless suppressed, the layout is dropped and the mesh rebuilt
    // (at once while the canvas rebuilds, else with the next canvas update).
    void FontTextureChanged();

    // Queues the layout of this rectangle for the next canvas update: the fitters on its object
    // and on the ancestors whose layout groups place it.
    virtual void SetLayoutDirty();

protected:
    template <typename T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        SetVerticesDirty();
    }
    // The glyph quads of what the text shows.
    void OnPopulateMesh(VertexHelper& vh) override;
    // Adds the glyph quads of `str` laid out in the rectangle, in local units and the text's colour
    // (the drawing generator keeps the layout).
    void PopulateTextMesh(VertexHelper& vh, std::string_view str);

private:
    std::string text_;
    mutable TextGenerator generator_;
    mutable TextGenerator layoutGenerator_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool supportRichText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool disableFontTextureRebuiltCallback_ = false;
};

}  // namespace Host
