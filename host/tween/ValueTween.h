// Host::ValueTween<T>: a tween of one float, Vector3 or Color value reached through a getter and
// a setter: it reads the start when it starts and sets start + (end - start) x ease each frame.
// Made by Host::Tweens. Main thread.
#pragma once

#include <functional>

#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/tween/Tween.h"

namespace Host {

template <typename T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

protected:
    void Startup() override {
        if (!TargetGone()) start_ = getter_();
    }
    void Render(float loopTime, int) override {
        if (TargetGone()) return;
        const float e = Eased(loopTime);
        // Unclamped, so that overshooting eases pass the end and come back.
        setter_(start_ + (end_ - start_) * e);
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace Host
