// Qor::UI::CoordinateDecorator: pins its UI element to a logical point of a coordinate system
// (by default the one on its parent), placed again whenever the coordinate system or its own
// graphic is marked for a new mesh. Main thread.
#pragma once

#include "host/base/Event.h"
#include "host/base/Vector2.h"
#include "host/object/Component.h"

namespace Host {
class Graphic;
class RectTransform;
}  // namespace Host

namespace Qor::UI {

class QorCoordinate;

class CoordinateDecorator : public Host::Behaviour {
public:
    // Bind to the parent's coordinate system on Init.
    bool autoBind = true;

    Host::Vector2 LogicPos() const { return m_LogicPos; }
    void SetLogicPos(Host::Vector2 p);
    QorCoordinate* BindCoordinateOf() const { return m_BindCoordinate.Get(); }

    void Init();
    void BindGraphic();
    // None does nothing.
    void BindCoordinate(QorCoordinate* coordinate);
    void UnbindCoordinate();
    void UnbindGraphic();
    void SetRealPos();
    virtual void Decorate() { SetRealPos(); }

protected:
    void OnEnable() override { Init(); }
    void Start() override { Init(); }
    void OnDestroy() override;

private:
    Host::Ref<QorCoordinate> m_BindCoordinate;
    Host::Ref<Host::RectTransform> m_RectTransform;
    Host::Ref<Host::Graphic> m_BindGraphic;
    Host::ListenerId m_CoordinateListener = 0;
    Host::ListenerId m_GraphicListener = 0;
    Host::Vector2 m_LogicPos;
};

}  // namespace Qor::UI
