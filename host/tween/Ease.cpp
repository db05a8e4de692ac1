#include "host/tween/Ease.h"

#include <cmath>

#include "host/base/Mathf.h"

namespace Host {

namespace {
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t, float overshoot) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

}  // namespace Host
