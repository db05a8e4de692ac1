/*
 * AngleOffset wraps a difference into one turn; AngleStep limits its size and keeps its sign.
 */
#include "core/Runtime/Common/AngleTool.h"

#include <algorithm>
#include <cmath>

namespace Qor {

float AngleTool::DirToAngle(Host::Vector3 v) {
    return std::atan2(v.x, v.z) * 57.29578f;
}

float AngleTool::AngleOffset(float from, float to) {
    const float d = to - from;
    // From 350 to 10, d is -340 and floor gives -1, so r is 20.
    const float r = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

float AngleTool::AngleStep(float from, float to, float step) {
    const float d = AngleOffset(from, to);
    const float size = std::min(std::fabs(d), step);
    return from + (d >= 0 ? size : -size);
}

}  // namespace Qor
