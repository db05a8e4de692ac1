/*
 * Keeps key frames in time order and evaluates the cubic between the two that surround a time.
 * Evaluate finds its segment by binary search, so each way of filling the keys has to leave them
 * sorted: SetKeys and loading sort the whole list, AddKey inserts at the right place.
 */
#include "host/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Host {

namespace {
const TypeRegistration kKeyframe = RegisterType<Keyframe>("Host.Keyframe")
                                       .Module("Host")
                                       .Field("time", &Keyframe::time)
                                       .Field("value", &Keyframe::value)
                                       .Field("inTangent", &Keyframe::inTangent)
                                       .Field("outTangent", &Keyframe::outTangent);
}  // namespace

const TypeRegistration AnimationCurve::reflection_ = RegisterType<AnimationCurve>("Host.AnimationCurve")
                                                         .Module("Host")
                                                         .Field("keys", &AnimationCurve::keys_)
                                                         .AfterLoad(&AnimationCurve::Sort);

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // With both times equal the curve is a single key that gives valueStart at any time; valueEnd
    // is dropped.
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}});
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

void AnimationCurve::Sort() {
    // The sort is stable, so keys sharing a time keep their given order, which decides the value
    // on either side of the jump they make.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // For a time strictly between the first and last key, next is neither the first key nor the
    // end, and a.time <= time < b.time, so dt is above 0.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    // An infinite tangent makes a step. It must leave before the cubic, where infinity times 0 at
    // the start of the segment would give NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // With keys (0, 0) and (2, 10) and flat tangents, time 0.5 gives s = 0.25 and 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625 of the way, that is 1.5625.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * dt * b.inTangent;
}

}  // namespace Host
