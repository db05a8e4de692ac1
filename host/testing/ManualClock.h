// Host::Testing::ManualClock: holds the host's clock (host/base/Clock.h, and with it DateTime::Now
// and UtcNow) at values the test sets and moves, for time-outs and throttles without sleeping. The
// clock it replaced, the real one or an outer manual one, comes back when it goes. Made and moved on
// the test's thread; read from any.
#pragma once

#include <cstdint>

#include "host/base/Clock.h"

namespace Host::Testing {

class ManualClock {
public:
    explicit ManualClock(std::int64_t utcUnixMilliseconds = 1'700'000'000'000, std::int64_t monotonicMilliseconds = 0)
        : previous_(Detail::ExchangeManualClock({true, utcUnixMilliseconds, monotonicMilliseconds})) {}
    ~ManualClock() { Detail::ExchangeManualClock(previous_); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(std::int64_t milliseconds) { Detail::AdvanceManualClock(milliseconds); }  // moves both
    void SetUtc(std::int64_t utcUnixMilliseconds) { Detail::SetManualUtc(utcUnixMilliseconds); }
    void SetMonotonic(std::int64_t milliseconds) { Detail::SetManualMonotonic(milliseconds); }

private:
    Detail::ManualClockState previous_;
};

}  // namespace Host::Testing
