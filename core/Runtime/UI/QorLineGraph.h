// Qor::UI::QorLineGraph: a UI graphic that draws its data points as a band of straight or
// quadratically curved segments, in the space of a coordinate system when one is set. Main thread.
#pragma once

#include <array>
#include <vector>

#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/object/Object.h"
#include "host/ui/Graphic.h"
#include "host/ui/VertexHelper.h"

namespace Qor::UI {

class QorCoordinate;

class QorLineGraph : public Host::Graphic {
public:
    // None: the points are drawn as they are.
    Host::Ref<QorCoordinate> m_Coordinate;
    // In logical units, in drawing order.
    std::vector<Host::Vector2> m_LogicPosList;
    Host::Color m_LineColor{0, 0, 0, 1};
    float m_LineWidth = 0;
    bool m_Bezier = false;
    // Curve points per logical unit of segment length.
    float m_BezierSmooth = 0.1f;

protected:
    void OnEnable() override;
    void Start() override;
    void OnPopulateMesh(Host::VertexHelper& vh) override;

private:
    void AddSegment(Host::VertexHelper& vh, Host::Vector2 s, Host::Vector2 e);
    void AddCurve(Host::VertexHelper& vh, Host::Vector2 s, Host::Vector2 e);

    std::array<Host::UIVertex, 4> m_TempVerts{};
};

}  // namespace Qor::UI
