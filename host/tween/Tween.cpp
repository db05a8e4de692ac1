#include "host/tween/Tween.h"

#include <cmath>
#include <limits>

#include "host/base/Log.h"

namespace Host {

Tween::Tween(float duration) : duration_(duration > 0.0f ? duration : 0.0f) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    targetKey_ = target;
    targetRef_.Reset(target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

float Tween::FullDuration() const {
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

float Tween::Eased(float loopTime) const {
    const float t = duration_ > 0.0f ? loopTime / duration_ : 1.0f;
    return EaseValue(ease_, t, overshoot_);
}

void Tween::EnsureStarted() {
    if (started_) return;
    started_ = true;
    Startup();
}

void Tween::Goto(float position) {
    EnsureStarted();
    position_ = position < 0.0f ? 0.0f : position;
    int loop = 0;
    float local = duration_;
    if (duration_ > 0.0f) {
        loop = static_cast<int>(std::floor(position_ / duration_));
        local = position_ - static_cast<float>(loop) * duration_;
        if (loops_ >= 0 && loop >= loops_) {
            loop = loops_ - 1;
            local = duration_;
        }
    } else if (loops_ > 0) {
        loop = loops_ - 1;
    }
    const bool back = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
    Render(back ? duration_ - local : local, loop);
}

void Tween::FireComplete() {
    if (completeFired_) return;
    completeFired_ = true;
    if (!onComplete_) return;
    try {
        onComplete_();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

void Tween::Advance(float dt) {
    if (killed_ || paused_) return;
    if (TargetGone()) {
        killed_ = true;
        return;
    }
    elapsed_ += dt;
    if (elapsed_ < delay_) return;
    const float position = elapsed_ - delay_;
    if (position < FullDuration()) {
        Goto(position);
        return;
    }
    Goto(FullDuration());
    killed_ = true;
    completed_ = true;
    FireComplete();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    killed_ = true;
    if (!complete || TargetGone()) return;
    if (loops_ < 0) {
        // Endless: the end of the loop it is in.
        EnsureStarted();
        const int loop = duration_ > 0.0f ? static_cast<int>(std::floor(position_ / duration_)) : 0;
        const bool back = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
        Render(back ? 0.0f : duration_, loop);
    } else {
        Goto(FullDuration());
    }
    completed_ = true;
    FireComplete();
}

void Tween::Rewind() {
    completeFired_ = false;
    if (started_) Goto(0.0f);
}

}  // namespace Host
