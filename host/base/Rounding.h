// Rounding to a number of decimals with an explicit rule for halves: to even (banker's rounding) or
// away from zero. Text formatting always rounds halves away from zero; callers that need the other
// rule on a value ask for it here. Any thread.
#pragma once

#include "host/base/EnumNames.h"

namespace Host {

enum class MidpointRounding { ToEven = 0, AwayFromZero = 1 };
HOST_ENUM_NAMES(MidpointRounding, ToEven, AwayFromZero);

// `value` rounded to `decimals` (0-15) decimal places, the halves by `mode`. Values of 1e16 and
// above have no fraction and come back unchanged; so do NaN and the infinities.
double Round(double value, int decimals, MidpointRounding mode = MidpointRounding::ToEven);
double Round(double value, MidpointRounding mode = MidpointRounding::ToEven);

}  // namespace Host
