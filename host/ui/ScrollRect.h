// Host::ScrollRect: a viewport over a larger content rectangle that the primary pointer drags
// along the enabled axes. Movement is unrestricted, elastic (the content may be pulled past its
// edges against a rubber band and springs back) or clamped to the content's edges; with inertia
// the content glides on after a drag and slows down by the deceleration rate. A normalized
// position per axis (0 at the left or bottom edge, 1 at the right or top; outside 0-1 while
// pulled past an edge) reads and sets where the content stands, and every content move tells the
// value-changed listeners. Scrollbars follow the position and set it; they may hide while the
// content fits, and then give their room to the viewport. The canvas update's post-layout step
// takes the new content and viewport sizes. Main thread.
#pragma once

#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/ui/CanvasUpdateRegistry.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Selectable.h"
#include "host/ui/ValueChangedEvent.h"

namespace Host {

class Scrollbar;

class ScrollRect : public Behaviour,
                   public ICanvasElement,
                   public IRectTransformDimensionsChangeHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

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
    // Seconds the elastic spring takes to bring the content back (roughly).
    float elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    // The share of the velocity left after one second of gliding (0 stops at once).
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }

    // Content units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }

    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    float NormalizedPosition(int axis) const;
    // Moves the content there (any value: outside 0-1 past the edge) and stops its motion along
    // that axis.
    void SetNormalizedPosition(float value, int axis);

    Event<Vector2>& onValueChanged() const { return onValueChanged_.get(); }
    ValueChangedEvent<Vector2>& valueChangedEvent() { return onValueChanged_; }

    // Scrollbars follow the normalized position and set it when dragged; null for none.
    Scrollbar* horizontalScrollbar() const;
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const;
    void SetVerticalScrollbar(Scrollbar* s);
    ScrollbarVisibility horizontalScrollbarVisibility() const { return hVisibility_; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility v);
    ScrollbarVisibility verticalScrollbarVisibility() const { return vVisibility_; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility v);
    // The gap between an expanded viewport and its scrollbar.
    float horizontalScrollbarSpacing() const { return hSpacing_; }
    void SetHorizontalScrollbarSpacing(float v) { hSpacing_ = v; }
    float verticalScrollbarSpacing() const { return vSpacing_; }
    void SetVerticalScrollbarSpacing(float v) { vSpacing_ = v; }

    // The content's bounds in the viewport's local units (min corner, size).
    Rect ContentBoundsInViewport() const;

    // Callable with any pointer data (a list restarting a drag hands in the data it kept).
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    bool dragging() const { return dragging_; }

    // PostLayout: takes the content's and the viewport's current sizes, updates the scrollbars
    // and forgets the motion since the last frame. Public so that code which resized the content
    // can settle the scroll rect at once.
    void Rebuild(CanvasUpdate executing) override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The elastic spring, the glide and the scrollbars, once per frame.
    void LateUpdate() override;

private:
    void SetDirty();
    // Moves the content to `anchored` along the enabled axes and tells the listeners of a move.
    void SetContentAnchoredPosition(Vector2 anchored);
    // The content bounds grown to at least the viewport's size (around the content's pivot).
    Rect PaddedContentBounds() const;
    // How far the content must move (per axis) to be back inside its edges after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdateScrollbars(Vector2 offset);
    // Shows or hides the auto-hiding scrollbars and gives an expanding viewport their room.
    void UpdateScrollbarVisibility();
    bool ScrollingNeeded(int axis) const;
    void ListenTo(Ref<Scrollbar>& slot, ListenerId& id, Scrollbar* s, int axis);
    // A content set by a scene file starts where it stands.
    void AfterLoad();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Clamped;
    float elasticity_ = 0.1f;
    bool inertia_ = false;
    float decelerationRate_ = 0.135f;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    Ref<Scrollbar> hScrollbar_, vScrollbar_;
    ListenerId hListener_ = 0, vListener_ = 0;
    ScrollbarVisibility hVisibility_ = ScrollbarVisibility::Permanent;
    ScrollbarVisibility vVisibility_ = ScrollbarVisibility::Permanent;
    float hSpacing_ = 0.0f;
    float vSpacing_ = 0.0f;
    ValueChangedEvent<Vector2> onValueChanged_;
};
HOST_ENUM_NAMES(ScrollRect::MovementType, Unrestricted, Elastic, Clamped);
HOST_ENUM_NAMES(ScrollRect::ScrollbarVisibility, Permanent, AutoHide, AutoHideAndExpandViewport);

}  // namespace Host
