/*
 * Builds the mesh of two axes with their tick marks and arrow heads, and maps logical points onto
 * the same axes. Drawing and conversion share the origin offset and the axis lengths, so a
 * converted point lines up with the drawn axis. Each rebuild clears the mesh and sends its quads
 * through AddQuad, which reuses one buffer of four vertices.
 */
#include "core/Runtime/UI/QorCoordinate.h"

namespace Qor::UI {

using Host::Vector2;

namespace {
// Where `v` lies on an axis `length` long covering `range`; at 0 for an empty range.
float OnAxis(float v, Host::Vector2 range, float length) {
    // Linear and not limited to the range: with range (10, 30) and length 200, 15 gives 200 * 5 /
    // 20 = 50, and 40 lies past the axis end at 300.
    const float span = range.y - range.x;
    return span != 0.0f ? length * (v - range.x) / span : 0.0f;
}
}  // namespace

Vector2 QorCoordinate::ConvertLogicPos2RealPos(Vector2 logicPos) const {
    return {OnAxis(logicPos.x, m_XAxisVal, m_XLength) + m_OriginOffset.x,
            OnAxis(logicPos.y, m_YAxisVal, m_YLength) + m_OriginOffset.y};
}

void QorCoordinate::OnEnable() {
    Graphic::OnEnable();
    SetVerticesDirty();
}

void QorCoordinate::Start() {
    m_TempVerts = {};
    SetVerticesDirty();
}

void QorCoordinate::AddQuad(Host::VertexHelper& vh, Vector2 a, Vector2 b, Vector2 c, Vector2 d, Host::Color color) {
    const Vector2 corners[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) {
        m_TempVerts[k].position = {corners[k].x, corners[k].y, 0};
        m_TempVerts[k].color = Host::Color32(color);
    }
    vh.AddUIVertexQuad(m_TempVerts);
}

void QorCoordinate::OnPopulateMesh(Host::VertexHelper& vh) {
    vh.Clear();
    const Vector2 o = m_OriginOffset;
    const float r = m_lineRadius, c = m_CutLength, a = m_ArrowLength, lx = m_XLength, ly = m_YLength;
    if (lx > 0) AddQuad(vh, o, o + Vector2{lx, 0}, o + Vector2{lx, 2 * r}, o + Vector2{0, 2 * r}, m_XColor);
    if (ly > 0) AddQuad(vh, o, o + Vector2{0, ly}, o + Vector2{2 * r, ly}, o + Vector2{2 * r, 0}, m_YColor);
    if (lx > 0 && m_XCut >= 1) {
        // One more gap than ticks keeps both axis ends free: length 100 with 3 ticks gives ticks
        // at 25, 50 and 75.
        const float step = lx / static_cast<float>(m_XCut + 1);
        for (int i = 1; i <= m_XCut; ++i) {
            const float x = step * static_cast<float>(i);
            AddQuad(vh, o + Vector2{x - r, 0}, o + Vector2{x + r, 0}, o + Vector2{x + r, c}, o + Vector2{x - r, c},
                    m_XColor);
        }
    }
    if (ly > 0 && m_YCut >= 1) {
        const float step = ly / static_cast<float>(m_YCut + 1);
        for (int i = 1; i <= m_YCut; ++i) {
            const float y = step * static_cast<float>(i);
            AddQuad(vh, o + Vector2{0, y - r}, o + Vector2{c, y - r}, o + Vector2{c, y + r}, o + Vector2{0, y + r},
                    m_YColor);
        }
    }
    if (a > 0) {
        const auto head = [&](Vector2 p0, Vector2 p1, Vector2 p2, Host::Color color) {
            // Read before the vertices are added, so that the triangle refers to this head's own
            // three.
            const int start = vh.currentVertCount();
            for (Vector2 p : {p0, p1, p2}) vh.AddVert({p.x, p.y, 0}, Host::Color32(color), Host::Vector4{});
            vh.AddTriangle(start, start + 1, start + 2);
        };
        // Centred on the axis's middle line at r: with a = 10 the base is 20 wide and the tip 17.3
        // further out, nearly an equilateral triangle.
        head(o + Vector2{lx, a + r}, o + Vector2{lx + 1.73f * a, r}, o + Vector2{lx, r - a}, m_XColor);
        head(o + Vector2{r - a, ly}, o + Vector2{r, ly + 1.73f * a}, o + Vector2{a + r, ly}, m_YColor);
    }
}

}  // namespace Qor::UI
