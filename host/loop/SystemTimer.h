// Host::SystemTimer: a repeating timer of the running host. Every interval of real time while it
// is started, its callback runs on a thread of the host's pool (on the timer's own thread when no
// host runs). A host set to tick its timers by hand (SetTickedByHand, for tests) never fires them
// by itself: TickByHand runs the callback of each started timer once, on the calling thread. Any
// thread, except the constructor and the two hand-ticking calls (main thread).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Host {

class SystemTimer {
public:
    using Elapsed = std::function<void()>;

    // Stopped until Start. The callback may run while an earlier one still runs (a slow callback
    // does not hold the next tick back).
    SystemTimer(std::chrono::milliseconds interval, Elapsed elapsed);
    // Stops and joins its thread; a callback already running on the pool finishes on its own.
    ~SystemTimer();
    SystemTimer(const SystemTimer&) = delete;
    SystemTimer& operator=(const SystemTimer&) = delete;

    // The first tick comes one whole interval after Start; starting a started timer changes nothing.
    void Start();
    void Stop();
    bool IsStarted() const;

    // Main thread: whether the running host's timers wait for TickByHand rather than the clock.
    static void SetTickedByHand(bool byHand);
    // Main thread: runs the callback of every started timer of the running host once, in the order
    // they were made; returns how many ran.
    static int TickByHand();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Host
