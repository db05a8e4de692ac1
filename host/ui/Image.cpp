/*
 * Builds the quads and fans that show a sprite or a texture in a graphic's rectangle. Setters
 * store the new state and mark the vertices, the material or both dirty; the canvas update later
 * reaches OnPopulateMesh, which passes the current rectangle and colour to the builder for the
 * image type. Slicing and tiling fall back to one stretched quad when the sprite is absent or has
 * no usable size, while filling does not look at the sprite.
 */
#include "host/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/base/Mathf.h"
#include "host/ui/RectTransform.h"

namespace Host {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    // Both are marked because borders and tile sizes come from the sprite, so the mesh can change
    // along with what is drawn.
    SetAllDirty();
}

void Image::SetFillAmount(float f) {
    // Clamped before the comparison, so setting 1.5 on a full image marks nothing.
    f = Mathf::Clamp01(f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetVerticesDirty();
}

float Image::preferredWidth() const {
    return sprite_ ? sprite_->rect().width : 0.0f;
}

float Image::preferredHeight() const {
    return sprite_ ? sprite_->rect().height : 0.0f;
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = rectTransform()) {
        // Anchors are joined first; while they are apart, the size delta is added to the stretch
        // between them.
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta({preferredWidth(), preferredHeight()});
    }
}

namespace {

// More tiles than this draw the sprite once, stretched.
constexpr int kMaxTiles = 4096;

// Position inside the rectangle as a 0-1 uv; a side of no length gives 0 instead of a division by
// zero.
Vector4 UvAt(Rect r, float x, float y) {
    return {r.width > 0 ? (x - r.xMin()) / r.width : 0.0f, r.height > 0 ? (y - r.yMin()) / r.height : 0.0f, 0, 0};
}

}  // namespace

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Color32 c(color());
    if (type_ == Type::Filled)
        AddFilled(vh, r, c);
    else if (type_ == Type::Tiled)
        AddTiles(vh, r, c);
    else if (type_ == Type::Sliced)
        AddSliced(vh, r, c);
    else
        AddQuad(vh, r, c, {0, 0, 1, 1});
}

void Image::AddSliced(VertexHelper& vh, Rect r, Color32 c) const {
    const Vector4 b = sprite_ ? sprite_->border() : Vector4();
    const Rect sr = sprite_ ? sprite_->rect() : Rect();
    if (b == Vector4() || sr.width <= 0.0f || sr.height <= 0.0f) {
        AddQuad(vh, r, c, {0, 0, 1, 1});
        return;
    }
    // Borders wider than the rectangle shrink alike, so that they meet.
    const float kx = b.x + b.z > r.width && b.x + b.z > 0.0f ? r.width / (b.x + b.z) : 1.0f;
    const float ky = b.y + b.w > r.height && b.y + b.w > 0.0f ? r.height / (b.y + b.w) : 1.0f;
    // Borders of 30 and 30 in a width of 40 shrink by 2/3 to 20 each, which leaves no middle
    // column.
    const float xs[4] = {r.xMin(), r.xMin() + b.x * kx, r.xMax() - b.z * kx, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y * ky, r.yMax() - b.w * ky, r.yMax()};
    // The uvs use the unshrunk borders, so a narrowed edge still shows its whole border.
    const float us[4] = {0.0f, b.x / sr.width, 1.0f - b.z / sr.width, 1.0f};
    const float vs[4] = {0.0f, b.y / sr.height, 1.0f - b.w / sr.height, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Leaves out columns and rows without extent, such as the middle one when the borders
            // meet.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            AddQuad(vh, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, c,
                    {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
        }
}

void Image::AddTiles(VertexHelper& vh, Rect r, Color32 c) const {
    const float tw = sprite_ ? sprite_->rect().width : 0.0f, th = sprite_ ? sprite_->rect().height : 0.0f;
    // The tile count is checked before any quad is added: 100 x 50 with 32-pixel tiles needs 4 x 2
    // = 8.
    if (tw <= 0.0f || th <= 0.0f || r.width <= 0.0f || r.height <= 0.0f ||
        std::ceil(r.width / tw) * std::ceil(r.height / th) > kMaxTiles) {
        AddQuad(vh, r, c, {0, 0, 1, 1});
        return;
    }
    for (float y = r.yMin(); y < r.yMax(); y += th)
        for (float x = r.xMin(); x < r.xMax(); x += tw) {
            // In a width of 100 with 32-pixel tiles the last column starts at 96, is 4 wide and
            // shows u from 0 to 0.125.
            const float w = std::min(tw, r.xMax() - x), h = std::min(th, r.yMax() - y);
            AddQuad(vh, {x, y, w, h}, c, {0, 0, w / tw, h / th});
        }
}

void Image::AddFilled(VertexHelper& vh, Rect r, Color32 c) const {
    const float fill = fillAmount_;
    // Adds no vertices at all, so an empty fill leaves an empty mesh.
    if (fill <= 0.0f) return;
    if (fillMethod_ == FillMethod::Horizontal) {
        AddQuad(vh, {r.x, r.y, r.width * fill, r.height}, c, {0, 0, fill, 1});
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        AddQuad(vh, {r.x, r.y, r.width, r.height * fill}, c, {0, 0, 1, fill});
        return;
    }
    // A fan about the pivot point, swept clockwise from the start direction (degrees, counted
    // anticlockwise from +x as usual).
    Vector2 pivot = r.center();
    // These defaults are the full-circle case: about the centre, starting straight down.
    float start = -90.0f, sweep = 360.0f;
    if (fillMethod_ == FillMethod::Radial180) {
        pivot = {r.center().x, r.yMin()};
        start = 180.0f;
        sweep = 180.0f;
    } else if (fillMethod_ == FillMethod::Radial90) {
        pivot = {r.xMin(), r.yMin()};
        start = 90.0f;
        sweep = 90.0f;
    }
    const float filled = sweep * fill;
    // The sweep's stops: its ends and the corners between them, where the boundary turns.
    std::vector<float> stops{0.0f, filled};
    for (Vector2 corner : {Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMin()), Vector2(r.xMax(), r.yMax()),
                           Vector2(r.xMin(), r.yMax())}) {
        if (corner == pivot) continue;
        const float angle = std::atan2(corner.y - pivot.y, corner.x - pivot.x) * Mathf::Rad2Deg;
        // Clockwise angle from the start, in 0-360. fmod keeps the sign, hence the second round:
        // start -90 and a corner at 135 give -225, then 135.
        const float along = std::fmod(std::fmod(start - angle, 360.0f) + 360.0f, 360.0f);
        // Strict bounds keep corners at either end from repeating a stop. A quarter fill of a
        // square has stops 0, 45 and 90, the 45 being the bottom-left corner.
        if (along > 0.0f && along < filled) stops.push_back(along);
    }
    std::sort(stops.begin(), stops.end());
    const int centre = vh.currentVertCount();
    vh.AddVert({pivot.x, pivot.y, 0}, c, UvAt(r, pivot.x, pivot.y));
    for (float along : stops) {
        const float a = (start - along) * Mathf::Deg2Rad;
        const float dx = std::cos(a), dy = std::sin(a);
        // The nearest edge the ray from the pivot meets.
        float t = 1e30f;
        // The thresholds ignore components that are zero but for rounding. In the half-circle
        // sweep the pivot lies on the bottom edge, and a tiny negative dy would otherwise give t =
        // 0 and pull the first point onto the pivot.
        if (dx > 1e-6f) t = std::min(t, (r.xMax() - pivot.x) / dx);
        if (dx < -1e-6f) t = std::min(t, (r.xMin() - pivot.x) / dx);
        if (dy > 1e-6f) t = std::min(t, (r.yMax() - pivot.y) / dy);
        if (dy < -1e-6f) t = std::min(t, (r.yMin() - pivot.y) / dy);
        if (t > 1e29f) t = 0.0f;
        const float x = pivot.x + dx * t, y = pivot.y + dy * t;
        vh.AddVert({x, y, 0}, c, UvAt(r, x, y));
    }
    // Each neighbouring pair of stops forms a triangle with the centre, so three stops give two.
    // Indices count from centre, the fan's first vertex.
    for (int i = 1; i + 1 < vh.currentVertCount() - centre; ++i) vh.AddTriangle(centre, centre + i, centre + i + 1);
}

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    // The quad does not depend on the texture, so the mesh stays as it is.
    SetMaterialDirty();
}

void RawImage::SetUvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    // The uvs are stored in the vertices, so here the mesh is rebuilt and the material is not.
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (const RectTransform* rt = rectTransform()) AddQuad(vh, rt->rect(), Color32(color()), uvRect_);
}

}  // namespace Host
