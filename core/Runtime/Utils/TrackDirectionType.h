// Qor::TrackDirectionType: how a movement track turns what it moves. Any thread.
#pragma once

#include "host/base/EnumNames.h"

namespace Qor {

enum class TrackDirectionType : int {
    Fixed = 0,
    Tangent = 1,
    Target = 2,
};
HOST_ENUM_NAMES(TrackDirectionType, Fixed, Tangent, Target);

}  // namespace Qor
