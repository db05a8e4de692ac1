// Host::Ease: the easing curves tweens follow, and their evaluation from a 0-1 time fraction to a
// 0-1 progress (out-back overshoots past 1 on the way). Any thread.
#pragma once

#include "host/base/EnumNames.h"

namespace Host {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    OutBounce,
};
HOST_ENUM_NAMES(Ease, Linear, InQuad, OutQuad, InOutQuad, InSine, OutSine, InOutSine, InCubic, OutCubic, InOutCubic,
                OutBack, OutBounce);

// How far past the end the back eases swing.
inline constexpr float kDefaultOvershoot = 1.70158f;

// `t` is clamped to [0, 1]; every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace Host
