// RadarChart: a UI graphic that draws one value per axis as a spider chart: wedges filled to the
// value (or a band, or a value line), with an optional background polygon, outline and spokes.
// Built when the canvas asks for the mesh; the setters mark it dirty. Main thread.
#pragma once

#include <array>
#include <vector>

#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/ui/Graphic.h"
#include "host/ui/VertexHelper.h"

enum class FillType { Fill = 0, Line = 1 };
HOST_ENUM_NAMES(FillType, Fill, Line);

class RadarChart : public Host::Graphic {
public:
    FillType fillType = FillType::Fill;
    // Filled wedges reach the centre; otherwise they are a band from fillPercent of the value out.
    bool isFill = true;
    float lineWidth = 1;
    float fillPercent = 0.8f;
    // One value per axis, normally 0 to 1.
    std::vector<float> values;
    // Degrees of axis 0 (0 along +x, counter-clockwise).
    float angleOffset = 0;
    bool showBackground = false;
    Host::Color backgroundColor{0, 0, 0, 1};
    bool showOutline = true;
    bool showSplitLine = true;
    Host::Color splitLineColor{1, 1, 1, 1};
    float splitLineWidth = 0.5f;
    // Spoke length as a share of the axis.
    float splitLineLength = 0.8f;

    // Five values, each clamped to 0-1.
    void SetValue(float v0, float v1, float v2, float v3, float v4);
    // Unclamped; an index outside the values changes nothing.
    void SetValueByIndex(int index, float value);
    Host::Vector2 GetPoint(Host::Vector2 size, int i) const;

    using Quad = std::array<Host::UIVertex, 4>;
    // (0, 0), (0, 1), (1, 0), (1, 1).
    static std::array<Host::Vector2, 4> GetDefaultUV();
    static std::array<Host::Vector2, 4> DefaultUV() { return GetDefaultUV(); }
    static Quad GetQuadVertices(const std::array<Host::Vector2, 4>& positions, Host::Color32 color);
    Quad GetQuad(const std::array<Host::Vector2, 4>& vertPos) const;
    // A band `width` wide along the segment.
    static Quad GetLine(Host::Vector2 start, Host::Vector2 end, Host::Color32 color, float width);
    Quad GetLine(Host::Vector2 start, Host::Vector2 end) const;

protected:
    void OnPopulateMesh(Host::VertexHelper& vh) override;
};
