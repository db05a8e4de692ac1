// Host::MeshText and its two kinds: texts drawn as meshes of glyph quads from their font's atlas,
// WorldMeshText placed in the world (a tenth of a unit a pixel of its size) and UIMeshText on a
// canvas (laid out in its rectangle, a unit a pixel). A subclass may shape what is stored through
// the virtual setter. The mesh is laid out when asked for after a change. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Font.h"
#include "host/ui/TextGenerator.h"
#include "host/ui/VertexHelper.h"

namespace Host {

class MeshText : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    virtual std::string text() const { return text_; }
    virtual void SetText(std::string value) { Change(text_, std::move(value)); }
    // The packaged default font unless set.
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> f) { Change(font_, std::move(f)); }
    // Pixels of the glyphs' size (1 to 512).
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { Change(fontSize_, size < 1 ? 1 : (size > 512 ? 512 : size)); }
    Color color() const { return color_; }
    void SetColor(Color c) { Change(color_, c); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { Change(alignment_, a); }

    // The glyph quads of the stored text in the object's own space, in its colour, their uvs in
    // the font's atlas; laid out again when the text, its settings or its rectangle changed.
    const UIMesh& mesh() const;

protected:
    // Local units a laid-out pixel, and the rectangle the text is laid out in (zero: unbounded)
    // with its pivot.
    virtual float unitsPerPixel() const { return 1.0f; }
    virtual Vector2 extents() const { return {}; }
    virtual Vector2 pivot() const { return {0.5f, 0.5f}; }

private:
    template <typename T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        dirty_ = true;
    }

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 36;
    Color color_ = Color::white();
    TextAnchor alignment_ = TextAnchor::UpperLeft;

    mutable bool dirty_ = true;
    mutable Vector2 laidExtents_;
    mutable Vector2 laidPivot_;
    mutable TextGenerator generator_;
    mutable UIMesh mesh_;
};

class WorldMeshText : public MeshText {
public:
    HOST_REFLECTED;

protected:
    float unitsPerPixel() const override { return 0.1f; }
};

class UIMeshText : public MeshText {
public:
    HOST_REFLECTED;

protected:
    Vector2 extents() const override;
    Vector2 pivot() const override;
};

}  // namespace Host
