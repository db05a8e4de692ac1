/*
 * Keeps a value inside a range, shows it through the anchors of the fill and handle, and sets it
 * from the pointer. Presses and drags both reach FollowPointer, which turns a point in the
 * slider's rectangle into a 0-1 position and then a value. Value and range changes end in Set,
 * which stores the result and updates the visuals before listeners are called.
 */
#include "host/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "host/base/Mathf.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace Host {

// The new bound is stored first because Set clamps against it. A value pushed along by the bound
// counts as a change and is reported.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, t));
}

void Slider::Set(float v, bool notify) {
    // Ordering the bounds keeps the clamp valid when the minimum is above the maximum, which makes
    // the slider run backwards.
    float clamped = Mathf::Clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) clamped = Mathf::Round(clamped);  // halves to even
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even for an unchanged value, since the range may have moved: 5 in 0-10 sits at 0.5, but
    // in 0-20 at 0.25.
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Raise(value_);
}

RectTransform* Slider::fillRect() const {
    return fillRect_.Get();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

RectTransform* Slider::handleRect() const {
    return handleRect_.Get();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = Axis();
    // Takes the vector by copy and replaces only the slider's axis, so the anchors across it stay
    // as they were.
    auto along = [axis](Vector2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the handle's two anchors
    // meet at the moving edge.
    if (RectTransform* fill = fillRect_.Get()) {
        fill->SetAnchorMin(along(fill->anchorMin(), Reversed() ? 1.0f - t : 0.0f));
        fill->SetAnchorMax(along(fill->anchorMax(), Reversed() ? 1.0f : t));
    }
    if (RectTransform* handle = handleRect_.Get()) {
        const float at = Reversed() ? 1.0f - t : t;
        handle->SetAnchorMin(along(handle->anchorMin(), at));
        handle->SetAnchorMax(along(handle->anchorMax(), at));
    }
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base goes first, so the press and selection are handled before the value moves and
    // listeners run.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    FollowPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    FollowPointer(eventData);
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    if (!rt) return;
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, eventData.position, eventData.pressEventCamera());
    if (!local) return;
    const Rect r = rt->rect();
    const float t = Axis() == 0 ? Mathf::InverseLerp(r.xMin(), r.xMax(), local->x)
                                : Mathf::InverseLerp(r.yMin(), r.yMax(), local->y);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

}  // namespace Host
