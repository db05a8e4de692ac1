// Qor::AngleTool: headings and shortest signed differences of angles in degrees. Any thread.
#pragma once

#include "host/base/Vector3.h"

namespace Qor {

class AngleTool {
public:
    AngleTool() = delete;
    // Heading in the x-z plane: +z is 0, +x is 90.
    static float DirToAngle(Host::Vector3 v);
    // The signed shortest turn from `from` to `to`, in (-180, 180].
    static float AngleOffset(float from, float to);
    // `from` turned towards `to` the short way by at most `step`.
    static float AngleStep(float from, float to, float step);
};

}  // namespace Qor
