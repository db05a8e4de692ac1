/*
 * Moves a content rectangle behind a viewport by changing its anchored position, with both
 * measured in the viewport's local units. A drag places the content relative to where it began and
 * feeds velocity_; once it ends, LateUpdate uses that velocity for the spring or the glide. The
 * normalized position, the edge offsets and the scrollbars share the same padded content bounds.
 * Setters and size changes queue a layout rebuild, whose last step refreshes the scrollbars and
 * the position that drag speed is measured from.
 */
#include "host/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "host/base/Mathf.h"
#include "host/base/SmoothDamp.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransformUtility.h"
#include "host/ui/Scrollbar.h"

namespace Host {

// The scrollbars are not among these fields: they come in through their setters, which also attach
// the listener.
const TypeRegistration ScrollRect::reflection_ = RegisterType<ScrollRect>("Host.ScrollRect")
                                                     .Base<Behaviour>()
                                                     .Module("Host")
                                                     .Field("content", &ScrollRect::content_)
                                                     .Field("viewport", &ScrollRect::viewport_)
                                                     .Field("horizontal", &ScrollRect::horizontal_)
                                                     .Field("vertical", &ScrollRect::vertical_)
                                                     .Field("movementType", &ScrollRect::movementType_)
                                                     .Field("elasticity", &ScrollRect::elasticity_)
                                                     .Field("inertia", &ScrollRect::inertia_)
                                                     .Field("decelerationRate", &ScrollRect::decelerationRate_)
                                                     .Field("horizontalScrollbarVisibility", &ScrollRect::hVisibility_)
                                                     .Field("verticalScrollbarVisibility", &ScrollRect::vVisibility_)
                                                     .Field("horizontalScrollbarSpacing", &ScrollRect::hSpacing_)
                                                     .Field("verticalScrollbarSpacing", &ScrollRect::vSpacing_)
                                                     .AfterLoad(&ScrollRect::AfterLoad);

namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float MinOf(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float SizeOf(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

// How far the content shows past its edge when pulled `overStretching` beyond it: ever less the
// further it is pulled, never a whole viewport.
float RubberDelta(float overStretching, float viewSize) {
    // With a viewport of 100, a pull of 100 shows 100 * (1 - 1 / 1.55), about 35.5, and a pull of
    // 200 about 52.4. The sign of the pull is kept.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

void ScrollRect::AfterLoad() {
    SetContent(content_.Get());
}

RectTransform* ScrollRect::content() const {
    return content_.Get();
}

void ScrollRect::SetContent(RectTransform* rt) {
    content_ = rt;
    // Without this, the distance between the old and the new content's positions would count as
    // drag speed in the next LateUpdate.
    if (rt) prevPosition_ = rt->anchoredPosition();
    SetDirty();
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    // Null when the own transform is not a RectTransform, so callers check the result.
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::SetViewport(RectTransform* rt) {
    viewport_ = rt;
    SetDirty();
}

Scrollbar* ScrollRect::horizontalScrollbar() const {
    return hScrollbar_.Get();
}

Scrollbar* ScrollRect::verticalScrollbar() const {
    return vScrollbar_.Get();
}

void ScrollRect::ListenTo(Ref<Scrollbar>& slot, ListenerId& id, Scrollbar* s, int axis) {
    // The old scrollbar is let go before the slot is overwritten; otherwise it would go on moving
    // the content. Setting the same scrollbar again leaves it with one listener.
    if (Scrollbar* old = slot.Get()) old->onValueChanged().Remove(id);
    id = 0;
    slot = s;
    if (s) id = s->onValueChanged().Add(this, [this, axis](float v) { SetNormalizedPosition(v, axis); });
    SetDirty();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    ListenTo(hScrollbar_, hListener_, s, 0);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    ListenTo(vScrollbar_, vListener_, s, 1);
}

void ScrollRect::SetHorizontalScrollbarVisibility(ScrollbarVisibility v) {
    hVisibility_ = v;
    SetDirty();
}

void ScrollRect::SetVerticalScrollbarVisibility(ScrollbarVisibility v) {
    vVisibility_ = v;
    SetDirty();
}

void ScrollRect::SetDirty() {
    // Changes made while disabled are not queued; OnEnable calls this again and picks them up.
    if (isActiveAndEnabled()) CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

Rect ScrollRect::ContentBoundsInViewport() const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return {};
    // Starts inside out, so the first corner replaces both limits. Rotated content gets the box
    // around its corners: a 100 by 100 square turned by 45 degrees measures about 141 each way.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& w : c->GetWorldCorners()) {
        const Vector3 p = v->InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect ScrollRect::PaddedContentBounds() const {
    Rect bounds = ContentBoundsInViewport();
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return bounds;
    const Rect view = v->rect();
    // Content smaller than the viewport is treated as the viewport's size, placed by its pivot.
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // The pivot decides which edge stays: content 60 high in a viewport of 100 has an excess
        // of 40; pivot 1 lowers the bottom by 40 and keeps the top, pivot 0 keeps the bottom.
        const float excess = SizeOf(view, axis) - SizeOf(bounds, axis);
        if (excess <= 0.0f) continue;
        (axis == 0 ? bounds.x : bounds.y) -= excess * At(pivot, axis);
        (axis == 0 ? bounds.width : bounds.height) += excess;
    }
    return bounds;
}

float ScrollRect::NormalizedPosition(int axis) const {
    const RectTransform* v = viewport();
    if (!content() || !v) return 0.0f;
    const Rect view = v->rect();
    const Rect bounds = PaddedContentBounds();
    const float viewMin = MinOf(view, axis), viewSize = SizeOf(view, axis);
    const float boundsMin = MinOf(bounds, axis), boundsSize = SizeOf(bounds, axis);
    // The content fits, so there is no range to divide by and the answer is one end or the other.
    if (boundsSize <= viewSize) return viewMin > boundsMin ? 1.0f : 0.0f;
    // With a viewport from 0 to 100 and content from -50 to 250, this is 50 / 200 = 0.25.
    return (viewMin - boundsMin) / (boundsSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return;
    const Rect view = v->rect();
    const Rect bounds = PaddedContentBounds();
    // The inverse of NormalizedPosition: in a viewport from 0 to 100 with content 300 long, value
    // 0.5 wants the content's lower edge at -100. The difference goes straight into the anchored
    // position, so the content's parent must share the viewport's scale and rotation.
    const float wantedMin = MinOf(view, axis) - value * (SizeOf(bounds, axis) - SizeOf(view, axis));
    Vector2 anchored = c->anchoredPosition();
    At(anchored, axis) += wantedMin - MinOf(bounds, axis);
    c->SetAnchoredPosition(anchored);
    At(velocity_, axis) = 0.0f;
    UpdateScrollbars({});
    // Raised even if the content did not move, and the move ignores the enabled axes, unlike in
    // SetContentAnchoredPosition.
    onValueChanged_.Raise(normalizedPosition());
}

void ScrollRect::SetContentAnchoredPosition(Vector2 anchored) {
    RectTransform* c = content();
    if (!c) return;
    const Vector2 before = c->anchoredPosition();
    if (!horizontal_) anchored.x = before.x;
    if (!vertical_) anchored.y = before.y;
    // LateUpdate may come here frame after frame; listeners hear of real moves only.
    if (anchored == before) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged_.Raise(normalizedPosition());
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    const RectTransform* v = viewport();
    if (movementType_ == MovementType::Unrestricted || !content() || !v) return offset;
    const Rect view = v->rect();
    const Rect bounds = PaddedContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal_ : vertical_)) continue;
        const float lo = MinOf(bounds, axis) + At(delta, axis);
        const float hi = lo + SizeOf(bounds, axis);
        const float viewLo = MinOf(view, axis), viewHi = viewLo + SizeOf(view, axis);
        // Padded bounds are at least as long as the viewport, so a gap can open at one end only.
        // With a viewport from 0 to 100, content from -20 to 280 and a delta of 50, the lower edge
        // lands at 30 and the offset is -30.
        if (lo > viewLo)
            At(offset, axis) = viewLo - lo;
        else if (hi < viewHi)
            At(offset, axis) = viewHi - hi;
    }
    return offset;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Stops a running glide without starting a drag.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    const RectTransform* v = viewport();
    if (!v || !content()) return;
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position, eventData.pressEventCamera());
    // With no start point the drag does not begin, and OnDrag ignores what follows.
    if (!local) return;
    pointerStartLocal_ = *local;
    contentStart_ = content()->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    const RectTransform* v = viewport();
    RectTransform* c = content();
    if (!v || !c) return;
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position, eventData.pressEventCamera());
    if (!local) return;
    // Measured from the start of the drag rather than added up per event, so the content meets the
    // pointer again after being held at an edge.
    Vector2 position = contentStart_ + (*local - pointerStartLocal_);
    // Past an edge: clamped back, or held back by the rubber band.
    const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position = position + offset;
    if (movementType_ == MovementType::Elastic) {
        const Rect view = v->rect();
        // The position now stands at the edge, and the rubber band lets part of the pull back out:
        // an offset of -100 in a viewport of 100 gives about -35.5, and subtracting it leaves the
        // content 35.5 past the edge.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0.0f) At(position, axis) -= RubberDelta(At(offset, axis), SizeOf(view, axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // velocity_ is kept, as LateUpdate glides on with it.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    // The check on dt keeps a frame without elapsed time from moving anything; the drag speed
    // below divides by dt.
    if (!dragging_ && dt > 0.0f && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType_ == MovementType::Elastic && At(offset, axis) != 0.0f) {
                // Springs back inside, carrying the glide's speed into the spring.
                float speed = At(velocity_, axis);
                At(position, axis) = Mathf::SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed,
                                                       elasticity_, dt);
                // Speeds under one unit per second are cut to zero, here and in the glide, so that
                // the motion comes to an end.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(velocity_, axis) = speed;
            } else if (inertia_) {
                // The power makes the slowdown independent of frame rate: at rate 0.135, one step
                // of a second and two of half a second both leave 13.5% of the speed.
                At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                if (std::fabs(At(velocity_, axis)) < 1.0f) At(velocity_, axis) = 0.0f;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0.0f;
            }
        }
        // The content has not moved yet, so the delta is the whole step; a glide that would cross
        // an edge stops on it.
        if (movementType_ == MovementType::Clamped)
            position = position + CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        // The drag's speed, smoothed over a few frames.
        const Vector2 now = (c->anchoredPosition() - prevPosition_) * (1.0f / dt);
        // At 60 frames a second the speed moves a sixth of the way to the latest one; the cap
        // stops frames longer than 0.1 s from overshooting. Holding the pointer still lets the
        // speed fade before release.
        velocity_ = velocity_ + (now - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    // The offset is worked out again because the content may have moved above.
    UpdateScrollbars(CalculateOffset({}));
    UpdateScrollbarVisibility();
    // Comes after the drag speed, which needs last frame's position.
    prevPosition_ = c->anchoredPosition();
}

void ScrollRect::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::PostLayout) return;
    // Visibility goes first, since it may resize the viewport that the scrollbar sizes are
    // measured from.
    UpdateScrollbarVisibility();
    UpdateScrollbars({});
    if (const RectTransform* c = content()) prevPosition_ = c->anchoredPosition();
}

bool ScrollRect::ScrollingNeeded(int axis) const {
    const RectTransform* v = viewport();
    if (!content() || !v) return false;
    // Against the whole own rectangle, so that a viewport that grew into a hidden bar's room
    // does not bring the bar back.
    const auto* own = dynamic_cast<const RectTransform*>(transform());
    const Rect view = own ? own->rect() : v->rect();
    // Uses the unpadded bounds, which can be smaller than the view; the small margin keeps
    // rounding from showing a scrollbar for content that just fits.
    return SizeOf(ContentBoundsInViewport(), axis) > SizeOf(view, axis) + 0.01f;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    const RectTransform* v = viewport();
    if (!v || !content()) return;
    const Rect view = v->rect();
    const Rect bounds = PaddedContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = (axis == 0 ? hScrollbar_ : vScrollbar_).Get();
        if (!bar) continue;
        const float contentSize = SizeOf(bounds, axis);
        // The handle shows the visible share: a viewport of 100 over content of 400 gives 0.25,
        // and 0.2 while the content is pulled 20 past an edge. Empty bounds give a full handle
        // instead of a division by zero.
        bar->SetSize(contentSize > 0.0f
                         ? Mathf::Clamp01((SizeOf(view, axis) - std::fabs(At(offset, axis))) / contentSize)
                         : 1.0f);
        // A notification would lead through the scrollbar's listener back to
        // SetNormalizedPosition, which calls this method.
        bar->SetValueWithoutNotify(NormalizedPosition(axis));
    }
}

void ScrollRect::UpdateScrollbarVisibility() {
    bool expand = false;
    Vector2 room;
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = (axis == 0 ? hScrollbar_ : vScrollbar_).Get();
        const ScrollbarVisibility mode = axis == 0 ? hVisibility_ : vVisibility_;
        if (!bar || mode == ScrollbarVisibility::Permanent) {
            // Brings back a scrollbar that was hidden under an earlier mode.
            if (bar && !bar->gameObject()->activeSelf()) bar->gameObject()->SetActive(true);
            continue;
        }
        const bool shown = ScrollingNeeded(axis);
        if (bar->gameObject()->activeSelf() != shown) bar->gameObject()->SetActive(shown);
        if (mode != ScrollbarVisibility::AutoHideAndExpandViewport) continue;
        // Set for a hidden scrollbar too, so that the viewport below gets its room back.
        expand = true;
        // A horizontal bar takes height from the viewport, a vertical one width.
        if (shown)
            if (const auto* barRect = dynamic_cast<const RectTransform*>(bar->transform()))
                At(room, 1 - axis) = SizeOf(barRect->rect(), 1 - axis) + (axis == 0 ? hSpacing_ : vSpacing_);
    }
    RectTransform* v = viewport_.Get();
    // Replaces the size delta on both axes, which suits a viewport whose anchors span its parent:
    // a vertical scrollbar 20 wide with spacing -3 gives a width delta of -17. A viewport that is
    // this object's own rectangle is left alone, as shrinking it would shrink the whole scroll
    // rect.
    if (expand && v && v != transform()) v->SetSizeDelta({-room.x, -room.y});
}

void ScrollRect::OnEnable() {
    // The content may have been moved while this was disabled; that distance must not count as
    // drag speed.
    if (const RectTransform* c = content()) prevPosition_ = c->anchoredPosition();
    SetDirty();
}

void ScrollRect::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    // Later OnDrag calls are ignored until a new OnBeginDrag, even if this is enabled again in
    // between.
    dragging_ = false;
    velocity_ = {};
}

}  // namespace Host
