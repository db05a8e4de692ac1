/*
 * Keeps an element's local position at the point its coordinate system gives for its logical
 * position. Init, run on enable and again on start, hooks dirty-vertices callbacks on the
 * element's graphic and, with autoBind, on the parent's coordinate system. Those callbacks and
 * SetLogicPos all go through Decorate to SetRealPos.
 */
#include "core/Runtime/UI/CoordinateDecorator.h"

#include "core/Runtime/UI/QorCoordinate.h"
#include "host/object/GameObject.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

void CoordinateDecorator::SetLogicPos(Host::Vector2 p) {
    m_LogicPos = p;
    Decorate();
}

void CoordinateDecorator::Init() {
    m_RectTransform = dynamic_cast<Host::RectTransform*>(transform());
    BindGraphic();
    if (!autoBind) return;
    Host::Transform* parent = transform()->parent();
    BindCoordinate(parent ? parent->gameObject()->GetComponent<QorCoordinate>() : nullptr);
}

void CoordinateDecorator::BindGraphic() {
    // Init runs more than once, so the previous registration is dropped first; otherwise callbacks
    // would pile up on the graphic.
    UnbindGraphic();
    Host::Graphic* graphic = GetComponent<Host::Graphic>();
    m_BindGraphic = graphic;
    if (!graphic) return;
    Host::Ref<CoordinateDecorator> self(this);
    m_GraphicListener = graphic->RegisterDirtyVerticesCallback([self] {
        if (CoordinateDecorator* d = self.Get()) d->Decorate();
    });
}

void CoordinateDecorator::BindCoordinate(QorCoordinate* coordinate) {
    // Returns before unbinding, so a null argument keeps the current binding.
    if (!coordinate) return;
    UnbindCoordinate();
    m_BindCoordinate = coordinate;
    // The callback captures a Ref and tests it, so it does nothing once the decorator is gone.
    Host::Ref<CoordinateDecorator> self(this);
    m_CoordinateListener = coordinate->RegisterDirtyVerticesCallback([self] {
        if (CoordinateDecorator* d = self.Get()) d->Decorate();
    });
}

void CoordinateDecorator::UnbindCoordinate() {
    if (QorCoordinate* c = m_BindCoordinate.Get()) c->UnregisterDirtyVerticesCallback(m_CoordinateListener);
    m_CoordinateListener = 0;
    m_BindCoordinate = nullptr;
}

void CoordinateDecorator::UnbindGraphic() {
    if (Host::Graphic* g = m_BindGraphic.Get()) g->UnregisterDirtyVerticesCallback(m_GraphicListener);
    m_GraphicListener = 0;
    m_BindGraphic = nullptr;
}

void CoordinateDecorator::OnDestroy() {
    UnbindCoordinate();
    UnbindGraphic();
    m_RectTransform = nullptr;
}

void CoordinateDecorator::SetRealPos() {
    const QorCoordinate* c = m_BindCoordinate.Get();
    // Unbound, the element stays where it is; bound, its local z becomes 0.
    if (!c) return;
    const Host::Vector2 p = c->ConvertLogicPos2RealPos(m_LogicPos);
    transform()->SetLocalPosition({p.x, p.y, 0});
}

}  // namespace Qor::UI
