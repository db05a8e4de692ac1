// Host::Mathf::SmoothDamp: critically damped smoothing of a value towards a target, the easing
// camera zooms and followers use. Any thread.
#pragma once

#include "host/base/Mathf.h"

namespace Host::Mathf {

// Critically damped smoothing of `current` towards `target`: reaches it in about `smoothTime`
// seconds without overshoot (a spring whose exponential is taken to third order). `velocity` is the
// caller's state between calls; `maxSpeed` limits the change per second. A zero `deltaTime` moves
// nothing.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float pull = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * pull) * decay;
    float out = goal + (change + pull) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

}  // namespace Host::Mathf
