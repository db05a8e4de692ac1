// Host::LoadOperation: the shared part of asset and scene loads that finish on a later frame:
// progress, done, and callbacks run once on completion. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "host/routine/AsyncOperation.h"

namespace Host {

class LoadOperation : public AsyncOperation {
public:
    bool IsDone() const override { return done_; }
    float Progress() const override { return done_ ? 1.0f : progress_; }
    // Calls `fn` once the operation is done; at once when it already is. A callback's exception
    // is logged and the others still run.
    void OnCompleted(std::function<void()> fn);

protected:
    void SetProgress(float p) { progress_ = p; }
    // Marks the operation done and runs the completion callbacks.
    void Complete();

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace Host
