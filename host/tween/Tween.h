// Host::Tween: one animation of values over time (delay, duration, ease, loops, scaled or unscaled
// time, completion callback), run by the host's TweenRunner; held by the runner and by whoever
// keeps the handle. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "host/base/EnumNames.h"
#include "host/object/Object.h"
#include "host/tween/Ease.h"

namespace Host {

enum class LoopType { Restart, Yoyo };
HOST_ENUM_NAMES(LoopType, Restart, Yoyo);

// Tweens advance from the Update phase (HookOrder::Tweens). Loops restart or yo-yo, -1 for ever.
// A tween bound to a target (SetTarget) ends quietly, without its callback, once the target is
// destroyed; tweens of a host that shuts down end where they are.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    // Seconds before the tween starts (its start values are read when it does).
    Tween& SetDelay(float seconds);
    // `loops` runs in all (-1: for ever); 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: advanced by unscaled time, so a time scale of 0 does not stop it.
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetTarget(Object* target);
    Tween& OnComplete(std::function<void()> fn);

    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    // Not killed, not finished and not paused (also while waiting out its delay).
    bool IsPlaying() const { return !killed_ && !paused_; }
    // Not killed and not finished.
    bool IsActive() const { return !killed_; }
    bool IsComplete() const { return completed_; }
    // Stops the tween; with `complete` it first jumps to its end values and calls its completion
    // callback (for endless loops: the end of the current loop).
    void Kill(bool complete = false);

    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    // The whole run after the delay, loops included (infinity for endless loops).
    float FullDuration() const;
    // Seconds run after the delay.
    float Elapsed() const { return position_; }
    // The target given by SetTarget (null: none); tweens made on an object name it.
    const Object* target() const { return targetKey_; }
    bool IgnoresTimeScale() const { return ignoreTimeScale_; }

protected:
    explicit Tween(float duration);
    // Reads the start values; runs once, when the tween first moves.
    virtual void Startup() {}
    // Shows the state `loopTime` seconds into loop `loopIndex` (already mirrored on a yo-yo's way
    // back), in 0..duration.
    virtual void Render(float loopTime, int loopIndex) = 0;
    // True when the target was set and has been destroyed since.
    bool TargetGone() const { return targetKey_ && targetRef_.WasDestroyed(); }
    // The eased fraction for a time within one loop.
    float Eased(float loopTime) const;
    LoopType loopType() const { return loopType_; }
    // Calls the completion callback, once per run.
    void FireComplete();

private:
    friend class Sequence;
    friend class TweenRunner;
    void EnsureStarted();
    // Moves to `position` seconds after the delay, loops included.
    void Goto(float position);
    // Advances by `dt` seconds; ends the tween (with its callback) when it runs out.
    void Advance(float dt);
    // Rewinds a tween nested in a sequence, so that its next run starts over.
    void Rewind();

    float duration_;
    float delay_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    float overshoot_ = kDefaultOvershoot;
    bool ignoreTimeScale_ = false;
    const Object* targetKey_ = nullptr;
    Ref<Object> targetRef_;
    std::function<void()> onComplete_;

    float elapsed_ = 0.0f;   // delay included
    float position_ = 0.0f;  // after the delay
    bool started_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool completed_ = false;
    bool completeFired_ = false;
    bool nested_ = false;  // run by a sequence, not by the runner
};

}  // namespace Host
