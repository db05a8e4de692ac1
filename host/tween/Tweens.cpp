/*
 * Builds value tweens and sequences and registers each with the current host's TweenRunner, which
 * advances them in its Update pass. The transform and material helpers go through To and then name
 * their object as the target, by which Kill and IsTweening later find the tweens in that same
 * runner.
 */
#include "host/tween/Tweens.h"

#include "host/object/Transform.h"
#include "host/render/Material.h"
#include "host/tween/TweenRunner.h"

namespace Host {

// Runner and caller share ownership, so a caller may drop the result and the tween still plays.
// With no runner nothing would advance it, so it is killed before it is handed back.
template <typename T>
std::shared_ptr<T> Tweens::Run(std::shared_ptr<T> tween) {
    if (TweenRunner* runner = TweenRunner::Current())
        runner->Add(tween);
    else
        tween->Kill();
    return tween;
}

std::shared_ptr<ValueTween<float>> Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                                              float end, float duration) {
    return Run(std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), end, duration));
}

std::shared_ptr<ValueTween<Vector3>> Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                                Vector3 end, float duration) {
    return Run(std::make_shared<ValueTween<Vector3>>(std::move(getter), std::move(setter), end, duration));
}

std::shared_ptr<ValueTween<Color>> Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter,
                                              Color end, float duration) {
    return Run(std::make_shared<ValueTween<Color>>(std::move(getter), std::move(setter), end, duration));
}

// The tween only calls these while its target lives, so the raw pointer is never used stale.
std::shared_ptr<ValueTween<Vector3>> Tweens::LocalScaleTo(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    auto tween = To([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end, duration);
    // The runner already holds the tween, but advances it only in a later pass, so the target is
    // in place before the first read.
    tween->SetTarget(p);
    return tween;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::PositionTo(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    auto tween = To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration);
    tween->SetTarget(p);
    return tween;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::LocalPositionTo(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    auto tween = To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end, duration);
    tween->SetTarget(p);
    return tween;
}

std::shared_ptr<ValueTween<Color>> Tweens::ColorTo(const std::shared_ptr<Material>& material, Color end, float duration,
                                                   const std::string& property) {
    // Held weakly so that a running tween does not keep the material alive. The property name is
    // copied into both closures because the reference may end with this call.
    std::weak_ptr<Material> weak = material;
    auto tween = To(
        [weak, property] {
            auto m = weak.lock();
            return m ? m->GetColor(property) : Color::black();
        },
        [weak, property](Color c) {
            if (auto m = weak.lock()) m->SetColor(property, c);
        },
        end, duration);
    tween->SetTarget(material.get());
    return tween;
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    return Run(std::make_shared<Sequence>());
}

std::shared_ptr<Tween> Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    auto seq = NewSequence();
    // The sequence holds nothing but the interval, so its completion is the call.
    seq->AppendInterval(delay).OnComplete(std::move(fn)).SetUpdate(ignoreTimeScale);
    return seq;
}

int Tweens::Kill(const Object* target, bool complete) {
    // The runner takes a null target to mean every tween, so a null from the caller has to stop
    // here.
    if (!target) return 0;
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->Kill(nullptr, complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenRunner* runner = TweenRunner::Current();
    // Paused tweens are not counted, though Kill would still end them.
    return target && runner && runner->CountPlaying(target) > 0;
}

}  // namespace Host
