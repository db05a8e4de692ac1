/*
 * Lays a text out into a mesh of glyph quads and keeps it until something it depends on changes.
 * The setters mark the mesh dirty, and mesh() rebuilds it on the next request, with the size,
 * pivot and scale that the subclasses supply through virtual methods.
 */
#include "host/ui/MeshText.h"

#include "host/ui/RectTransform.h"

namespace Host {

const TypeRegistration MeshText::reflection_ = RegisterType<MeshText>("Host.MeshText")
                                                   .Base<Behaviour>()
                                                   .Module("Host")
                                                   .Field("text", &MeshText::text_)
                                                   .Field("fontSize", &MeshText::fontSize_)
                                                   .Field("color", &MeshText::color_)
                                                   .Field("alignment", &MeshText::alignment_);
const TypeRegistration WorldMeshText::reflection_ =
    RegisterType<WorldMeshText>("Host.WorldMeshText").Base<MeshText>().Module("Host");
const TypeRegistration UIMeshText::reflection_ =
    RegisterType<UIMeshText>("Host.UIMeshText").Base<MeshText>().Module("Host");

std::shared_ptr<Font> MeshText::font() const {
    // The default is looked up on each call and not stored, so font_ stays null until one is set.
    return font_ ? font_ : Font::GetDefault();
}

const UIMesh& MeshText::mesh() const {
    const Vector2 size = extents(), at = pivot();
    // The rectangle can change without passing through a setter, so its size and pivot are
    // compared with those of the last layout.
    if (!dirty_ && size == laidExtents_ && at == laidPivot_) return mesh_;
    TextGenerationSettings settings;
    settings.font = font();
    settings.fontSize = fontSize_;
    settings.textAnchor = alignment_;
    settings.generationExtents = size;
    settings.pivot = at;
    // Nothing is cut away: the text shows whole beyond its rectangle, as a mesh does.
    settings.horizontalOverflow = size.x > 0 ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    generator_.Populate(text_, settings);
    VertexHelper vh;
    // The old quads move into the helper and are cleared there; without Clear the new ones would
    // be added behind them.
    vh.Swap(mesh_);
    vh.Clear();
    // The scale turns pixels into local units: at 0.1 a quad 20 pixels wide becomes 2 units wide.
    generator_.AppendQuads(vh, unitsPerPixel(), Color32(color_));
    vh.Swap(mesh_);
    dirty_ = false;
    laidExtents_ = size;
    laidPivot_ = at;
    return mesh_;
}

Vector2 UIMeshText::extents() const {
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    // A zero size means unbounded, so mesh() then does not wrap the lines.
    if (!rt) return {};
    const Rect r = rt->rect();
    return {r.width, r.height};
}

Vector2 UIMeshText::pivot() const {
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    return rt ? rt->pivot() : Vector2{0.5f, 0.5f};
}

}  // namespace Host
