/*
 * Turns one pointer's press and drag into a direction. The press claims the stick by storing its
 * pointer id, Follow updates direction and handle for that id alone, and Centre gives the stick
 * back on release or disable.
 */
#include "host/ui/OnScreenJoystick.h"

#include "host/object/GameObject.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace Host {

RectTransform* OnScreenJoystick::handle() const {
    return handle_.Get();
}

void OnScreenJoystick::SetHandle(RectTransform* h) {
    handle_ = h;
}

void OnScreenJoystick::OnPointerDown(PointerEventData& eventData) {
    if (pointerId_ && *pointerId_ != eventData.pointerId) return;  // one finger steers
    pointerId_ = eventData.pointerId;
    Follow(eventData);
}

void OnScreenJoystick::OnInitializePotentialDrag(PointerEventData& eventData) {
    // The stick follows from the first pixel, not after the drag threshold.
    eventData.useDragThreshold = false;
}

void OnScreenJoystick::OnDrag(PointerEventData& eventData) {
    // An empty pointerId_ equals no id, so a drag without a press is ignored.
    if (pointerId_ == eventData.pointerId) Follow(eventData);
}

void OnScreenJoystick::OnPointerUp(PointerEventData& eventData) {
    if (pointerId_ == eventData.pointerId) Centre();
}

void OnScreenJoystick::OnDisable() {
    Centre();
}

void OnScreenJoystick::Follow(const PointerEventData& eventData) {
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    if (!rt) return;
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, eventData.position, eventData.pressEventCamera());
    // A point that cannot be mapped onto the rectangle leaves the last direction in place.
    if (!local) return;
    // With a range of 50, a pointer 30 right and 40 up gives (0.6, 0.8); 100 right gives (2, 0),
    // shortened to (1, 0). SetMovementRange refuses zero and below, which keeps this division
    // valid.
    Vector2 offset = (*local - rt->rect().center()) / movementRange_;
    if (offset.SqrMagnitude() > 1.0f) offset = offset.Normalized();
    direction_ = offset;
    if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(direction_ * movementRange_);
}

void OnScreenJoystick::Centre() {
    pointerId_.reset();
    direction_ = Vector2::zero();
    if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(Vector2::zero());
}

}  // namespace Host
