// Host::Random: the engine's random generator, one per running host (seeded from the system's
// entropy when the host starts, or by InitState for a repeatable sequence). Without a host a
// process-wide generator answers. Main thread.
#pragma once

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Host {

class Random {
public:
    // Restarts the sequence: the same seed gives the same values.
    static void InitState(int seed);

    // In [0, 1], both ends included.
    static float value();
    // In [min, max], both ends included (min when they are equal; the order does not matter).
    static float Range(float min, float max);
    // In [min, max): max itself is never answered. Equal bounds give min; for max < min the
    // values lie in (max, min].
    static int Range(int min, int max);

    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
};

}  // namespace Host
