/*
 * Measures UI rectangles in world space and places or resizes them in their parent's space. The
 * measuring half copies the four world corners into one static array and derives sizes, edges and
 * centres from opposite or neighbouring corners. The placing half turns a wanted corner position
 * into a pivot position using the pivot and the rect's size, and changes sizes through the two
 * offsets. Presets are looked up in tables whose row order must match the enums.
 */
#include "core/Runtime/UI/RectTransformHelper.h"

#include "host/ui/RectTransform.h"

namespace Qor {

std::array<Host::Vector3, 4> RectTransformHelper::m_TempCorners;

// The reference stays good until the next call, which overwrites the same array. To compare two
// rectangles, copy the first one's corners before asking for the second's.
const std::array<Host::Vector3, 4>& RectTransformHelper::Corners(const Host::RectTransform& rt) {
    m_TempCorners = rt.GetWorldCorners();
    return m_TempCorners;
}

float RectTransformHelper::GetWidthInWorldSpace(const Host::RectTransform& rt) {
    const auto& c = Corners(rt);
    // The x distance between opposite corners, which is the side length as long as the rectangle
    // is not rotated.
    return c[2].x - c[0].x;
}

float RectTransformHelper::GetHeightInWorldSpace(const Host::RectTransform& rt) {
    const auto& c = Corners(rt);
    return c[2].y - c[0].y;
}

Host::Vector3 RectTransformHelper::GetRightTopCorner(const Host::RectTransform& rt) {
    return Corners(rt)[2];
}

Host::Vector3 RectTransformHelper::GetLeftBottomCorner(const Host::RectTransform& rt) {
    return Corners(rt)[0];
}

void RectTransformHelper::GetLeftCorners(const Host::RectTransform& rt, Host::Vector3& leftTop,
                                         Host::Vector3& leftBottom) {
    const auto& c = Corners(rt);
    leftTop = c[1];
    leftBottom = c[0];
}

void RectTransformHelper::GetRightCorners(const Host::RectTransform& rt, Host::Vector3& rightTop,
                                          Host::Vector3& rightBottom) {
    const auto& c = Corners(rt);
    rightTop = c[2];
    rightBottom = c[3];
}

Host::Vector3 RectTransformHelper::GetLeftCenter(const Host::RectTransform& rt) {
    const auto& c = Corners(rt);
    // The midpoint of the two left corners, so it stays on the edge even when the rectangle is
    // rotated.
    return (c[0] + c[1]) * 0.5f;
}

Host::Vector3 RectTransformHelper::GetRightCenter(const Host::RectTransform& rt) {
    const auto& c = Corners(rt);
    return (c[2] + c[3]) * 0.5f;
}

void RectTransformHelper::GetXBounds(const Host::RectTransform& rt, float& xMin, float& xMax) {
    const auto& c = Corners(rt);
    xMin = c[0].x;
    xMax = c[2].x;
}

void RectTransformHelper::GetYBounds(const Host::RectTransform& rt, float& yMin, float& yMax) {
    const auto& c = Corners(rt);
    yMin = c[0].y;
    yMax = c[2].y;
}

float RectTransformHelper::GetBoundsXMin(const Host::RectTransform& rt) {
    return Corners(rt)[0].x;
}

float RectTransformHelper::GetBoundsXMax(const Host::RectTransform& rt) {
    return Corners(rt)[2].x;
}

float RectTransformHelper::GetBoundsYMin(const Host::RectTransform& rt) {
    return Corners(rt)[0].y;
}

float RectTransformHelper::GetBoundsYMax(const Host::RectTransform& rt) {
    return Corners(rt)[2].y;
}

Host::Rect RectTransformHelper::GetWorldRect(const Host::RectTransform& rt) {
    const auto& c = Corners(rt);
    // Origin at the bottom left corner, size from the diagonal to the top right one.
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

namespace RectTransformExtensions {

float GetWidth(const Host::RectTransform& rt) {
    return rt.rect().width;
}

float GetHeight(const Host::RectTransform& rt) {
    return rt.rect().height;
}

Host::Vector2 GetSize(const Host::RectTransform& rt) {
    return {GetWidth(rt), GetHeight(rt)};
}

void SetDefaultScale(Host::RectTransform& rt) {
    rt.SetLocalScale({1, 1, 1});
}

void SetPivotAndAnchors(Host::RectTransform& rt, Host::Vector2 v) {
    rt.SetPivot(v);
    rt.SetAnchorMin(v);
    rt.SetAnchorMax(v);
}

namespace {
// Moves the pivot within the parent and keeps the depth, so placing a rectangle does not change
// its z.
void PlaceAt(Host::RectTransform& rt, float x, float y) {
    rt.SetLocalPosition({x, y, rt.localPosition().z});
}
}  // namespace

void SetPositionOfPivot(Host::RectTransform& rt, Host::Vector2 p) {
    PlaceAt(rt, p.x, p.y);
}

void SetLeftBottomPosition(Host::RectTransform& rt, Host::Vector2 p) {
    const Host::Vector2 pv = rt.pivot(), size = GetSize(rt);
    // The pivot lies its own share of the size away from the corner: pivot (0.5, 0.5), size 100 by
    // 40 and p (10, 20) put the pivot at (60, 40).
    PlaceAt(rt, p.x + pv.x * size.x, p.y + pv.y * size.y);
}

void SetLeftTopPosition(Host::RectTransform& rt, Host::Vector2 p) {
    const Host::Vector2 pv = rt.pivot(), size = GetSize(rt);
    // From the top edge the pivot lies lower by the share above it: pivot y 0.5, height 40 and p.y
    // 20 give 0.
    PlaceAt(rt, p.x + pv.x * size.x, p.y - (1.0f - pv.y) * size.y);
}

void SetRightBottomPosition(Host::RectTransform& rt, Host::Vector2 p) {
    const Host::Vector2 pv = rt.pivot(), size = GetSize(rt);
    PlaceAt(rt, p.x - (1.0f - pv.x) * size.x, p.y + pv.y * size.y);
}

void SetRightTopPosition(Host::RectTransform& rt, Host::Vector2 p) {
    const Host::Vector2 pv = rt.pivot(), size = GetSize(rt);
    PlaceAt(rt, p.x - (1.0f - pv.x) * size.x, p.y - (1.0f - pv.y) * size.y);
}

void SetSize(Host::RectTransform& rt, Host::Vector2 s) {
    // Size and pivot are read before either offset changes, because the first change already
    // alters the size. Growing from 100 to 140 with pivot x 0.25 moves the left edge by -10 and
    // the right edge by +30.
    const Host::Vector2 d = s - GetSize(rt), pv = rt.pivot();
    rt.SetOffsetMin(rt.offsetMin() - Host::Vector2{d.x * pv.x, d.y * pv.y});
    rt.SetOffsetMax(rt.offsetMax() + Host::Vector2{d.x * (1.0f - pv.x), d.y * (1.0f - pv.y)});
}

void SetWidth(Host::RectTransform& rt, float w) {
    // Passing the current height makes the vertical change zero, so the top and bottom edges stay.
    SetSize(rt, {w, GetHeight(rt)});
}

void SetHeight(Host::RectTransform& rt, float h) {
    SetSize(rt, {GetWidth(rt), h});
}

// Copies world position, local scale and unscaled size. Rotation, pivot and anchors stay the
// target's own, so the two cover the same area only where those agree.
void ForceTransform(Host::RectTransform& rt, const Host::RectTransform& source) {
    rt.SetPosition(source.position());
    rt.SetLocalScale(source.localScale());
    SetSize(rt, GetSize(source));
}

void SetPivot(Host::RectTransform& rt, PivotPresets preset) {
    // Indexed by the preset's number: top row first, left to right within a row. A number outside
    // the table leaves the pivot alone.
    static constexpr Host::Vector2 kPivots[] = {{0, 1},   {0.5f, 1},    {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                                {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
    const int i = static_cast<int>(preset);
    if (i >= 0 && i < 9) rt.SetPivot(kPivots[i]);
}

void SetAnchor(Host::RectTransform& rt, AnchorPresets preset, float offsetX, float offsetY) {
    struct Anchors {
        Host::Vector2 min, max;
    };
    // One row per AnchorPresets value, in the enum's order; reordering or inserting a preset there
    // means doing the same here.
    static constexpr Anchors kAnchors[] = {
        {{0, 1}, {0, 1}},       {{0.5f, 1}, {0.5f, 1}},       {{1, 1}, {1, 1}},
        {{0, 0.5f}, {0, 0.5f}}, {{0.5f, 0.5f}, {0.5f, 0.5f}}, {{1, 0.5f}, {1, 0.5f}},
        {{0, 0}, {0, 0}},       {{0.5f, 0}, {0.5f, 0}},       {{1, 0}, {1, 0}},
        {{0, 0}, {0, 1}},  // BottomStretch, as VertStretchLeft
        {{0, 0}, {0, 1}},       {{1, 0}, {1, 1}},             {{0.5f, 0}, {0.5f, 1}},
        {{0, 1}, {1, 1}},       {{0, 0.5f}, {1, 0.5f}},       {{0, 0}, {1, 0}},
        {{0, 0}, {1, 1}},
    };
    // Applied before the preset is checked, so a number outside the table still moves the
    // rectangle while its anchors stay.
    rt.SetAnchoredPosition({offsetX, offsetY});
    const int i = static_cast<int>(preset);
    if (i < 0 || i > 16) return;
    rt.SetAnchorMin(kAnchors[i].min);
    rt.SetAnchorMax(kAnchors[i].max);
}

}  // namespace RectTransformExtensions

}  // namespace Qor
