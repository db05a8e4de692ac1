#include "host/tween/TweenRunner.h"

#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"

namespace Host {

namespace {
EngineLocal<TweenRunner> g_runner;
}  // namespace

bool TweenRunner::Live(const Tween& t) {
    return t.IsActive() && !t.nested_;
}

TweenRunner::TweenRunner(EngineContext& engine) {
    engine.loop().AddHook(LoopPhase::Update, HookOrder::Tweens, [this] { Update(); });
}

TweenRunner::~TweenRunner() {
    // The host is going: its tweens end where they are, without callbacks, and handles kept
    // elsewhere read as killed.
    auto tweens = std::move(tweens_);
    for (const auto& t : tweens) t->Kill(false);
}

TweenRunner* TweenRunner::Current() {
    return g_runner.Get();
}

void TweenRunner::Add(std::shared_ptr<Tween> tween) {
    tweens_.push_back(std::move(tween));
}

void TweenRunner::Update() {
    const float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    // Only those there when the frame's pass began; callbacks may add more.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> t = tweens_[i];
        if (Live(*t)) t->Advance(t->IgnoresTimeScale() ? unscaled : scaled);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !Live(*t); });
}

int TweenRunner::Kill(const Object* target, bool complete) {
    int n = 0;
    // Completion callbacks may kill or add tweens, so the matches are taken first.
    std::vector<std::shared_ptr<Tween>> matches;
    for (const auto& t : tweens_)
        if (Live(*t) && (!target || t->target() == target)) matches.push_back(t);
    for (const auto& t : matches) {
        if (!t->IsActive()) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

int TweenRunner::CountPlaying(const Object* target) const {
    int n = 0;
    for (const auto& t : tweens_)
        if (Live(*t) && t->IsPlaying() && (!target || t->target() == target)) ++n;
    return n;
}

}  // namespace Host
