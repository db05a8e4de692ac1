// Qor::EDemandRendingStyle: how the on-demand rendering controller paces rendering.
#pragma once

#include <cstdint>

#include "host/base/EnumNames.h"

namespace Qor {

enum class EDemandRendingStyle : std::uint8_t {
    None = 0,        // full rate
    Always = 1,      // reduced until told otherwise
    TimeLeft = 2,    // reduced for a given time, then the default style
    CheckInput = 3,  // full rate while there is input, reduced after a quiet period (the default)
};
HOST_ENUM_NAMES(EDemandRendingStyle, None, Always, TimeLeft, CheckInput);

}  // namespace Qor
