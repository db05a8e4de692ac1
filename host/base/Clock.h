// Host::Clock: the wall clock and the monotonic millisecond counter every reader of "now" goes
// through, so that a test can hold time still and move it (host/testing/ManualClock.h). The real
// clocks are the default. Any thread.
#pragma once

#include <cstdint>

namespace Host {

struct Clock {
    static std::int64_t UtcUnixMilliseconds();    // wall clock, ms since 1970-01-01 UTC
    static std::int64_t MonotonicMilliseconds();  // never goes back
    static std::int32_t TickCount();              // MonotonicMilliseconds() wrapped to 32 bits, read as an int
};

namespace Detail {

// The wall clock in 100-ns units since 1970-01-01 UTC, for DateTime::UtcNow's full precision; whole
// milliseconds while a manual clock is set.
std::int64_t UtcUnixTicks();

// The manual clock's state, for host/testing/ManualClock only: while `active`, the clock reads the
// two values instead of the system's clocks.
struct ManualClockState {
    bool active = false;
    std::int64_t utcUnixMilliseconds = 0;
    std::int64_t monotonicMilliseconds = 0;
};
// Swaps in `state` and returns the one it replaces.
ManualClockState ExchangeManualClock(const ManualClockState& state);
void AdvanceManualClock(std::int64_t milliseconds);  // both values
void SetManualUtc(std::int64_t utcUnixMilliseconds);
void SetManualMonotonic(std::int64_t monotonicMilliseconds);

}  // namespace Detail

}  // namespace Host
