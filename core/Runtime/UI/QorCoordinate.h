// Qor::UI::QorCoordinate: a UI graphic that draws a coordinate system (two axes with tick marks
// and arrow heads) and converts logical points of its axis ranges into its local space, for line
// graphs and decorators drawn in it. Main thread.
#pragma once

#include <array>

#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/ui/Graphic.h"
#include "host/ui/VertexHelper.h"

namespace Qor::UI {

class QorCoordinate : public Host::Graphic {
public:
    Host::Color m_XColor{0, 0, 0, 1};
    Host::Color m_YColor{0, 0, 0, 1};
    // Tick marks per axis.
    int m_XCut = 0;
    int m_YCut = 0;
    // Half the thickness of axes and ticks.
    float m_lineRadius = 1;
    float m_CutLength = 5;
    Host::Vector2 m_OriginOffset;
    float m_XLength = 0;
    float m_YLength = 0;
    // 0 draws no arrow heads.
    float m_ArrowLength = 0;
    // The logical (minimum, maximum) each axis covers.
    Host::Vector2 m_XAxisVal;
    Host::Vector2 m_YAxisVal;

    // An axis whose minimum equals its maximum puts every point at the origin along it.
    Host::Vector2 ConvertLogicPos2RealPos(Host::Vector2 logicPos) const;

protected:
    void OnEnable() override;
    void Start() override;
    void OnPopulateMesh(Host::VertexHelper& vh) override;

private:
    void AddQuad(Host::VertexHelper& vh, Host::Vector2 a, Host::Vector2 b, Host::Vector2 c, Host::Vector2 d,
                 Host::Color color);

    std::array<Host::UIVertex, 4> m_TempVerts{};
};

}  // namespace Qor::UI
