// Qor::SimDeviceInfo: the safe areas of a few phones, as fractions of the screen's width and
// height, for simulating them on other screens: [0] in portrait, [1] in landscape, each
// (x, y, width, height). Constant data; any thread.
#pragma once

#include <array>

#include "host/base/Rect.h"

namespace Qor {

class SimDeviceInfo {
public:
    using SafeAreas = std::array<Host::Rect, 2>;

    static constexpr SafeAreas NSA_iPhoneX = {Host::Rect(0.0f, 0.041872f, 1.0f, 0.903941f),
                                              Host::Rect(0.054187f, 0.056f, 0.891626f, 0.944f)};
    static constexpr SafeAreas NSA_iPhoneXsMax = {Host::Rect(0.0f, 0.037946f, 1.0f, 0.912946f),
                                                  Host::Rect(0.049107f, 0.050725f, 0.901786f, 0.949275f)};
    static constexpr SafeAreas NSA_Pixel3XL_LSL = {Host::Rect(0.0f, 0.0f, 1.0f, 0.94223f),
                                                   Host::Rect(0.0f, 0.0f, 0.94223f, 1.0f)};
    static constexpr SafeAreas NSA_Pixel3XL_LSR = {Host::Rect(0.0f, 0.0f, 1.0f, 0.94223f),
                                                   Host::Rect(0.05777f, 0.0f, 0.94223f, 1.0f)};
};

}  // namespace Qor
