/*
 * Passes drags and presses to the base slider before raising its own events, and sends value
 * changes either straight to the base or through a single running tween. The tween reads and
 * writes the base value, past the rounding in value().
 */
#include "core/Runtime/UI/QorSlider.h"

#include "host/base/Mathf.h"
#include "host/tween/Tweens.h"

namespace Qor::UI {

float QorSlider::value() const {
    const float v = Slider::value();
    return wholeNumbers() ? Host::Mathf::Round(v) : v;
}

void QorSlider::SetValue(float v) {
    if (!Tween) {
        Slider::SetValue(v);
        return;
    }
    // Two live tweens would both keep writing the value, so the earlier one ends first.
    if (TweenHandler) TweenHandler->Kill();
    // The tween outlasts this call; its lambdas test a Ref instead of holding a raw pointer to the
    // slider.
    Host::Ref<QorSlider> self(this);
    TweenHandler = Host::Tweens::To([self] { return self ? self->Slider::value() : 0.0f; },
                                    [self](float x) {
                                        if (self) self->Slider::SetValue(x);
                                    },
                                    v, TweenTime);
}

void QorSlider::OnDrag(Host::PointerEventData& eventData) {
    Slider::OnDrag(eventData);
    onDrag_.Raise();
}

void QorSlider::OnSelect(Host::BaseEventData&) {
    onSelect_.Raise();
}

void QorSlider::OnPointerDown(Host::PointerEventData& eventData) {
    Slider::OnPointerDown(eventData);
    onPointerDown_.Raise();
}

void QorSlider::OnPointerUp(Host::PointerEventData& eventData) {
    Slider::OnPointerUp(eventData);
    onPointerUp_.Raise();
}

void QorSlider::OnDestroy() {
    if (TweenHandler) TweenHandler->Kill();
    Slider::OnDestroy();
}

}  // namespace Qor::UI
