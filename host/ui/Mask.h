// Host::Mask and Host::RectMask2D: the components that clip the graphics below them to their
// rectangle (through the stencil of the mask's own graphic, or by the rectangle alone). Headless,
// nothing is drawn, so a mask keeps its state and answers raycasts: a pointer outside an enabled
// mask's rectangle hits nothing below it. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/SelectHandlers.h"

namespace Host {

class Graphic;
class RectTransform;

class Mask : public Behaviour, public ICanvasRaycastFilter {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    // False: the mask's own graphic clips without being drawn itself.
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }
    // The graphic on the same object whose shape clips.
    Graphic* graphic() const;
    RectTransform* rectTransform() const;
    // Enabled on an active object with a graphic.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

private:
    bool showMaskGraphic_ = true;
};

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    RectTransform* rectTransform() const;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

}  // namespace Host
