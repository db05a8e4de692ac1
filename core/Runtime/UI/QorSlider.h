// Qor::UI::QorSlider: a slider that also reports drags, selection, presses and releases, and can
// move to a new value as a tween. Main thread.
#pragma once

#include <memory>

#include "host/base/Event.h"
#include "host/tween/ValueTween.h"
#include "host/ui/SelectHandlers.h"
#include "host/ui/Slider.h"

namespace Qor::UI {

class QorSlider : public Host::Slider, public Host::ISelectHandler {
public:
    Host::Event<>& onDrag() { return onDrag_; }
    Host::Event<>& onSelect() { return onSelect_; }
    Host::Event<>& onPointerDown() { return onPointerDown_; }
    Host::Event<>& onPointerUp() { return onPointerUp_; }

    bool Tween = false;
    float TweenTime = 0.3f;
    std::shared_ptr<Host::ValueTween<float>> TweenHandler;

    // Rounded to a whole number (halves to even) for whole-number sliders.
    float value() const;
    // At once, or as a tween over TweenTime when Tween is set; listeners hear every change.
    void SetValue(float v);

    void OnDrag(Host::PointerEventData& eventData) override;
    void OnSelect(Host::BaseEventData& eventData) override;
    void OnPointerDown(Host::PointerEventData& eventData) override;
    void OnPointerUp(Host::PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    Host::Event<> onDrag_, onSelect_, onPointerDown_, onPointerUp_;
};

}  // namespace Qor::UI
