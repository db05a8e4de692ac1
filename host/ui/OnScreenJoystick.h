// Host::OnScreenJoystick: a stick drawn on a canvas that a pointer drags: pressing or dragging on
// its rectangle points it from the rectangle's centre towards the pointer, up to movementRange
// canvas units (magnitude 1); letting go centres it. An optional handle follows the pointer.
// Needs a graphic on its object to be hit. Main thread.
#pragma once

#include <optional>

#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/EventHandlers.h"

namespace Host {

class RectTransform;

class OnScreenJoystick : public Behaviour,
                         public IPointerDownHandler,
                         public IInitializePotentialDragHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    // x and y in -1..1, magnitude at most 1.
    Vector2 Direction() const { return direction_; }
    float Magnitude() const { return direction_.Magnitude(); }
    bool isHeld() const { return pointerId_.has_value(); }

    float movementRange() const { return movementRange_; }
    void SetMovementRange(float r) { movementRange_ = r > 0.0f ? r : movementRange_; }
    RectTransform* handle() const;
    void SetHandle(RectTransform* h);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Follow(const PointerEventData& eventData);
    void Centre();

    float movementRange_ = 50.0f;
    Ref<RectTransform> handle_;
    Vector2 direction_;
    std::optional<int> pointerId_;
};

}  // namespace Host
