/*
 * Decides whether a screen point may hit what a mask covers. Both masks let each point through
 * while they are off and otherwise test it against their own rectangle.
 */
#include "host/ui/Mask.h"

#include "host/object/GameObject.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace Host {

const TypeRegistration Mask::reflection_ =
    RegisterType<Mask>("Host.Mask").Base<Behaviour>().Module("Host").Field("showMaskGraphic", &Mask::showMaskGraphic_);

const TypeRegistration RectMask2D::reflection_ =
    RegisterType<RectMask2D>("Host.RectMask2D").Base<Behaviour>().Module("Host");

namespace {
bool Inside(const RectTransform* rt, Vector2 screenPoint, const Camera* eventCamera) {
    // Without a RectTransform no point is inside, so a mask that is on then rejects them all.
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}
}  // namespace

Graphic* Mask::graphic() const {
    // Looked up on each call, so a graphic added or removed later counts at once.
    return GetComponent<Graphic>();
}

RectTransform* Mask::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Mask::MaskEnabled() const {
    // The graphic only has to exist; whether it is enabled is not asked here.
    return isActiveAndEnabled() && graphic() != nullptr;
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    return !MaskEnabled() || Inside(rectTransform(), screenPoint, eventCamera);
}

RectTransform* RectMask2D::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    return !isActiveAndEnabled() || Inside(rectTransform(), screenPoint, eventCamera);
}

}  // namespace Host
