/*
 * Turns the point list into one quad per segment plus a filler triangle at each joint. Curves are
 * cut into straight pieces in logical units, and AddSegment converts the ends of each piece when a
 * coordinate system is set. The colour of the shared vertex buffer is set once per rebuild, so
 * AddSegment writes only positions.
 */
#include "core/Runtime/UI/QorLineGraph.h"

#include <algorithm>
#include <cmath>

#include "core/Runtime/UI/QorCoordinate.h"

namespace Qor::UI {

using Host::Vector2;

void QorLineGraph::OnEnable() {
    Graphic::OnEnable();
    SetVerticesDirty();
}

void QorLineGraph::Start() {
    m_TempVerts = {};
    SetVerticesDirty();
}

void QorLineGraph::AddSegment(Host::VertexHelper& vh, Vector2 s, Vector2 e) {
    if (const QorCoordinate* c = m_Coordinate.Get()) {
        s = c->ConvertLogicPos2RealPos(s);
        e = c->ConvertLogicPos2RealPos(e);
    }
    const Vector2 d = e - s;
    const float w = m_LineWidth;
    const float length = d.Magnitude();
    const float sine = length > 0.0f ? d.y / length : 0.0f;
    // The band lies on the segment's upward side.
    const float dx = (d.x == 0.0f || d.y / d.x > 0.0f ? -1.0f : 1.0f) * std::fabs(sine) * w;
    // From (0, 0) to (3, 4) with width 5 the sine is 0.8 and the offset (-4, 3), at right angles
    // to the segment and 5 long. The max keeps rounding from putting a negative value under the
    // root.
    const float dy = std::sqrt(std::max(0.0f, 1.0f - sine * sine)) * w;
    const Vector2 corners[4] = {s, e, e + Vector2{dx, dy}, s + Vector2{dx, dy}};
    for (int k = 0; k < 4; ++k) m_TempVerts[k].position = {corners[k].x, corners[k].y, 0};
    vh.AddUIVertexQuad(m_TempVerts);
}

void QorLineGraph::AddCurve(Host::VertexHelper& vh, Vector2 s, Vector2 e) {
    // This also keeps the slope below from dividing by zero.
    if (s.x == e.x || s.y == e.y) {
        AddSegment(vh, s, e);
        return;
    }
    const float midX = (s.x + e.x) / 2.0f;
    const Vector2 control{midX, s.y + (e.y - s.y) / (e.x - s.x) * (midX - s.x) / 2.0f};
    // A length of 60 at 0.1 gives 6 pieces; below 2 the loop is skipped and one straight segment
    // remains.
    const int m = static_cast<int>(std::floor((e - s).Magnitude() * m_BezierSmooth));
    Vector2 previous = s;
    for (int i = 1; i < m; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(m), 0.0f, 1.0f);
        const Vector2 a = s + (control - s) * t;
        const Vector2 b = control + (e - control) * t;
        const Vector2 point = a + (b - a) * t;
        AddSegment(vh, previous, point);
        previous = point;
    }
    AddSegment(vh, previous, e);
}

void QorLineGraph::OnPopulateMesh(Host::VertexHelper& vh) {
    vh.Clear();
    if (m_LogicPosList.size() < 2) return;
    for (Host::UIVertex& v : m_TempVerts) v.color = Host::Color32(m_LineColor);
    for (std::size_t i = 0; i + 1 < m_LogicPosList.size(); ++i) {
        if (m_Bezier)
            AddCurve(vh, m_LogicPosList[i], m_LogicPosList[i + 1]);
        else
            AddSegment(vh, m_LogicPosList[i], m_LogicPosList[i + 1]);
    }
    const int quads = vh.currentVertCount() / 4;
    // Fills the wedge between the previous quad's offset end and the next quad's start side: for k
    // = 1, vertices 2, 4 and 7.
    for (int k = 1; k < quads; ++k) vh.AddTriangle(4 * k - 2, 4 * k, 4 * k + 3);
}

}  // namespace Qor::UI
