// Host::Slider: a value between a minimum and a maximum that the primary pointer sets by pressing
// or dragging along the slider's rectangle; an optional fill and handle show it. Setting the value
// in code tells the listeners when it changes (SetValueWithoutNotify does not). Main thread.
#pragma once

#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/ui/Selectable.h"
#include "host/ui/ValueChangedEvent.h"

namespace Host {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    HOST_REFLECTED;
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); listeners hear a change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value's place in the range, 0-1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Raised with the new value.
    Event<float>& onValueChanged() const { return onValueChanged_.get(); }
    ValueChangedEvent<float>& valueChangedEvent() { return onValueChanged_; }

    // The fill's right (or top) edge and the handle's anchors follow the value.
    RectTransform* fillRect() const;
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    // Moves the value to where the pointer is along the slider.
    void FollowPointer(const PointerEventData& eventData);
    bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    int Axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    ValueChangedEvent<float> onValueChanged_;
};
HOST_ENUM_NAMES(Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

}  // namespace Host
