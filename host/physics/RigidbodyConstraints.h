// Host::RigidbodyConstraints: the world axes a body may not move along or turn about. Flags; plain
// value.
#pragma once

#include "host/base/EnumNames.h"

namespace Host {

// Each frozen axis is one bit, joined with operator| and tested with HasAny, from which the solver
// sets that axis's motion factor to 0 or 1.
enum class RigidbodyConstraints {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    // Bit 0 is unused, so this is 2 + 4 + 8 = 14.
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
HOST_ENUM_NAMES(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX,
                FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll);

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
// One shared bit is enough: FreezePositionX (2) against FreezePosition (14) gives true; None on
// either side gives false.
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

}  // namespace Host
