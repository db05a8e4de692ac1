/*
 * Completes an operation once: Complete marks it done and runs the waiting callbacks, and
 * OnCompleted runs later ones at once.
 */
#include "host/assets/LoadOperation.h"

#include <exception>

#include "host/base/Log.h"

namespace Host {

namespace {
void RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}
}  // namespace

void LoadOperation::OnCompleted(std::function<void()> fn) {
    if (!fn) return;
    if (done_)
        RunGuarded(fn);
    else
        callbacks_.push_back(std::move(fn));
}

void LoadOperation::Complete() {
    if (done_) return;
    // Set before the callbacks run, so one that registers another has it run at once.
    done_ = true;
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& fn : callbacks) RunGuarded(fn);
}

}  // namespace Host
