// Host::AsyncOperation: work that finishes over several frames (an asset load, a scene load, a web
// request), polled from the main thread. Routines and awaited tasks can wait for one.
#pragma once

namespace Host {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    // True once the work has finished (successfully or not). Main thread.
    virtual bool IsDone() const = 0;
    // From 0 to 1.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

}  // namespace Host
