/*
 * Turns a scroll position into anchors for the handle, and pointer drags back into a position.
 * Value changes go through Set, which clamps, moves the handle and then raises the event if the
 * value as read has changed. In a drag, OnBeginDrag stores where the handle was held, then OnDrag
 * converts the pointer to the track's space and FollowPointer applies that offset.
 */
#include "host/ui/Scrollbar.h"

#include "host/base/Mathf.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace Host {

const TypeRegistration Scrollbar::reflection_ = RegisterType<Scrollbar>("Host.Scrollbar")
                                                    .Base<Selectable>()
                                                    .Module("Host")
                                                    .Field("direction", &Scrollbar::direction_)
                                                    .Field("value", &Scrollbar::value_)
                                                    .Field("size", &Scrollbar::size_)
                                                    .Field("numberOfSteps", &Scrollbar::numberOfSteps_);

RectTransform* Scrollbar::handleRect() const {
    return handleRect_.Get();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

// Snapping happens on reading, so value_ keeps the unsnapped position. With 5 steps there are 4
// gaps: 0.3 * 4 = 1.2 rounds to 1, which gives 0.25.
float Scrollbar::value() const {
    if (numberOfSteps_ > 1)
        return Mathf::Round(value_ * static_cast<float>(numberOfSteps_ - 1)) / static_cast<float>(numberOfSteps_ - 1);
    return value_;
}

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    numberOfSteps_ = n < 0 ? 0 : n;
    Set(value_, true);
}

void Scrollbar::Set(float v, bool notify) {
    // Comparing snapped values keeps moves within one stop silent: with 5 steps, 0.26 and 0.3 both
    // read as 0.25.
    const float before = value();
    value_ = Mathf::Clamp01(v);
    UpdateVisuals();
    if (notify && value() != before) onValueChanged_.Raise(value());
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.Get();
    if (!handle) return;
    // The handle can travel only the share it does not cover. Size 0.2 and value 0.25 give travel
    // 0.2, so the anchors span 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    const float travel = value() * (1.0f - size_);
    const float lo = Reversed() ? 1.0f - size_ - travel : travel;
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    (Axis() == 0 ? min.x : min.y) = lo;
    (Axis() == 0 ? max.x : max.y) = lo + size_;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // Cleared before the early return, so an earlier drag's offset cannot carry over.
    grabOffset_ = {};
    const RectTransform* handle = handleRect_.Get();
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable() || !handle) return;
    // Pressed on the handle: it keeps that point under the pointer instead of centring on it.
    if (RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.pressPosition,
                                                           eventData.pressEventCamera()))
        if (const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *handle, eventData.pressPosition, eventData.pressEventCamera()))
            grabOffset_ = *local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    const auto* track = dynamic_cast<const RectTransform*>(transform());
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable() || !track) return;
    if (const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                                    eventData.pressEventCamera()))
        FollowPointer(*local);
}

void Scrollbar::FollowPointer(Vector2 local) {
    const auto* track = dynamic_cast<const RectTransform*>(transform());
    const Rect r = track->rect();
    const int axis = Axis();
    const float length = axis == 0 ? r.width : r.height;
    const float free = length * (1.0f - size_);
    // A handle that fills the track has nowhere to go, and the division below needs a nonzero
    // length.
    if (free <= 0.0f) return;
    // The handle's centre at zero travel. For a track from -50 to 50 and size 0.2, start is -40
    // and free is 80, so a pointer at 0 with no offset gives 40 / 80 = 0.5.
    const float start = (axis == 0 ? r.xMin() : r.yMin()) + length * size_ * 0.5f;
    const float at = (axis == 0 ? local.x - grabOffset_.x : local.y - grabOffset_.y) - start;
    const float t = Mathf::Clamp01(at / free);
    SetValue(Reversed() ? 1.0f - t : t);
}

}  // namespace Host
