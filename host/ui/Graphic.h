// Host::Graphic: the base of what a canvas shows (images, raw images, texts): a colour, whether
// pointer raycasts may hit it, and the hit test against its rectangle. Main thread.
#pragma once

#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // False: pointer raycasts pass through this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    // The colour's alpha times the alpha groups above.
    float EffectiveAlpha() const;

    // True when a pointer at `screenPoint`, seen through `eventCamera` (null for overlay), hits
    // this graphic: inside its rectangle and not under a group that lets pointers through.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

protected:
    void Awake() override;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace Host
