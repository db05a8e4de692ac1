// WaitForSecondsCache: shared seconds waits for routines, so that routines pausing for the same
// time reuse one wait object. Keys are hundredths of a second; the 64 most recently asked keys are
// kept. Main thread.
#pragma once

#include <memory>

#include "host/routine/Waits.h"

class WaitForSecondsCache {
public:
    static constexpr int cacheSize = 64;
    static constexpr int fractionalPartMultiplicand = 100;

    // The cached wait for `seconds` (made for exactly the seconds of the first call of its key).
    static std::shared_ptr<const Host::WaitForSeconds> Wait(float seconds);
    // Keys held.
    static int Count();
};
