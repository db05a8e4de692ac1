#include "host/base/Clock.h"

#include <atomic>
#include <chrono>

namespace Host {

namespace {

// Process-wide, not per run: a manual clock lives for one test and readers on pool threads see it
// at once. The values stay readable after the clock goes, so a late reader never touches freed state.
std::atomic<bool> g_manual{false};
std::atomic<std::int64_t> g_utc{0};
std::atomic<std::int64_t> g_monotonic{0};

}  // namespace

std::int64_t Clock::UtcUnixMilliseconds() {
    if (g_manual.load(std::memory_order_acquire)) return g_utc.load(std::memory_order_relaxed);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t Clock::MonotonicMilliseconds() {
    if (g_manual.load(std::memory_order_acquire)) return g_monotonic.load(std::memory_order_relaxed);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int32_t Clock::TickCount() {
    // The low 32 bits, two's complement: after 2^31 ms the count turns negative and keeps counting.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(MonotonicMilliseconds()));
}

namespace Detail {

std::int64_t UtcUnixTicks() {
    if (g_manual.load(std::memory_order_acquire)) return g_utc.load(std::memory_order_relaxed) * 10000;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since).count();
}

ManualClockState ExchangeManualClock(const ManualClockState& state) {
    ManualClockState previous{g_manual.load(std::memory_order_acquire), g_utc.load(std::memory_order_relaxed),
                              g_monotonic.load(std::memory_order_relaxed)};
    // The values first, then the switch: a reader that sees the switch on sees the values too.
    g_utc.store(state.utcUnixMilliseconds, std::memory_order_relaxed);
    g_monotonic.store(state.monotonicMilliseconds, std::memory_order_relaxed);
    g_manual.store(state.active, std::memory_order_release);
    return previous;
}

void AdvanceManualClock(std::int64_t milliseconds) {
    g_utc.fetch_add(milliseconds, std::memory_order_relaxed);
    g_monotonic.fetch_add(milliseconds, std::memory_order_relaxed);
}

void SetManualUtc(std::int64_t utcUnixMilliseconds) {
    g_utc.store(utcUnixMilliseconds, std::memory_order_relaxed);
}

void SetManualMonotonic(std::int64_t monotonicMilliseconds) {
    g_monotonic.store(monotonicMilliseconds, std::memory_order_relaxed);
}

}  // namespace Detail

}  // namespace Host
