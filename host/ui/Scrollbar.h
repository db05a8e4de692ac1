// Host::Scrollbar: a handle sliding along its track whose position (value, 0-1) and length (size,
// the visible share) a scroll rect sets and the primary pointer drags; numberOfSteps above 1
// snaps the value to that many stops. Setting the value in code tells the listeners when it
// changes (SetValueWithoutNotify does not). Main thread.
#pragma once

#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/ui/Selectable.h"
#include "host/ui/ValueChangedEvent.h"

namespace Host {

class RectTransform;

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
public:
    HOST_REFLECTED;
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // The handle, a child of the track: its anchors show the value and the size.
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* r);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    // 0 and 1: continuous.
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int n);

    // Raised with the new value.
    Event<float>& onValueChanged() const { return onValueChanged_.get(); }
    ValueChangedEvent<float>& valueChangedEvent() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    int Axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    // The handle's travel along the track for a pointer at `local` (the track's units).
    void FollowPointer(Vector2 local);

    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    // Where in the handle the drag took hold, from its centre.
    Vector2 grabOffset_;
    ValueChangedEvent<float> onValueChanged_;
};
HOST_ENUM_NAMES(Scrollbar::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

}  // namespace Host
