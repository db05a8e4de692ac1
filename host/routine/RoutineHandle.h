// Host::RoutineHandle: what starting a routine on a component gives back; stops it, tells whether it
// still runs, and can be yielded by another routine to wait for it. Main thread.
#pragma once

#include <memory>

namespace Host {

namespace Detail {
struct RoutineEntry;
}

class RoutineHandle {
public:
    // The empty handle of a start that was refused.
    RoutineHandle() = default;

    // True for the handle of a routine that was started (whether or not it still runs).
    explicit operator bool() const { return started_; }
    // Started and not yet ended, stopped or ended with its component.
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<Detail::RoutineEntry> entry) : entry_(std::move(entry)), started_(true) {}

    std::weak_ptr<Detail::RoutineEntry> entry_;
    bool started_ = false;
};

}  // namespace Host
