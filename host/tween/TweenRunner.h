// Host::TweenRunner: the running host's live tweens, advanced once per frame from an Update hook
// at HookOrder::Tweens, each by scaled or unscaled frame time as it asks. Tweens made while the
// runner runs start moving on the next frame. Made on the first tween; per host. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/tween/Tween.h"

namespace Host {

class EngineContext;

class TweenRunner {
public:
    explicit TweenRunner(EngineContext& engine);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // The running host's runner; null without a host.
    static TweenRunner* Current();

    void Add(std::shared_ptr<Tween> tween);
    // Kills the live tweens whose target is `target` (all when null); answers how many.
    int Kill(const Object* target, bool complete);
    int CountPlaying(const Object* target) const;

private:
    // Still running and not handed to a sequence.
    static bool Live(const Tween& t);
    void Update();
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace Host
