/*
 * Builds the chart's mesh from separate quads around the local origin. The setters store values
 * and mark the graphic dirty, and the mesh pass later walks the axes, turns each into a point on
 * an ellipse half as wide and high as the rect, and scales that point by its value. Lines are
 * quads too, laid as thin bands around a segment, so wedges, outline and spokes share one way into
 * the mesh.
 */
#include "core/Runtime/UI/RadarChart.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/base/Mathf.h"
#include "host/ui/RectTransform.h"

using Host::Vector2;

void RadarChart::SetValue(float v0, float v1, float v2, float v3, float v4) {
    // Replaces the whole list, so the chart has five axes afterwards whatever it had before.
    values = {std::clamp(v0, 0.0f, 1.0f), std::clamp(v1, 0.0f, 1.0f), std::clamp(v2, 0.0f, 1.0f),
              std::clamp(v3, 0.0f, 1.0f), std::clamp(v4, 0.0f, 1.0f)};
    SetAllDirty();
}

void RadarChart::SetValueByIndex(int index, float value) {
    if (index < 0 || index >= static_cast<int>(values.size())) return;
    values[index] = value;
    SetAllDirty();
}

Vector2 RadarChart::GetPoint(Vector2 size, int i) const {
    const float n = static_cast<float>(values.size());
    // The axes share the full turn evenly: with five values and an offset of 90, axis 1 lies at 90
    // + 72 = 162 degrees. An index equal to the count comes round to axis 0 again.
    const float theta = (angleOffset + 360.0f / n * static_cast<float>(i)) * Host::Mathf::Deg2Rad;
    return {size.x * std::cos(theta), size.y * std::sin(theta)};
}

std::array<Vector2, 4> RadarChart::GetDefaultUV() {
    return {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 0}, Vector2{1, 1}};
}

RadarChart::Quad RadarChart::GetQuadVertices(const std::array<Vector2, 4>& positions, Host::Color32 color) {
    const std::array<Vector2, 4> uv = GetDefaultUV();
    Quad quad;
    for (int k = 0; k < 4; ++k) {
        quad[k] = Host::UIVertex::simpleVert();
        quad[k].position = {positions[k].x, positions[k].y, 0};
        quad[k].color = color;
        quad[k].uv0 = {uv[k].x, uv[k].y, 0, 0};
    }
    return quad;
}

RadarChart::Quad RadarChart::GetQuad(const std::array<Vector2, 4>& vertPos) const {
    return GetQuadVertices(vertPos, Host::Color32(color()));
}

RadarChart::Quad RadarChart::GetLine(Vector2 start, Vector2 end, Host::Color32 color, float width) {
    const Vector2 d = end - start;
    // A vector at right angles to the segment: d = (3, 4) gives (1, -0.75), normalized (0.8,
    // -0.6). A horizontal segment takes the fixed normal, since the division by d.y would fail.
    const Vector2 normal = (d.y != 0.0f ? Vector2{1.0f, -d.x / d.y} : Vector2{0.0f, 1.0f}).Normalized();
    const Vector2 o = normal * (width / 2.0f);
    return GetQuadVertices({start + o, end + o, end - o, start - o}, color);
}

RadarChart::Quad RadarChart::GetLine(Vector2 start, Vector2 end) const {
    return GetLine(start, end, Host::Color32(splitLineColor), splitLineWidth);
}

void RadarChart::OnPopulateMesh(Host::VertexHelper& vh) {
    vh.Clear();
    const Host::RectTransform* rt = rectTransform();
    const int n = static_cast<int>(values.size());
    if (!rt || n == 0) return;
    const Vector2 size{rt->rect().width / 2.0f, rt->rect().height / 2.0f};
    const Vector2 centre{0, 0};
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        const Vector2 p = GetPoint(size, i);
        const Vector2 s = p * values[i];
        const Vector2 e = GetPoint(size, j) * values[j];
        // With isFill both inner points meet in the centre and the quad becomes a triangle.
        // Otherwise a value of 0.5 with fillPercent 0.8 gives a band from 0.4 to 0.5 of the axis.
        const Vector2 innerS = isFill ? centre : s * fillPercent;
        const Vector2 innerE = isFill ? centre : e * fillPercent;
        if (showBackground)
            vh.AddUIVertexQuad(
                GetQuadVertices({p, centre, centre, GetPoint(size, i + 1)}, Host::Color32(backgroundColor)));
        if (showOutline)
            vh.AddUIVertexQuad(GetLine(p, GetPoint(size, j), Host::Color32(splitLineColor), splitLineWidth));
        switch (fillType) {
            case FillType::Line: vh.AddUIVertexQuad(GetLine(s, e, Host::Color32(color()), lineWidth)); break;
            case FillType::Fill: vh.AddUIVertexQuad(GetQuad({s, innerS, innerE, e})); break;
            default: throw std::out_of_range("fillType");
        }
        if (showSplitLine && i >= 1)
            vh.AddUIVertexQuad(GetLine(centre, p * splitLineLength, Host::Color32(splitLineColor), splitLineWidth));
    }
    // Spoke 0 waits until here because the last wedge, which ends on axis 0, would otherwise be
    // drawn over it.
    if (showSplitLine)
        vh.AddUIVertexQuad(
            GetLine(centre, GetPoint(size, 0) * splitLineLength, Host::Color32(splitLineColor), splitLineWidth));
}
