// Host::ScrollRect: a viewport over a larger content rectangle that the primary pointer drags
// along the enabled axes. Movement is unrestricted or clamped to the content's edges; a normalized
// position per axis (0 at the left or bottom edge, 1 at the right or top) reads and sets where
// the content stands, and every content move tells the value-changed listeners. Elastic movement,
// inertia and scrollbars are not built yet. Main thread.
#pragma once

#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/ui/Selectable.h"
#include "host/ui/ValueChangedEvent.h"

namespace Host {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const;
    void SetContent(RectTransform* rt);
    // The own rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }

    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);

    Event<Vector2>& onValueChanged() const { return onValueChanged_.get(); }
    ValueChangedEvent<Vector2>& valueChangedEvent() { return onValueChanged_; }

    // The content's bounds in the viewport's local units (min corner, size).
    Rect ContentBoundsInViewport() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    bool dragging() const { return dragging_; }

protected:
    void OnDisable() override;

private:
    // Moves the content to `anchored`, clamped when asked, and tells the listeners.
    void MoveContent(Vector2 anchored);
    Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Clamped;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStart_;
    ValueChangedEvent<Vector2> onValueChanged_;
};
HOST_ENUM_NAMES(ScrollRect::MovementType, Unrestricted, Elastic, Clamped);

}  // namespace Host
