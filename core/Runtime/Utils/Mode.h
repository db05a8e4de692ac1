// Qor::Mode: which strategy the on-demand rendering controller lowers the rate with.
#pragma once

#include "host/base/EnumNames.h"

namespace Qor {

enum class Mode {
    TargetFrameRate = 0,  // lower the engine's target frame rate
    OnDemandRending = 1,  // skip frames through the render-frame interval
};
HOST_ENUM_NAMES(Mode, TargetFrameRate, OnDemandRending);

}  // namespace Qor
